// Pictures of the board: crystal sheets, cell plates, the frame, locks, hints,
// score-ups, end captions and the Logic panel's small pieces.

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

constexpr int kFrame = 64; // one frame of a crystal sheet

// Puts three parallel lines on one path and strokes them together. ItemSheet draws the crystal
// after this call, so the crystal goes over the near ends, which start 0.7 r behind its centre.
void Streaks(cairo_t* cr, double cx, double cy, double r, double amount, double dx, double dy)
{
    // Speed lines behind a sliding crystal: (dx, dy) is the direction of travel.
    for (int i = -1; i <= 1; ++i)
    {
        // (-dy, dx) is the travel direction turned by a quarter, so i = -1, 0 and 1 set the lines
        // side by side, 0.45 r apart, whichever way the crystal moves.
        const double ox = -dy * i * r * 0.45, oy = dx * i * r * 0.45;
        const double x0 = cx - dx * r * 0.7 + ox, y0 = cy - dy * r * 0.7 + oy;
        // With r = 25 the middle line grows from 7.5 pixels at amount 0 to 21.25 at amount 1. Its
        // far end is then 38.75 pixels from the centre, past the 32-pixel half frame, and
        // ItemSheet's clip cuts it off.
        const double len = r * (0.3 + 0.55 * amount) * (i == 0 ? 1.0 : 0.7);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 - dx * len, y0 - dy * len);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.35 * amount);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws burst frame f, 0 to 11, from its arguments alone, with nothing kept between calls. Frames
