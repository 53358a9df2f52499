/*
 * Draws a caption as a child-style control with its own font name, height and colour. Render picks
 * the colour in two steps: the enabled state chooses one of two GUI colours, then an explicit text
 * colour replaces it.
 */
#include "engine/gui/GVGUIStatic.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

GVGUIStatic::GVGUIStatic()
{
    m_Width = m_Height = 0;
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
}

GVGUIStatic::~GVGUIStatic()
{
    GVGUIStatic::Release();
}

void GVGUIStatic::Release()
{
    // Goes first because it overwrites the size with 300 x 150 and the style with 2 | 8 = 10; the
    // last line then turns that 10 into 15.
    GVGUIWindow::Release();
    m_Width = m_Height = 0;
    m_FontHeight = 16;
    m_FontName.clear();
    m_TextColor = GVColor(0, 0, 0, 255);
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
}

GVGUIFont* GVGUIStatic::SelectOwnFont()
{
    return GVGUIDraw::SelectFont(m_FontName);
}

void GVGUIStatic::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = SelectOwnFont();
    const GVPoint at = DrawPos();

    render->SetColorPtr(gui->GetColor(IsEnabled() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE"));
    if (m_TextColor != GVColor(0, 0, 0, 255))
        render->SetColor(m_TextColor);
    if (m_Centered)
        GVGUIDraw::CenteredText(font, m_FontHeight, at.x, at.y, m_Width, m_Height, m_Caption);
    else
        GVGUIDraw::Text(font, m_FontHeight, static_cast<float>(at.x), static_cast<float>(at.y), m_Caption);
    render->SetColor(GVColor(255, 255, 255, 255));
}
