/*
 * Turns clicks on two end buttons and drags of a thumb into an integer position, and draws the
 * bar. ComputeGeometry is the single source of the layout: hit tests, dragging and drawing all ask
 * it afresh, so they agree after a change of size, range or position. A press on the thumb records
 * a drag origin, moves compute the position from that origin, and the release either ends the drag
 * or steps by one. Handlers receive coordinates relative to the bar and add DrawPos before testing
 * them against the geometry.
 */
#include "engine/gui/GVGUIScrollBar.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

#include <algorithm>

// The corners are turned into the origin, width and height that IsPointInRect takes.
bool GVGUIScrollBar::Rect::Holds(int x, int y) const
{
    return IsPointInRect(x, y, x1, y1, x2 - x1, y2 - y1) != 0;
}

GVGUIScrollBar::GVGUIScrollBar()
{
    SetDefaults(5, 5);
}

GVGUIScrollBar::~GVGUIScrollBar()
{
    GVGUIScrollBar::Release();
}

// Shared by the constructor and Release, which differ in position and step: a new bar starts at 5
// with step 5, a released one at 0 with step 9.
void GVGUIScrollBar::SetDefaults(int position, int step)
{
    m_Callback = nullptr;
    m_Pressed = m_Dragging = m_Hovered = 0;
    m_Pos = position;
    m_Min = 0;
    m_Max = 10;
    m_Step = step;
    m_DragStartPos = m_DragStartX = m_DragStartY = 0;
    // One pixel outside the bar's origin, so that no part counts as pointed at before the first
    // mouse event.
    m_LastX = m_LastY = -1;
    m_Horizontal = 1;
    m_Width = 250;
    m_Height = 20;
    // Added to the style bits already there, which stay as they are.
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
}

void GVGUIScrollBar::Release()
{
    GVGUIWindow::Release();
    SetDefaults(0, 9);
}

void GVGUIScrollBar::SetPos(int position)
{
    if (position > m_Max)
        m_Pos = m_Max;
    else if (position < m_Min)
        m_Pos = m_Min;
    else
        m_Pos = position;
}

// Lays out a square button at each end and the thumb between them. For a horizontal bar of 250 by
// 20, range 0 to 10, step 5 and position 5, the track is 250 - 40 - 3 = 207, the thumb 5 * 207 /
// 10 = 103.5 and its offset half of the remaining 103.5. Cut to integers, the thumb runs from X +
// 73 to X + 176.
GVGUIScrollBar::Geometry GVGUIScrollBar::ComputeGeometry()
{
    const GVPoint at = DrawPos();
    const int X = at.x, Y = at.y, W = m_Width, H = m_Height;
    Geometry g{};
    g.track = static_cast<float>(m_Horizontal ? W - 2 * H - 3 : H - 2 * W - 3);
    // Thumb length and offset; an empty range puts a full-length thumb at the start.
    float along = 0.0f;
    if (HasRange())
    {
        const float range = static_cast<float>(m_Max - m_Min);
        // The step acts as the page size: its share of the range is the thumb's share of the
        // track. The thumb is never longer than the track, except that the minimum of 20 pixels is
        // applied last and wins on a very short bar.
        g.thumb = std::max(std::min(static_cast<float>(m_Step) * g.track / range, g.track), 20.0f);
        // A vertical bar measures from the maximum, so its position grows towards smaller y. The
        // button steps and the drag distance follow the same direction and must change together
        // with this.
        const float share = m_Horizontal ? static_cast<float>(m_Pos - m_Min) / range
                                         : static_cast<float>(m_Max - m_Pos) / range;
        along = share * (g.track - g.thumb);
    }
    else
    {
        g.thumb = std::max(g.track, 20.0f);
    }
    const int offset = static_cast<int>(along);
    const int length = static_cast<int>(g.thumb);
    if (m_Horizontal)
    {
        g.first = {X + 2, Y + 2, X + H + 2, Y + H - 2};
        g.second = {X + W - H - 2, Y + 2, X + W - 2, Y + H - 2};
        const int start = X + H + 2 + offset;
        g.thumbRect = {start, Y + 2, start + length, Y + H - 2};
        g.thumbHit = {start, Y, start + length, Y + H};
    }
    else
    {
        g.first = {X + 2, Y + 2, X + W - 2, Y + W + 2};
        g.second = {X + 2, Y + H - W - 2, X + W - 2, Y + H - 2};
        // An empty range has its thumb at the top, where the minimum is.
        const int start = HasRange() ? Y + W + 2 + offset
                                     : Y + W + 2 + static_cast<int>(g.track - g.thumb);
        g.thumbRect = {X + 2, start, X + W - 2, start + length};
        g.thumbHit = {X, start, X + W, start + length};
    }
    return g;
}

