/*
 * Draws game art as cairo vector graphics: crystals, a padlock, panels, buttons, bonus badges, ice
 * and winter backgrounds, plus two text styles. The functions work on the caller's cairo context
 * and build each picture from back to front, so the order of the fills and strokes is part of the
 * result. Crystal outlines are traced at unit size, scaled to the wanted radius and then painted
 * with pixel line widths. Larger pictures reuse the smaller ones, as the bonus badges do with
 * Crystal and Sparkle. Ice and WinterScene seed their random numbers from their arguments.
 */
#include "tools/assets/AssetArt.h"

#include <cmath>

namespace assets::art
{
namespace
{

// Only traces a closed path of radius 1 around the origin; the caller scales and paints it. A
// positive inner radius doubles the corners and pulls in the odd ones: 5 points with 0.48 give 10
// corners, 36 degrees apart, at radii 1 and 0.48 in turn. An inner radius of 0 gives a plain
// polygon.
void Polygon(cairo_t* cr, int points, double inner, double rotation)
{
    cairo_new_path(cr);
    const int n = inner > 0 ? points * 2 : points;
    for (int i = 0; i < n; ++i)
    {
        const double a = rotation + i * 2 * M_PI / n;
        const double r = (inner > 0 && i % 2 == 1) ? inner : 1.0;
        // With no current point cairo treats the first line as a move, so the loop needs no
        // special first step.
        cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void Drop(cairo_t* cr, bool down)
{
    // The sign is applied to x and y alike, which is a half turn. As y grows downwards, the tip is
    // at the top for 1 and at the bottom for -1.
    const double s = down ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -1.0 * s);
    cairo_curve_to(cr, 0.35 * s, -0.55 * s, 0.82 * s, -0.05 * s, 0.8 * s, 0.3 * s);
    cairo_curve_to(cr, 0.78 * s, 0.75 * s, 0.42 * s, 1.0 * s, 0, 1.0 * s);
    cairo_curve_to(cr, -0.42 * s, 1.0 * s, -0.78 * s, 0.75 * s, -0.8 * s, 0.3 * s);
    cairo_curve_to(cr, -0.82 * s, -0.05 * s, -0.35 * s, -0.55 * s, 0, -1.0 * s);
    cairo_close_path(cr);
}

} // namespace

Rgb CrystalColour(int type)
{
    // Each stands out from the board's plates and from the others (the data
    // tests measure it): the blue is deep enough for pale ice, the violet and
    // the black light enough at their rims for the dark floor.
    static const Rgb kColours[8] = {Byte(15, 85, 215), Byte(130, 60, 20), Byte(40, 40, 44), Byte(77, 213, 45),
                                    Byte(245, 145, 30), Byte(247, 0, 37),  Byte(160, 40, 185), Byte(255, 255, 255)};
    // The mask wraps the index, so 8 gives entry 0, whereas CrystalPath sends 8 to its default
    // star. Colour and shape belong together only for types 0 to 7.
    return kColours[type & 7];
}

// Leaves an unpainted outline about one unit in radius around the origin. Crystal calls it several
// times at different scales, so a change to a shape here also changes its shadow, rim and facets.
void CrystalPath(cairo_t* cr, int type)
{
    switch (type)
    {
    // A rotation of -pi/2 puts the first corner at the top, because y grows downwards.
    case 0: Polygon(cr, 5, 0.48, -M_PI / 2); break;       // blue star
    case 1: Drop(cr, false); break;                         // brown raindrop
    case 2: Polygon(cr, 4, 0, -M_PI / 2); cairo_scale(cr, 1, 1); break; // black rhomb
    // An arc is joined by a line to the current point if there is one, so the path is emptied
    // first.
    case 3: cairo_new_path(cr); cairo_arc(cr, 0, 0, 0.9, 0, 2 * M_PI); break; // green sphere
    case 4: cairo_new_path(cr); RoundedRect(cr, -0.82, -0.82, 1.64, 1.64, 0.22); break; // orange quad
    // Turning by pi/8, or 22.5 degrees, puts corners on both sides of each axis, so flat sides
    // face up, down, left and right.
    case 5: Polygon(cr, 8, 0, M_PI / 8); break;             // red quad, cut corners
    case 6: Drop(cr, true); break;                          // violet raindrop, hanging
    default: Polygon(cr, 6, 0.55, -M_PI / 2); break;        // white star
    }
}

// Paints shadow, halo, body, outline, inner rim, facets and gloss in that order, each over the
// last. The centre and r are in the caller's units, alpha multiplies the opacity of the layers,
// and glow adds the halo, a lighter body and a larger sparkle. stretch must be above 0, since its
// square root is a divisor.
void Crystal(cairo_t* cr, int type, double cx, double cy, double r, double glow, double stretch, double angle,
             double alpha)
{
    const Rgb base = CrystalColour(type);
    // Dark and white crystals need their own light and shade to read as glass.
    const Rgb light = type == 2 ? Byte(175, 180, 195) : (type == 7 ? Byte(255, 255, 255) : Lighter(base, 0.55));
    const Rgb shade = type == 7 ? Byte(105, 130, 180) : Darker(base, type == 2 ? 0.5 : 0.45);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Rotating, scaling and rotating back stretches the crystal along angle without turning it. A
    // stretch of 1.44 makes it 1.44 times as long that way and 1 / 1.2, about 0.83 times, as wide
    // across. With a stretch of 1 the angle has no effect.
    cairo_rotate(cr, angle);
    cairo_scale(cr, stretch, 1.0 / std::sqrt(stretch));
    cairo_rotate(cr, -angle);

    // Soft shadow below.
    cairo_save(cr);
    cairo_translate(cr, r * 0.08, r * 0.12);
    cairo_scale(cr, r, r);
    CrystalPath(cr, type);
    // cairo_restore brings back the matrix but keeps the path, which has already been transformed.
    // Painting after it means that gradients and line widths are measured in the caller's units
    // and not multiplied by r.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.3 * alpha);
    cairo_fill(cr);

    if (glow > 0)
    {
        cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, r * 0.6, 0, 0, r * 1.25);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 0.85, 0.55 * glow * alpha);
        // The halo fades to nothing at 1.25 r, exactly where the circle filled below ends, so no
        // edge is visible.
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 0.85, 0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, 0, 0, r * 1.25, 0, 2 * M_PI);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can be dropped here.
        cairo_pattern_destroy(halo);
    }

    cairo_save(cr);
    cairo_scale(cr, r, r);
    CrystalPath(cr, type);
    cairo_restore(cr);
    const Rgb lit = Mix(light, {1, 1, 1}, glow * 0.35);
    // The inner circle sits up and to the left of the centre, which places the lightest part of
    // the body there, under the gloss.
    cairo_pattern_t* body = cairo_pattern_create_radial(-r * 0.35, -r * 0.4, r * 0.05, 0, 0, r * 1.1);
    cairo_pattern_add_color_stop_rgba(body, 0, lit.r, lit.g, lit.b, alpha);
    cairo_pattern_add_color_stop_rgba(body, 0.55, base.r, base.g, base.b, alpha);
    cairo_pattern_add_color_stop_rgba(body, 1, shade.r, shade.g, shade.b, alpha);
    cairo_set_source(cr, body);
    // The path is preserved because the dark outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // A dark outline with a light rim just inside it: the shape reads on the
    // pale ice plates by the one and on the dark floor by the other.
    SetColour(cr, type == 2 ? Byte(8, 8, 12) : (type == 7 ? Byte(50, 70, 115) : Darker(base, 0.6)), 0.9 * alpha);
    // The floor keeps small crystals outlined: r = 10 would give 1 and gets 1.5, while r = 30
    // gives 3.
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_scale(cr, r * 0.86, r * 0.86);
    // The stroke above used up the path, so the shape is traced again at 0.86 of its size for the
    // light rim.
    CrystalPath(cr, type);
    cairo_restore(cr);
    SetColour(cr, type == 2 ? Byte(175, 185, 205) : Lighter(base, 0.6), 0.75 * alpha);
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    cairo_stroke(cr);

    // Facets: the shape again, smaller, as the crystal's table, joined to the rim.
    if (type != 3)
    {
        cairo_save(cr);
        cairo_scale(cr, r * 0.5, r * 0.5);
        // This shift happens inside the half-size scale, so it is halved as well: with r = 40 the
        // table moves 2.4 to the left and 3 up.
        cairo_translate(cr, -0.12, -0.15);
        CrystalPath(cr, type);
        cairo_restore(cr);
        SetColour(cr, Lighter(base, type == 2 ? 0.45 : 0.3), (type == 2 ? 0.6 : 0.35) * alpha);
        cairo_fill_preserve(cr);
        SetColour(cr, {1, 1, 1}, 0.35 * alpha);
        cairo_set_line_width(cr, std::max(0.8, r * 0.03));
        cairo_stroke(cr);
    }
    else
    {
        // The sphere gets a rim light instead of facets.
        cairo_arc(cr, 0, 0, r * 0.78, M_PI * 0.15, M_PI * 0.85);
        // The arc runs from 27 to 153 degrees, which is the lower side with y pointing down,
        // opposite the gloss.
        SetColour(cr, Lighter(base, 0.6), 0.45 * alpha);
        cairo_set_line_width(cr, r * 0.08);
        cairo_stroke(cr);
    }
    // Gloss and a specular star.
    Gloss(cr, -r * 0.22, -r * 0.42, r * 0.42, r * 0.25, (type == 7 ? 0.5 : 0.7) * alpha);
    // The sparkle grows from 0.16 r without glow to 0.26 r at a glow of 1.
    Sparkle(cr, -r * 0.38, -r * 0.45, r * (0.16 + 0.1 * glow), 0.9 * alpha);
    cairo_restore(cr);
}

