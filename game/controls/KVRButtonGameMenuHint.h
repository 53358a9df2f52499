#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// The side panel's HINT (style 0, left half of the picture) and MENU (style 1,
// right half) buttons, each half in the four state rows; the lettering is part
// of the picture.
class KVRButtonGameMenuHint : public GVGUIButton
{
public:
    KVRButtonGameMenuHint();

    static KVRSize GetDefaultSize() { return KVRSize{127, 63}; }
    // Hides the window's style flags on purpose: the picture half 0 or 1.
    void SetStyle(int style) { m_PictureStyle = style; }
    int GetPictureStyle() const { return m_PictureStyle; }
    void Render() override;

private:
    int m_PictureStyle = 1;
};
