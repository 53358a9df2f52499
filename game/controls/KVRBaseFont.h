#pragma once

class GVGUIFont;

// The game's first font, "FONT_BASE_1", for the controls that draw in it
// whatever the GUI manager's font is.
namespace KVRBaseFont
{
// The font, or null while the font manager lacks it. Only the first miss asks
// the font manager, which logs it: a control drawn every frame would
// otherwise fill the log.
GVGUIFont* Get();
}
