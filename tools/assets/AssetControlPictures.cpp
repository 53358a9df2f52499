// Pictures of the skinned controls: buttons in their four states, bonus
// buttons, map markers, mode cards, check box, track bar, coins, scroll thumb,
// the Quest timer and the mouse cursor.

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

// Draws sprite sheets as vector art and hands each finished picture to an AssetOutput under its
// skin name. MakeControlPictures calls the builders one after another; each makes its own Canvas,
// walks a fixed grid of cells and returns the result of ToPicture, so no drawing state passes
// between pictures. The card helpers draw on the context they are given instead. Where a control
// has button states, 0 to 3 mean normal, hover, pressed and disabled. Two builders write text
// through StateCaption, so LoadFaces must have run first. Cell positions are plain numbers, and
// art has to stay inside its cell.
constexpr Rgb kButton = Byte(40, 120, 210);

// Rows are the four directions and columns the four states, in cells of 32 pixels. The clip,
// translation and rotation of a cell all end at its cairo_restore, so the next cell starts from
// picture coordinates again.
Picture Arrows()
{
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    for (int style = 0; style < 4; ++style)
        for (int state = 0; state < 4; ++state)
        {
            const double x = state * 32, y = style * 32;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, 32, 32);
            cairo_clip(cr);
            ButtonFace(cr, x + 2, y + 2, 28, 28, state, kButton);
            // left, right, up, down
            const double angle[4] = {M_PI, 0, -M_PI / 2, M_PI / 2};
            // The origin moves to the cell's centre before the turn, so the one-pixel drop of the
            // pressed state is always downward in the picture, whichever way the arrow points.
            cairo_translate(cr, x + 16, y + 16 + (state == 2 ? 1 : 0));
            // With y growing downward a positive angle turns clockwise: the tip at (7, 0) lands at
            // (0, -7) for -M_PI / 2, which is up, and at (0, 7) for M_PI / 2, which is down.
            cairo_rotate(cr, angle[style]);
            cairo_move_to(cr, 7, 0);
            cairo_line_to(cr, -5, -8);
            cairo_line_to(cr, -5, 8);
            cairo_close_path(cr);
            SetColour(cr, state == 3 ? Rgb{0.7, 0.7, 0.7} : kSnow);
            // The path is kept so that the dark outline follows the same triangle; a plain fill
            // would leave the stroke nothing to draw.
            cairo_fill_preserve(cr);
            SetColour(cr, kDeep, 0.8);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    return canvas.ToPicture();
}

// A button caption in a state (0 normal, 1 hover, 2 pressed, 3 disabled):
// warm under the pointer, grey when disabled, down with the pressed face.
void StateCaption(cairo_t* cr, const char* text, double cx, double baseline, int state, double size)
{
    TextStyle style = Body(size);
    // Only states 1 and 3 change the colour; a pressed caption keeps the normal one and is told
    // apart by its lower baseline.
    style.fill = state == 3 ? Rgb{0.75, 0.75, 0.75} : (state == 1 ? Byte(255, 240, 150) : kSnow);
    DrawText(cr, text, cx, baseline + (state == 2 ? 1.5 : 0), Align::Centre, style);
}

// Four state rows of blank buttons (captions are drawn by the game), each
// spanning x 0..width of the picture.
Picture StateRows(double width, double left = 0, const char* caption = nullptr)
{
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    for (int state = 0; state < 4; ++state)
    {
        const double y = state * 64;
        // The face is inset by 3 pixels at each side and 5 above and below, since 5 + 54 + 5 fills
        // the 64-pixel row. With left 26 and width 212 it runs from x 29 to 235, and the caption
        // is centred at 132.
        ButtonFace(cr, left + 3, y + 5, width - 6, 54, state, kButton);
        if (caption != nullptr)
            StateCaption(cr, caption, left + width / 2, y + 43, state, 30);
    }
    return canvas.ToPicture();
}

// Two columns of 128 pixels share the sheet, HINT in green at the left and MENU in the common blue
// at the right, each with its four states running downward.
Picture HintMenu()
{
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    const char* captions[2] = {"HINT", "MENU"};
    const Rgb colours[2] = {Byte(40, 160, 90), kButton};
    for (int half = 0; half < 2; ++half)
        for (int state = 0; state < 4; ++state)
        {
            const double x = half * 128, y = state * 64;
            ButtonFace(cr, x + 3, y + 5, 122, 54, state, colours[half]);
            StateCaption(cr, captions[half], x + 64, y + 42, state, 28);
        }
    return canvas.ToPicture();
}

