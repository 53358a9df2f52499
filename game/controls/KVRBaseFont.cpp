/*
 * Looks up the base font anew on each call and remembers whether the last lookup failed.
 */
#include "game/controls/KVRBaseFont.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVFontManager.h"

GVGUIFont* KVRBaseFont::Get()
{
    static bool missLogged = false;
    GVFontManager* fonts = GetFontManager();
    if (!fonts)
        return nullptr;
    // HasFont is asked even after a miss, so a font that arrives later is still found.
    if (!fonts->HasFont("FONT_BASE_1") && missLogged)
        return nullptr;
    GVGUIFont* font = fonts->GetFont("FONT_BASE_1");
    missLogged = font == nullptr;
    return font;
}