int GVGUIScrollBar::OnLButtonDown(int x, int y)
{
    m_LastX = x;
    m_LastY = y;
    m_Pressed = 1;
    const GVPoint at = DrawPos();
    // The drag origin is kept in GUI coordinates, the same system as the manager's mouse position
    // that OnMouseMove compares it with.
    if (HasRange() && ComputeGeometry().thumbHit.Holds(at.x + x, at.y + y))
    {
        m_DragStartPos = m_Pos;
        m_Dragging = 1;
        m_DragStartX = at.x + x;
        m_DragStartY = at.y + y;
    }
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUIScrollBar::OnLButtonUp(int x, int y)
{
    if (!IsEnabled())
        return 0;
    m_Pressed = 0;
    m_LastX = x;
    m_LastY = y;
    // A release that ends a drag does nothing else, so letting go of the thumb over an arrow
    // button does not step the bar as well.
    if (m_Dragging)
    {
        m_Dragging = 0;
    }
    else
    {
        const GVPoint at = DrawPos();
        const Geometry g = ComputeGeometry();
        const int before = m_Pos;
        // The first button decreases a horizontal bar and increases a vertical one.
        const int firstStep = m_Horizontal ? -1 : 1;
        if (g.first.Holds(at.x + x, at.y + y))
            SetPos(m_Pos + firstStep);
        else if (g.second.Holds(at.x + x, at.y + y))
            SetPos(m_Pos - firstStep);
        // SetPos clamps, so a click at the end of the range leaves the position as it was and
        // reports nothing. When NotifyAndSurvive returns false the method leaves at once, without
        // touching the bar again.
        if (m_Pos != before && !NotifyAndSurvive(m_Callback))
            return 0;
    }
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

int GVGUIScrollBar::OnMouseMove(int x, int y)
{
    m_LastX = x;
    m_LastY = y;
    if (m_Dragging && HasRange())
    {
        const Geometry g = ComputeGeometry();
        // Pixels of thumb travel for one unit of position. With the 207 pixel track and 103.5
        // pixel thumb of a range of 10 this is 10.35, so a drag of 32 pixels from position 5 gives
        // 3 whole units and position 8. A thumb that fills the track has no travel, and the test
        // below then keeps the division from happening.
        const float perUnit = (g.track - g.thumb) / static_cast<float>(m_Max - m_Min);
        if (perUnit > 0.0f)
        {
            const GVPoint mouse = GetGUIManager()->GetMousePos();
            const int distance = m_Horizontal ? mouse.x - m_DragStartX : m_DragStartY - mouse.y;
            // Counted from where the drag began and not from the last move, so the fractions cut
            // off by the cast do not add up over many small moves.
            SetPos(static_cast<int>(static_cast<float>(distance) / perUnit) + m_DragStartPos);
            if (!NotifyAndSurvive(m_Callback))
                return 0;
        }
    }
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

// A button let go while the pointer was elsewhere is noticed here, and the press and drag end
// before the next move could shift the thumb.
int GVGUIScrollBar::OnMouseEnter(int a, int b)
{
    m_Hovered = 1;
    if (m_Pressed && LeftButtonIsUp())
        m_Pressed = m_Dragging = 0;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

// Press and drag are kept, so a drag can go on when the pointer comes back with the button still
// held.
int GVGUIScrollBar::OnMouseLeave(int a, int b)
{
    m_Hovered = 0;
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

void GVGUIScrollBar::Render()
{
    if (!IsVisible())
        return;
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    const GVPoint at = DrawPos();
    const int X = at.x, Y = at.y, W = m_Width, H = m_Height;
    const Geometry g = ComputeGeometry();
    const int px = X + m_LastX, py = Y + m_LastY;
    const bool enabled = IsEnabled() != 0;

    render->DisableTexturing();
    render->EnableLineSmooth();
    render->SetColorPtr(gui->GetColor("COLOR_WND_BACK"));
    render->DrawRect(X, Y, X + W, Y + H, 1, 0.0f);
    render->SetColorPtr(gui->GetColor(!enabled    ? "COLOR_WND_CAPTION_INACTIVE"
                                      : m_Hovered ? "COLOR_WND_CAPTION"
                                                  : "COLOR_WND_BACK_MOUSE_OVER"));
    render->DrawRect(X, Y, X + W, Y + H, 0, 0.0f);

    // Pairs a button's rectangle with its arrow and the arrow's offset inside it. The rectangle is
    // a reference into g, which outlives the array, and the type of glyph picks the overloads that
    // take two ints.
    struct Button
    {
        const Rect& rect;
        void (GVGUIManager::*glyph)(int, int);
        int gx, gy;
    };
    const Button buttons[2] = {
        m_Horizontal ? Button{g.first, &GVGUIManager::DrawArrowLeft, 6, 4}
                     : Button{g.first, &GVGUIManager::DrawArrowDown, 3, 6},
        m_Horizontal ? Button{g.second, &GVGUIManager::DrawArrowRight, 7, 4}
                     : Button{g.second, &GVGUIManager::DrawArrowUp, 3, 7},
    };
    for (const Button& button : buttons)
    {
        const bool pointed = button.rect.Holds(px, py);
        render->SetColorPtr(gui->GetColor(enabled && m_Hovered && pointed ? "COLOR_WND_CAPTION"
                                                                          : "COLOR_WND_CAPTION_INACTIVE"));
        render->DrawRect(button.rect.x1, button.rect.y1, button.rect.x2, button.rect.y2, 0, 0.0f);
        render->SetColorPtr(gui->GetColor(enabled ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE"));
        render->DisableLineSmooth();
        // A held button shows its arrow shifted by one pixel on both axes, and only while the
        // pointer is still over it.
        const bool down = m_Pressed && m_Hovered && pointed;
        (gui->*button.glyph)(button.rect.x1 + button.gx + (down ? 1 : 0), button.rect.y1 + button.gy - (down ? 1 : 0));
        // Arrows are drawn without smoothing, so it is switched back on for the next outline.
        render->EnableLineSmooth();
    }

    // The highlight tests the drawn thumb, which is 2 pixels narrower on each side than the area
    // that accepts a press.
    const bool thumbPointed = g.thumbRect.Holds(px, py);
    render->SetColorPtr(gui->GetColor(enabled && m_Hovered && thumbPointed ? "COLOR_WND_CAPTION"
                                                                           : "COLOR_WND_CAPTION_INACTIVE"));
    render->DrawRect(g.thumbRect.x1, g.thumbRect.y1, g.thumbRect.x2, g.thumbRect.y2, 0, 0.0f);
    render->DisableLineSmooth();
    render->EnableTexturing();
}
