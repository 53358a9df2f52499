/*
 * Keeps a float within a range and draws it as a partly filled box with a text over it. SetValue
 * clamps and rewrites the caption, and Render derives the fill from GetPercent on each draw. The
 * range setters neither clamp the value again nor touch the caption, so the range has to be set
 * before the value.
 */
#include "engine/gui/GVGUIProgressBar.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

#include <cstdio>

GVGUIProgressBar::GVGUIProgressBar()
{
    SetDefaults();
}

GVGUIProgressBar::~GVGUIProgressBar()
{
    GVGUIProgressBar::Release();
}

void GVGUIProgressBar::SetDefaults()
{
    m_ShowText = 1;
    m_Horizontal = 1;
    m_Max = 100.0f;
    m_Min = 0.0f;
    m_Value = 0.0f;
    m_Width = 250;
    m_Height = 20;
    m_BarColorName = "COLOR_WND_CAPTION_INACTIVE";
}

// The defaults go in after the base class's reset, so this class's own size wins over whatever
// that reset leaves.
void GVGUIProgressBar::Release()
{
    GVGUIStatic::Release();
    SetDefaults();
}

void GVGUIProgressBar::SetValue(float value)
{
    if (value > m_Max)
        m_Value = m_Max;
    else if (value < m_Min)
        m_Value = m_Min;
    else
        m_Value = value;
    char text[32];
    std::snprintf(text, sizeof text, "%2.1f", static_cast<double>(GetPercent()));
    m_Caption = text;
}

// Gives the share of the range as 0 to 100: a value of 50 in 0 to 250 gives 20. The empty range is
// caught first because it would divide by zero.
float GVGUIProgressBar::GetPercent()
{
    const float range = m_Max - m_Min;
    if (range == 0.0f)
        return 0.0f;
    return (m_Value - m_Min) * 100.0f / range;
}

// Inverse of GetPercent: 20 in a range of 0 to 250 stores 50.
void GVGUIProgressBar::SetPercent(float percent)
{
    m_Value = m_Min + (m_Max - m_Min) * percent / 100.0f;
}

void GVGUIProgressBar::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = SelectOwnFont();
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;
    const float f = GetPercent() * 0.01f;

    render->DisableTexturing();
    render->SetColorPtr(gui->GetColor("COLOR_WND_BACK"));
    render->DrawRect(x, y, x + w, y + h, 1, 0.0f);
    render->SetColorPtr(gui->GetColor(m_BarColorName));
    if (m_Horizontal)
        render->DrawRect(x + 2, y + 2, x + static_cast<int>(static_cast<float>(w - 2) * f), y + h - 2, 1, 0.0f);
    else
        render->DrawRect(x + 2, y + 2, x + w - 4, y + 2 + static_cast<int>(static_cast<float>(h - 2) * f), 1, 0.0f);
    render->SetColorPtr(gui->GetColor("COLOR_WND_BORDER"));
    render->EnableLineSmooth();
    render->DrawRect(x, y, x + w, y + h, 0, 0.0f);
    render->DisableLineSmooth();
    render->EnableTexturing();
    if (!m_ShowText)
        return;
    // Without an owner the text keeps the border colour set above.
    if (GVGUIWindow* owner = GetOwner())
        render->SetColorPtr(gui->GetColor(owner->HasFocus() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE"));
    GVGUIDraw::CenteredText(font, m_FontHeight, x, y, w, h, m_Caption);
}
