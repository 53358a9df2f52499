#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// The large captioned button of the menus and dialogs: a skin of four state
// rows across the whole picture and an outlined caption that moves down and
// right while the button is held.
class KVRButtonBig : public GVGUIButton
{
public:
    KVRButtonBig();

    static KVRSize GetDefaultSize() { return KVRSize{255, 63}; }
    void Render() override;
};
