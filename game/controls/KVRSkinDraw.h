#pragma once

#include "engine/core/GVPoint.h"
#include "engine/core/GVString.h"
#include "engine/render/GVColor.h"

class GVGUIButton;
class GVGUIFont;
class GVGUIWindow;
class GVIRenderTexture;
struct KVRCaptionStyle;
struct KVRSkin;
struct KVRSkinCell;

// The drawing steps every skinned control shares: the state index, one cell of
// a skin stretched over a rectangle, the font choice and the text with a
// one-pixel black outline. Texts go to the font as the argument of "%s", so a
// "%" in a caption or a player's name prints as itself.
namespace KVRSkinDraw
{
inline constexpr GVColor kWhite{255, 255, 255, 255};
inline constexpr GVColor kBlack{0, 0, 0, 255};

// 1 hovered, else 0; then 3 when disabled; then 2 when pressed and hovered,
// which wins even over disabled.
int StateIndex(int hovered, int pressed, int enabled);
// The same from a push button's flags.
int StateIndex(GVGUIButton& button);

// The single-skin draw: nothing for a hidden window or while the skin cannot be
// had (loaded again next time); otherwise the cell over the window's rectangle
// at its drawing position (its screen position for a child), in the colour in
// force. True when drawn.
bool Picture(GVGUIWindow& window, const KVRSkin& skin, const KVRSkinCell& cell);
// The same with a texture the caller has found (null draws nothing); the caller
// tests the visible flag first.
bool Picture(GVGUIWindow& window, GVIRenderTexture* texture, const KVRSkinCell& cell);

// Binds the texture and draws the cell over (x1, y1)-(x2, y2) at depth 0, in
// the colour in force.
void Cell(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, const KVRSkinCell& cell);
// The same over a rectangle of the given size from its lower-left corner.
void CellOver(GVIRenderTexture* texture, GVPoint at, int width, int height, const KVRSkinCell& cell);

// The control's own font, or the GUI manager's when the name is empty, made
// current; then the font manager's current font (null when there is none). A
// name the font manager lacks leaves the current font as it was.
GVGUIFont* SelectFont(const GVString& ownFontName);

// The largest height up to the given one at which the text measures no more
// than room pixels in the font (at least 1); the font's height is put back.
int FittingHeight(GVGUIFont& font, const char* text, int height, int room);

// Sets the current colour (the render system's, when there is one).
void SetColor(GVColor color);

// The text at the font's present height: black at (x, y) moved by each of the
// four diagonal pixels, then once in the main colour at (x, y). The caller has
// bound the font's texture.
void OutlinedText(GVGUIFont* font, float x, float y, const GVString& text, GVColor main);

// A button's caption: the font at the given height, centred on the rectangle,
// moved K left and by the style's offset for the look, outlined; the font's
// height is put back. Nothing without a font.
void Caption(GVGUIFont* font, int height, GVPoint at, int width, int boxHeight, const GVString& text,
             const KVRCaptionStyle& style, bool pressedAndHovered, bool enabled);
// The push button's own caption in its font and font height, then opaque white.
void ButtonCaption(GVGUIButton& button, const KVRCaptionStyle& style);
}
