#pragma once

#include "engine/core/GVNamedObject.h"
#include "engine/core/GVString.h"

#include <map>

class GVGUIFont;
class GVImage;

// The registry of the program's fonts by name (exact, byte-wise comparison)
// with one current font. It owns the fonts, which the render system makes.
// One global instance, reached through GetFontManager(). Failures log an error
// naming the font and change nothing.
class GVFontManager : public GVNamedObject
{
public:
    GVFontManager() = default;
    ~GVFontManager() override;

    // Releases and deletes every font in name order; no current font.
    void Release() override;

    // 1 when the render system made a font from the sheet and it is stored under
    // the name; 0 with "Font %s already exists." for a taken name, or 0 when the
    // render system gives no font. The sheet stays the caller's.
    int CreateFont(const GVString& name, GVImage* glyphSheet);
    // Releases, deletes and forgets the font; the current font becomes null when
    // it was this one.
    void DeleteFont(const GVString& name);
    // 1 and the font becomes current; 0 (current font kept) for a missing name.
    int SelectFont(const GVString& name);
    // Null (with an error) for a missing name.
    GVGUIFont* GetFont(const GVString& name);
    // 1 or 0, no message.
    int HasFont(const GVString& name) const;
    // Null before any successful SelectFont.
    GVGUIFont* GetCurrentFont() const { return m_pCurrent; }

private:
    std::map<GVString, GVGUIFont*> m_Fonts;
    GVGUIFont* m_pCurrent = nullptr;
};