// Fills a four-pointed white star: eight corners 45 degrees apart, alternately at r and at 0.22 r.
// It starts a new path, so a caller must have painted its own path before the call.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i)
    {
        const double a = i * M_PI / 4;
        const double d = i % 2 == 0 ? r : r * 0.22;
        cairo_line_to(cr, std::cos(a) * d, std::sin(a) * d);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Padlock(cairo_t* cr, double cx, double cy, double h, double swing, double alpha)
{
    cairo_save(cr);
    // The origin becomes the middle of the body's top edge, and swing turns the lock about that
    // point. With h = 100 the body reaches 58 below it and the shackle's middle line about 37
    // above, so the shift of 10 brings the whole lock close to centred on cy.
    cairo_translate(cr, cx, cy - h * 0.1);
    cairo_rotate(cr, swing);
    const double w = h * 0.78;
    const double bodyH = h * 0.58;
    // Shackle.
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle here. The right leg continues from the arc's
    // end, and the left leg is a separate piece. Both stop at y = 0, where the body painted next
    // covers their ends.
    cairo_arc(cr, 0, -h * 0.12, w * 0.32, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.32, 0);
    cairo_move_to(cr, -w * 0.32, 0);
    cairo_line_to(cr, -w * 0.32, -h * 0.12);
    cairo_set_line_width(cr, h * 0.11);
    SetColour(cr, Byte(70, 75, 90), alpha);
    // The same path is stroked twice, wide and dark, then narrow and light. With h = 100 the
    // widths are 11 and 5, which leaves a dark edge of 3 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.05);
    SetColour(cr, Byte(215, 220, 235), alpha);
    cairo_stroke(cr);
    // Body.
    RoundedRect(cr, -w / 2, 0, w, bodyH, h * 0.1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, bodyH);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.9, 0.45, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.9, 0.65, 0.15, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.35, 0.05, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Byte(90, 55, 10), alpha);
    cairo_set_line_width(cr, std::max(1.0, h * 0.04));
    cairo_stroke(cr);
    // Keyhole.
    cairo_arc(cr, 0, bodyH * 0.42, h * 0.07, 0, 2 * M_PI);
    // The move starts a second piece, so circle and slot are filled together. Both run in the same
    // direction, so their overlap stays filled under cairo's default winding rule.
    cairo_move_to(cr, -h * 0.035, bodyH * 0.45);
    cairo_line_to(cr, h * 0.035, bodyH * 0.45);
    cairo_line_to(cr, h * 0.05, bodyH * 0.78);
    cairo_line_to(cr, -h * 0.05, bodyH * 0.78);
    cairo_close_path(cr);
    SetColour(cr, Byte(50, 30, 5), alpha);
    cairo_fill(cr);
    Gloss(cr, -w * 0.15, bodyH * 0.2, w * 0.3, bodyH * 0.16, 0.6 * alpha);
    cairo_restore(cr);
}