// The icon is centred in a 64-pixel square and asked for at size 58, leaving a small margin around
// it. The caller passes kinds 1 to 5.
Picture Bonus(int kind)
{
    Canvas canvas(64, 64);
    BonusIcon(canvas.Cr(), kind, 32, 32, 58);
    return canvas.ToPicture();
}

// Panel buttons: cell c at x 64c .. 64c + 46, y 0 .. 81: 0 empty, 1 normal, 2 hover, 3 pressed.
Picture BonusButton(int kind)
{
    Canvas canvas(256, 128);
    cairo_t* cr = canvas.Cr();
    for (int c = 0; c < 4; ++c)
    {
        const double x = c * 64;
        // Cells are not in state order: cell 0 is the empty one and takes state 3, while cells 1,
        // 2 and 3 become states 0, 1 and 2. The colour choices below mix c and state, so both must
        // be kept in step.
        const int state = c == 0 ? 3 : c - 1;
        RoundedRect(cr, x + 2, 2, 42, 77, 10);
        cairo_set_source_rgba(cr, 0.02, 0.05, 0.15, 0.8);
        cairo_fill(cr);
        RoundedRect(cr, x + 3, 3, 40, 75, 9);
        Rgb top = c == 0 ? Rgb{0.45, 0.45, 0.48} : (state == 1 ? Byte(120, 190, 255) : Byte(70, 140, 230));
        Rgb bottom = c == 0 ? Rgb{0.25, 0.25, 0.28} : (state == 2 ? Byte(30, 70, 140) : Byte(20, 50, 120));
        // Swapping the two ends puts the dark colour on top for the pressed cell, which makes the
        // face look pushed in.
        if (state == 2)
            std::swap(top, bottom);
        FillVertical(cr, 3, 78, top, bottom);
        // FillVertical leaves its path in place, as the strokes that follow it in other pictures
        // rely on. Nothing strokes this one, so it is dropped before the next shape is built.
        cairo_new_path(cr);
        if (state == 1)
        {
            RoundedRect(cr, x + 3, 3, 40, 75, 9);
            SetColour(cr, kGold);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The icon drops one pixel with the pressed face, while the plate for the count stays
        // where it is. The last argument is true just for the empty cell.
        BonusIcon(cr, kind, x + 23, 28 + (state == 2 ? 1 : 0), 36, c == 0);
        // The count goes below the icon: a dark plate for it.
        RoundedRect(cr, x + 9, 54, 28, 19, 6);
        cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.45);
        cairo_fill(cr);
    }
    return canvas.ToPicture();
}

