// Characters and rewards: penguins, the frozen creatures and their ice cubes,
// the sixteen trophies and the burst behind a trophy on show.

#include "tools/assets/AssetArt.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace assets
{
namespace
{

using namespace art;

struct PenguinPose
{
    double sway = 0;      // body tilt, radians
    double lift = 0;      // hop in pixels
    double look = 0;      // head turn -1..1
    double wing = 0;      // wing raise 0..1
    bool blink = false;
    double footL = 0, footR = 0;
};

void Penguin(cairo_t* cr, double cx, double baseY, double size, const PenguinPose& pose, Rgb scarf, int hat)
{
    const double s = size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx, baseY - pose.lift * s);
    cairo_rotate(cr, pose.sway);
    // Feet.
    for (int side = -1; side <= 1; side += 2)
    {
        const double raise = side < 0 ? pose.footL : pose.footR;
        Ellipse(cr, side * 14 * s, -4 * s - raise * s, 13 * s, 5 * s);
        SetColour(cr, Byte(245, 150, 30));
        cairo_fill(cr);
    }
    // Body.
    Ellipse(cr, 0, -45 * s, 32 * s, 42 * s);
    FillVertical(cr, -90 * s, 0, Byte(40, 50, 75), Byte(12, 15, 28));
    cairo_new_path(cr);
    // Belly.
    Ellipse(cr, 0, -40 * s, 22 * s, 33 * s);
    FillVertical(cr, -75 * s, -5 * s, kSnow, Byte(200, 215, 235));
    cairo_new_path(cr);
    // Wings.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_save(cr);
        cairo_translate(cr, side * 30 * s, -55 * s);
        cairo_rotate(cr, side * (0.25 + pose.wing * 0.9));
        cairo_scale(cr, 8 * s, 24 * s);
        cairo_arc(cr, 0, 1, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Byte(25, 30, 50));
        cairo_fill(cr);
    }
    // Head.
    const double hx = pose.look * 6 * s, hy = -92 * s;
    cairo_arc(cr, hx, hy, 22 * s, 0, 2 * M_PI);
    FillVertical(cr, hy - 22 * s, hy + 22 * s, Byte(45, 55, 80), Byte(15, 18, 30));
    cairo_new_path(cr);
    Ellipse(cr, hx + pose.look * 3 * s, hy + 4 * s, 15 * s, 14 * s);
    SetColour(cr, kSnow);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = hx + pose.look * 5 * s + side * 7 * s, ey = hy - 1 * s;
        if (pose.blink)
        {
            cairo_move_to(cr, ex - 3.5 * s, ey);
            cairo_line_to(cr, ex + 3.5 * s, ey);
            SetColour(cr, Byte(20, 20, 30));
            cairo_set_line_width(cr, 2 * s);
            cairo_stroke(cr);
        }
        else
        {
            cairo_arc(cr, ex, ey, 3.5 * s, 0, 2 * M_PI);
            SetColour(cr, Byte(20, 20, 30));
            cairo_fill(cr);
            cairo_arc(cr, ex - 1 * s, ey - 1.2 * s, 1.2 * s, 0, 2 * M_PI);
            SetColour(cr, kSnow);
            cairo_fill(cr);
        }
    }
    // Beak.
    const double bx = hx + pose.look * 9 * s;
    cairo_move_to(cr, bx - 6 * s, hy + 6 * s);
    cairo_line_to(cr, bx + 6 * s, hy + 6 * s);
    cairo_line_to(cr, bx, hy + 14 * s);
    cairo_close_path(cr);
    SetColour(cr, Byte(250, 160, 30));
    cairo_fill(cr);
    // Scarf.
    RoundedRect(cr, -24 * s, -74 * s, 48 * s, 10 * s, 5 * s);
    SetColour(cr, scarf);
    cairo_fill(cr);
    RoundedRect(cr, 8 * s, -68 * s, 10 * s, 26 * s, 4 * s);
    SetColour(cr, Darker(scarf, 0.15));
    cairo_fill(cr);
    // Hat.
    if (hat == 1)
    {
        cairo_move_to(cr, hx - 18 * s, hy - 14 * s);
        cairo_line_to(cr, hx + 18 * s, hy - 14 * s);
        cairo_line_to(cr, hx + 4 * s, hy - 44 * s);
        cairo_close_path(cr);
        SetColour(cr, scarf);
        cairo_fill(cr);
        cairo_arc(cr, hx + 4 * s, hy - 44 * s, 6 * s, 0, 2 * M_PI);
        SetColour(cr, kSnow);
        cairo_fill(cr);
    }
    else if (hat == 2)
    {
        cairo_arc(cr, hx, hy - 14 * s, 19 * s, M_PI, 2 * M_PI);
        SetColour(cr, scarf);
        cairo_fill(cr);
        cairo_arc(cr, hx, hy - 34 * s, 6 * s, 0, 2 * M_PI);
        SetColour(cr, kSnow);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

Picture PenguinSheet(int n)
{
    const Rgb scarves[3] = {Byte(220, 40, 40), Byte(40, 110, 230), Byte(50, 170, 70)};
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    for (int f = 0; f < 16; ++f)
    {
        PenguinPose pose;
        switch (f)
        {
        case 4: pose.blink = true; break;
        case 5: pose.look = -1; break;
        case 6: pose.look = 1; break;
        case 7: pose.wing = 0.5; break;
        case 8: pose.look = 0.3; pose.wing = 0.2; break;
        case 1: pose.sway = -0.12; pose.footR = 6; pose.wing = 0.6; break;
        case 2: pose.sway = 0; pose.lift = 8; pose.wing = 1.0; break;
        case 3: pose.sway = 0.12; pose.footL = 6; pose.wing = 0.6; break;
        case 9: pose.sway = 0.05; pose.lift = 4; pose.wing = 0.8; pose.look = 0.5; break;
        default: break;
        }
        const double x = (f % 4) * 128, y = (f / 4) * 128;
        cairo_save(cr);
        cairo_rectangle(cr, x + 2, y + 2, 124, 124);
        cairo_clip(cr);
        if (f < 10)
            Penguin(cr, x + 64, y + 122, 88, pose, scarves[n], n);
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

struct CreatureLook
{
    Rgb fur, belly;
    int ears; // 0 round, 1 pointed, 2 long, 3 tufts, 4 antlers, 5 none
    bool tall;
};

const CreatureLook kCreatures[10] = {
    {Byte(230, 120, 40), Byte(250, 235, 215), 1, false}, // fox
    {Byte(150, 110, 70), Byte(230, 210, 170), 3, true},  // owl
    {Byte(235, 235, 240), Byte(250, 240, 240), 2, true}, // snow hare
    {Byte(140, 150, 165), Byte(200, 205, 215), 5, false}, // seal
    {Byte(160, 110, 70), Byte(230, 200, 160), 4, true},  // reindeer
    {Byte(120, 80, 50), Byte(200, 160, 120), 0, false},  // bear cub
    {Byte(200, 100, 50), Byte(245, 220, 190), 3, false}, // squirrel
    {Byte(245, 245, 235), Byte(255, 255, 250), 0, false}, // polar bear
    {Byte(120, 120, 130), Byte(220, 220, 225), 1, true},  // wolf pup
    {Byte(250, 250, 255), Byte(230, 240, 255), 0, false}, // arctic fox... a snowy cat
};

Picture Creature(int n)
{
    const CreatureLook& c = kCreatures[n];
    const int w = c.tall ? 128 : 256;
    Canvas canvas(w, 256);
    cairo_t* cr = canvas.Cr();
    const double cx = w / 2.0;
    const double bodyRx = c.tall ? 44 : 70, bodyRy = c.tall ? 70 : 60;
    const double bodyY = 180, headY = c.tall ? 86 : 100, headR = c.tall ? 38 : 46;
    // Body and belly.
    Ellipse(cr, cx, bodyY, bodyRx, bodyRy);
    FillVertical(cr, bodyY - bodyRy, bodyY + bodyRy, Lighter(c.fur, 0.15), Darker(c.fur, 0.25));
    cairo_new_path(cr);
    Ellipse(cr, cx, bodyY + 10, bodyRx * 0.6, bodyRy * 0.65);
    SetColour(cr, c.belly);
    cairo_fill(cr);
    // Ears or antlers.
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = cx + side * headR * 0.6, ey = headY - headR * 0.7;
        switch (c.ears)
        {
        case 0:
            cairo_arc(cr, ex, ey + 6, headR * 0.3, 0, 2 * M_PI);
            SetColour(cr, c.fur);
            cairo_fill(cr);
            break;
        case 1:
        case 3:
            cairo_move_to(cr, ex - side * 14, ey + 10);
            cairo_line_to(cr, ex + side * 6, ey - (c.ears == 1 ? 30 : 20));
            cairo_line_to(cr, ex + side * 16, ey + 14);
            cairo_close_path(cr);
            SetColour(cr, Darker(c.fur, 0.1));
            cairo_fill(cr);
            break;
        case 2:
            Ellipse(cr, ex, ey - 28, 10, 34, side * 0.15);
            SetColour(cr, c.fur);
            cairo_fill(cr);
            break;
        case 4:
            cairo_move_to(cr, ex, ey + 6);
            cairo_line_to(cr, ex + side * 8, ey - 26);
            cairo_line_to(cr, ex + side * 22, ey - 40);
            cairo_move_to(cr, ex + side * 8, ey - 26);
            cairo_line_to(cr, ex - side * 2, ey - 44);
            cairo_move_to(cr, ex + side * 4, ey - 12);
            cairo_line_to(cr, ex + side * 18, ey - 16);
            SetColour(cr, Byte(120, 80, 40));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        default:
            break;
        }
    }
    // Head and face.
    cairo_arc(cr, cx, headY, headR, 0, 2 * M_PI);
    FillVertical(cr, headY - headR, headY + headR, Lighter(c.fur, 0.2), Darker(c.fur, 0.15));
    cairo_new_path(cr);
    Ellipse(cr, cx, headY + headR * 0.35, headR * 0.55, headR * 0.4);
    SetColour(cr, c.belly);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = cx + side * headR * 0.38, ey = headY - headR * 0.08;
        cairo_arc(cr, ex, ey, headR * (n == 1 ? 0.22 : 0.13), 0, 2 * M_PI);
        SetColour(cr, n == 1 ? Byte(255, 200, 60) : Byte(25, 20, 30));
        cairo_fill(cr);
        cairo_arc(cr, ex, ey, headR * 0.07, 0, 2 * M_PI);
        SetColour(cr, Byte(25, 20, 30));
        cairo_fill(cr);
        cairo_arc(cr, ex - 2, ey - 3, headR * 0.04, 0, 2 * M_PI);
        SetColour(cr, kSnow);
        cairo_fill(cr);
    }
    if (n == 1)
    {
        cairo_move_to(cr, cx - 6, headY + 8);
        cairo_line_to(cr, cx + 6, headY + 8);
        cairo_line_to(cr, cx, headY + 20);
        cairo_close_path(cr);
        SetColour(cr, Byte(240, 160, 40));
    }
    else
    {
        cairo_arc(cr, cx, headY + headR * 0.25, headR * 0.1, 0, 2 * M_PI);
        SetColour(cr, Byte(40, 25, 25));
    }
    cairo_fill(cr);
    // Paws.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, cx + side * bodyRx * 0.45, bodyY + bodyRy * 0.85, bodyRx * 0.25, 0, 2 * M_PI);
        SetColour(cr, Darker(c.fur, 0.1));
        cairo_fill(cr);
    }
    return canvas.ToPicture();
}