// The face is 4 units narrower and shorter than w by h, so that the offset shadow shows at the
// right and the bottom. With w = 200 and a rim of 10 the rim shape is 196 wide and the glass
// inside it 176.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, double rim)
{
    // Shadow.
    RoundedRect(cr, x + 3, y + 4, w - 3, h - 3, radius);
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.35);
    cairo_fill(cr);
    // Ice rim.
    RoundedRect(cr, x, y, w - 4, h - 4, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.55, 0.75, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.48, 0.72);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Inner glass.
    RoundedRect(cr, x + rim, y + rim, w - 4 - 2 * rim, h - 4 - 2 * rim, std::max(2.0, radius - rim));
    p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.3, 0.58);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.12, 0.3);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.02, 0.06, 0.18, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Frost along the top of the glass.
    cairo_save(cr);
    RoundedRect(cr, x + rim, y + rim, w - 4 - 2 * rim, h - 4 - 2 * rim, std::max(2.0, radius - rim));
    // The clip confines the cairo_paint below to the glass, and the restore lifts it again before
    // the studs are drawn on the rim.
    cairo_clip(cr);
    // The frost reaches down a quarter of the panel's height but at most 60: a height of 160 gives
    // 40, and 400 gives 60. Below that the gradient stays at its last stop, which is fully
    // transparent.
    cairo_pattern_t* frost = cairo_pattern_create_linear(0, y + rim, 0, y + rim + std::min(60.0, h * 0.25));
    cairo_pattern_add_color_stop_rgba(frost, 0, 0.8, 0.9, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(frost, 1, 0.8, 0.9, 1, 0);
    cairo_set_source(cr, frost);
    cairo_paint(cr);
    cairo_pattern_destroy(frost);
    cairo_restore(cr);
    // Gold studs in the corners.
    const double s = std::max(3.0, rim * 0.45);
    const double inset = rim * 0.5;
    // The far positions subtract the 4 units left for the shadow, so the studs sit evenly on the
    // rim. With a rim of 10 their centres lie 7 in from the face's edges.
    const double xs[2] = {x + inset + 2, x + w - 4 - inset - 2};
    const double ys[2] = {y + inset + 2, y + h - 4 - inset - 2};
    for (double sx : xs)
        for (double sy : ys)
        {
            cairo_arc(cr, sx, sy, s, 0, 2 * M_PI);
            cairo_pattern_t* g = cairo_pattern_create_radial(sx - s * 0.3, sy - s * 0.3, 0, sx, sy, s);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.7);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.45, 0.1);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
}

