/*
 * Gives the picture makers a cairo drawing surface, with fonts, shapes and text to put on it.
 * LoadFaces opens the fonts through FreeType and keeps them in file-wide tables, which SelectFace
 * reads for text measuring and drawing, so it has to succeed before any text is drawn. The shape
 * helpers work on the context's current path: some add to it, some fill and keep it, some use it
 * up, and callers depend on which. Canvas::ToPicture ends the work by turning cairo's
 * premultiplied pixels into straight RGBA.
 */
#include "tools/assets/AssetCanvas.h"

#include <cmath>
#include <sstream>
#include <vector>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assets
{
namespace
{

// SelectFace uses the Face value as an index into the tables built from this list, so the order
// here has to match that enum, and kFaceCount the number of names.
const char* const kFaceFiles[] = {
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
    "DejaVuSerif-Bold.ttf",
    "DejaVuSansMono-Bold.ttf",
};
constexpr int kFaceCount = 4;

FT_Library g_Library = nullptr;
FT_Face g_Faces[kFaceCount] = {};
cairo_font_face_t* g_CairoFaces[kFaceCount] = {};

void SelectFace(cairo_t* cr, Face face, double size)
{
    cairo_set_font_face(cr, g_CairoFaces[static_cast<int>(face)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // No hinting: glyph shapes then depend only on the font file, not on settings.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metrics hinting off, advances aren't rounded to whole pixels, so a width measured at
    // one size can be scaled to another.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    // cairo_set_font_options copies the options, so they can be freed here.
    cairo_font_options_destroy(options);
}

} // namespace

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

bool LoadFaces()
{
    if (g_Library != nullptr)
        return true;
    if (FT_Init_FreeType(&g_Library) != 0)
        return false;
    for (int i = 0; i < kFaceCount; ++i)
    {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + kFaceFiles[i];
        if (FT_New_Face(g_Library, path.c_str(), 0, &g_Faces[i]) != 0)
        {
            std::fprintf(stderr, "kelvara_assets: can't load the font %s\n", path.c_str());
            return false;
        }
        // The cairo face only refers to the FreeType face and doesn't own it, so the FreeType face
        // has to outlive it.
        g_CairoFaces[i] = cairo_ft_font_face_create_for_ft_face(g_Faces[i], FT_LOAD_NO_HINTING);
    }
    return true;
}

void FreeFaces()
{
    for (int i = 0; i < kFaceCount; ++i)
    {
        if (g_CairoFaces[i] != nullptr)
            cairo_font_face_destroy(g_CairoFaces[i]);
        // Cleared so that a second call finds nothing to destroy.
        g_CairoFaces[i] = nullptr;
    }
    // The FreeType faces stay with cairo's cache until exit; cairo may still hold them.
}

// The context is made from the surface, so m_Surface has to be declared before m_Cr in the class,
// as members are initialised in that order. A new ARGB32 surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height),
      m_Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_Cr(cairo_create(m_Surface))
{
    cairo_set_antialias(m_Cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas()
{
    cairo_destroy(m_Cr);
    cairo_surface_destroy(m_Surface);
}

Picture Canvas::ToPicture() const
{
    // Finishes pending drawing, so that the memory read below is up to date.
    cairo_surface_flush(m_Surface);
    Picture picture(m_Width, m_Height);
    const unsigned char* data = cairo_image_surface_get_data(m_Surface);
    const int stride = cairo_image_surface_get_stride(m_Surface);
    for (int y = 0; y < m_Height; ++y)
    {
        // Rows are found through the stride, since cairo may pad them beyond four bytes a pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_Width; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* q = picture.At(x, y);
            // A clear pixel has no colour to recover, and the divisions below would divide by
            // zero.
            if (a == 0)
            {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Premultiplied to straight alpha, rounded.
            q[0] = static_cast<uint8_t>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
            // premultiplied channel is at most a, so the result stays within 255.
            q[1] = static_cast<uint8_t>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
            q[2] = static_cast<uint8_t>(((p & 0xFF) * 255 + a / 2) / a);
            q[3] = static_cast<uint8_t>(a);
        }
    }
    return picture;
}

// Turns a u, v rectangle into pixels. v counts up from the bottom and pixel y down from the top,
// so v2 gives the top edge: on a 256 x 128 canvas, v 0.5 to 1 becomes y = 0, h = 64.
void Canvas::CellRect(double u1, double v1, double u2, double v2, double& x, double& y, double& w,
                      double& h) const
{
    x = u1 * m_Width;
    y = (1.0 - v2) * m_Height;
    w = (u2 - u1) * m_Width;
    h = (v2 - v1) * m_Height;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corners overlap. On a 60 x 24 box, a
    // radius of 100 becomes 12, which gives a pill.
    r = std::fmin(r, std::fmin(w, h) / 2);
    // Without a new subpath, cairo would draw a line from the current point to the first arc. The
    // straight sides come from the same rule, between one arc and the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path and keeps it, so a caller can still stroke it, and has to clear it before
// starting another shape.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle)
{
    // A unit circle drawn under the scale; the restore keeps the path and drops the scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (angle != 0)
        cairo_rotate(cr, angle);
    // The scale comes last so that it acts on the circle first; the rotation then turns the
    // finished ellipse. Neither radius may be zero, as cairo rejects such a scale and leaves the
    // context in an error state.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom)
{
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, y, y + h, top, bottom);
    // Drops the path FillVertical kept, which would otherwise join the caller's next shape.
    cairo_new_path(cr);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    Ellipse(cr, cx, cy, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

double TextWidth(cairo_t* cr, const std::string& text, Face face, double size)
{
    cairo_save(cr);
    SelectFace(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // The advance, not the inked width, so spaces at the ends count too.
    return e.x_advance;
}

// Paints shadow, outline and fill in that order, each over the last. y is the baseline, and x is
// the left edge, middle or right edge of the advance, depending on align.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align,
                const TextStyle& style)
{
    cairo_save(cr);
    SelectFace(cr, style.face, style.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double left = x;
    if (align == Align::Centre)
        left = x - e.x_advance / 2;
    else if (align == Align::Right)
        left = x - e.x_advance;
    if (style.shadow > 0)
    {
        cairo_move_to(cr, left + style.shadow, y + style.shadow);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * style.fillAlpha);
        if (style.outline > 0)
        {
            cairo_set_line_width(cr, style.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (style.outline > 0)
    {
        SetColour(cr, style.outlineColour, style.fillAlpha);
        // A stroke is centred on the letter's edge, so twice the outline width puts the full width
        // outside. The fill then covers the inner half.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // A negative red in fillBottom means a plain fill.
    if (style.fillBottom.r >= 0)
    {
        // y_bearing is negative for ink above the baseline, so the gradient spans the ink: y =
        // 100, bearing -30 and height 30 give 70 to 100.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
        cairo_pattern_add_color_stop_rgba(p, 0, style.fill.r, style.fill.g, style.fill.b, style.fillAlpha);
        cairo_pattern_add_color_stop_rgba(p, 1, style.fillBottom.r, style.fillBottom.g, style.fillBottom.b,
                                          style.fillAlpha);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    else
    {
        SetColour(cr, style.fill, style.fillAlpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return e.x_advance;
}

// Fills each line with as many words as fit and returns the baseline after the last one. Three
// lines from y = 20 at a height of 18 return 74, and empty text returns y unchanged. Line breaks
// in the text count as spaces.
double DrawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                     double lineHeight, const TextStyle& style, double* widest)
{
    std::istringstream words(text);
    std::string word, line;
    if (widest)
        *widest = 0;
    auto flush = [&]() {
        if (!line.empty())
        {
            const double drawn = DrawText(cr, line, x, y, Align::Left, style);
            if (widest && drawn > *widest)
                *widest = drawn;
        }
        y += lineHeight;
        line.clear();
    };
    while (words >> word)
    {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The check for an empty line lets a word wider than the limit have a line to itself,
        // where it runs over, and keeps a blank line from being put before it.
        if (!line.empty() && TextWidth(cr, candidate, style.face, style.size) > width)
        {
            flush();
            line = word;
        }
        else
        {
            line = candidate;
        }
    }
    if (!line.empty())
        flush();
    return y;
}

} // namespace assets