Picture IceCube(int stage)
{
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    RoundedRect(cr, 14, 14, 228, 228, 26);
    cairo_pattern_t* p = cairo_pattern_create_linear(14, 14, 242, 242);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.97, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.6, 0.82, 0.98, 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.7, 0.95, 0.55);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Bevel light on the top-left edges.
    cairo_move_to(cr, 30, 220);
    cairo_line_to(cr, 30, 40);
    cairo_curve_to(cr, 30, 32, 34, 30, 40, 30);
    cairo_line_to(cr, 220, 30);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Gloss(cr, 100, 60, 70, 22, 0.5);
    // Cracks grow with the stage.
    ArtRandom random(909);
    const int cracks = (stage - 1) * 4;
    for (int i = 0; i < cracks; ++i)
    {
        double x = random.Range(40, 216), y = random.Range(40, 216);
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 4; ++s)
        {
            x += random.Range(-40, 40);
            y += random.Range(-40, 40);
            cairo_line_to(cr, std::fmax(20, std::fmin(236, x)), std::fmax(20, std::fmin(236, y)));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    return canvas.ToPicture();
}

enum class Base
{
    Cup,
    Medal,
    Star,
    Pedestal,
    Shield,
};

void MetalFill(cairo_t* cr, double y0, double y1, Rgb metal)
{
    FillVertical(cr, y0, y1, Lighter(metal, 0.55), Darker(metal, 0.35));
    SetColour(cr, Darker(metal, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Trophy(cairo_t* cr, double w, double h, Base base, Rgb metal, int emblem, int gems)
{
    const double cx = w / 2;
    const double s = std::min(w, h) / 256.0;
    cairo_save(cr);
    cairo_translate(cr, cx, h / 2);
    cairo_scale(cr, s, s);
    switch (base)
    {
    case Base::Cup:
        // Plinth, stem and bowl with handles.
        RoundedRect(cr, -60, 80, 120, 30, 6);
        MetalFill(cr, 80, 110, Byte(110, 70, 40));
        cairo_new_path(cr);
        cairo_move_to(cr, -16, 80);
        cairo_line_to(cr, -8, 30);
        cairo_line_to(cr, 8, 30);
        cairo_line_to(cr, 16, 80);
        cairo_close_path(cr);
        MetalFill(cr, 30, 80, metal);
        cairo_new_path(cr);
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_arc(cr, side * 72, -40, 26, 0, 2 * M_PI);
            SetColour(cr, Darker(metal, 0.2));
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, -80, -90);
        cairo_line_to(cr, 80, -90);
        cairo_curve_to(cr, 80, 10, 40, 34, 0, 34);
        cairo_curve_to(cr, -40, 34, -80, 10, -80, -90);
        cairo_close_path(cr);
        MetalFill(cr, -90, 34, metal);
        cairo_new_path(cr);
        Gloss(cr, -30, -60, 28, 40, 0.5);
        break;
    case Base::Medal:
        cairo_move_to(cr, -50, -120);
        cairo_line_to(cr, -10, -20);
        cairo_line_to(cr, 10, -20);
        cairo_line_to(cr, 50, -120);
        cairo_close_path(cr);
        SetColour(cr, emblem % 2 == 0 ? Byte(200, 40, 50) : Byte(40, 90, 200));
        cairo_fill(cr);
        cairo_arc(cr, 0, 30, 80, 0, 2 * M_PI);
        MetalFill(cr, -50, 110, metal);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 30, 62, 0, 2 * M_PI);
        SetColour(cr, Darker(metal, 0.3), 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    case Base::Star:
        cairo_new_path(cr);
        for (int i = 0; i < 16; ++i)
        {
            const double a = -M_PI / 2 + i * M_PI / 8;
            const double r = i % 2 == 0 ? 118 : 70;
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
        cairo_close_path(cr);
        MetalFill(cr, -118, 118, metal);
        cairo_new_path(cr);
        break;
    case Base::Pedestal:
        RoundedRect(cr, -80, 60, 160, 50, 10);
        MetalFill(cr, 60, 110, metal);
        cairo_new_path(cr);
        RoundedRect(cr, -60, 40, 120, 24, 6);
        MetalFill(cr, 40, 64, Lighter(metal, 0.2));
        cairo_new_path(cr);
        break;
    case Base::Shield:
        cairo_move_to(cr, -90, -100);
        cairo_line_to(cr, 90, -100);
        cairo_line_to(cr, 90, 0);
        cairo_curve_to(cr, 90, 60, 40, 95, 0, 115);
        cairo_curve_to(cr, -40, 95, -90, 60, -90, 0);
        cairo_close_path(cr);
        MetalFill(cr, -100, 115, metal);
        cairo_new_path(cr);
        break;
    }
    // Emblems.
    const double ey = base == Base::Cup ? -35 : (base == Base::Pedestal ? -20 : (base == Base::Medal ? 30 : 0));
    switch (emblem)
    {
    case 0: // crystals of one kind
        for (int i = 0; i < gems; ++i)
            Crystal(cr, 0, (i - (gems - 1) / 2.0) * 40, ey, 20);
        break;
    case 1: // a broken padlock
        Padlock(cr, -10, ey, 80, -0.3);
        cairo_move_to(cr, 20, ey - 50);
        cairo_line_to(cr, 0, ey - 10);
        cairo_line_to(cr, 22, ey + 10);
        cairo_line_to(cr, 4, ey + 50);
        SetColour(cr, kSnow);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        break;
    case 2: // mixed crystals
        for (int i = 0; i < gems; ++i)
            Crystal(cr, (i * 3 + 1) % 8, (i - (gems - 1) / 2.0) * 38, ey + ((i % 2) ? 12 : -12), 19);
        break;
    case 3: // a tick in a wreath
        for (int i = 0; i < 12; ++i)
        {
            const double a = M_PI * 0.65 + i * M_PI * 1.7 / 11;
            Ellipse(cr, std::cos(a) * 58, ey + std::sin(a) * 58, 6, 14, a);
            SetColour(cr, Byte(60, 160, 60));
            cairo_fill(cr);
        }
        cairo_move_to(cr, -28, ey);
        cairo_line_to(cr, -6, ey + 24);
        cairo_line_to(cr, 32, ey - 26);
        SetColour(cr, kSnow);
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    case 4: // one giant crystal
        Crystal(cr, gems, 0, ey - 30, 62, 0.4);
        break;
    case 5: // a frozen creature's face: the rescue
        cairo_arc(cr, 0, ey, 40, 0, 2 * M_PI);
        SetColour(cr, Byte(230, 120, 40));
        cairo_fill(cr);
        cairo_arc(cr, -14, ey - 6, 6, 0, 2 * M_PI);
        cairo_arc(cr, 14, ey - 6, 6, 0, 2 * M_PI);
        SetColour(cr, Byte(20, 20, 30));
        cairo_fill(cr);
        cairo_arc(cr, 0, ey + 8, 16, 0.2, M_PI - 0.2);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    case 6: // half and half: a disc split in two
        cairo_arc(cr, 0, ey, 44, M_PI / 2, 3 * M_PI / 2);
        SetColour(cr, kGold);
        cairo_fill(cr);
        cairo_arc(cr, 0, ey, 44, -M_PI / 2, M_PI / 2);
        SetColour(cr, Byte(210, 215, 230));
        cairo_fill(cr);
        break;
    case 7: // an unlit bulb with a tick: no hints
        cairo_arc(cr, 0, ey - 10, 32, 0, 2 * M_PI);
        SetColour(cr, Byte(230, 235, 245));
        cairo_fill(cr);
        cairo_rectangle(cr, -14, ey + 18, 28, 18);
        SetColour(cr, Byte(120, 120, 130));
        cairo_fill(cr);
        cairo_move_to(cr, -40, ey + 40);
        cairo_line_to(cr, 40, ey - 50);
        SetColour(cr, Byte(200, 40, 40));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        break;
    default: // a mosaic of crystals: Logic
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Crystal(cr, (r * 3 + c) % 8, (c - 1) * 30, ey + (r - 1) * 30, 13);
        break;
    }
    for (int i = 0; i < 3; ++i)
        Sparkle(cr, -70 + i * 70, -100 + (i % 2) * 30, 10, 0.9);
    cairo_restore(cr);
}

Picture TrophyPicture(int n)
{
    const Rgb gold = Byte(250, 195, 60), silver = Byte(200, 208, 222), bronze = Byte(205, 125, 60);
    struct Design
    {
        Base base;
        Rgb metal;
        int emblem, gems;
    };
    const Design designs[16] = {
        {Base::Cup, silver, 0, 3},      {Base::Shield, silver, 1, 0},  {Base::Pedestal, silver, 2, 3},
        {Base::Cup, gold, 2, 4},        {Base::Medal, gold, 3, 0},     {Base::Pedestal, gold, 4, 7},
        {Base::Cup, gold, 5, 0},        {Base::Medal, silver, 6, 0},   {Base::Shield, gold, 7, 0},
        {Base::Star, silver, 2, 3},     {Base::Star, gold, 2, 4},      {Base::Shield, gold, 8, 0},
        {Base::Pedestal, silver, 8, 0}, {Base::Medal, bronze, 8, 0},   {Base::Pedestal, bronze, 4, 1},
        {Base::Pedestal, silver, 4, 0},
    };
    const bool wide = n == 11;
    Canvas canvas(256, wide ? 128 : 256);
    const Design& d = designs[n];
    if (wide)
    {
        // A banner-shaped plaque: it also survives being shown square.
        cairo_t* cr = canvas.Cr();
        RoundedRect(cr, 6, 10, 244, 108, 20);
        MetalFill(cr, 10, 118, gold);
        cairo_new_path(cr);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                Crystal(cr, (r + c) % 8, 30 + c * 28, 34 + r * 30, 11);
        return canvas.ToPicture();
    }
    Trophy(canvas.Cr(), 256, 256, d.base, d.metal, d.emblem, d.gems);
    return canvas.ToPicture();
}

Picture TrophyBurst()
{
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    // Rays that fade out well inside the edges: the square turns behind the trophy.
    for (int i = 0; i < 24; ++i)
    {
        const double a = i * 2 * M_PI / 24;
        cairo_move_to(cr, 256, 256);
        cairo_line_to(cr, 256 + std::cos(a - 0.07) * 230, 256 + std::sin(a - 0.07) * 230);
        cairo_line_to(cr, 256 + std::cos(a + 0.07) * 230, 256 + std::sin(a + 0.07) * 230);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 20, 256, 256, 225);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.8, 0.3, 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    p = cairo_pattern_create_radial(256, 256, 0, 256, 256, 160);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.85, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 256, 256, 160, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return canvas.ToPicture();
}

} // namespace

void MakeWorldPictures(AssetOutput& out)
{
    char name[64];
    for (int n = 1; n <= 3; ++n)
    {
        std::snprintf(name, sizeof name, "gui\\penguin_%02d", n);
        out.AddSkin(name, PenguinSheet(n - 1));
    }
    for (int n = 1; n <= 10; ++n)
    {
        std::snprintf(name, sizeof name, "items\\Personages\\animal_%02d", n);
        out.AddSkin(name, Creature(n - 1));
    }
    for (int s = 1; s <= 5; ++s)
    {
        std::snprintf(name, sizeof name, "items\\icecube\\icecube_%d", s);
        out.AddSkin(name, IceCube(s));
    }
    for (int n = 0; n < 16; ++n)
    {
        std::snprintf(name, sizeof name, "gui\\trophy\\trophy_%02d", n);
        out.AddSkin(name, TrophyPicture(n));
    }
    out.AddSkin("gui\\trophy\\trophy_newtext", TrophyBurst());
}

} // namespace assets