// 0 to 2 still show the whole crystal; from frame 3 a ring, shards and a shrinking sparkle take
// its place.
void BurstFrame(cairo_t* cr, int type, double cx, double cy, double r, int f)
{
    const Rgb colour = CrystalColour(type);
    if (f < 3)
    {
        // The crystal swells and flashes before it breaks.
        Crystal(cr, type, cx, cy, r * (1.0 + 0.08 * f), 0.6 + 0.2 * f);
        return;
    }
    // Frame 3 gives 1/9 and frame 11 gives 1, where the ring and the sparkle have faded to nothing
    // and the shards are down to an alpha of 0.1. A frame past 11 would make the ring's alpha and
    // the sparkle's radius negative.
    const double t = (f - 2) / 9.0; // 0..1 over frames 3..11
    // A fading flash ring.
    cairo_arc(cr, cx, cy, r * (0.6 + 0.7 * t), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * (1 - t));
    cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
    cairo_stroke(cr);
    // Shards flying out.
    ArtRandom random(static_cast<uint32_t>(type * 13 + 5));
    // The generator is seeded from the type and not from the frame, so shard i gets the same angle
    // and distance factor in each frame and flies along a steady line. Adding a draw to this loop
    // or swapping the two changes the paths.
    for (int i = 0; i < 9; ++i)
    {
        // Nine directions 40 degrees apart. The jitter of 0.2 radians, about 11 degrees, is less
        // than half that gap, so neighbouring shards keep their order.
        const double a = i * 2 * M_PI / 9 + random.Range(-0.2, 0.2);
        const double d = r * (0.25 + 0.85 * t) * random.Range(0.8, 1.1);
        const double s = r * 0.32 * (1 - 0.6 * t);
        cairo_save(cr);
        // The triangle is built around the origin, so the translate places it and the rotate spins
        // it about its own middle, by 3 radians at t = 1. Save and restore keep these transforms
        // from adding up over the shards.
        cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        cairo_rotate(cr, a + t * 3);
        cairo_move_to(cr, -s, -s * 0.4);
        cairo_line_to(cr, s * 0.8, -s * 0.2);
        cairo_line_to(cr, s * 0.1, s * 0.6);
        cairo_close_path(cr);
        SetColour(cr, Lighter(colour, 0.25), 1 - t * 0.9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6 * (1 - t));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    Sparkle(cr, cx, cy, r * 0.5 * (1 - t), 0.9 * (1 - t));
}

// Lays out 8 x 8 frames: hover in row 0, the four slides in rows 1 to 4, the still crystal in row
// 5, then twelve burst frames that run on into row 7, whose last four cells hold the locked
// crystal.
Picture ItemSheet(int type)
{
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    const double r = 25;
    for (int n = 0; n < 64; ++n)
    {
        const double cx = (n % 8) * kFrame + kFrame / 2.0;
        const double cy = (n / 8) * kFrame + kFrame / 2.0;
        const int row = n / 8, f = n % 8;
        cairo_save(cr);
        // The clip is one pixel inside the frame on each side, which leaves a transparent gap of
        // two pixels between neighbours, so streaks and shards can't spill into them. Cairo can
        // only narrow a clip, so without the restore at the loop's end the next frame would have
        // nothing left to draw in.
        cairo_rectangle(cr, (n % 8) * kFrame + 1, (n / 8) * kFrame + 1, kFrame - 2, kFrame - 2);
        cairo_clip(cr);
        // The glow is 0 at f = 0, 1 at f = 4 and about 0.15 at f = 7, so going round from the last
        // frame to the first shows no jump.
        if (row == 0)
        {
            // Hover: a gentle pulse that starts and ends on the idle look.
            const double glow = 0.5 - 0.5 * std::cos(f * 2 * M_PI / 8);
            Crystal(cr, type, cx, cy, r * (1 + 0.05 * glow), glow);
        }
        else if (row >= 1 && row <= 4)
        {
            // Slides left, right, up, down; the frame grows with the distance moved.
            const double dx[5] = {0, -1, 1, 0, 0};
            // Entry 0 of both tables is a filler, because the slide rows count from 1. Pixel y
            // grows downwards, so up is -1.
            const double dy[5] = {0, 0, 0, -1, 1};
            const double amount = f / 7.0;
            Streaks(cr, cx, cy, r, amount, dx[row], dy[row]);
            // Up and down slides pass a quarter turn, so that the factor, which reaches 1.12 at f
            // = 7, acts along the direction of travel.
            const double angle = row <= 2 ? 0 : M_PI / 2;
            Crystal(cr, type, cx, cy, r, 0, 1 + 0.12 * amount, angle);
        }
        else if (row == 5)
        {
            Crystal(cr, type, cx, cy, r);
        }
        else if (row == 6 || (row == 7 && f < 4))
        {
            // Row 6 gives burst frames 0 to 7, and the first four cells of row 7 give 8 to 11.
            BurstFrame(cr, type, cx, cy, r, row == 6 ? f : 8 + f);
        }
        else
        {
            // Locked: the crystal under a padlock that rocks a little and glints.
            const int k = f - 4;
            Crystal(cr, type, cx, cy, r);
            // For k = 0 to 3 the sine gives 0, 1, 0, -1, so the padlock leans by 0.12 radians one
            // way, comes back, leans the other way, and is ready to start again.
            Padlock(cr, cx + 4, cy + 6, 30, 0.12 * std::sin(k * M_PI / 2));
            if (k == 1)
                Sparkle(cr, cx - 4, cy + 4, 6, 0.9);
        }
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

// The plate under every cell: floor, thin, thicker and thick ice, in the 2 x 2
// layout the board reads (TL floor, TR thin, BR thicker, BL thick).
Picture CellPlates()
{
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    // Levels 0 to 3 run clockwise from the top left, not row by row, so the positions come from
    // these tables and not from a division.
    const double cellX[4] = {0, 64, 64, 0};
    const double cellY[4] = {0, 0, 64, 64};
    for (int level = 0; level < 4; ++level)
    {
        const double x = cellX[level], y = cellY[level];
        FillRect(cr, x, y, 64, 64, Byte(50, 74, 118), Byte(32, 52, 92));
        // The 1.5-pixel outline covers about 1.25 to 2.75 pixels from the plate's edge. The ice
        // starts at 3, so it fits just inside the line.
        RoundedRect(cr, x + 2, y + 2, 60, 60, 6);
        SetColour(cr, Byte(50, 80, 135), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Ice(cr, x + 3, y + 3, 58, 58, level);
    }
    return canvas.ToPicture();
}

// Frame pieces around the cells, each centred on a grid corner.
Picture Borders()
{
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    // Present quadrants (TL, TR, BL, BR) of pieces 1..14.
    static const bool kQuads[14][4] = {
        {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, // inner corners: BR, TL, BL, TR missing
        {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, // outer corners: only BR, TL, BL, TR
        {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, // top, bottom, left, right edges
        {0, 1, 1, 0}, {1, 0, 0, 1},                             // BL + TR, BR + TL
    };
    // Piece p + 1 goes in column p % 4 and row p / 4, so p = 13 lands at (64, 192). The last two
    // of the sixteen cells stay transparent.
    for (int p = 0; p < 14; ++p)
    {
        const double x0 = (p % 4) * 64, y0 = (p / 4) * 64;
        const double cx = x0 + 32, cy = y0 + 32;
        // An arm of the frame is drawn where the two quadrants beside it differ. For {0, 0, 1, 1}
        // the left and right pairs differ, which gives a straight horizontal line; the two
        // diagonal pieces differ in all four pairs and give a cross.
        const bool tl = kQuads[p][0], tr = kQuads[p][1], bl = kQuads[p][2], br = kQuads[p][3];
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, 64, 64);
        cairo_clip(cr);
        // The frame runs between a cell and a gap.
        const bool up = tl != tr, down = bl != br, left = tl != bl, right = tr != br;
        // Strokes the same arms at a given width, so that the calls below can stack bands of
        // different widths on one centre line.
        auto band = [&](double width, Rgb colour, double alpha) {
            cairo_new_path(cr);
            if (up)
            {
                cairo_move_to(cr, cx, cy);
                // The arms run two pixels past the cell and the clip cuts them there, so a band
                // reaches the cell's edge at full strength and meets the next piece without a soft
                // seam.
                cairo_line_to(cr, cx, y0 - 2);
            }
            if (down)
            {
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx, y0 + 66);
            }
            if (left)
            {
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, x0 - 2, cy);
            }
            if (right)
            {
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, x0 + 66, cy);
            }
            cairo_set_line_width(cr, width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColour(cr, colour, alpha);
            cairo_stroke(cr);
            // The arms are separate subpaths with butt ends, so no line join is made where they
            // meet. This disc, as wide as the band, rounds off the corner.
            cairo_arc(cr, cx, cy, width / 2, 0, 2 * M_PI);
            cairo_fill(cr);
        };
        // Widest first: each band covers the middle of the one before. The 9-pixel band leaves 1.5
        // pixels of the dark one showing on each side, and the gold line ends up on top.
        band(12, Byte(20, 40, 80), 0.9);
        band(9, Byte(150, 205, 245), 1.0);
        band(4, Byte(235, 248, 255), 1.0);
        band(1.5, kGold, 0.9);
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

Picture LockPicture()
{
    Canvas canvas(256, 256);
    Padlock(canvas.Cr(), 128, 128, 200);
    return canvas.ToPicture();
}

// One bar for both directions: the vertical one swaps width with height and the two margins, 2
// pixels at the ends and 4 along the sides.
Picture RedLine(bool horizontal)
{
    Canvas canvas(horizontal ? 256 : 32, horizontal ? 32 : 256);
    cairo_t* cr = canvas.Cr();
    const double w = horizontal ? 252 : 24, h = horizontal ? 24 : 252;
    RoundedRect(cr, horizontal ? 2 : 4, horizontal ? 4 : 2, w, h, 10);
    // The gradient runs across the bar's short side, from 4 to 28, exactly the bar's extent, so
    // the strongest red lies along its middle in either direction.
    cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, 4, 0, 28) : cairo_pattern_create_linear(4, 0, 28, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.3, 0.3, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.05, 0.05, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return canvas.ToPicture();
}

// cy goes to DrawText as the text's baseline, not its middle, so callers pass a point below the
// centre of the space, such as y + 46 in a 64-pixel cell. The outline scales with the size.
void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size)
{
    TextStyle style = Title(size);
    style.outline = size * 0.08;
    DrawText(cr, text, cx, cy, Align::Centre, style);
}

Picture ScoreUps()
{
    Canvas canvas(256, 512);
    cairo_t* cr = canvas.Cr();
    for (int f = 0; f < 8; ++f)
    {
        // f = 0 to 3 puts x2 to x5 in the row at y 256, and f = 4 to 7 puts x6 to x9 in the row at
        // 320.
        const double x = (f % 4) * 64, y = f < 4 ? 256 : 320;
        Caption(cr, "x" + std::to_string(f + 2), x + 32, y + 46, 30);
    }
    Caption(cr, "x10", 128, 128 + 50, 44);
    Caption(cr, "GREAT MOVE!", 128, 192 + 46, 30);
    // The stars alternate between y 20 and y 110. They are drawn before the two captions below, so
    // the letters lie on top.
    for (int i = 0; i < 5; ++i)
        Sparkle(cr, 30 + i * 49, 20 + (i % 2) * 90, 9, 0.9);
    Caption(cr, "FANTASTIC!", 128, 58, 34);
    Caption(cr, "COMBO", 128, 108, 30);
    return canvas.ToPicture();
}

// A right-pointing arrow in the hint layout: tail, stretchable middle, head.
Picture HintArrowHorizontal()
{
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    // Two frames, one above the other: a slightly see-through gold one and a paler, opaque one.
    // The ring reaches 54.5 pixels from its centre, so it fits the 128-pixel frame.
    for (int frame = 0; frame < 2; ++frame)
    {
        const double y0 = frame * 128;
        const double cy = y0 + 64;
        const Rgb fill = frame == 0 ? kGold : Byte(255, 245, 180);
        const double half = 18;
        // Tail: a ring around the crystal to move, then the shaft to the cell's end.
        cairo_arc(cr, 64, cy, 50, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, frame == 0 ? 0.8 : 1.0);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        // The shaft starts at x 112, within the ring's line (109.5 to 118.5), so no gap shows. It
        // stays on the path with the head, and one fill colours both.
        cairo_rectangle(cr, 112, cy - half, 48, half * 2);
        // Head.
        cairo_move_to(cr, 160, cy - 46);
        cairo_line_to(cr, 218, cy);
        cairo_line_to(cr, 160, cy + 46);
        cairo_close_path(cr);
        SetColour(cr, fill, frame == 0 ? 0.85 : 1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.4, 0.2, 0, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 112, cy - half);
        cairo_line_to(cr, 160, cy - half);
        cairo_move_to(cr, 112, cy + half);
        cairo_line_to(cr, 160, cy + half);
        cairo_stroke(cr);
    }
    return canvas.ToPicture();
}

Picture Transposed(const Picture& in)
{
    // A quarter turn: the right-pointing arrow points up, frames move to columns.
    Picture out(in.height, in.width);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
        {
            // The arrow's tip at (218, 64) lands at (64, 37), near the top, and the lower frame
            // becomes the right column. A plain swap of x and y would make the arrow point down.
            const uint8_t* p = in.At(in.width - 1 - y, x);
            uint8_t* q = out.At(x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = p[c];
        }
    return out;
}

Picture EndCaption(const std::string& text, int height, Rgb tint)
{
    Canvas canvas(512, height);
    cairo_t* cr = canvas.Cr();
    const double h = height;
    RoundedRect(cr, 16, h * 0.18, 480, h * 0.64, h * 0.2);
    cairo_set_source_rgba(cr, tint.r * 0.3, tint.g * 0.3, tint.b * 0.3, 0.55);
    cairo_fill_preserve(cr);
    SetColour(cr, tint, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Text wider than 430 pixels is scaled down to fit the 480-pixel panel: at a width of 500,
    // size 62 becomes about 53. One step is enough because unhinted text widths grow in proportion
    // to the size.
    double size = height == 256 ? 62 : 52;
    const double width = TextWidth(cr, text, Face::SerifBold, size);
    if (width > 430)
        size *= 430 / width;
    TextStyle style = Title(size);
    style.fill = Lighter(tint, 0.6);
    // Setting fillBottom switches DrawText from a plain fill to a gradient, here from a pale tint
    // down to the tint itself.
    style.fillBottom = tint;
    DrawText(cr, text, 256, h / 2 + (height == 256 ? 22 : 18), Align::Centre, style);
    for (int i = 0; i < 4; ++i)
        Sparkle(cr, 60 + i * 130, h * (i % 2 == 0 ? 0.25 : 0.75), 10, 0.8);
    return canvas.ToPicture();
}

Picture LogicItems()
{
    Canvas canvas(128, 64);
    // Eight 16-pixel cells fill the 128-pixel width exactly, and a radius of 6.2 leaves 1.8 pixels
    // around each crystal. The rest of the canvas stays transparent.
    for (int t = 0; t < 8; ++t)
        Crystal(canvas.Cr(), t, t * 16 + 8, 8, 6.2);
    return canvas.ToPicture();
}

Picture LogicSmall()
{
    Canvas canvas(128, 64);
    cairo_t* cr = canvas.Cr();
    // Hover glow, x 52..87, y 1..36.
    cairo_pattern_t* p = cairo_pattern_create_radial(69.5, 18.5, 6, 69.5, 18.5, 17);
    // The alpha is zero at radius 6, peaks at 6 + 0.6 * 11 = 12.6 and is zero again at 17, so this
    // is a hollow ring and the corners of the filled square stay clear.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.9, 0.4, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 53, 2, 33, 33);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Current-level frame, x 0..50, y 0..50.
    RoundedRect(cr, 6, 6, 38, 38, 6);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    // The path is kept so that the thin pale line runs along the middle of the gold one.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Solved badge, x 88..128, y 1..36: a green disc with a tick.
    cairo_arc(cr, 116, 24, 10, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(113, 21, 1, 116, 24, 10);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.6, 1, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.55, 0.15);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 111, 24);
    cairo_line_to(cr, 115, 28);
    cairo_line_to(cr, 122, 19);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return canvas.ToPicture();
}

Picture PreviewPlate()
{
    Picture picture(32, 32);
    // Pixels are written directly as red, green, blue, alpha, with no canvas: an opaque dark plate
    // with a lighter edge one pixel wide.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            uint8_t* p = picture.At(x, y);
            const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
            p[0] = edge ? 70 : 22;
            p[1] = edge ? 95 : 30;
            p[2] = edge ? 140 : 52;
            p[3] = 255;
        }
    return picture;
}

Picture LogicTri()
{
    Canvas canvas(256, 128);
    cairo_t* cr = canvas.Cr();
    for (int lit = 0; lit < 2; ++lit)
    {
        // The unlit disc is centred at x 50.5 and the lit one at 178.5, the same spot in each
        // 128-pixel half, so switching halves doesn't move the disc.
        const double cx = lit * 128 + 50.5, cy = 52.5, r = 46;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 14, cy - 16, 4, cx, cy, r);
        if (lit != 0)
        {
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.8, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.95, 0.6, 0.1, 0.9);
        }
        else
        {
            cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.93, 1, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.35, 0.7, 0.85);
        }
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColour(cr, lit != 0 ? kGold : kFrost);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Gloss(cr, cx - 6, cy - 22, 26, 14, 0.7);
    }
    return canvas.ToPicture();
}

} // namespace

// Draws each picture and hands it to out under its output name. Names for AddBmp and AddTga carry
// their extension, those for AddSkin don't.
void MakeBoardPictures(AssetOutput& out)
{
    for (int t = 0; t < 8; ++t)
    {
        char name[40];
        // Crystal types count from 0 but the names from 01, so type 0 becomes game_item_01.
        std::snprintf(name, sizeof name, "items\\game_item_%02d", t + 1);
        out.AddSkin(name, ItemSheet(t));
    }
    out.AddBmp("field_quad_states.bmp", CellPlates());
    out.AddSkin("field_borders", Borders());
    out.AddTga("items\\lock_animation.tga", LockPicture());
    out.AddTga("gui\\red_line_hor.tga", RedLine(true));
    out.AddTga("gui\\red_line_ver.tga", RedLine(false));
    out.AddSkin("gui\\scoreup", ScoreUps());
    // The arrow is drawn once and the vertical one is turned from it, so a change to its shape
    // reaches both.
    const Picture arrow = HintArrowHorizontal();
    out.AddSkin("gui\\hint_arrow_ver", Transposed(arrow));
    out.AddSkin("gui\\hint_arrow_hor", arrow);
    out.AddSkin("level_complete", EndCaption("LEVEL COMPLETE!", 256, Byte(120, 230, 120)));
    out.AddSkin("game_over", EndCaption("GAME OVER", 256, Byte(255, 110, 90)));
    out.AddSkin("no_moves", EndCaption("NO MOVES!", 256, Byte(255, 190, 80)));
    out.AddSkin("time_out", EndCaption("TIME OUT!", 128, Byte(255, 150, 80)));
    out.AddSkin("gui\\logic_items", LogicItems());
    out.AddSkin("gui\\btn_logic1", LogicSmall());
    out.AddTga("gui\\btn_logic1_back.tga", PreviewPlate());
    out.AddSkin("gui\\btn_logic2", LogicTri());
}

} // namespace assets
