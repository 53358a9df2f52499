#pragma once

#include "game/controls/KVRDlgFrame.h"

// The full-screen help page "DLG_HELP" with its demonstrations as children.
// Its background is chosen by its caption ("HELP LOGIC", "HELP QUEST" or "HELP
// RELAX") when the shared texture is loaded; the closer releases it, so the
// next help page loads the picture of its own caption. Any other caption has
// no picture and draws nothing.
class KVRDlgHelp : public KVRDlgFrame
{
public:
    KVRDlgHelp();

    static void ReleaseSkin();
    void Render() override;
};
