#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// The Logic side panel's menu button: state rows in the middle of its picture,
// which carries its own lettering (the caption is not drawn).
class KVRButtonGameLogicMenu : public GVGUIButton
{
public:
    KVRButtonGameLogicMenu();

    static KVRSize GetDefaultSize() { return KVRSize{211, 64}; }
    void Render() override;
};
