/*
 * Opens a link when a press and its release both fall on it without the cursor leaving in between.
 * The mouse handlers keep two flags, hovered and pressed; together they decide the click, and
 * hovered also picks the colour. Each handler updates its flags first and then passes the event to
 * the user callback.
 */
#include "engine/gui/GVGUIHyperlink.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVShellOpen.h"
#include "engine/render/GVIRenderSystem.h"

GVGUIHyperlink::~GVGUIHyperlink()
{
    GVGUIHyperlink::Release();
}

void GVGUIHyperlink::Release()
{
    GVGUIStatic::Release();
    m_Hovered = m_Pressed = 0;
    m_Target.clear();
    m_FontName.clear();
}

int GVGUIHyperlink::OnMouseEnter(int a, int b)
{
    m_Hovered = 1;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

int GVGUIHyperlink::OnMouseLeave(int a, int b)
{
    // Leaving cancels the press, so coming back and releasing opens nothing.
    m_Pressed = 0;
    m_Hovered = 0;
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

int GVGUIHyperlink::OnLButtonDown(int x, int y)
{
    if (m_Hovered)
        m_Pressed = 1;
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUIHyperlink::OnLButtonUp(int x, int y)
{
    if (m_Hovered && m_Pressed)
    {
        m_Pressed = 0;
        GVShellOpen(m_Target.empty() ? m_Caption : m_Target);
    }
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

void GVGUIHyperlink::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = SelectOwnFont();
    const GVPoint at = DrawPos();
    // The clickable size follows the text as last drawn; without a font the old size stays.
    if (font)
        SetSize(GVGUIDraw::TextWidth(font, m_FontHeight, m_Caption), m_FontHeight);

    GVGUIWindow* owner = GetOwner();
    const char* color = nullptr;
    // A disabled link, or one whose owner lacks the focus, takes the inactive colour even while
    // hovered.
    if (!IsEnabled() || (owner && !owner->HasFocus()))
        color = "COLOR_WND_CAPTION_INACTIVE";
    else if (m_Hovered)
        color = m_HoverColorName.empty() ? "COLOR_LIGHT_BLUE" : m_HoverColorName.c_str();
    else
        color = m_ColorName.empty() ? "COLOR_DARK_BLUE" : m_ColorName.c_str();
    render->SetColorPtr(gui->GetColor(color));
    GVGUIDraw::Text(font, m_FontHeight, static_cast<float>(at.x), static_cast<float>(at.y), m_Caption);
}