// Four cells of 64 pixels in a 2 by 2 grid. For the yellow marker the blink cell gets neither glow
// nor a lighter body, so it comes out the same as the normal cell; for the red one it gets both.
Picture MapMarker(bool red)
{
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    const Rgb base = red ? Byte(220, 50, 40) : Byte(240, 190, 40);
    for (int cell = 0; cell < 4; ++cell)
    {
        const double cx = (cell % 2) * 64 + 32, cy = (cell / 2) * 64 + 32;
        // TL normal, TR hover, BL pressed, BR blink.
        double glow = cell == 1 ? 1 : (cell == 3 ? (red ? 0.8 : 0) : 0);
        const bool pressed = cell == 2;
        if (glow > 0)
        {
            // The glow fades out between radius 18 and 31. The disc of radius 24 drawn later hides
            // its inner part, so only a ring shows, and 31 keeps it within the cell's half width
            // of 32.
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 18, cx, cy, 31);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.7, 0.9 * glow);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.7, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, cx, cy, 31, 0, 2 * M_PI);
            cairo_fill(cr);
            // cairo_set_source holds its own reference to the pattern, so the one from its
            // creation is released here; without this each cell would leak a pattern.
            cairo_pattern_destroy(p);
        }
        const Rgb body = pressed ? Darker(base, 0.25) : (cell == 3 && red ? Lighter(base, 0.35) : base);
        cairo_arc(cr, cx, cy + (pressed ? 1 : 0), 24, 0, 2 * M_PI);
        // The inner circle sits 8 pixels up and left of the centre, which puts the light there.
        // The gradient does not follow the pressed disc's one-pixel drop; past its outer circle
        // the last colour simply continues.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 8, cy - 8, 2, cx, cy, 24);
        const Rgb lit = Lighter(body, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(p, 1, Darker(body, 0.3).r, Darker(body, 0.3).g, Darker(body, 0.3).b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColour(cr, kSnow);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A plain middle for the number the game draws.
        cairo_arc(cr, cx, cy + (pressed ? 1 : 0), 16, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_fill(cr);
        Gloss(cr, cx, cy - 12, 14, 7, 0.6);
    }
    return canvas.ToPicture();
}

// The vertical positions are fixed picture rows, chosen to fit the window GameType draws from 110
// to 440; x is the left edge of the card's half.
void LogicCard(cairo_t* cr, double x, double w)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Even squares of the checkerboard hold type 0; odd ones hold type 5 in the upper two
            // rows and type 3 in the lower two.
            const int type = (r + c) % 2 == 0 ? 0 : (r < 2 ? 5 : 3);
            // Subtracting 1.5 centres four items about the middle: the offsets are -75, -25, 25
            // and 75, so with w = 256 the columns stand at x + 53, 103, 153 and 203.
            Crystal(cr, type, x + w / 2 + (c - 1.5) * 50, 230 + (r - 1.5) * 50, 21);
        }
    // A curved arrow: slide a row.
    cairo_move_to(cr, x + 40, 360);
    cairo_curve_to(cr, x + 90, 400, x + 170, 400, x + 215, 360);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 225, 350);
    cairo_line_to(cr, x + 200, 352);
    cairo_line_to(cr, x + 217, 374);
    cairo_close_path(cr);
    // The arrowhead takes the gold still set as the source by the stroke above.
    cairo_fill(cr);
}

// Layers go from back to front: the translucent block, the body, the eyes, then the highlight over
// them. The crystals below are placed for a card 256 wide, as their x does not depend on w.
void QuestCard(cairo_t* cr, double x, double w)
{
    // An ice cube with a creature frozen inside, and a map pin.
    RoundedRect(cr, x + 48, 150, w - 96, 170, 18);
    cairo_set_source_rgba(cr, 0.75, 0.9, 1, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, x + w / 2, 240, 40, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.95, 0.6, 0.25, 0.8);
    cairo_fill(cr);
    cairo_arc(cr, x + w / 2 - 14, 230, 6, 0, 2 * M_PI);
    // cairo joins the second arc to the first with a straight line. Both arcs start and end at the
    // same height, so the closing line runs back over that join and encloses no area; the fill
    // shows just two round eyes.
    cairo_arc(cr, x + w / 2 + 14, 230, 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.2, 0.9);
    cairo_fill(cr);
    Gloss(cr, x + w / 2 - 20, 175, 50, 16, 0.7);
    for (int i = 0; i < 3; ++i)
        Crystal(cr, 2 + i, x + 68 + i * 60, 380, 20);
}

