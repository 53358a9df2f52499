#pragma once

#include "game/controls/KVRDlgFrame.h"

// The question whether to continue the saved game or start a new one. Built as
// "DLG_CONTINUE", caption "CONTINUE".
class KVRDlgContinue : public KVRDlgFrame
{
public:
    KVRDlgContinue();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
