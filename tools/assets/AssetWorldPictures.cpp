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

// What changes from one animation frame to the next; the defaults are the penguin standing still.
// Distances are in the penguin's own units, a hundredth of its size, so a pose works at any size.
struct PenguinPose
{
    double sway = 0;      // body tilt, radians
    // Multiplied by the scale before use: at size 88 a lift of 8 moves the penguin 7.04 pixels.
    double lift = 0;      // hop in pixels
    double look = 0;      // head turn -1..1
    double wing = 0;      // wing raise 0..1
    bool blink = false;
    // How far each foot is raised, in the same scaled units; footL is the one at smaller x.
    double footL = 0, footR = 0;
};

// Draws one penguin standing on the point (cx, baseY), from back to front, so each part covers the
// joints of those before it. Heights are negative because y runs downwards. The scarf colour also
// colours the hat; hat 1 is a pointed cap, 2 a round one, and other values leave the head bare.
void Penguin(cairo_t* cr, double cx, double baseY, double size, const PenguinPose& pose, Rgb scarf, int hat)
{
    // Size is a scale and not the exact height: at size 100 the top of the bare head lies 114
    // pixels above the base.
    const double s = size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx, baseY - pose.lift * s);
    // Rotating after the move to the base makes the body sway about its feet; the other way round
    // it would swing about the canvas corner.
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
    // FillVertical keeps the current path, as MetalFill relies on too, so it is dropped here;
    // otherwise the next shape would be filled together with this one.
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
        // The unit circle's centre lies one radius below the origin, so the wing hangs from the
        // shoulder and turns about it instead of about its own middle. Undoing the transform
        // before the fill is fine, since the path is already fixed.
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
    // The parts of the face shift further the nearer they are to the viewer, which makes a flat
    // head seem to turn. At look = 1 the head moves 6 units, this patch 9, the eyes 11 and the
    // beak 15.
    Ellipse(cr, hx + pose.look * 3 * s, hy + 4 * s, 15 * s, 14 * s);
    SetColour(cr, kSnow);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = hx + pose.look * 5 * s + side * 7 * s, ey = hy - 1 * s;
        if (pose.blink)
        {
            // A closed eye is a short line as wide as the open eye it replaces.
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
        // Both hats are placed from the head's centre, not the body's, so they follow when the
        // penguin looks aside.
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
        // With y running downwards, the arc from pi to 2 pi is the upper half of the circle.
        cairo_arc(cr, hx, hy - 14 * s, 19 * s, M_PI, 2 * M_PI);
        SetColour(cr, scarf);
        cairo_fill(cr);
        cairo_arc(cr, hx, hy - 34 * s, 6 * s, 0, 2 * M_PI);
        SetColour(cr, kSnow);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Lays out the animation frames of one penguin in a grid of four by four cells, 128 pixels each. n
// must be 0 to 2; it picks the scarf colour and doubles as the hat number, so penguin 0 wears
// none. The first ten cells are drawn and the last six stay empty.
Picture PenguinSheet(int n)
{
    const Rgb scarves[3] = {Byte(220, 40, 40), Byte(40, 110, 230), Byte(50, 170, 70)};
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    for (int f = 0; f < 16; ++f)
    {
        PenguinPose pose;
        // The order of the frames is the layout of the sheet, so a pose must keep its number.
        // Frame 0 falls to the default and stands still; 1 to 3 lean one way, hop and lean the
        // other way; 4 blinks, 5 and 6 look to either side, and 7 to 9 move the wings.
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
        // Row by row from the top left: frame 6 lands at x = 256, y = 128.
        const double x = (f % 4) * 128, y = (f / 4) * 128;
        cairo_save(cr);
        // The clip keeps raised wings and hats two pixels inside the cell, so nothing shows up at
        // the edge of a neighbouring frame. The restore below must lift it again, because cairo
        // clips only ever shrink and the next cell would come out empty.
        cairo_rectangle(cr, x + 2, y + 2, 124, 124);
        cairo_clip(cr);
        // The feet stand six pixels above the cell's lower edge in every frame, so the penguin
        // does not jump as frames change; only the lift of a pose moves it.
        if (f < 10)
            Penguin(cr, x + 64, y + 122, 88, pose, scarves[n], n);
        cairo_restore(cr);
    }
    return canvas.ToPicture();
}

// The ten frozen creatures, one per location. Each has its own silhouette
// (sitting, lying, tall or broad), its own ears, face and tail, and a colour of
// its own, so that no two are taken for one another inside the ice.
enum class Ears
{
    Round,
    Pointed,
    Long,
    // The same triangle as Pointed but shorter, with hairs at the tip instead of a dark inner ear.
    Tufts,
    // Also makes Creature draw whiskers.
    None,
};

enum class CreatureFace
{
    Muzzle, // a round snout with a nose
    Snout,  // a long pointed snout
    // Stands for more than the bill: Creature also adds folded wings, a facial disc and yellow
    // rings round the eyes.
    Beak,
    Tusks,  // a whisker pad with two tusks
};

enum class Tail
{
    None,
    Bushy, // a long brush curving round the side, white tip
    Curl,  // a big curl standing up behind the back
};

// The recipe from which Creature draws one animal. Some fields steer more than one part of the
// drawing, so a new combination should be checked as a picture.
struct CreatureLook
{
    const char* what;
    Rgb fur, belly;
    Ears ears;
    CreatureFace face;
    Tail tail;
    // The narrow picture also gets a slimmer body and a smaller head.
    bool tall;      // drawn in a 128-wide picture
    // Takes precedence over tall for the proportions; the width of the picture still follows tall.
    bool lying;     // a long body close to the ground
    // Also enlarges the nose on a Muzzle face from 0.1 to 0.15 of the head's radius.
    bool antlers;
    bool spots;
    // Enlarges the eye from 0.11 to 0.13 of the head's radius; the yellow ring comes with the Beak
    // face instead.
    bool bigEyes;
    Rgb nose;
};

// The place of a row decides its file: row 0 becomes animal_01 and row 9 animal_10. The five flags
// stand in the order tall, lying, antlers, spots, bigEyes, and the colour after them is the nose.
const CreatureLook kCreatures[10] = {
    {"fox", Byte(235, 115, 35), Byte(252, 240, 225), Ears::Pointed, CreatureFace::Snout, Tail::Bushy, false, false, false,
     false, false, Byte(35, 25, 25)},
    {"owl", Byte(150, 105, 60), Byte(235, 215, 175), Ears::Tufts, CreatureFace::Beak, Tail::None, true, false, false, true,
     true, Byte(240, 165, 40)},
    {"snow hare", Byte(236, 238, 245), Byte(255, 250, 250), Ears::Long, CreatureFace::Muzzle, Tail::None, true, false, false,
     false, false, Byte(230, 120, 140)},
    {"seal", Byte(125, 140, 160), Byte(190, 200, 215), Ears::None, CreatureFace::Muzzle, Tail::None, false, true, false, true,
     true, Byte(30, 30, 35)},
    {"reindeer", Byte(150, 100, 60), Byte(235, 215, 185), Ears::Pointed, CreatureFace::Muzzle, Tail::None, true, false, true,
     false, false, Byte(225, 40, 40)},
    {"bear cub", Byte(115, 75, 45), Byte(200, 160, 115), Ears::Round, CreatureFace::Muzzle, Tail::None, false, false, false,
     false, false, Byte(35, 22, 18)},
    {"squirrel", Byte(190, 80, 30), Byte(250, 220, 180), Ears::Tufts, CreatureFace::Muzzle, Tail::Curl, true, false, false,
     false, false, Byte(40, 25, 20)},
    {"polar bear", Byte(250, 246, 232), Byte(255, 252, 242), Ears::Round, CreatureFace::Snout, Tail::None, false, false,
     false, false, false, Byte(25, 25, 30)},
    {"wolf", Byte(110, 115, 128), Byte(225, 228, 235), Ears::Pointed, CreatureFace::Snout, Tail::Bushy, true, false, false,
     false, false, Byte(25, 25, 30)},
    {"walrus", Byte(165, 115, 80), Byte(205, 160, 120), Ears::None, CreatureFace::Tusks, Tail::None, false, true, false,
     false, false, Byte(60, 35, 25)},
};

// Paints an eye from large to small: an optional yellow ring of 1.9 times the radius, the dark
// pupil, then a small highlight to the upper left.
void Eye(cairo_t* cr, double x, double y, double r, bool big)
{
    if (big)
    {
        cairo_arc(cr, x, y, r * 1.9, 0, 2 * M_PI);
        SetColour(cr, Byte(255, 205, 60));
        cairo_fill(cr);
    }
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, Byte(25, 20, 30));
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.4, r * 0.35, 0, 2 * M_PI);
    SetColour(cr, kSnow);
    cairo_fill(cr);
}