void RelaxCard(cairo_t* cr, double x, double w)
{
    // Crystals resting around a big snowflake, and coins.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, 230);
    for (int i = 0; i < 6; ++i)
    {
        // The turns add up, so the six arms stand 60 degrees apart. cairo transforms points as
        // they are added, so earlier arms stay put and a single stroke after the loop draws them
        // all.
        cairo_rotate(cr, M_PI / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -80);
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, 16, -66);
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, -16, -66);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Ends the shifted, rotated axes and the round line cap, so the crystals and coins below can
    // use picture coordinates.
    cairo_restore(cr);
    Crystal(cr, 3, x + 60, 340, 22);
    Crystal(cr, 7, x + w / 2, 360, 22);
    Crystal(cr, 6, x + w - 60, 340, 22);
    for (int i = 0; i < 3; ++i)
    {
        cairo_arc(cr, x + 80 + i * 48, 410, 17, 0, 2 * M_PI);
        SetColour(cr, i == 0 ? kGold : (i == 1 ? Byte(210, 215, 225) : Byte(200, 120, 60)));
        cairo_fill_preserve(cr);
        SetColour(cr, kDeep, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Tall mode cards: left half normal, right half lit for hover.
// Rows above the card: room for the title of 42 design units the choice puts
// over the card's top. Rows below it: room for the line that describes the
// hovered mode, 32 design units high, which the choice writes across the
// bottom of all three cards.
constexpr double kGameTypeTop = 48;
// The card is 426 rows tall, and 512 - 474 leaves 38 rows clear beneath it.
constexpr double kGameTypeBottom = 474;

// The mode must be 0, 1 or 2, because it indexes the three tints before the card's art is chosen.
Picture GameType(int mode)
{
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    const Rgb tints[3] = {Byte(60, 110, 200), Byte(40, 150, 170), Byte(120, 90, 190)};
    for (int lit = 0; lit < 2; ++lit)
    {
        const double x = lit * 256;
        cairo_save(cr);
        // Each half is clipped to its own 256 columns, so neither the art nor the hover effects
        // can spill into the other state's picture.
        cairo_rectangle(cr, x, 0, 256, 512);
        cairo_clip(cr);
        // The top and bottom bands stay clear: the choice writes the mode's
        // name above, behind the card, and the description below.
        RoundedRect(cr, x + 6, kGameTypeTop, 244, kGameTypeBottom - kGameTypeTop, 24);
        const Rgb t = lit != 0 ? Lighter(tints[mode], 0.25) : tints[mode];
        FillVertical(cr, kGameTypeTop, kGameTypeBottom, Lighter(t, 0.3), Darker(t, 0.5));
        SetColour(cr, lit != 0 ? kGold : kFrost);
        cairo_set_line_width(cr, lit != 0 ? 6 : 4);
        // Strokes the card's outline left by FillVertical, so no other path may be built between
        // the two.
        cairo_stroke(cr);
        // A window for the art, leaving the lower third plain for the description.
        Well(cr, x + 22, 110, 212, 330, 16, 0.35);
        if (mode == 0)
            LogicCard(cr, x, 256);
        else if (mode == 1)
            QuestCard(cr, x, 256);
        else
            RelaxCard(cr, x, 256);
        if (lit != 0)
        {
            // The sparkles alternate between row 80 and row 457, the strips of card above and
            // below the window, which spans 110 to 440.
            for (int i = 0; i < 6; ++i)
                Sparkle(cr, x + 30 + i * 40, 80 + (i % 2) * 377, 10, 0.9);
            Gloss(cr, x + 128, kGameTypeTop + 30, 110, 26, 0.4);
        }
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

Picture CheckBox()
{
    Canvas canvas(256, 128);
    cairo_t* cr = canvas.Cr();
    // Box at x 98..164, y 0..58; lit box at y 58..116.
    for (int lit = 0; lit < 2; ++lit)
    {
        const double y = lit * 58;
        // The box is centred in its area: 103 to 159 about x 131, and 6 rows in from each end of
        // the 58. Even the 5-pixel lit outline, reaching 2.5 outward, stays clear of the other
        // box.
        RoundedRect(cr, 103, y + 6, 56, 46, 9);
        FillVertical(cr, y + 6, y + 52, Byte(235, 245, 255), Byte(160, 195, 230));
        SetColour(cr, lit != 0 ? kGold : kNavy);
        cairo_set_line_width(cr, lit != 0 ? 5 : 4);
        cairo_stroke(cr);
        RoundedRect(cr, 111, y + 13, 40, 32, 6);
        cairo_set_source_rgba(cr, 0.05, 0.12, 0.3, 0.25);
        cairo_fill(cr);
    }
    // Tick at x 0..98, y 0..84.
    cairo_move_to(cr, 14, 44);
    cairo_line_to(cr, 38, 72);
    cairo_line_to(cr, 86, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.05);
    cairo_set_line_width(cr, 16);
    // The same path is stroked twice, 16 wide in dark green and then 10 wide in bright green,
    // which leaves a 3-pixel dark edge. The wide stroke reaches 8 pixels past the points, so the
    // tick covers x 6 to 94 and y 2 to 80, inside its area.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.9, 0.3);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    return canvas.ToPicture();
}

Picture TrackBar()
{
    Canvas canvas(256, 32);
    cairo_t* cr = canvas.Cr();
    // Groove x 0..210, y 0..16; thumb x 210..243, y 0..32.
    RoundedRect(cr, 2, 3, 206, 10, 5);
    // Dark at the top and lighter below makes the groove look sunken; the thumb's gradient runs
    // the other way and looks raised.
    FillVertical(cr, 3, 13, Byte(10, 20, 50), Byte(60, 100, 160));
    SetColour(cr, kFrost, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // With half of its 2-pixel outline the thumb covers x 212 to 241, which keeps it off the edges
    // of its 210 to 243 area.
    RoundedRect(cr, 213, 2, 27, 28, 8);
    FillVertical(cr, 2, 30, Byte(255, 255, 255), Byte(185, 200, 220));
    SetColour(cr, kNavy);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
    {
        cairo_move_to(cr, 221 + i * 5, 10);
        cairo_line_to(cr, 221 + i * 5, 22);
    }
    cairo_set_source_rgba(cr, 0.2, 0.3, 0.5, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas.ToPicture();
}

// One row of eight frames for each metal, in cells of 32 pixels.
Picture Coins()
{
    Canvas canvas(256, 128);
    cairo_t* cr = canvas.Cr();
    const Rgb metals[3] = {Byte(255, 200, 60), Byte(205, 212, 225), Byte(205, 125, 60)};
    for (int coin = 0; coin < 3; ++coin)
        for (int f = 0; f < 8; ++f)
        {
            const double cx = f * 32 + 16, cy = coin * 32 + 16;
            // A spin: the coin narrows to its edge and widens again.
            const double wide = std::fabs(std::cos(f * M_PI / 8));
            // The floor of 0.12 keeps the edge-on coin at a radius of 1.56 pixels instead of
            // letting it vanish.
            const double rx = 13 * std::max(0.12, wide), ry = 13;
            const Rgb m = metals[coin];
            Ellipse(cr, cx, cy, rx, ry);
            // The gradient's ends follow rx, so the shading is squeezed together with the coin.
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
            cairo_pattern_add_color_stop_rgb(p, 0, Lighter(m, 0.5).r, Lighter(m, 0.5).g, Lighter(m, 0.5).b);
            cairo_pattern_add_color_stop_rgb(p, 1, Darker(m, 0.4).r, Darker(m, 0.4).g, Darker(m, 0.4).b);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColour(cr, Darker(m, 0.55));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The glint shows on frames 0, 1, 2, 6 and 7, where the face is turned enough towards
            // the viewer; it shrinks with the width.
            if (wide > 0.5)
                Sparkle(cr, cx, cy, 6 * wide, 0.8);
        }
    return canvas.ToPicture();
}

// States run across in 32-pixel columns. The three grip lines sit at rows 17, 23 and 29, about the
// middle of the face, and are fainter when disabled.
Picture ScrollSlider()
{
    Canvas canvas(128, 64);
    cairo_t* cr = canvas.Cr();
    for (int state = 0; state < 4; ++state)
    {
        const double x = state * 32;
        ButtonFace(cr, x + 2, 2, 28, 43, state, kButton);
        for (int i = 0; i < 3; ++i)
        {
            cairo_move_to(cr, x + 10, 17 + i * 6);
            cairo_line_to(cr, x + 22, 17 + i * 6);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, state == 3 ? 0.4 : 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return canvas.ToPicture();
}

Picture Timer()
{
    Canvas canvas(512, 256);
    cairo_t* cr = canvas.Cr();
    // Frame in the top half (512 x 128 over the 255 x 63 control): the slot where
    // the bar shows through is left transparent.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 512, 128);
    cairo_clip(cr);
    Panel(cr, 2, 4, 510, 122, 24, 12);
    // Painting with a transparent colour would leave the panel as it is; the clear operator really
    // erases it, alpha included, inside the slot.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundedRect(cr, 22, 53, 394, 35, 10);
    cairo_fill(cr);
    // Has to come before the next drawing, or the rim and the clock would erase the panel as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The rim's path lies 2 pixels outside the slot and its stroke reaches 1.5 inward, so the
    // opening stays fully clear.
    RoundedRect(cr, 20, 51, 398, 39, 11);
    SetColour(cr, kFrost);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A little clock at the right.
    cairo_arc(cr, 462, 64, 30, 0, 2 * M_PI);
    FillVertical(cr, 34, 94, kSnow, Byte(170, 200, 230));
    SetColour(cr, kNavy);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 462, 64);
    cairo_line_to(cr, 462, 44);
    cairo_move_to(cr, 462, 64);
    cairo_line_to(cr, 476, 72);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Lifts the clip to the top 128 rows; the bars below lie outside it and would not appear
    // otherwise.
    cairo_restore(cr);
    // Bar background (x 2..380, y 130..166), calm fill (y 168..204), flash fill (y 206..242).
    auto bar = [&](double y, Rgb top, Rgb bottom) {
        FillRect(cr, 2, y, 378, 36, top, bottom);
        Gloss(cr, 191, y + 9, 185, 7, 0.45);
    };
    // Each bar is 36 rows high and the starts are 38 apart, leaving two empty rows between
    // neighbours.
    bar(130, Byte(15, 25, 55), Byte(35, 55, 95));
    bar(168, Byte(120, 230, 255), Byte(30, 130, 220));
    bar(206, Byte(255, 170, 120), Byte(220, 40, 30));
    return canvas.ToPicture();
}

// Sixteen frames in a 4 by 4 grid, read left to right and then down. The arrow is the same in all
// of them; only the glint moves.
Picture Cursor()
{
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < 16; ++i)
    {
        const double x = (i % 4) * 32, y = (i / 4) * 32;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, 32, 32);
        cairo_clip(cr);
        // The arrow's tip is the cell's top-left corner: the hot spot.
        cairo_move_to(cr, x + 1, y + 1);
        cairo_line_to(cr, x + 1, y + 24);
        cairo_line_to(cr, x + 7, y + 18);
        cairo_line_to(cr, x + 12, y + 28);
        cairo_line_to(cr, x + 16, y + 26);
        cairo_line_to(cr, x + 11, y + 17);
        cairo_line_to(cr, x + 19, y + 17);
        cairo_close_path(cr);
        FillVertical(cr, y, y + 28, kSnow, Byte(150, 200, 245));
        SetColour(cr, kDeep);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // A glint that runs around the loop.
        const double a = i * 2 * M_PI / 16;
        // Each frame moves the glint 22.5 degrees clockwise on a circle of radius 6 about (20, 22)
        // in the cell. Its size swings between 2.5 and 5.5 twice a loop: frame 0 gives 4, frame 2
        // gives 5.5. Frame 16 would match frame 0, so the loop is seamless.
        Sparkle(cr, x + 20 + std::cos(a) * 6, y + 22 + std::sin(a) * 6, 4 + 1.5 * std::sin(a * 2), 0.95);
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

} // namespace

void MakeControlPictures(AssetOutput& out)
{
    out.AddSkin("gui\\btn_arrow", Arrows());
    out.AddSkin("gui\\btn_big", StateRows(256));
    out.AddSkin("gui\\btn_small", StateRows(138));
    // The only sheet from StateRows that carries its own caption, and the only one shifted from
    // the left edge.
    out.AddSkin("gui\\btn_gamelogicmenu", StateRows(212, 26, "MENU"));
    out.AddSkin("gui\\btn_gamemenuhint", HintMenu());
    for (int k = 1; k <= 5; ++k)
    {
        // The single leading zero gives 01 to 05, which holds only while k has one digit. The same
        // k draws both the loose icon and the panel button, so the two always match.
        const std::string n = "0" + std::to_string(k);
        out.AddSkin("items\\bonuses\\bonus_" + n, Bonus(k));
        out.AddSkin("gui\\btn_bonus_" + n, BonusButton(k));
    }
    out.AddSkin("gui\\btn_map_red", MapMarker(true));
    out.AddSkin("gui\\btn_map_yellow", MapMarker(false));
    // The numbers passed here pick both the tint and the art inside GameType, so they must stay
    // paired with these names.
    out.AddSkin("gui\\btn_gametype_logic", GameType(0));
    out.AddSkin("gui\\btn_gametype_quest", GameType(1));
    out.AddSkin("gui\\btn_gametype_relax", GameType(2));
    out.AddSkin("gui\\checkbox", CheckBox());
    out.AddSkin("gui\\trackbar", TrackBar());
    out.AddSkin("gui\\money", Coins());
    out.AddSkin("gui\\scroll_slider", ScrollSlider());
    out.AddSkin("gui\\ctrl_timer", Timer());
    out.AddSkin("gui\\cursor", Cursor());
}

} // namespace assets