// Paints a sunken area: a dark fill whose opacity is shade, then a thin pale edge on the same
// path.
void Well(cairo_t* cr, double x, double y, double w, double h, double radius, double shade)
{
    RoundedRect(cr, x, y, w, h, radius);
    cairo_set_source_rgba(cr, 0.01, 0.03, 0.1, shade);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.7, 0.85, 1.0, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// State 1 brightens the face and adds a gold ring, 2 darkens the top and moves it down, and 3
// replaces base with greys and leaves out the gloss. Other values give the plain look, which
// starts from the colours set first.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, int state, Rgb base)
{
    Rgb top = Lighter(base, 0.45);
    Rgb bottom = Darker(base, 0.35);
    double dy = 0;
    if (state == 1)
    {
        top = Lighter(base, 0.7);
        bottom = Lighter(base, 0.05);
    }
    else if (state == 2)
    {
        top = Darker(base, 0.3);
        bottom = Lighter(base, 0.15);
        // The top edge moves down and the height shrinks by the same amount, so the bottom edge
        // stays put. With h = 40 the rim starts 1.5 lower and is 38.5 high.
        dy = 1.5;
    }
    else if (state == 3)
    {
        const double grey = 0.45;
        top = {grey + 0.15, grey + 0.15, grey + 0.18};
        bottom = {grey - 0.15, grey - 0.15, grey - 0.12};
    }
    const double r = h * 0.45;
    // Rim.
    RoundedRect(cr, x, y + dy, w, h - dy, r);
    SetColour(cr, state == 3 ? Rgb{0.25, 0.25, 0.28} : Darker(base, 0.65));
    cairo_fill(cr);
    // The face is inset by 2 on each side, and its corner radius is 2 smaller to keep the curve
    // parallel to the rim's.
    RoundedRect(cr, x + 2, y + 2 + dy, w - 4, h - 4 - dy, r - 2);
    FillVertical(cr, y + dy, y + h, top, bottom);
    // Clears any path that is left, so the gloss and the ring start from an empty one.
    cairo_new_path(cr);
    if (state != 3)
        Gloss(cr, x + w / 2, y + dy + h * 0.3, w * 0.42, h * 0.22, state == 1 ? 0.65 : 0.45);
    if (state == 1)
    {
        RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
        SetColour(cr, kGold, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Draws a badge of diameter 0.95 times size around (cx, cy) and a symbol on top. Kinds 1 to 4 have
// their own symbols, and other values fall to the arrows. Positions in the cases are fractions of
// r from the badge's centre.
void BonusIcon(cairo_t* cr, int kind, double cx, double cy, double size, bool grey)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    const double r = size / 2;
    // A round badge behind every icon.
    cairo_arc(cr, 0, 0, r * 0.95, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 0.3, 0, 0, 0, r);
    if (grey)
    {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.7, 0.72);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.3, 0.33);
    }
    else
    {
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.8, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.2, 0.5);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, grey ? Rgb{0.8, 0.8, 0.8} : kGold);
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    // Grey changes the badge's own colours, but the symbol keeps its colours and is only faded to
    // 0.55.
    const double a = grey ? 0.55 : 1.0;
    switch (kind)
    {
    case 1: // remove one: a crystal with a sparkle burst
        Crystal(cr, 0, 0, r * 0.05, r * 0.42, 0, 1, 0, a);
        for (int i = 0; i < 4; ++i)
            Sparkle(cr, std::cos(i * M_PI / 2 + 0.6) * r * 0.62, std::sin(i * M_PI / 2 + 0.6) * r * 0.62, r * 0.2, a);
        break;
    case 2: // clear a row: three crystals on a laser line
        // The centres are 0.5 r apart and the radius is 0.24 r, so a gap of 0.02 r stays between
        // neighbours. The red line comes afterwards in order to run across the crystals.
        for (int i = -1; i <= 1; ++i)
            Crystal(cr, 3, i * r * 0.5, 0, r * 0.24, 0, 1, 0, a);
        cairo_move_to(cr, -r * 0.85, 0);
        cairo_line_to(cr, r * 0.85, 0);
        cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.8 * a);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
        break;
    case 3: // dynamite
        for (int i = -1; i <= 1; ++i)
        {
            RoundedRect(cr, i * r * 0.26 - r * 0.12, -r * 0.35, r * 0.24, r * 0.8, r * 0.06);
            cairo_set_source_rgba(cr, 0.85, 0.12, 0.1, a);
            cairo_fill(cr);
        }
        // The sticks span -0.38 r to 0.38 r, so the band sticks out by 0.04 r on each side and
        // looks wrapped around them.
        cairo_rectangle(cr, -r * 0.42, -r * 0.05, r * 0.84, r * 0.12);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, a);
        cairo_fill(cr);
        cairo_move_to(cr, 0, -r * 0.35);
        // The fuse rises from the top of the middle stick and ends almost at the centre of the
        // sparkle that lights it.
        cairo_curve_to(cr, r * 0.1, -r * 0.6, r * 0.3, -r * 0.5, r * 0.35, -r * 0.7);
        cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, a);
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
        Sparkle(cr, r * 0.36, -r * 0.72, r * 0.22, a);
        break;
    case 4: // colour burn: a flame over a crystal
        Crystal(cr, 5, 0, r * 0.25, r * 0.32, 0, 1, 0, a);
        cairo_move_to(cr, 0, -r * 0.75);
        // Two mirrored curves go down to 0.1 r and back to the tip. The crystal's top is at about
        // -0.07 r, so the flame, painted later, overlaps it.
        cairo_curve_to(cr, r * 0.45, -r * 0.3, r * 0.35, r * 0.05, 0, r * 0.1);
        cairo_curve_to(cr, -r * 0.35, r * 0.05, -r * 0.45, -r * 0.3, 0, -r * 0.75);
        p = cairo_pattern_create_linear(0, -r * 0.75, 0, r * 0.1);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.3, 0.95 * a);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.35, 0.05, 0.9 * a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        break;
    default: // replace all: two circling arrows around crystals
        Crystal(cr, 0, -r * 0.18, -r * 0.12, r * 0.2, 0, 1, 0, a);
        Crystal(cr, 4, r * 0.2, r * 0.15, r * 0.2, 0, 1, 0, a);
        for (int i = 0; i < 2; ++i)
        {
            const double start = i * M_PI;
            cairo_new_path(cr);
            // Each arc covers 2.2 radians and the two are half a turn apart, which leaves about
            // 0.94 radians free for each arrowhead.
            cairo_arc(cr, 0, 0, r * 0.62, start + 0.3, start + 2.5);
            cairo_set_source_rgba(cr, 1, 1, 1, a);
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
            // The head is built around the point where the arc stopped; e + pi/2 is the direction
            // in which the arc was running there. It is filled with the white already set for the
            // arc.
            const double e = start + 2.5;
            const double ex = std::cos(e) * r * 0.62, ey = std::sin(e) * r * 0.62;
            cairo_move_to(cr, ex + std::cos(e + 1.2) * r * 0.2, ey + std::sin(e + 1.2) * r * 0.2);
            cairo_line_to(cr, ex + std::cos(e + M_PI / 2) * r * 0.22, ey + std::sin(e + M_PI / 2) * r * 0.22);
            cairo_line_to(cr, ex + std::cos(e - 0.3) * r * 0.2, ey + std::sin(e - 0.3) * r * 0.2);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        break;
    }
    cairo_restore(cr);
}

