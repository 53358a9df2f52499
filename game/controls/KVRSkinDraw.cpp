/*
 * Draws skin cells and captions for the controls. The picture calls all end in Cell, while
 * ButtonCaption selects a font and passes through Caption to OutlinedText. The render colour and
 * the current font are shared with other drawing: Cell draws in whatever colour is set, and
 * Caption and OutlinedText leave the text's colour behind, so their callers set white again, as
 * ButtonCaption does. Functions that change a font's height put the old one back.
 */
#include "game/controls/KVRSkinDraw.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/controls/KVRCaptionStyle.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"

#include <algorithm>

// Later tests win: pressed under the cursor gives 2 whatever the enabled flag, and a press whose
// cursor has moved off gives 0, or 3 when disabled.
int KVRSkinDraw::StateIndex(int hovered, int pressed, int enabled)
{
    int state = hovered ? 1 : 0;
    if (!enabled)
        state = 3;
    if (pressed && hovered)
        state = 2;
    return state;
}

int KVRSkinDraw::StateIndex(GVGUIButton& button)
{
    return StateIndex(button.IsHovered(), button.IsPressed(), button.IsEnabled());
}

bool KVRSkinDraw::Picture(GVGUIWindow& window, const KVRSkin& skin, const KVRSkinCell& cell)
{
    // Tested before the texture is asked for, so a hidden window does not cause its skin to load.
    if (!window.IsVisible())
        return false;
    return Picture(window, skin.Texture(), cell);
}

// Visibility is left to the caller here; true means the cell was handed to Cell for drawing.
bool KVRSkinDraw::Picture(GVGUIWindow& window, GVIRenderTexture* texture, const KVRSkinCell& cell)
{
    if (!texture || !GetRenderSystem())
        return false;
    CellOver(texture, window.DrawPos(), window.Width(), window.Height(), cell);
    return true;
}

void KVRSkinDraw::Cell(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, const KVRSkinCell& cell)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render || !texture)
        return;
    texture->Bind();
    render->DrawTexturedRectUV(texture, x1, y1, x2, y2, cell.uv, 0.0f);
}

void KVRSkinDraw::CellOver(GVIRenderTexture* texture, GVPoint at, int width, int height, const KVRSkinCell& cell)
{
    Cell(texture, at.x, at.y, at.x + width, at.y + height, cell);
}

// An empty name stands for the GUI manager's font. The selection stays in force after the call,
// and callers check the result for null.
GVGUIFont* KVRSkinDraw::SelectFont(const GVString& ownFontName)
{
    GVFontManager* fonts = GetFontManager();
    if (!fonts)
        return nullptr;
    GVString name = ownFontName;
    if (name.empty())
        if (GVGUIManager* gui = GetGUIManager())
            name = gui->GetFontName();
    // Asking for a missing font would log an error on every frame; the text is
    // drawn in the current font instead, as a refused selection would leave it.
    if (fonts->HasFont(name))
        fonts->SelectFont(name);
    return fonts->GetCurrentFont();
}

// Measures by changing the font's own height, then restores it; the caller applies the result.
// Text that already fits, or a room of zero or less, returns the height as given.
int KVRSkinDraw::FittingHeight(GVGUIFont& font, const char* text, int height, int room)
{
    const int previous = font.GetHeight();
    font.SetHeight(height);
    const int width = font.GetTextWidth(text);
    if (width > room && room > 0 && width > 0)
    {
        // The width grows with the height, though not exactly in proportion
        // (the widths are truncated): a first guess, then down to a fit and up
        // while the next height still fits.
        const int largest = height;
        // Height 44 with a text 400 wide and a room of 300 starts at 33. The floor of 1 ends the
        // search even if the text is still too wide.
        height = std::max(1, height * room / width);
        font.SetHeight(height);
        while (height > 1 && font.GetTextWidth(text) > room)
            font.SetHeight(--height);
        // The height asked for is already known to be too wide, so the climb stops below it.
        while (height + 1 < largest)
        {
            font.SetHeight(height + 1);
            if (font.GetTextWidth(text) > room)
                break;
            ++height;
        }
    }
    font.SetHeight(previous);
    return height;
}

void KVRSkinDraw::SetColor(GVColor color)
{
    if (GVIRenderSystem* render = GetRenderSystem())
        render->SetColor(color);
}

void KVRSkinDraw::OutlinedText(GVGUIFont* font, float x, float y, const GVString& text, GVColor main)
{
    if (!font)
        return;
    static constexpr float kOutline[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // The four black copies come first so that the main colour lies over them. Passing the text
    // through "%s" keeps a percent sign in it from being read as a format.
    SetColor(kBlack);
    for (const auto& offset : kOutline)
        font->Draw(x + offset[0], y + offset[1], "%s", text.c_str());
    SetColor(main);
    font->Draw(x, y, "%s", text.c_str());
}

void KVRSkinDraw::Caption(GVGUIFont* font, int height, GVPoint at, int width, int boxHeight, const GVString& text,
                          const KVRCaptionStyle& style, bool pressedAndHovered, bool enabled)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!font || !render)
        return;
    const int previous = font->GetHeight();
    font->SetHeight(height);
    if (GVIRenderTexture* glyphs = font->GetTexture())
        render->SetTexture(glyphs);
    const int fontHeight = font->GetHeight();
    // Centres the text on the box: width 200 and a text 80 wide start 60 from the left edge, less
    // the style's shift.
    const float x = static_cast<float>(at.x) + static_cast<float>(width) * 0.5f -
                    static_cast<float>(font->GetTextWidth(text.c_str())) * 0.5f - style.shiftLeft;
    const int y = at.y + (boxHeight / 2 - fontHeight / 2);
    const int dx = pressedAndHovered ? style.pressedX : style.normalX;
    const int dy = pressedAndHovered ? style.pressedY : style.normalY;
    OutlinedText(font, x + static_cast<float>(dx), static_cast<float>(y + dy), text,
                 enabled ? style.enabled : style.disabled);
    // The font object is shared, so a height left behind would change the next text drawn with it.
    font->SetHeight(previous);
}

void KVRSkinDraw::ButtonCaption(GVGUIButton& button, const KVRCaptionStyle& style)
{
    // A null font makes Caption return without drawing, and the pressed offset applies only while
    // the cursor is still on the button.
    Caption(SelectFont(button.GetFontName()), button.GetFontHeight(), button.DrawPos(), button.Width(),
            button.Height(), button.GetCaption(), style, button.IsPressed() && button.IsHovered(),
            button.IsEnabled() != 0);
    SetColor(kWhite);
}