// Draws the animal of row n, which must be 0 to 9. The order is the layering: tail, body, ears,
// head, face and paws, each hiding the roots of what came before. Positions derive from a few
// measures of body and head chosen first, so the details follow when those change.
Picture Creature(int n)
{
    const CreatureLook& c = kCreatures[n];
    const int w = c.tall ? 128 : 256;
    Canvas canvas(w, 256);
    cairo_t* cr = canvas.Cr();
    // A lying animal carries its head 60 pixels left of the body's centre, so the body moves right
    // to make room: at width 256 its centre is at 140.8 and the head's at 80.8.
    const double cx = c.lying ? w * 0.55 : w / 2.0;
    // Whatever the posture, the body ends close above the picture's lower edge of 256: at 248
    // lying, 246 tall and 242 otherwise.
    const double bodyRx = c.lying ? 100 : (c.tall ? 40 : 64), bodyRy = c.lying ? 52 : (c.tall ? 66 : 62);
    const double bodyY = c.lying ? 196 : 180;
    const double headR = c.lying ? 44 : (c.tall ? 34 : 44);
    const double headX = c.lying ? cx - 60 : cx, headY = c.lying ? 132 : (c.tall ? 92 : 100);
    const Rgb dark = Darker(c.fur, 0.3);

    // Tails behind the body.
    if (c.tail == Tail::Bushy)
    {
        // In a narrow picture the brush hangs down the side instead of sweeping out.
        const double k = c.tall ? 0.45 : 1.0;
        // For a tall animal the tail starts at 64 + 40 * 0.55 = 86, and its farthest control
        // point, 60 * 0.45 = 27 further right, is still inside the 128 pixels.
        const double tx = cx + bodyRx * (c.tall ? 0.55 : 0.7);
        cairo_move_to(cr, tx - 10, bodyY + bodyRy * 0.7);
        // One curve climbs the outer edge to the tip and the next comes back down the inner edge;
        // the open root is covered by the body later.
        cairo_curve_to(cr, tx + 60 * k, bodyY + 40, tx + 50 * k, bodyY - 60, tx + 10 * k, bodyY - 80);
        cairo_curve_to(cr, tx + 20 * k, bodyY - 40, tx + 10 * k, bodyY + 10, tx - 20, bodyY + bodyRy * 0.3);
        cairo_close_path(cr);
        FillVertical(cr, bodyY - 80, bodyY + bodyRy, Lighter(c.fur, 0.1), dark);
        cairo_new_path(cr);
        Ellipse(cr, tx + 12 * k, bodyY - 72, 13 * k + 4, 17, 0.5);
        // The hanging brush gets a dark tip, the sweeping one a white tip.
        SetColour(cr, c.tall ? Darker(c.fur, 0.45) : kSnow);
        cairo_fill(cr);
    }
    else if (c.tail == Tail::Curl)
    {
        // A big question-mark curl that rises above the head.
        cairo_move_to(cr, cx + 20, bodyY + 55);
        // The control points reach x = 139, past the 128-pixel width, but the curve itself turns
        // back near 123. Moving them further out would soon cut the tail off.
        cairo_curve_to(cr, cx + 75, bodyY + 20, cx + 70, 30, cx + 20, 22);
        cairo_curve_to(cr, cx - 15, 18, cx - 5, 60, cx + 22, 55);
        cairo_curve_to(cr, cx + 45, 60, cx + 40, bodyY - 20, cx + 5, bodyY + 30);
        cairo_close_path(cr);
        FillVertical(cr, 18, bodyY + 55, Lighter(c.fur, 0.2), dark);
        cairo_new_path(cr);
    }

    // Body and belly.
    Ellipse(cr, cx, bodyY, bodyRx, bodyRy);
    FillVertical(cr, bodyY - bodyRy, bodyY + bodyRy, Lighter(c.fur, 0.15), Darker(c.fur, 0.25));
    cairo_new_path(cr);
    // Lying down, the belly is a wide strip along the underside; otherwise it is an upright oval a
    // little below the body's middle.
    if (c.lying)
        Ellipse(cr, cx, bodyY + bodyRy * 0.45, bodyRx * 0.75, bodyRy * 0.45);
    else
        Ellipse(cr, cx, bodyY + 10, bodyRx * 0.6, bodyRy * 0.65);
    SetColour(cr, c.belly);
    cairo_fill(cr);
    if (c.spots)
    {
        // Seeded from the row number, so an animal gets the same spots on every run while two
        // animals get different ones.
        ArtRandom random(static_cast<uint32_t>(n * 31 + 3));
        for (int i = 0; i < 14; ++i)
        {
            // The spots' centres stay between 0.3 and 0.85 of the body's radii, which leaves the
            // middle free and keeps them off the outline.
            const double a = random.Range(0, 2 * M_PI), d = random.Range(0.3, 0.85);
            Ellipse(cr, cx + std::cos(a) * bodyRx * d, bodyY + std::sin(a) * bodyRy * d * 0.8, random.Range(3, 6),
                    random.Range(2, 4), a);
            SetColour(cr, dark, 0.6);
            cairo_fill(cr);
        }
    }
    if (c.face == CreatureFace::Beak)
    {
        // Folded wings down the sides.
        for (int side = -1; side <= 1; side += 2)
        {
            Ellipse(cr, cx + side * bodyRx * 0.8, bodyY, bodyRx * 0.32, bodyRy * 0.8, side * 0.12);
            FillVertical(cr, bodyY - bodyRy, bodyY + bodyRy, c.fur, dark);
            cairo_new_path(cr);
        }
    }

    // Ears and antlers behind the head.
    for (int side = -1; side <= 1; side += 2)
    {
        // The ear's anchor lies 0.92 head radii from the head's centre, just within the outline,
        // so the head painted afterwards hides the root. Multiplying x offsets by side mirrors one
        // set of numbers for both ears.
        const double ex = headX + side * headR * 0.6, ey = headY - headR * 0.7;
        switch (c.ears)
        {
        case Ears::Round:
            cairo_arc(cr, ex, ey + 6, headR * 0.3, 0, 2 * M_PI);
            SetColour(cr, c.fur);
            cairo_fill(cr);
            cairo_arc(cr, ex, ey + 6, headR * 0.16, 0, 2 * M_PI);
            SetColour(cr, Darker(c.fur, 0.2));
            cairo_fill(cr);
            break;
        case Ears::Pointed:
        case Ears::Tufts:
        {
            // The tufts' hairs add 12 to the shorter tip, so both kinds end up about equally tall,
            // 36 against 34.
            const double tip = c.ears == Ears::Pointed ? 34 : 24;
            cairo_move_to(cr, ex - side * 14, ey + 12);
            cairo_line_to(cr, ex + side * 6, ey - tip);
            cairo_line_to(cr, ex + side * 16, ey + 14);
            cairo_close_path(cr);
            SetColour(cr, Darker(c.fur, 0.1));
            cairo_fill(cr);
            if (c.ears == Ears::Pointed)
            {
                cairo_move_to(cr, ex - side * 2, ey + 4);
                cairo_line_to(cr, ex + side * 6, ey - tip * 0.6);
                cairo_line_to(cr, ex + side * 11, ey + 6);
                cairo_close_path(cr);
                SetColour(cr, Darker(c.fur, 0.5));
                cairo_fill(cr);
            }
            else
            {
                // Tufts: a few hairs off the tip.
                for (int k = -1; k <= 1; ++k)
                {
                    cairo_move_to(cr, ex + side * 6, ey - tip);
                    // The three hairs leave the tip together and fan out to 4, 8 and 12 pixels
                    // from the anchor.
                    cairo_line_to(cr, ex + side * (8 + k * 4), ey - tip - 12);
                }
                SetColour(cr, Darker(c.fur, 0.35));
                cairo_set_line_width(cr, 2.5);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            break;
        }
        case Ears::Long:
            // The hare's anchor is at y = 68.2 and the ear reaches about 66 above it, so there are
            // only some two pixels left before the picture's upper edge.
            Ellipse(cr, ex, ey - 30, 10, 36, side * 0.15);
            SetColour(cr, c.fur);
            cairo_fill(cr);
            Ellipse(cr, ex, ey - 28, 5, 28, side * 0.15);
            SetColour(cr, Byte(245, 190, 200));
            cairo_fill(cr);
            break;
        case Ears::None:
            break;
        }
        if (c.antlers)
        {
            // A bent main beam and two side branches. Each move starts a separate line, so a
            // single stroke paints them all with the same width and round ends.
            cairo_move_to(cr, ex, ey + 4);
            cairo_line_to(cr, ex + side * 10, ey - 26);
            cairo_line_to(cr, ex + side * 26, ey - 42);
            cairo_move_to(cr, ex + side * 10, ey - 26);
            cairo_line_to(cr, ex - side * 2, ey - 48);
            cairo_move_to(cr, ex + side * 5, ey - 12);
            cairo_line_to(cr, ex + side * 22, ey - 16);
            SetColour(cr, Byte(110, 75, 40));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }

    // Head.
    cairo_arc(cr, headX, headY, headR, 0, 2 * M_PI);
    FillVertical(cr, headY - headR, headY + headR, Lighter(c.fur, 0.2), Darker(c.fur, 0.15));
    cairo_new_path(cr);
    if (c.face == CreatureFace::Beak)
    {
        // The owl's facial disc.
        for (int side = -1; side <= 1; side += 2)
        {
            // The two discs overlap in the middle, since each is centred 0.4 radii out with a
            // radius of 0.45, and so form one heart-like face.
            cairo_arc(cr, headX + side * headR * 0.4, headY - 2, headR * 0.45, 0, 2 * M_PI);
            SetColour(cr, c.belly);
            cairo_fill(cr);
        }
    }
    else if (c.ears == Ears::Pointed && c.face == CreatureFace::Snout)
    {
        // Fox and wolf: a pale mask from the cheeks down.
        cairo_move_to(cr, headX - headR * 0.95, headY + headR * 0.1);
        // Asking for pointed ears as well leaves out the polar bear, which shares the Snout but
        // has round ears. The second curve ends where the first began, so the outline is closed
        // already.
        cairo_curve_to(cr, headX - headR * 0.4, headY - headR * 0.1, headX + headR * 0.4, headY - headR * 0.1,
                       headX + headR * 0.95, headY + headR * 0.1);
        cairo_curve_to(cr, headX + headR * 0.6, headY + headR * 0.9, headX - headR * 0.6, headY + headR * 0.9,
                       headX - headR * 0.95, headY + headR * 0.1);
        SetColour(cr, c.belly);
        cairo_fill(cr);
    }

    // Eyes.
    const double eyeR = c.bigEyes ? headR * 0.13 : headR * 0.11;
    // Sized from the head, so the owl's eyes have a radius of 34 * 0.13 = 4.4 pixels and their
    // rings one of 8.4.
    for (int side = -1; side <= 1; side += 2)
        Eye(cr, headX + side * headR * 0.38, headY - headR * 0.12, eyeR, c.face == CreatureFace::Beak);

    // Snout, nose and mouth.
    switch (c.face)
    {
    case CreatureFace::Beak:
        cairo_move_to(cr, headX - 7, headY + 6);
        cairo_line_to(cr, headX + 7, headY + 6);
        cairo_line_to(cr, headX, headY + 22);
        cairo_close_path(cr);
        SetColour(cr, c.nose);
        cairo_fill(cr);
        break;
    case CreatureFace::Snout:
        // The polar bear gets its whole pale snout from this oval, while on the fox and the wolf
        // it merges into the mask, which has the same colour.
        Ellipse(cr, headX, headY + headR * 0.42, headR * 0.36, headR * 0.3);
        SetColour(cr, c.belly);
        cairo_fill(cr);
        Ellipse(cr, headX, headY + headR * 0.3, headR * 0.14, headR * 0.1);
        SetColour(cr, c.nose);
        cairo_fill(cr);
        break;
    case CreatureFace::Muzzle:
        Ellipse(cr, headX, headY + headR * 0.38, headR * 0.5, headR * 0.36);
        SetColour(cr, c.belly);
        cairo_fill(cr);
        // The reindeer's red nose is half as large again as the other muzzles' noses.
        cairo_arc(cr, headX, headY + headR * 0.26, headR * (c.antlers ? 0.15 : 0.1), 0, 2 * M_PI);
        SetColour(cr, c.nose);
        cairo_fill(cr);
        cairo_move_to(cr, headX - headR * 0.15, headY + headR * 0.5);
        cairo_curve_to(cr, headX - headR * 0.05, headY + headR * 0.58, headX + headR * 0.05, headY + headR * 0.58,
                       headX + headR * 0.15, headY + headR * 0.5);
        SetColour(cr, Byte(60, 40, 40));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case CreatureFace::Tusks:
        for (int side = -1; side <= 1; side += 2)
        {
            // Within each pass the tusk comes before the whisker pad, so the pad covers its root.
            // At a head radius of 44 the tip ends about 20 pixels below the chin.
            cairo_move_to(cr, headX + side * 10, headY + headR * 0.5);
            cairo_line_to(cr, headX + side * 14, headY + headR * 1.45);
            cairo_line_to(cr, headX + side * 4, headY + headR * 0.55);
            cairo_close_path(cr);
            SetColour(cr, Byte(250, 245, 225));
            // Keeps the triangle as the current path, so that the stroke below can outline it.
            cairo_fill_preserve(cr);
            SetColour(cr, Byte(170, 150, 120));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_arc(cr, headX + side * headR * 0.28, headY + headR * 0.38, headR * 0.32, 0, 2 * M_PI);
            SetColour(cr, c.belly);
            cairo_fill(cr);
        }
        cairo_arc(cr, headX, headY + headR * 0.12, headR * 0.12, 0, 2 * M_PI);
        SetColour(cr, c.nose);
        cairo_fill(cr);
        break;
    }
    // In the present table this holds for the seal and the walrus.
    if (c.face == CreatureFace::Tusks || c.ears == Ears::None)
    {
        // Whiskers.
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k)
            {
                // The whiskers spread outwards: they start 0.1 head radii apart and end 0.16
                // apart.
                cairo_move_to(cr, headX + side * headR * 0.35, headY + headR * (0.36 + k * 0.1));
                cairo_line_to(cr, headX + side * headR * 1.0, headY + headR * (0.26 + k * 0.16));
            }
        SetColour(cr, Byte(70, 60, 55), 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }

    // Paws or flippers.
    for (int side = -1; side <= 1; side += 2)
    {
        // Painted after the body, so the limbs rest on its lower edge instead of vanishing behind
        // it. Their lowest point is at about 249, inside the picture.
        if (c.lying)
            Ellipse(cr, cx + side * bodyRx * 0.55, bodyY + bodyRy * 0.8, bodyRx * 0.22, bodyRy * 0.22, side * 0.4);
        else
            cairo_arc(cr, cx + side * bodyRx * 0.45, bodyY + bodyRy * 0.85, bodyRx * 0.25, 0, 2 * M_PI);
        SetColour(cr, Darker(c.fur, 0.1));
        cairo_fill(cr);
    }
    if (c.tail == Tail::Curl)
    {
        // The squirrel holds an acorn.
        Ellipse(cr, cx, bodyY - 6, 9, 11);
        SetColour(cr, Byte(150, 95, 40));
        cairo_fill(cr);
        // The acorn's cup is an upper half circle, slightly wider than the nut so that it
        // overhangs.
        cairo_arc(cr, cx, bodyY - 15, 10, M_PI, 2 * M_PI);
        SetColour(cr, Byte(95, 60, 30));
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2)
        {
            // A second pair of small paws, drawn over the nut's sides so that it looks held.
            cairo_arc(cr, cx + side * 10, bodyY - 2, 7, 0, 2 * M_PI);
            SetColour(cr, Darker(c.fur, 0.1));
            cairo_fill(cr);
        }
    }
    return canvas.ToPicture();
}

// Draws the translucent block of ice. Stage 1 is whole and each later stage adds four cracks, so
// stage 5 has sixteen.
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
    // The outline is needed twice, for the glassy fill and for the white rim stroked after it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern once it is set as the source, so ours can
    // be released here.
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
    // The seed does not depend on the stage, and each crack uses up the same count of random
    // numbers. Stage 3 therefore repeats the four cracks of stage 2 exactly and adds four more, so
    // the damage seems to grow. A seed per stage would make the cracks jump about.
    const int cracks = (stage - 1) * 4;
    for (int i = 0; i < cracks; ++i)
    {
        double x = random.Range(40, 216), y = random.Range(40, 216);
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 4; ++s)
        {
            x += random.Range(-40, 40);
            y += random.Range(-40, 40);
            // Only the drawn point is held within 20 to 236; the walk itself may stray outside and
            // come back. A crack that strays runs along the limit instead of leaving the ice.
            cairo_line_to(cr, std::fmax(20, std::fmin(236, x)), std::fmax(20, std::fmin(236, y)));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    return canvas.ToPicture();
}

// The body of a trophy, which also decides where its emblem sits: on the face of most, but
// standing above a Pedestal.
enum class Base
{
    Cup,
    Medal,
    Star,
    Pedestal,
    Shield,
};

// Fills and outlines the current path as shiny metal, light at y0 and dark at y1, so pass the
// shape's own top and bottom. The fill must leave the path in place, because the stroke uses it
// again.
void MetalFill(cairo_t* cr, double y0, double y1, Rgb metal)
{
    FillVertical(cr, y0, y1, Lighter(metal, 0.55), Darker(metal, 0.35));
    SetColour(cr, Darker(metal, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Draws a body and then its emblem, in coordinates centred on the picture. What gems means depends
// on the emblem: a count of crystals for 0 and 2, the kind of crystal for 4, and nothing for the
// rest.
void Trophy(cairo_t* cr, double w, double h, Base base, Rgb metal, int emblem, int gems)
{
    const double cx = w / 2;
    // The shorter side is taken as 256 units, so the shapes can use fixed numbers from -128 to 128
    // whatever the picture's size.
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
            // The handles are full rings; the bowl drawn next covers their inner parts.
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
        // The ribbon's colour alternates with the emblem number: red for even, blue for odd.
        SetColour(cr, emblem % 2 == 0 ? Byte(200, 40, 50) : Byte(40, 90, 200));
        cairo_fill(cr);
        // The disc's top, at -50, overlaps the ribbon's end at -20, so the two look joined.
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
        // Sixteen corners alternating between the radii 118 and 70 make a star of eight points.
        // The first line acts as a move because the path was emptied just before.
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
    // The emblem's centre ey follows the body: in the cup's bowl, at the medal's centre of 30, or
    // above the pedestal, whose top is at 40.
    switch (emblem)
    {
    case 0: // crystals of one kind
        // Subtracting half of gems - 1 centres the row for odd and even counts: three crystals
        // stand at -40, 0 and 40.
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
        // Neighbours differ in kind, running 1, 4, 7, 2, and alternate 12 units above and below
        // the line.
        for (int i = 0; i < gems; ++i)
            Crystal(cr, (i * 3 + 1) % 8, (i - (gems - 1) / 2.0) * 38, ey + ((i % 2) ? 12 : -12), 19);
        break;
    case 3: // a tick in a wreath
        for (int i = 0; i < 12; ++i)
        {
            // Twelve leaves spread over 1.7 pi, from 0.65 pi to 2.35 pi. Since y runs downwards,
            // the gap this leaves is at the bottom of the wreath.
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
        // Here gems picks the kind of crystal, so 7 does not mean seven of them.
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
        // The arc stops 0.2 radians short of a half circle at either end, and below the centre it
        // reads as a smile. It is stroked in the eyes' dark colour, which is still set.
        cairo_arc(cr, 0, ey + 8, 16, 0.2, M_PI - 0.2);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    case 6: // half and half: a disc split in two
        // The left half of the disc; the one after it starts where this ends, so they meet along
        // the vertical middle.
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
        // One red diagonal from lower left to upper right strikes the bulb out.
        cairo_move_to(cr, -40, ey + 40);
        cairo_line_to(cr, 40, ey - 50);
        SetColour(cr, Byte(200, 40, 40));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        break;
    default: // a mosaic of crystals: Logic
        // Nine crystals from eight kinds: the last wraps round, so the first and last corners
        // match.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Crystal(cr, (r * 3 + c) % 8, (c - 1) * 30, ey + (r - 1) * 30, 13);
        break;
    }
    for (int i = 0; i < 3; ++i)
        Sparkle(cr, -70 + i * 70, -100 + (i % 2) * 30, 10, 0.9);
    cairo_restore(cr);
}

// Draws trophy n, which must be 0 to 15, from a table of body, metal and emblem.
Picture TrophyPicture(int n)
{
    const Rgb gold = Byte(250, 195, 60), silver = Byte(200, 208, 222), bronze = Byte(205, 125, 60);
    struct Design
    {
        Base base;
        Rgb metal;
        int emblem, gems;
    };
    // The position in the table is the trophy's number and so part of its file name: new rows
    // cannot be slipped in between without renumbering those behind.
    const Design designs[16] = {
        {Base::Cup, silver, 0, 3},      {Base::Shield, silver, 1, 0},  {Base::Pedestal, silver, 2, 3},
        {Base::Cup, gold, 2, 4},        {Base::Medal, gold, 3, 0},     {Base::Pedestal, gold, 4, 7},
        {Base::Cup, gold, 5, 0},        {Base::Medal, silver, 6, 0},   {Base::Shield, gold, 7, 0},
        {Base::Star, silver, 2, 3},     {Base::Star, gold, 2, 4},      {Base::Shield, gold, 8, 0},
        {Base::Pedestal, silver, 8, 0}, {Base::Medal, bronze, 8, 0},   {Base::Pedestal, bronze, 4, 1},
        {Base::Pedestal, silver, 4, 0},
    };
    // Number 11 is half as high and is drawn right here, without Trophy. Its row in the table
    // still holds the place, so that the numbers after it stay right.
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
        // The kind depends on row plus column, so equal crystals line up in diagonal stripes.
        // Their centres run from 30 to 226 across and from 34 to 94 down, inside the plaque.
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
        // The rays are 15 degrees apart and about 8 wide, which leaves gaps of nearly the same
        // width. All of them gather in one path, so a single fill gives them a common gradient.
        const double a = i * 2 * M_PI / 24;
        cairo_move_to(cr, 256, 256);
        cairo_line_to(cr, 256 + std::cos(a - 0.07) * 230, 256 + std::sin(a - 0.07) * 230);
        cairo_line_to(cr, 256 + std::cos(a + 0.07) * 230, 256 + std::sin(a + 0.07) * 230);
        cairo_close_path(cr);
    }
    // The colour reaches full transparency at radius 225, just before the rays end at 230, so
    // their straight ends are not seen.
    cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 20, 256, 256, 225);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.8, 0.3, 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A round glow over the rays' meeting point; it too fades to nothing exactly at its edge.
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

// Draws the pictures and hands each to the output under its name. Penguins and creatures are
// numbered from 1 in their names but from 0 in the drawing functions, hence the n - 1; trophies
// count from 0 in both.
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
    // The number is passed on unchanged, because IceCube counts its stages from 1.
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