void Ice(cairo_t* cr, double x, double y, double w, double h, int level)
{
    // Level 0 or less means no ice and draws nothing. The opacity table ends at index 3, so 3 is
    // the highest level a caller may pass.
    if (level <= 0)
        return;
    const double opacity[4] = {0, 0.45, 0.65, 0.85};
    RoundedRect(cr, x, y, w, h, w * 0.12);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.97, 1.0, opacity[level]);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.62, 0.82, 0.96, opacity[level]);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.62, 0.88, opacity[level]);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The edge gets stronger with the level: opacity 0.65, 0.8 and 0.95, and line widths 2, 3 and
    // 4.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5 + 0.15 * level);
    cairo_set_line_width(cr, 1 + level);
    cairo_stroke(cr);
    // Cracks and frost lines, more of them the thicker the ice.
    ArtRandom random(static_cast<uint32_t>(level * 17));
    cairo_set_line_width(cr, 1.2);
    // Levels 1, 2 and 3 get 5, 8 and 11 cracks, each made of three short segments.
    for (int i = 0; i < 2 + level * 3; ++i)
    {
        double px = x + random.Range(0.15, 0.85) * w, py = y + random.Range(0.15, 0.85) * h;
        cairo_move_to(cr, px, py);
        for (int s = 0; s < 3; ++s)
        {
            px += random.Range(-0.15, 0.15) * w;
            py += random.Range(-0.15, 0.15) * h;
            // The drawn point is held at least 3 inside the tile, but px and py themselves are not
            // limited. A crack that wanders out therefore runs along the border until it comes
            // back.
            cairo_line_to(cr, std::fmax(x + 3, std::fmin(x + w - 3, px)), std::fmax(y + 3, std::fmin(y + h - 3, py)));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_stroke(cr);
    }
    Gloss(cr, x + w * 0.35, y + h * 0.22, w * 0.28, h * 0.12, 0.5);
}

