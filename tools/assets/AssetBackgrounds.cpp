// The ten game backgrounds: ten winter scenes that differ in landscape, objects
// and time of day. They are drawn in the 1024 x 768 design space (y down here)
// and scaled to the 1024 x 1024 picture, so the game's stretch over a 4:3
// window gives them back their shapes (a round moon stays round). The right
// column, under the side panels and the penguins, holds only sky, snow and
// distant shapes, and is frosted over at the end.

#include "tools/assets/AssetArt.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <cmath>
#include <string>

namespace assets
{
namespace
{

using namespace art;

// Background scales y by kRowsPerUnit, so kH lands on picture row 1024 and a shape closed at kH
// reaches the lower edge.
constexpr double kW = 1024, kH = 768;
constexpr double kPanelX = 770; // the side panels cover the design x from here to the right edge

// Covers the whole canvas, so it has to come first in a scene. The colour change is spread from
// the top to horizon rather than over the full height, since land or water later covers the lower
// part.
void Sky(cairo_t* cr, Rgb top, Rgb bottom, double horizon)
{
    cairo_rectangle(cr, 0, 0, kW, kH);
    FillVertical(cr, 0, horizon, top, bottom);
    cairo_new_path(cr);
}

void Stars(cairo_t* cr, uint32_t seed, int count, double bottom)
{
    ArtRandom random(seed);
    for (int i = 0; i < count; ++i)
        Sparkle(cr, random.Range(0, kW), random.Range(0, bottom), random.Range(0.8, 2.6), random.Range(0.3, 0.95));
}

// The glow is painted over the whole canvas, but its last stop is transparent at 5 r and continues
// outward, so nothing beyond changes. The stop at 0.2 falls on the rim of the disc (0.2 * 5 r =
// r), and the solid disc is then filled over the centre. With r = 34 the glow ends 170 units out.
void Sun(cairo_t* cr, double x, double y, double r, Rgb glow)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r * 5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.2, glow.r, glow.g, glow.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.93, 1);
    cairo_fill(cr);
}

// Paints a halo from the rim out to 4 r, then the disc over its middle. The halo comes first,
// because inside r the gradient continues its first stop and would tint the disc.
void Moon(cairo_t* cr, double x, double y, double r, bool crescent)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r, x, y, r * 4);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.9, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.9, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, Byte(250, 248, 228));
    cairo_fill(cr);
    if (crescent)
    {
        // The crescent is made by covering part of the disc, not by cutting it. The covering
        // circle reaches about 1.39 r from the moon's centre, past the rim, so its fixed dark blue
        // has to stay close to the sky behind the moon; another sky needs another colour here.
        cairo_arc(cr, x + r * 0.45, y - r * 0.2, r * 0.9, 0, 2 * M_PI);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        SetColour(cr, Byte(14, 22, 60));
        cairo_fill(cr);
    }
    else
    {
        // Both spots share one path. Cairo joins the arcs with a straight line, but closing the
        // path runs back along the same line, so it encloses no area and only the two discs are
        // filled.
        cairo_arc(cr, x - r * 0.3, y + r * 0.2, r * 0.22, 0, 2 * M_PI);
        cairo_arc(cr, x + r * 0.35, y - r * 0.3, r * 0.15, 0, 2 * M_PI);
        SetColour(cr, Byte(220, 215, 195), 0.7);
        cairo_fill(cr);
    }
}

