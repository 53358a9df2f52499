#pragma once

#include "engine/core/GVString.h"

class GVGUIFont;

// Drawing steps shared by the window base and the standard controls.
namespace GVGUIDraw
{
// Selects the control's own font, or the GUI manager's when the name is empty,
// and returns the font manager's current font (may be null).
GVGUIFont* SelectFont(const GVString& ownFontName);

// Draws a text that is not a format (so a "%" stands as it is) with the font
// at the given height, binding its texture, and puts the font's height back.
void Text(GVGUIFont* font, int height, float x, float y, const GVString& text);

// Width of the text at the given height; the font's height is put back.
int TextWidth(GVGUIFont* font, int height, const GVString& text);

// A filled rectangle in the named colour with a smoothed border in
// "COLOR_WND_BORDER", drawn untextured; texturing stays off afterwards.
void Box(int x, int y, int width, int height, const char* fillColorName);

// Centred in the rectangle as the controls centre their captions.
void CenteredText(GVGUIFont* font, int height, int x, int y, int width, int boxHeight, const GVString& text);
}
