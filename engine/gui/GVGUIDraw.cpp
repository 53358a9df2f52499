/*
 * Draws boxes and captions for the controls with state shared across the GUI: the render system's
 * colour and texturing switch, and the font manager's current font. SelectFont hands out that
 * font; the text functions take it, accept null and change its height only for the length of a
 * call. Box turns texturing off and Text binds a texture without turning texturing on, so a caller
 * that draws text after a box must enable it in between.
 */
#include "engine/gui/GVGUIDraw.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"

void GVGUIDraw::Box(int x, int y, int width, int height, const char* fillColorName)
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    render->DisableTexturing();
    render->SetColorPtr(gui->GetColor(fillColorName));
    // The fill goes first so that the border stays visible on its edges.
    render->DrawRect(x, y, x + width, y + height, 1, 0.0f);
    render->SetColorPtr(gui->GetColor("COLOR_WND_BORDER"));
    render->EnableLineSmooth();
    render->DrawRect(x, y, x + width, y + height, 0, 0.0f);
    render->DisableLineSmooth();
}

GVGUIFont* GVGUIDraw::SelectFont(const GVString& ownFontName)
{
    GVFontManager* fonts = GetFontManager();
    if (!fonts)
        return nullptr;
    // A font that does not exist draws no text; asking for it would log an
    // error for every control on every frame.
    const GVString& name = ownFontName.empty() ? GetGUIManager()->GetFontName() : ownFontName;
    if (!fonts->HasFont(name))
        return nullptr;
    fonts->SelectFont(name);
    return fonts->GetCurrentFont();
}

void GVGUIDraw::Text(GVGUIFont* font, int height, float x, float y, const GVString& text)
{
    if (!font)
        return;
    const int previous = font->GetHeight();
    font->SetHeight(height);
    GetRenderSystem()->SetTexture(font->GetTexture());
    font->Draw(x, y, "%s", text.c_str());
    font->SetHeight(previous);
}

int GVGUIDraw::TextWidth(GVGUIFont* font, int height, const GVString& text)
{
    if (!font)
        return 0;
    const int previous = font->GetHeight();
    font->SetHeight(height);
    const int width = font->GetTextWidth(text.c_str());
    font->SetHeight(previous);
    return width;
}

void GVGUIDraw::CenteredText(GVGUIFont* font, int height, int x, int y, int width, int boxHeight,
                             const GVString& text)
{
    if (!font)
        return;
    const float textX = static_cast<float>(x) + static_cast<float>(width) * 0.5f -
                        static_cast<float>(TextWidth(font, height, text)) * 0.5f;
    // The halves are cut separately as integers: y 100, box height 20 and text height 15 give 100
    // + 10 - 7 = 103.
    const int textY = y + boxHeight / 2 - height / 2;
    Text(font, height, textX, static_cast<float>(textY), text);
}
