/*
 * Lays out, draws and operates the list's scroll bar. Layout works out the rectangles from the
 * current position and range, and both Render and the button handlers ask it anew, so what reacts
 * follows what is drawn. A press on the thumb records where the drag began, moves turn the
 * distance from there into a position, and the release either ends the drag or steps an arrow.
 * When NotifyAndSurvive answers false, a handler must return at once without touching a member.
 */
#include "game/controls/KVRScrollBar.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"
#include "game/controls/KVRUiScale.h"

namespace
{
constexpr KVRSkin kArrows{1, "KVRBTN_ARROW_TEX", "gui\\btn_arrow", GV_TEXTURE_WRAP_CLAMP};
constexpr KVRSkin kThumb{1, "KVRSCROLL_SLIDER_TEX", "gui\\scroll_slider", GV_TEXTURE_WRAP_CLAMP};

// State s: 0 normal, 1 under the cursor, 2 pressed, 3 disabled.
KVRSkinCell TopArrowCell(int s)
{
    // v counts from the bottom of the picture, so this row lies directly above the bottom arrow's.
    return KVRSkinCell(s / 4.0f, 0.25f, (s + 1) / 4.0f, 0.5f);
}

KVRSkinCell BottomArrowCell(int s)
{
    return KVRSkinCell(s / 4.0f, 0.0f, (s + 1) / 4.0f, 0.25f);
}

KVRSkinCell ThumbCell(int s)
{
    return KVRSkinCell(s / 4.0f, 17.0f / 64.0f, (s + 1) / 4.0f, 1.0f);
}

GVGUIScrollBar::Rect Square(int left, int bottom, int side)
{
    return GVGUIScrollBar::Rect{left, bottom, left + side, bottom + side};
}

GVPoint Cursor()
{
    // The hit tests use this point in GUI coordinates, as the parts are, and not the x and y
    // handed to the handlers.
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetMousePos() : GVPoint{-1, -1};
}
}

KVRScrollBar::KVRScrollBar()
{
    m_Pos = 0;
    m_Min = 0;
    m_Max = 10;
    SetVertical();
    m_Width = 32;
    m_Height = 200;
}

KVRScrollBar::Parts KVRScrollBar::Layout()
{
    Parts parts{};
    if (m_Horizontal)
        return parts;
    const GVPoint at = DrawPos();
    const int x0 = at.x, y0 = at.y, w = m_Width, h = m_Height;
    parts.bottomArrow = Square(x0 + KVRUiScale::X(1), y0, w);
    parts.topArrow = Square(x0, y0 + h - w, w);
    parts.topArrowHit = Square(x0, y0 + h - w + KVRUiScale::Y(7), w);
    // Equal bounds leave the offset undefined (a division by zero).
    parts.hasThumb = m_Max != m_Min;
    if (parts.hasThumb)
    {
        // The maximum puts the thumb lowest. At interface scale 1, with height 200, width 32 and
        // range 0 to 10, the travel is 111: position 4 gives 111 * 6 / 10, truncated to 66, and
        // position 10 gives 0.
        const int offset = static_cast<int>(static_cast<float>(h - KVRUiScale::Y(89)) *
                                            static_cast<float>(m_Max - m_Pos) / static_cast<float>(m_Max - m_Min));
        const int left = x0 + KVRUiScale::X(1);
        const int bottom = y0 + w + offset;
        // The thumb is drawn 46 units high but reacts only in 27 of them, from 10 above its lower
        // edge to 9 below its upper one.
        parts.thumbHit = Rect{left, bottom, x0 + w, bottom + KVRUiScale::Y(46) - KVRUiScale::Y(19)};
        parts.thumb = Rect{left, bottom - KVRUiScale::Y(10), x0 + w, bottom + KVRUiScale::Y(46) - KVRUiScale::Y(10)};
    }
    return parts;
}

