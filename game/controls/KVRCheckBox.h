#pragma once

#include "engine/gui/GVGUICheckBox.h"
#include "game/controls/KVRSize.h"

// The engine check box in the game's look: a skinned box at the left (lit
// while the pointer is over an enabled box), a tick overhanging it when
// checked, and the caption centred on the whole control.
class KVRCheckBox : public GVGUICheckBox
{
public:
    KVRCheckBox();

    static KVRSize GetDefaultSize() { return KVRSize{190, 32}; }
    void Render() override;
};