// Draws three ribbons at base heights 170, 215 and 260, each a closed shape with a waving lower
// edge and a flatter upper edge about 110 units above it. The opacity peaks in the lower part and
// fades toward both edges.
void Aurora(cairo_t* cr, uint32_t seed)
{
    ArtRandom random(seed);
    for (int band = 0; band < 3; ++band)
    {
        const double base = 170 + band * 45, amp = random.Range(25, 50), phase = random.Range(0, 6.28);
        cairo_move_to(cr, 0, base);
        // The lower edge runs left to right and the upper edge comes back right to left, which
        // gives one closed outline. As kW is a multiple of the step 32, both passes end exactly on
        // the picture edges.
        for (int x = 0; x <= kW; x += 32)
            cairo_line_to(cr, x, base + amp * std::sin(x * 0.006 + phase));
        for (int x = static_cast<int>(kW); x >= 0; x -= 32)
            cairo_line_to(cr, x, base - 110 + amp * std::sin(x * 0.006 + phase) * 0.6);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, base - 110, 0, base + amp);
        const double g = band == 1 ? 0.55 : 0.9;
        cairo_pattern_add_color_stop_rgba(p, 0, 0.4, g * 0.6, 0.9, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0.25, g, 0.6, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 1, 0.7, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// A ridge of mountains from x0 to x1 along base: jag 0 gives rounded hills, 1 sharp peaks.
void Ridge(cairo_t* cr, uint32_t seed, double base, double height, double jag, int peaks, Rgb colour,
           Rgb snowCap, double x0 = 0, double x1 = kW)
{
    // jag acts as a switch: above 0.5 the points are joined by straight lines and get snow caps,
    // otherwise by curves, and snowCap goes unused. The shape is closed down at kH, so a ridge
    // hides what was drawn below its crest and farther ridges have to be drawn first.
    ArtRandom random(seed);
    std::vector<double> xs, ys;
    // Odd points are peaks and even ones valleys, so the row starts and ends in a valley: 3 peaks
    // give 7 points. Only inner points are moved sideways, which keeps the ends on x0 and x1. With
    // base 380 and height 150, peaks lie at y 230 to 290 and valleys at 335 to 372.5.
    const int steps = peaks * 2;
    for (int i = 0; i <= steps; ++i)
    {
        xs.push_back(x0 + (x1 - x0) * i / steps + (i > 0 && i < steps ? random.Range(-20, 20) : 0));
        ys.push_back(i % 2 == 1 ? base - height * random.Range(0.6, 1.0) : base - height * random.Range(0.05, 0.3));
    }
    cairo_move_to(cr, x0, kH);
    cairo_line_to(cr, xs[0], ys[0]);
    for (size_t i = 1; i < xs.size(); ++i)
    {
        if (jag > 0.5)
            cairo_line_to(cr, xs[i], ys[i]);
        else
        {
            // Both control points sit halfway across, each at the height of its own end. The curve
            // therefore leaves and arrives level, and neighbouring pieces meet without a corner.
            const double mx = (xs[i - 1] + xs[i]) / 2;
            cairo_curve_to(cr, mx, ys[i - 1], mx, ys[i], xs[i], ys[i]);
        }
    }
    cairo_line_to(cr, x1, kH);
    cairo_close_path(cr);
    FillVertical(cr, base - height, base + 60, Lighter(colour, 0.1), Darker(colour, 0.15));
    cairo_new_path(cr);
    if (jag > 0.5)
        for (size_t i = 1; i + 1 < xs.size(); i += 2)
        {
            // A snow cap on each peak.
            const double px = xs[i], py = ys[i];
            const double dl = (xs[i] - xs[i - 1]), dr = (xs[i + 1] - xs[i]);
            const double hl = ys[i - 1] - py, hr = ys[i + 1] - py;
            const double t = 0.3;
            // The cap's outer corners lie exactly on the two slopes, a fraction t of the way down:
            // with a drop of 120 they are 36 below the peak. The three points between them lie
            // inside the mountain and give a ragged lower edge.
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + dr * t, py + hr * t);
            cairo_line_to(cr, px + dr * t * 0.4, py + hr * t * 0.8);
            cairo_line_to(cr, px, py + (hl + hr) * t * 0.45);
            cairo_line_to(cr, px - dl * t * 0.5, py + hl * t * 0.75);
            cairo_line_to(cr, px - dl * t, py + hl * t);
            cairo_close_path(cr);
            SetColour(cr, snowCap, 0.95);
            cairo_fill(cr);
        }
}

// The snow field from y up to the bottom edge, with a soft wave.
void SnowField(cairo_t* cr, double y, double wave, Rgb snow, Rgb shade, double phase = 0)
{
    // phase is a vertical offset, not an angle, and moves only the first control point. With y
    // 640, wave 12 and phase 10 that point goes from 628 to 638, which flattens the left side of
    // the field.
    cairo_move_to(cr, 0, kH);
    cairo_line_to(cr, 0, y);
    cairo_curve_to(cr, kW * 0.3, y - wave + phase, kW * 0.6, y + wave, kW, y - wave * 0.4);
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    FillVertical(cr, y - wave, kH, snow, shade);
    cairo_new_path(cr);
}

// x is the trunk's centre and baseY its foot. The tiers are painted from the bottom up, each
// starting a fifth of h below the tip of the one before, so upper tiers overlap lower ones. For h
// = 100 and baseY = 600 they span 545 to 590, 520 to 565 and 495 to 540, so the tip stands
// slightly higher than h.
void Fir(cairo_t* cr, double x, double baseY, double h, Rgb needles, Rgb snow)
{
    cairo_rectangle(cr, x - h * 0.04, baseY - h * 0.12, h * 0.08, h * 0.12);
    SetColour(cr, Byte(80, 55, 40));
    cairo_fill(cr);
    for (int tier = 0; tier < 3; ++tier)
    {
        const double top = baseY - h * (0.45 + tier * 0.25) - h * 0.1;
        const double bottom = baseY - h * (0.1 + tier * 0.25);
        const double half = h * (0.32 - tier * 0.07);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        SetColour(cr, Mix(needles, Byte(0, 0, 0), tier * 0.05));
        cairo_fill(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half * 0.45, top + (bottom - top) * 0.45);
        cairo_line_to(cr, x, top + (bottom - top) * 0.35);
        cairo_line_to(cr, x - half * 0.45, top + (bottom - top) * 0.45);
        cairo_close_path(cr);
        SetColour(cr, snow, 0.95);
        cairo_fill(cr);
    }
}

void Birch(cairo_t* cr, double x, double baseY, double h, uint32_t seed)
{
    ArtRandom random(seed);
    const double w = h * 0.05;
    // Twigs first, so the trunk covers their roots: thin, rising, forking once.
    for (int i = 0; i < 7; ++i)
    {
        const double y = baseY - h * (0.5 + i * 0.07), side = i % 2 == 0 ? 1 : -1;
        const double len = h * random.Range(0.08, 0.14);
        const double ex = x + side * len, ey = y - len * 0.8;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + side * len * 0.4, y - len * 0.1, ex - side * len * 0.2, ey + len * 0.2, ex, ey);
        cairo_move_to(cr, x + side * len * 0.55, y - len * 0.35);
        cairo_line_to(cr, x + side * len * 0.7, y - len * 0.9);
        SetColour(cr, Byte(95, 85, 80), 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The trunk narrows toward its top.
    cairo_move_to(cr, x - w / 2, baseY);
    cairo_line_to(cr, x - w * 0.15, baseY - h);
    cairo_line_to(cr, x + w * 0.15, baseY - h);
    cairo_line_to(cr, x + w / 2, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.97, 0.94);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.78, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 9; ++i)
    {
        const double t = random.Range(0.05, 0.9);
        // Half the trunk's width at height t, matching the taper of the outline: w / 2 at the
        // foot, 0.15 w at the top. A mark starts at most 0.6 half from the left edge and is at
        // most 1.1 half long, so it covers up to 1.7 of the 2 halves and stays on the trunk.
        const double half = w / 2 * (1 - 0.7 * t);
        const double y = baseY - h * t;
        cairo_rectangle(cr, x - half + random.Range(0, half * 0.6), y, half * random.Range(0.5, 1.1), h * 0.01);
        SetColour(cr, Byte(45, 42, 45));
        cairo_fill(cr);
    }
}

// x is the left edge of the wall, not the centre as for Fir. The walls are 0.6 w high and the roof
// adds 0.45 w, so for w = 150 the two reach 157.5 units before the snow. Later parts are painted
// over earlier ones.
void House(cairo_t* cr, double x, double baseY, double w, Rgb wall, bool lit, bool smoke)
{
    const double h = w * 0.6;
    cairo_rectangle(cr, x, baseY - h, w, h);
    SetColour(cr, wall);
    cairo_fill(cr);
    // Logs.
    for (int i = 1; i < 5; ++i)
    {
        cairo_move_to(cr, x, baseY - h * i / 5);
        cairo_line_to(cr, x + w, baseY - h * i / 5);
    }
    SetColour(cr, Darker(wall, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Roof heavy with snow.
    cairo_move_to(cr, x - w * 0.12, baseY - h);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.45);
    cairo_line_to(cr, x + w * 1.12, baseY - h);
    cairo_close_path(cr);
    SetColour(cr, Byte(120, 50, 40));
    cairo_fill(cr);
    cairo_move_to(cr, x - w * 0.14, baseY - h + 2);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.45 - 6);
    cairo_line_to(cr, x + w * 1.14, baseY - h + 2);
    cairo_line_to(cr, x + w * 1.05, baseY - h + 8);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.36);
    cairo_line_to(cr, x - w * 0.05, baseY - h + 8);
    cairo_close_path(cr);
    SetColour(cr, kSnow);
    cairo_fill(cr);
    // Chimney and its smoke.
    cairo_rectangle(cr, x + w * 0.7, baseY - h - w * 0.38, w * 0.1, w * 0.22);
    SetColour(cr, Byte(110, 90, 80));
    cairo_fill(cr);
    if (smoke)
        for (int i = 0; i < 5; ++i)
        {
            cairo_arc(cr, x + w * 0.75 + i * 8 + std::sin(i) * 6, baseY - h - w * 0.45 - i * 18, 7 + i * 3, 0,
                      2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.88, 0.95, 0.35 - i * 0.05);
            cairo_fill(cr);
        }
    // Window and door.
    cairo_rectangle(cr, x + w * 0.15, baseY - h * 0.7, w * 0.22, w * 0.18);
    SetColour(cr, lit ? Byte(255, 210, 110) : Byte(60, 80, 110));
    cairo_fill(cr);
    if (lit)
    {
        // The glow spills over the wall and past its left edge. It is drawn before the door,
        // because it reaches to 0.76 w and would otherwise tint the door, which begins at 0.58 w.
        cairo_pattern_t* p =
            cairo_pattern_create_radial(x + w * 0.26, baseY - h * 0.6, 0, x + w * 0.26, baseY - h * 0.6, w * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.4, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.4, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x + w * 0.26, baseY - h * 0.6, w * 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_rectangle(cr, x + w * 0.58, baseY - h * 0.62, w * 0.22, h * 0.62);
    SetColour(cr, Darker(wall, 0.45));
    cairo_fill(cr);
}

void Igloo(cairo_t* cr, double x, double baseY, double r)
{
    // Angles grow clockwise here because y points down, so pi to 2 pi is the upper half of the
    // circle.
    cairo_arc(cr, x, baseY, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    FillVertical(cr, baseY - r, baseY, kSnow, Byte(175, 200, 235));
    cairo_new_path(cr);
    for (int i = 1; i < 4; ++i)
    {
        // Half the chord of the dome at that height, so each joint ends on the outline: for r =
        // 110 and i = 2 the rise is 55 and half is about 95.3.
        const double rise = r * i / 4, half = std::sqrt(r * r - rise * rise);
        cairo_move_to(cr, x - half, baseY - rise);
        cairo_line_to(cr, x + half, baseY - rise);
    }
    cairo_set_source_rgba(cr, 0.45, 0.55, 0.75, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, x + r * 0.35, baseY, r * 0.3, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    SetColour(cr, Byte(40, 55, 90));
    cairo_fill(cr);
}

void Iceberg(cairo_t* cr, double x, double waterY, double w, double h, uint32_t seed)
{
    ArtRandom random(seed);
    cairo_move_to(cr, x, waterY);
    const int n = 5;
    // The four tips are a fifth of w apart and shift by at most 8 each. The narrowest berg in use
    // is 140 wide, a spacing of 28, so neighbouring tips keep their order and the outline does not
    // fold back.
    for (int i = 1; i < n; ++i)
        cairo_line_to(cr, x + w * i / n + random.Range(-8, 8), waterY - h * random.Range(0.5, 1.0));
    cairo_line_to(cr, x + w, waterY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.99, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.8, 0.9, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.72, 0.9);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Its reflection.
    cairo_rectangle(cr, x + w * 0.05, waterY + 2, w * 0.9, h * 0.25);
    cairo_set_source_rgba(cr, 0.85, 0.93, 1, 0.25);
    cairo_fill(cr);
}

void Snowman(cairo_t* cr, double x, double baseY, double h)
{
    // For h = 220 and baseY = 690 the radii are 48.4, 35.2 and 24.2 and the centres lie at 641.6,
    // 566.8 and 522.25.
    const double r[3] = {h * 0.22, h * 0.16, h * 0.11};
    // Centres from the ground up, each ball sunk a little into the one below.
    const double ys[3] = {baseY - r[0], baseY - 2 * r[0] - r[1] * 0.75, baseY - 2 * r[0] - r[1] * 1.5 - r[2] * 0.75};
    for (int i = 0; i < 3; ++i)
    {
        cairo_arc(cr, x, ys[i], r[i], 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r[i] * 0.3, ys[i] - r[i] * 0.3, 0, x, ys[i], r[i]);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.82, 0.93);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    const double headY = ys[2];
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, x + side * r[2] * 0.35, headY - r[2] * 0.15, r[2] * 0.1, 0, 2 * M_PI);
        SetColour(cr, Byte(30, 30, 35));
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, headY);
    cairo_line_to(cr, x + r[2] * 0.9, headY + r[2] * 0.12);
    cairo_line_to(cr, x, headY + r[2] * 0.25);
    cairo_close_path(cr);
    SetColour(cr, Byte(240, 130, 30));
    cairo_fill(cr);
    // A scarf and a bucket hat.
    cairo_rectangle(cr, x - r[1] * 0.75, headY + r[2] * 0.8, r[1] * 1.5, r[2] * 0.3);
    SetColour(cr, Byte(200, 40, 50));
    cairo_fill(cr);
    cairo_rectangle(cr, x - r[2] * 0.7, headY - r[2] * 1.5, r[2] * 1.4, r[2] * 0.75);
    SetColour(cr, Byte(60, 60, 70));
    cairo_fill(cr);
}

void Sledge(cairo_t* cr, double x, double baseY, double w)
{
    cairo_rectangle(cr, x, baseY - w * 0.22, w, w * 0.08);
    SetColour(cr, Byte(170, 90, 40));
    cairo_fill(cr);
    cairo_move_to(cr, x - w * 0.05, baseY);
    cairo_line_to(cr, x + w, baseY);
    cairo_curve_to(cr, x + w * 1.15, baseY, x + w * 1.15, baseY - w * 0.15, x + w * 1.05, baseY - w * 0.18);
    SetColour(cr, Byte(90, 50, 30));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The struts reach exactly to the underside of the seat (0.22 - 0.08 = 0.14). Their stroke
    // reuses the colour and line width set for the runner.
    for (int i = 0; i < 3; ++i)
    {
        cairo_move_to(cr, x + w * (0.1 + i * 0.38), baseY);
        cairo_line_to(cr, x + w * (0.1 + i * 0.38), baseY - w * 0.14);
    }
    cairo_stroke(cr);
}

// Fir trees scattered over a band of the ground, kept off the side panel.
void Forest(cairo_t* cr, uint32_t seed, int count, double yTop, double yBottom, double size, Rgb needles,
            Rgb snow, double xMax = kPanelX - 20)
{
    ArtRandom random(seed);
    for (int i = 0; i < count; ++i)
    {
        const double y = random.Range(yTop, yBottom);
        // Trees lower in the band are nearer and drawn larger. With a band from 470 to 600 and
        // size 130, a tree at 470 gets scale 40 / 170 and is about 85 high, one at 600 the full
        // 130. The added 40 keeps the divisor above zero even for a band of no height.
        const double scale = (y - yTop + 40) / (yBottom - yTop + 40);
        Fir(cr, random.Range(0, xMax), y, size * (0.55 + 0.45 * scale), needles, snow);
    }
}

void Flakes(cairo_t* cr, uint32_t seed, int count, double alpha)
{
    ArtRandom random(seed);
    for (int i = 0; i < count; ++i)
    {
        cairo_arc(cr, random.Range(0, kW), random.Range(0, kH), random.Range(1.2, 3.2), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha * random.Range(0.5, 1));
        cairo_fill(cr);
    }
}

// Paints scene n (0 to 9) back to front, so the order of calls decides what hides what. Scenes 0
// to 7 are in the switch; 8 and 9 pass through default to the tests after it, and another n paints
// nothing. A scene must leave no open path behind, as Background adds its own rectangle next.
void Scene(cairo_t* cr, int n)
{
    // Scenes get seeds 977 apart and their parts add offsets of at most 23, so no two scenes share
    // a seed.
    const uint32_t seed = static_cast<uint32_t>(n * 977 + 13);
    switch (n)
    {
    case 0: // A bright morning in the fir forest.
        Sky(cr, Byte(60, 130, 215), Byte(200, 230, 250), 420);
        Sun(cr, 300, 120, 34, Byte(255, 240, 190));
        Ridge(cr, seed, 380, 150, 1, 5, Byte(150, 180, 215), kSnow);
        Ridge(cr, seed + 1, 470, 90, 0, 4, Byte(205, 225, 245), kSnow);
        Forest(cr, seed + 2, 26, 470, 600, 130, Byte(30, 100, 70), kSnow);
        SnowField(cr, 610, 20, kSnow, Byte(200, 220, 245));
        break;
    case 1: // Sunset over a frozen lake, a cabin with lit windows.
        Sky(cr, Byte(70, 50, 130), Byte(255, 165, 110), 430);
        Sun(cr, 560, 400, 40, Byte(255, 150, 80));
        // The hills are painted after the sun, which spans y 360 to 440. Their crest lies no lower
        // than y 414.5, so they hide its lower part.
        Ridge(cr, seed, 420, 110, 0, 3, Byte(120, 90, 140), Byte(250, 220, 220));
        cairo_rectangle(cr, 0, 430, kW, 130);
        FillVertical(cr, 430, 560, Byte(230, 170, 170), Byte(160, 150, 200));
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i)
        {
            cairo_move_to(cr, 60 + i * 120, 460 + i * 14);
            cairo_line_to(cr, 180 + i * 120, 455 + i * 14);
        }
        cairo_set_source_rgba(cr, 1, 0.95, 0.9, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        SnowField(cr, 570, 18, Byte(255, 235, 230), Byte(190, 170, 210));
        House(cr, 120, 600, 150, Byte(150, 90, 55), true, true);
        Fir(cr, 330, 610, 150, Byte(50, 45, 75), Byte(255, 230, 230));
        Fir(cr, 60, 620, 110, Byte(50, 45, 75), Byte(255, 230, 230));
        break;
    case 2: // A clear night with the northern lights over sharp peaks.
        Sky(cr, Byte(6, 12, 40), Byte(25, 55, 100), 500);
        Stars(cr, seed, 180, 420);
        Aurora(cr, seed + 1);
        Moon(cr, 160, 110, 28, true);
        Ridge(cr, seed + 2, 470, 230, 1, 4, Byte(45, 60, 100), Byte(200, 215, 240));
        SnowField(cr, 560, 25, Byte(150, 180, 220), Byte(70, 95, 150));
        Forest(cr, seed + 3, 10, 560, 640, 120, Byte(12, 30, 40), Byte(160, 190, 230));
        break;
    case 3: // A village at blue dusk, smoke rising.
        Sky(cr, Byte(30, 50, 110), Byte(120, 150, 210), 420);
        Stars(cr, seed, 40, 200);
        Ridge(cr, seed + 1, 420, 100, 0, 4, Byte(80, 100, 160), Byte(200, 215, 240));
        SnowField(cr, 520, 25, Byte(215, 228, 250), Byte(120, 140, 200));
        House(cr, 40, 560, 130, Byte(140, 85, 60), true, true);
        House(cr, 260, 540, 110, Byte(110, 100, 130), true, true);
        House(cr, 470, 575, 140, Byte(150, 110, 70), true, false);
        Fir(cr, 205, 590, 120, Byte(20, 60, 60), Byte(215, 228, 250));
        Fir(cr, 660, 600, 150, Byte(20, 60, 60), Byte(215, 228, 250));
        // A nearer drift, laid over the first field after the houses and trees. Its edge keeps
        // between y 635 and 652, below the lowest foot at 600, so it buries nothing.
        SnowField(cr, 640, 12, Byte(225, 235, 252), Byte(150, 165, 215), 10);
        break;
    case 4: // Icebergs on a calm polar sea under a pale sky.
        Sky(cr, Byte(150, 190, 225), Byte(235, 245, 250), 400);
        Sun(cr, 200, 150, 22, Byte(255, 250, 230));
        cairo_rectangle(cr, 0, 400, kW, kH - 400);
        FillVertical(cr, 400, kH, Byte(60, 120, 170), Byte(20, 60, 110));
        cairo_new_path(cr);
        Iceberg(cr, 40, 420, 260, 120, seed);
        Iceberg(cr, 380, 415, 160, 70, seed + 1);
        Iceberg(cr, 820, 405, 140, 40, seed + 2);
        Iceberg(cr, 520, 520, 200, 90, seed + 3);
        // A floe in front.
        Ellipse(cr, 200, 690, 260, 50);
        FillVertical(cr, 640, 740, kSnow, Byte(170, 200, 230));
        cairo_new_path(cr);
        break;
    case 5: // High alpine peaks on a cold deep-blue day.
        Sky(cr, Byte(10, 50, 140), Byte(120, 180, 235), 360);
        Ridge(cr, seed, 330, 280, 1, 3, Byte(90, 110, 150), kSnow);
        Ridge(cr, seed + 1, 440, 200, 1, 5, Byte(120, 140, 180), kSnow);
        SnowField(cr, 520, 35, kSnow, Byte(180, 205, 240));
        Forest(cr, seed + 2, 8, 530, 560, 70, Byte(20, 70, 60), kSnow);
        break;
    case 6: // A birch grove on a soft grey snowy day.
        Sky(cr, Byte(160, 170, 185), Byte(225, 230, 238), 500);
        Ridge(cr, seed, 470, 70, 0, 3, Byte(190, 198, 210), Byte(240, 242, 246));
        SnowField(cr, 540, 20, Byte(245, 247, 250), Byte(200, 208, 222));
        {
            // The braces around this are needed: without them the later case labels would jump
            // past the initialisation of random, which does not compile.
            ArtRandom random(seed + 1);
            for (int i = 0; i < 14; ++i)
            {
                const double y = random.Range(560, 700);
                // The foot also sets the height, from 200 at y 560 up to 410 at y 700, so nearer
                // birches are taller.
                Birch(cr, random.Range(20, kPanelX - 40), y, 200 + (y - 560) * 1.5, seed + 10 + i);
            }
        }
        Flakes(cr, seed + 2, 260, 0.8);
        break;
    case 7: // An igloo camp under a violet night sky.
        Sky(cr, Byte(30, 15, 60), Byte(120, 80, 160), 460);
        Stars(cr, seed, 150, 380);
        Moon(cr, 650, 140, 45, false);
        SnowField(cr, 470, 15, Byte(200, 190, 235), Byte(110, 100, 170));
        Igloo(cr, 200, 590, 110);
        Igloo(cr, 480, 560, 70);
        // A camp fire glow.
    {
        // The glow turns transparent at the radius of the arc it fills, so no edge shows. It spans
        // x 260 to 440 and, painted after the igloos, laps over the facing sides of both.
        cairo_pattern_t* p = cairo_pattern_create_radial(350, 600, 0, 350, 600, 90);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.7, 0.3, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.5, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 350, 600, 90, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_move_to(cr, 335, 610);
        cairo_curve_to(cr, 340, 580, 350, 585, 350, 560);
        cairo_curve_to(cr, 358, 585, 365, 585, 365, 610);
        cairo_close_path(cr);
        SetColour(cr, Byte(255, 190, 70));
        cairo_fill(cr);
        break;
    }
    default:
        break;
    }
    if (n == 8) // Frozen cliffs with icicles over a turquoise ice river.
    {
        Sky(cr, Byte(90, 170, 200), Byte(210, 240, 245), 380);
        Ridge(cr, seed, 350, 120, 0, 3, Byte(160, 200, 220), kSnow);
        cairo_rectangle(cr, 0, 300, 420, 260);
        FillVertical(cr, 300, 560, Byte(120, 190, 220), Byte(60, 130, 170));
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 290, 430, 20);
        SetColour(cr, kSnow);
        cairo_fill(cr);
        // The icicles stand 17 units apart from x 10 to 401. Their roots start at 308, two units
        // inside the snow ledge that ends at 310, so no gap shows; the tips end between 348 and
        // 508, above the wall's foot at 560.
        ArtRandom random(seed + 1);
        for (int i = 0; i < 24; ++i)
        {
            const double x = 10 + i * 17, len = random.Range(40, 200);
            cairo_move_to(cr, x - 6, 308);
            cairo_line_to(cr, x + 6, 308);
            cairo_line_to(cr, x, 308 + len);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.85);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 560, kW, 80);
        FillVertical(cr, 560, 640, Byte(70, 200, 200), Byte(40, 150, 170));
        cairo_new_path(cr);
        SnowField(cr, 640, 15, kSnow, Byte(190, 225, 235));
        // The feet end at 560, the line where the river begins, so the trees stand on the far bank
        // although they are painted after the water.
        Forest(cr, seed + 2, 6, 500, 560, 100, Byte(20, 90, 90), kSnow, kPanelX - 20);
    }
    else if (n == 9) // Pink dawn over rolling meadows, a snowman and a sledge.
    {
        Sky(cr, Byte(140, 160, 220), Byte(255, 200, 200), 430);
        Sun(cr, 720, 420, 30, Byte(255, 200, 170));
        Ridge(cr, seed, 440, 80, 0, 3, Byte(220, 190, 215), Byte(255, 240, 245));
        SnowField(cr, 500, 30, Byte(255, 245, 248), Byte(215, 200, 225));
        SnowField(cr, 600, 25, Byte(255, 250, 252), Byte(220, 210, 235), 20);
        Forest(cr, seed + 1, 7, 500, 560, 90, Byte(50, 90, 90), Byte(255, 245, 248), 600);
        Snowman(cr, 260, 690, 220);
        Sledge(cr, 420, 700, 130);
    }
}

// The scale turns 768 design rows into 1024 picture rows: a moon of radius 45 is stored reaching
// 45 sideways and 60 up and down. The frosting runs under the same scale, so its numbers are
// design units too.
Picture Background(int n)
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_scale(cr, 1, kRowsPerUnit);
    Scene(cr, n);
    // The right column under the side panels is calmer: frosted over.
    cairo_rectangle(cr, kPanelX, 0, kW - kPanelX, kH);
    // The frost fades in over the 30 units after kPanelX and then holds its last stop, 0.4, to the
    // right edge, because a cairo gradient extends its end colours by default. It must follow
    // Scene to lie over the scenery.
    cairo_pattern_t* p = cairo_pattern_create_linear(kPanelX, 0, kPanelX + 30, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.12, 0.3, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.12, 0.3, 0.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    return canvas.ToPicture();
}

} // namespace

// File names count from 1 and scenes from 0, so back1.jpg holds scene 0 and back10.jpg scene 9.
void MakeBackgrounds(AssetOutput& out)
{
    for (int n = 1; n <= 10; ++n)
        out.AddJpeg("back" + std::to_string(n) + ".jpg", Background(n - 1));
}

} // namespace assets
