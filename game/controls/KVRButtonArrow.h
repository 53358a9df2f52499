#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// The small arrow button: a 4 x 4 grid of pictures, the state in the column
// and the direction (style 0 left, 1 right, 2 up, 3 down) in the row. It draws
// no caption, whatever its creator gives it.
class KVRButtonArrow : public GVGUIButton
{
public:
    KVRButtonArrow();

    static KVRSize GetDefaultSize() { return KVRSize{31, 31}; }
    // Hides the window's style flags on purpose: the picture row 0 .. 3.
    void SetStyle(int style) { m_PictureStyle = style; }
    int GetPictureStyle() const { return m_PictureStyle; }
    void Render() override;

private:
    int m_PictureStyle = 0;
};
