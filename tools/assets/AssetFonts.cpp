// The two 16 x 16 glyph sheets: white ink on transparent, code g in column g % 16
// and row g / 16 from the top, Windows Latin-1 layout.

#include "tools/assets/AssetCanvas.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <cmath>

namespace assets
{
namespace
{

// Unicode of the Windows Latin-1 codes 128..159; 0 where the code page has none.
const uint16_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::string Utf8(uint32_t c)
{
    std::string s;
    if (c < 0x80)
        s += static_cast<char>(c);
    else if (c < 0x800)
    {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

Picture MakeSheet(Face face, int sheet, double size, double baseline, bool shaded)
{
    const int cell = sheet / 16;
    Canvas canvas(sheet, sheet);
    cairo_t* cr = canvas.Cr();
    for (int g = 33; g < 256; ++g)
    {
        if (g == 127)
            continue;
        uint32_t code = static_cast<uint32_t>(g);
        if (g >= 128 && g < 160)
            code = kHighCodes[g - 128];
        if (g == 0xAD)
            code = '-'; // the soft hyphen shows as a hyphen when it is drawn at all
        const double cx = (g % 16) * cell;
        const double cy = (g / 16) * cell;
        cairo_save(cr);
        // One empty pixel on every side keeps neighbouring glyphs apart under filtering.
        cairo_rectangle(cr, cx + 1, cy + 1, cell - 2, cell - 2);
        cairo_clip(cr);
        if (code == 0 || g == 0xA0)
        {
            // No character here (or a no-break space): a nearly invisible mark keeps
            // the cell from measuring its neighbours' ink.
            const double w = code == 0 ? cell * 0.45 : cell * 0.35;
            if (code == 0)
            {
                cairo_rectangle(cr, cx + (cell - w) / 2, cy + cell * 0.3, w, cell * 0.45);
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            else
            {
                cairo_rectangle(cr, cx + (cell - w) / 2, cy + cell - 3, w, 1);
                cairo_set_source_rgba(cr, 1, 1, 1, 2 / 255.0);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            continue;
        }
        const std::string text = Utf8(code);
        TextStyle style;
        style.face = face;
        style.size = size;
        if (shaded)
            style.fillBottom = Byte(205, 215, 235);
        const double width = TextWidth(cr, text, face, size);
        // Centre the advance box; the game measures the ink itself.
        DrawText(cr, text, cx + (cell - width) / 2, cy + baseline, Align::Left, style);
        cairo_restore(cr);
    }
    Picture picture = canvas.ToPicture();
    // The ink colour is white everywhere, so filtering at glyph edges never darkens.
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        const uint8_t a = picture.rgba[i + 3];
        if (!shaded || a == 0)
            picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = 255;
    }
    return picture;
}

} // namespace

void MakeFonts(AssetOutput& out)
{
    // 32-pixel cells: the baseline sits a quarter up from the cell's bottom so
    // descenders fit and every text shares one baseline. Both fonts keep the
    // face's own widths: the game's texts at fixed places were laid out for
    // them, and its space (half a cell) is in proportion to them. A text too
    // long for its place is drawn lower there.
    out.AddTga("font_base_1.tga", MakeSheet(Face::SansBold, 512, 22, 24, false));
    out.AddTga("font_base_2.tga", MakeSheet(Face::SerifBold, 512, 23, 24, true));
}

} // namespace assets
