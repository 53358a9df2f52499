/*
 * Adds a checked state to the button's press and hover handling and draws it as a crossed box
 * beside the caption. A release toggles the state, then notifies, then runs the user callback, so
 * unlike the button's, that callback cannot veto the notification.
 */
#include "engine/gui/GVGUICheckBox.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

GVGUICheckBox::GVGUICheckBox()
{
    m_Width = 100;
    m_Height = 20;
}

GVGUICheckBox::~GVGUICheckBox()
{
    GVGUICheckBox::Release();
}

void GVGUICheckBox::Release()
{
    // The button's Release sets its own width of 80, so the size must be set after it.
    GVGUIButton::Release();
    m_Width = 100;
    m_Height = 20;
}

int GVGUICheckBox::OnLButtonUp(int x, int y)
{
    if (m_Hovered && m_Pressed && IsEnabled())
    {
        m_Pressed = 0;
        // Toggled before the notification, so a callback that asks IsChecked gets the new state.
        m_Checked = !m_Checked;
        if (!NotifyAndSurvive(m_Callback))
            return 0;
    }
    CallUser(GV_CB_LBUTTON_UP, x, y);
    return 0;
}

void GVGUICheckBox::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = GVGUIDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y;

    render->DisableTexturing();
    render->SetColorPtr(gui->GetColor("COLOR_WND_BORDER"));
    render->EnableLineSmooth();
    render->DrawRect(x, y + 6, x + 10, y + 16, 0, 0.0f);
    if (m_Checked)
    {
        render->DrawLine(x, y + 6, x + 10, y + 15, 0.0f);
        render->DrawLine(x, y + 15, x + 10, y + 6, 0.0f);
    }
    render->DisableLineSmooth();
    render->SetColorPtr(gui->GetColor(CaptionColorName()));
    render->EnableTexturing();
    // With height 20 and font height 16 the caption starts at y + 10 - 8, two pixels above the
    // bottom edge.
    GVGUIDraw::Text(font, m_FontHeight, static_cast<float>(x + 15),
                    static_cast<float>(y + m_Height / 2 - m_FontHeight / 2), m_Caption);
}
