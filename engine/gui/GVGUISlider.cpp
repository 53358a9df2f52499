/*
 * Maps the pointer to a float in a range while the button is held, and maps the value back to a
 * knob position for drawing. Both directions leave 8 pixels free at each end, so the knob of
 * radius 7 stays inside and sits under the pointer that placed it. The raw value is stored as
 * given, and GetValue does the clamping when it is read.
 */
#include "engine/gui/GVGUISlider.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

#include <algorithm>
#include <cmath>

GVGUISlider::GVGUISlider()
{
    SetDefaults();
}

GVGUISlider::~GVGUISlider()
{
    GVGUISlider::Release();
}

void GVGUISlider::SetDefaults()
{
    m_Max = 100.0f;
    m_Min = 0.0f;
    m_Value = 0.0f;
    m_Pressed = m_Hovered = 0;
    m_Callback = nullptr;
    m_Width = 250;
    m_Height = 20;
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
}

void GVGUISlider::Release()
{
    GVGUIWindow::Release();
    SetDefaults();
}

// A press also counts as a move, so the value jumps to the pointer at once and the move is
// reported before the press.
int GVGUISlider::OnLButtonDown(int x, int y)
{
    m_Pressed = 1;
    // Taken before the move because a callback run by it may destroy the slider. Afterwards this
    // local copy is consulted before any member is used.
    const auto alive = AliveFlag();
    OnMouseMove(x, y);
    if (!*alive)
        return 0;
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUISlider::OnMouseMove(int x, int y)
{
    if (m_Pressed && IsEnabled() && m_Max != m_Min)
    {
        float t;
        if (x < 8)
            t = 0.0f;
        else if (x > m_Width - 8)
            t = 1.0f;
        else
            t = static_cast<float>(x - 8) / static_cast<float>(m_Width - 16);
        m_Value = (m_Max - m_Min) * t + m_Min;
        if (!NotifyAndSurvive(m_Callback))
            return 0;
    }
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

int GVGUISlider::OnLButtonUp(int x, int y)
{
    m_Pressed = 0;
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

int GVGUISlider::OnMouseEnter(int a, int b)
{
    m_Hovered = 1;
    if (m_Pressed && LeftButtonIsUp())
        m_Pressed = 0;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

int GVGUISlider::OnMouseLeave(int a, int b)
{
    m_Hovered = 0;
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

// A stored 150 reads as 100 in a range of 0 to 100, and as 150 again once the maximum is raised to
// 200.
float GVGUISlider::GetValue()
{
    // fmin and fmax pass over an end that is no number, so such a range is
    // its other end alone.
    const float low = std::fmin(m_Min, m_Max);
    const float high = std::fmax(m_Min, m_Max);
    if (std::isnan(low))
        return 0.0f;
    if (std::isnan(m_Value))
        return std::isnan(m_Min) ? low : m_Min;
    // The ends were sorted above because clamp requires low not to exceed high.
    return std::clamp(m_Value, low, high);
}

namespace
{
// One side of the groove from the knob towards the edge; side is +1 to the
// right, -1 to the left.
void DrawGroove(int kx, int ky, int edge, int side)
{
    // An open outline from the knob's rim along one side, round the tip and back. With the knob at
    // 125, the edge at 250 and side 1, it runs from 132 to 239, narrows through 242 to the tip at
    // 243 and returns. Seven points make six lines.
    const int points[7][2] = {{kx + 7 * side, ky + 2}, {edge - 11 * side, ky + 2}, {edge - 8 * side, ky + 1},
                              {edge - 7 * side, ky},    {edge - 8 * side, ky - 1}, {edge - 11 * side, ky - 2},
                              {kx + 7 * side, ky - 2}};
    GVIRenderSystem* render = GetRenderSystem();
    for (int i = 0; i + 1 < 7; ++i)
        render->DrawLine(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], 0.0f);
}
}

// Inverse of the mapping in OnMouseMove: a share of 0.5 on a width of 250 gives 117 + 8 = 125 from
// the left edge. With swapped ends both differences are negative, so the share still lies between
// 0 and 1.
GVPoint GVGUISlider::KnobCentre()
{
    const GVPoint at = DrawPos();
    float share = m_Max != m_Min ? (GetValue() - m_Min) / (m_Max - m_Min) : 0.0f;
    // The value is held in the range, so only a range wider than a float
    // (infinity over infinity) leaves the share without a number.
    share = std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
    const float x = share * static_cast<float>(m_Width - 16) + static_cast<float>(at.x) + 8.0f;
    return GVPoint{static_cast<int>(x), at.y + m_Height / 2};
}

void GVGUISlider::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    const GVPoint at = DrawPos();
    const GVPoint knob = KnobCentre();
    const int kx = knob.x, ky = knob.y;
    const bool enabled = IsEnabled() != 0;

    render->DisableTexturing();
    render->EnableLineSmooth();
    render->SetColorPtr(gui->GetColor(!enabled    ? "COLOR_WND_BACK"
                                      : m_Hovered ? "COLOR_WND_CAPTION_INACTIVE"
                                                  : "COLOR_WND_BACK_MOUSE_OVER"));
    render->DrawCircle(kx, ky, 7, 1, 0.0f);
    // This colour also serves the groove lines below, which set none of their own.
    render->SetColorPtr(gui->GetColor(enabled ? "COLOR_WND_BORDER" : "COLOR_WND_CAPTION_INACTIVE"));
    render->DrawCircle(kx, ky, 7, 0, 0.0f);

    // The groove on each side of the knob, ending in a rounded tip.
    if (kx < at.x + m_Width - 16)
        DrawGroove(kx, ky, at.x + m_Width, 1);
    // Near an edge the knob covers nearly all of the groove on that side, so it is left out.
    if (kx > at.x + 16)
        DrawGroove(kx, ky, at.x, -1);
    render->DisableLineSmooth();
    render->EnableTexturing();
}