// Paints from the far sky to the near snow, each layer covering the foot of the one behind.
// Without sky the background is left as it is. The sky also draws from the shared random sequence,
// so leaving it out can change the hills and trees of the same variant.
void WinterScene(cairo_t* cr, double w, double h, int variant, bool sky)
{
    // One colour scheme for the whole scene. The flag chooses between a night with stars and a
    // moon and a day with a glowing sun.
    struct Mood
    {
        Rgb skyTop, skyBottom, hills, snow, trees;
        bool moon;
    };
    static const Mood kMoods[6] = {
        {Byte(40, 110, 200), Byte(190, 225, 250), Byte(120, 160, 210), Byte(240, 248, 255), Byte(30, 90, 70), false},
        {Byte(60, 40, 120), Byte(250, 170, 120), Byte(150, 120, 170), Byte(250, 235, 235), Byte(50, 50, 80), false},
        {Byte(8, 16, 50), Byte(40, 70, 130), Byte(50, 70, 120), Byte(170, 195, 230), Byte(15, 35, 50), true},
        {Byte(90, 160, 230), Byte(220, 240, 255), Byte(170, 200, 230), Byte(250, 252, 255), Byte(40, 110, 90), false},
        {Byte(20, 60, 110), Byte(120, 200, 200), Byte(80, 130, 160), Byte(220, 240, 250), Byte(20, 70, 70), true},
        {Byte(120, 90, 160), Byte(255, 210, 160), Byte(190, 150, 170), Byte(255, 245, 240), Byte(70, 60, 90), false},
    };
    // Variants repeat the colours after six but not the shapes: 1 and 7 share a scheme, while
    // their seeds are 108 and 714. A variant must not be negative, as the remainder would be a
    // negative index.
    const Mood& m = kMoods[variant % 6];
    ArtRandom random(static_cast<uint32_t>(variant * 101 + 7));
    if (sky)
    {
        cairo_rectangle(cr, 0, 0, w, h);
        // The gradient ends at 0.65 h, because the hills cover most of what lies below.
        FillVertical(cr, 0, h * 0.65, m.skyTop, m.skyBottom);
        cairo_new_path(cr);
        if (m.moon)
        {
            for (int i = 0; i < 120; ++i)
                Sparkle(cr, random.Range(0, w), random.Range(0, h * 0.5), random.Range(1, 3.5), random.Range(0.3, 0.9));
            cairo_arc(cr, w * (0.7 + 0.1 * random.Unit()), h * 0.16, h * 0.06, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.92, 0.95);
            cairo_fill(cr);
        }
        else
        {
            const double sx = w * random.Range(0.15, 0.85), sy = h * 0.2;
            cairo_pattern_t* sun = cairo_pattern_create_radial(sx, sy, 0, sx, sy, h * 0.25);
            cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.9, 0.9);
            cairo_pattern_add_color_stop_rgba(sun, 0.15, 1, 0.95, 0.8, 0.6);
            cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.95, 0.8, 0);
            cairo_set_source(cr, sun);
            // Painting the whole surface is harmless to the rest of the sky, since the glow has
            // faded to zero at its outer radius of h / 4.
            cairo_paint(cr);
            cairo_pattern_destroy(sun);
        }
    }
    // Far mountains, then nearer hills, then the snow field.
    for (int layer = 0; layer < 3; ++layer)
    {
        // Nearer layers sit lower and are flatter: the bases are at 0.5, 0.6 and 0.7 h, with
        // heights of 0.16, 0.12 and 0.08 h.
        const double base = h * (0.5 + layer * 0.1);
        const double amp = h * (0.16 - layer * 0.04);
        cairo_move_to(cr, 0, h);
        const int steps = 12 + layer * 4;
        double phase = random.Range(0, 6.28);
        for (int i = 0; i <= steps; ++i)
        {
            const double x = w * i / steps;
            // Both forms stay between 0 and 1, so a ridge lies at or above its base. The far layer
            // moves 0.9 radians a step against 0.55 for the others, which makes it more jagged.
            const double peak = layer == 0 ? std::fabs(std::sin(i * 0.9 + phase)) : 0.5 + 0.5 * std::sin(i * 0.55 + phase);
            cairo_line_to(cr, x, base - amp * peak - random.Range(0, amp * 0.2));
        }
        // The path began in the bottom left corner, so this corner and the closing line fill the
        // layer down to the lower edge.
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        // The share of snow colour rises through 0, 0.35 and 0.7, so nearer hills are whiter.
        const Rgb c = Mix(m.hills, m.snow, layer * 0.35);
        FillVertical(cr, base - amp, h, Lighter(c, 0.2), Darker(c, 0.1));
        cairo_new_path(cr);
    }
    // Fir trees along the hills.
    for (int i = 0; i < 26; ++i)
    {
        const double tx = random.Range(0, w);
        const double ty = h * random.Range(0.64, 0.8);
        // Trees lower in the picture count as nearer and are drawn larger: the last factor is
        // about 0.91 at 0.64 h and 1.14 at 0.8 h.
        const double th = h * random.Range(0.05, 0.11) * (ty / (h * 0.7));
        for (int tier = 0; tier < 3; ++tier)
        {
            // Tiers go from the widest at the bottom to the narrowest on top, each overlapping the
            // one below. With th = 100 their tips are 70, 100 and 130 above ty and their lower
            // edges 20, 50 and 80.
            const double ty0 = ty - th * (0.35 + tier * 0.3);
            const double half = th * (0.35 - tier * 0.08);
            cairo_move_to(cr, tx, ty0 - th * 0.35);
            cairo_line_to(cr, tx + half, ty0 + th * 0.15);
            cairo_line_to(cr, tx - half, ty0 + th * 0.15);
            cairo_close_path(cr);
            SetColour(cr, Mix(m.trees, m.snow, tier == 0 ? 0.0 : 0.05));
            cairo_fill(cr);
            // The snow cap has half the tier's height and half its width from the same tip, so its
            // sides follow the tier's edges exactly.
            cairo_move_to(cr, tx, ty0 - th * 0.35);
            cairo_line_to(cr, tx + half * 0.5, ty0 - th * 0.1);
            cairo_line_to(cr, tx - half * 0.5, ty0 - th * 0.1);
            cairo_close_path(cr);
            SetColour(cr, m.snow, 0.9);
            cairo_fill(cr);
        }
    }
    // The snow field in front, with soft drifts.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.82);
    cairo_curve_to(cr, w * 0.3, h * 0.78, w * 0.6, h * 0.86, w, h * 0.8);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The gradient starts at 0.78 h, just above the drift line, which waves around 0.8 h. This
    // field comes after the trees and so lies in front of them.
    FillVertical(cr, h * 0.78, h, m.snow, Mix(m.snow, m.hills, 0.35));
    cairo_new_path(cr);
}

// Gold lettering for headings, shaded from pale to deep. Outline and shadow grow with the size but
// have floors: size 40 gives 2.4 for both, while size 20 gives an outline of 1.5 and a shadow of
// 1.2.
TextStyle Title(double size)
{
    TextStyle s;
    s.face = Face::SerifBold;
    s.size = size;
    s.fill = Byte(255, 236, 150);
    s.fillBottom = Byte(240, 160, 40);
    s.outline = std::max(1.5, size * 0.06);
    s.outlineColour = Byte(60, 30, 5);
    s.shadow = std::max(1.0, size * 0.06);
    return s;
}

// Plain text in pale blue with a dark outline that is never thinner than 1: size 10 would give
// 0.7. The bottom fill and the shadow are not set here and keep the defaults of TextStyle.
TextStyle Body(double size)
{
    TextStyle s;
    s.face = Face::SansBold;
    s.size = size;
    s.fill = Byte(235, 245, 255);
    s.outline = std::max(1.0, size * 0.07);
    s.outlineColour = Byte(10, 20, 50);
    return s;
}

} // namespace assets::art
