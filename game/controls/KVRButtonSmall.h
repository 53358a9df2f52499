#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// The smaller captioned button of the dialogs: state rows in the left part of
// its picture and an outlined caption that moves while the button is held.
class KVRButtonSmall : public GVGUIButton
{
public:
    KVRButtonSmall();

    static KVRSize GetDefaultSize() { return KVRSize{137, 63}; }
    void Render() override;
};
