#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRSize.h"

// The Logic side panel's picture of the target of the puzzle on the board: a
// 10 by 10 grid of small crystal icons read from the board's layout pattern at
// every frame, so it follows the level that is loaded. It draws whenever its
// parent draws it, visible or not, and nothing while there is no world or
// board. A label only to be a GUI window; it shows no text.
class KVRLogicItemsPreview : public GVGUIStatic
{
public:
    KVRLogicItemsPreview();
    ~KVRLogicItemsPreview() override;

    static KVRSize GetDefaultSize() { return KVRSize{184, 184}; }
    void Render() override;
};
