#pragma once

#include "engine/gui/GVGUIScrollBar.h"

// The skinned vertical scroll bar of the skinned list box: two arrows from the
// arrow button's picture and a thumb of its own picture, each in four states.
// The list box embeds it, places it at its right edge and hands it the pointer
// events of its scroll strip. The arrows step the position by one on release
// (the bottom one towards the maximum); the thumb follows a drag one step per
// stretch of its track. A horizontal bar has no parts: it draws nothing and
// reacts to nothing but its callbacks.
class KVRScrollBar : public GVGUIScrollBar
{
public:
    KVRScrollBar();

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    void Render() override;

    // The position as given, unclamped: the list box keeps it inside its rows
    // while the range is empty, where SetPos would give the negative maximum.
    void PlacePos(int position) { m_Pos = position; }

    // The parts at the drawing position, in GUI coordinates. Without a range
    // (maximum equal to minimum) the thumb has no place and no rectangles.
    struct Parts
    {
        Rect bottomArrow;
        Rect topArrow;     // drawn
        Rect topArrowHit;  // a little higher than drawn
        bool hasThumb = false;
        Rect thumbHit;
        Rect thumb;        // drawn
    };
    Parts Layout();
};