int KVRScrollBar::OnLButtonDown(int x, int y)
{
    if (!IsEnabled())
        return 0;
    m_LastX = x;
    m_LastY = y;
    m_Pressed = 1;
    const Parts parts = Layout();
    const GVPoint cursor = Cursor();
    if (parts.hasThumb && parts.thumbHit.Holds(cursor.x, cursor.y))
    {
        // The point as the caller handed it plus the bar's screen position:
        // the list box passes its own y, which lies above the bar's.
        const GVPoint at = DrawPos();
        // Moves are measured from this fixed start and not from the previous move, so the
        // truncated fractions of a step do not add up.
        m_DragStartPos = m_Pos;
        m_Dragging = 1;
        m_DragStartX = x + at.x;
        m_DragStartY = y + at.y;
    }
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int KVRScrollBar::OnLButtonUp(int x, int y)
{
    if (!IsEnabled())
        return 0;
    m_Pressed = 0;
    m_LastX = x;
    m_LastY = y;
    if (m_Dragging)
    {
        // The release ends the drag and presses no arrow.
        m_Dragging = 0;
        return CallUser(GV_CB_LBUTTON_UP, x, y);
    }
    const Parts parts = Layout();
    const GVPoint cursor = Cursor();
    // Kept so that the callback runs only on a real change: at the end of the range an arrow still
    // clicks but reports nothing.
    const int before = m_Pos;
    // The bottom arrow goes towards the maximum on a vertical bar.
    const int down = m_Horizontal ? -1 : 1;
    if (parts.bottomArrow.Holds(cursor.x, cursor.y))
    {
        GetSoundManager()->PlaySample("SND_BTNCLICK");
        if (down > 0 ? m_Pos < m_Max : m_Pos > m_Min)
            m_Pos += down;
    }
    else if (parts.topArrowHit.Holds(cursor.x, cursor.y))
    {
        GetSoundManager()->PlaySample("SND_BTNCLICK");
        if (down > 0 ? m_Pos > m_Min : m_Pos < m_Max)
            m_Pos -= down;
    }
    if (m_Pos != before && !NotifyAndSurvive(m_Callback))
        return 0;
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

int KVRScrollBar::OnMouseMove(int x, int y)
{
    m_LastX = x;
    m_LastY = y;
    if (m_Dragging)
    {
        // With height 200, width 32 and maximum 10 at scale 1 the track is 200 - 64 - 40 = 96, or
        // 9.6 pixels a step.
        const int track = (m_Horizontal ? 0 : m_Height - 2 * m_Width) - KVRUiScale::Y(40);
        const float perStep = static_cast<float>(track) / static_cast<float>(m_Max);
        // An empty range or a track without length has no steps to move by.
        if (m_Max > m_Min && perStep > 0.0f)
        {
            const GVPoint cursor = Cursor();
            // GUI y grows upwards, so dragging down gives a positive distance and moves towards
            // the maximum: 30 pixels at 9.6 a step make 3 steps.
            const int d = m_Horizontal ? cursor.x - m_DragStartX : m_DragStartY - cursor.y;
            SetPos(static_cast<int>(static_cast<float>(d) / perStep) + m_DragStartPos);
            if (!NotifyAndSurvive(m_Callback))
                return 0;
        }
    }
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

void KVRScrollBar::Render()
{
    if (!IsVisible() || m_Horizontal)
        return;
    const Parts parts = Layout();
    GVIRenderTexture* arrows = kArrows.Texture();
    // Both pictures are needed: with either one missing the whole bar stays undrawn.
    GVIRenderTexture* thumb = arrows ? kThumb.Texture() : nullptr;
    if (!arrows || !thumb)
        return;

    // A part looks pressed only while the cursor is on it, so a thumb the cursor has left looks
    // normal although its drag goes on.
    int bottomState = 0, topState = 0, thumbState = 0;
    if (m_Hovered)
    {
        const GVPoint cursor = Cursor();
        if (parts.bottomArrow.Holds(cursor.x, cursor.y))
            bottomState = m_Pressed ? 2 : 1;
        if (parts.topArrowHit.Holds(cursor.x, cursor.y))
            topState = m_Pressed ? 2 : 1;
        if (parts.hasThumb && parts.thumbHit.Holds(cursor.x, cursor.y))
            thumbState = m_Dragging ? 2 : 1;
    }
    if (!IsEnabled())
        bottomState = topState = thumbState = 3;

    const auto draw = [](GVIRenderTexture* texture, const Rect& r, const KVRSkinCell& cell) {
        KVRSkinDraw::Cell(texture, r.x1, r.y1, r.x2, r.y2, cell);
    };
    draw(arrows, parts.bottomArrow, BottomArrowCell(bottomState));
    if (parts.hasThumb)
        draw(thumb, parts.thumb, ThumbCell(thumbState));
    draw(arrows, parts.topArrow, TopArrowCell(topState));
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
