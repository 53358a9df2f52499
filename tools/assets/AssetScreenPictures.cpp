// Full-window pictures: logo, menu backdrop, title, clouds, the ten backgrounds,
// the help pages and the world map, drawn in design units through Row.

#include "tools/assets/AssetArt.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assets
{
namespace
{

using namespace art;

Picture Logo()
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    FillRect(cr, 0, 0, 1024, 1024, Byte(8, 18, 52), Byte(40, 90, 160)); // the night sky
    ArtRandom random(3);
    for (int i = 0; i < 160; ++i)
        Sparkle(cr, random.Range(0, 1024), random.Range(0, 700), random.Range(1, 4), random.Range(0.3, 1));
    // A ring of crystals around the name.
    for (int i = 0; i < 8; ++i)
    {
        const double a = -M_PI / 2 + i * 2 * M_PI / 8;
        Crystal(cr, i, 512 + std::cos(a) * 425, 470 + std::sin(a) * 270, 56, 0.3);
    }
    DrawText(cr, "KELVARA", 512, 505, Align::Centre, Title(136));
    TextStyle sub = Body(40);
    sub.fill = kFrost;
    DrawText(cr, "CRYSTALS ON ICE", 512, 590, Align::Centre, sub);
    // The bottom stays plain and dark: the loading text goes there.
    FillRect(cr, 0, Row(70), 1024, 1024 - Row(70), Byte(8, 18, 52), Byte(5, 10, 30));
    return canvas.ToPicture();
}

Picture MenuBackdrop()
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    // The scene with its own sky left out: the clouds show above design y 364.
    const double horizon = Row(364);
    cairo_save(cr);
    cairo_translate(cr, 0, horizon - 1024 * 0.42);
    WinterScene(cr, 1024, 1024, 0, false);
    cairo_restore(cr);
    // The scene's own hills may rise over the horizon and hide the clouds'
    // straight lower edge. Below the horizon nothing may stay transparent: the
    // menu draws no sky there, so a gap would show the cleared screen. Haze in
    // the colour of the clouds' lowest row fills every gap behind the scene. It
    // starts a few rows higher to cover that row itself, which the repeating
    // clouds blend with their top edge.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_rectangle(cr, 0, horizon - 4, 1024, 1028 - horizon);
    FillVertical(cr, horizon - 4, Row(250), Byte(200, 230, 252), Byte(225, 238, 250));
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // An igloo and crystals at the sides, clear of the menu panel (327..717).
    cairo_arc(cr, 160, Row(190), 110, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    FillVertical(cr, Row(300), Row(190), kSnow, Byte(185, 210, 240));
    cairo_new_path(cr);
    // Rows of snow bricks.
    for (int i = 1; i < 4; ++i)
    {
        const double rise = 110.0 * i / 4;
        const double half = std::sqrt(110.0 * 110.0 - rise * rise);
        cairo_move_to(cr, 160 - half, Row(190) - rise);
        cairo_line_to(cr, 160 + half, Row(190) - rise);
        cairo_set_source_rgba(cr, 0.5, 0.6, 0.8, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 160, Row(190) + 2, 36, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    SetColour(cr, Byte(40, 60, 100));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i)
        Crystal(cr, (i * 3) % 8, 820 + (i % 3) * 60, Row(130 + (i / 3) * 55), 26);
    return canvas.ToPicture();
}

Picture GameTitle()
{
    // "KELVARA" laid out over the 782 design units the two halves cover together
    // (125..907), then cut: the top half shows 125..395, the bottom half 395..907.
    Canvas wide(782, 128);
    DrawText(wide.Cr(), "KELVARA", 391, 104, Align::Centre, Title(112));
    const Picture text = wide.ToPicture();
    Picture title(512, 256);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 782; ++x)
        {
            const uint8_t* p = text.At(x, y);
            uint8_t* q = x < 270 ? title.At(x, y) : title.At(x - 270, y + 128);
            for (int c = 0; c < 4; ++c)
                q[c] = p[c];
        }
    return title;
}

Picture Clouds()
{
    Canvas canvas(1024, 512);
    cairo_t* cr = canvas.Cr();
    FillRect(cr, 0, 0, 1024, 512, Byte(60, 130, 215), Byte(200, 230, 252));
    ArtRandom random(21);
    for (int i = 0; i < 70; ++i)
    {
        const double x = random.Range(0, 1024), y = random.Range(60, 430), r = random.Range(30, 90);
        const double a = random.Range(0.15, 0.45);
        // Each puff is drawn again one width to the left and right, so the sky wraps.
        for (int k = -1; k <= 1; ++k)
        {
            const double cx = x + k * 1024;
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, y, 0, cx, y, r);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_save(cr);
            cairo_translate(cr, cx, y);
            cairo_scale(cr, 2.2, 0.8);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    return canvas.ToPicture();
}

struct Block
{
    double x, top, width; // design units; top is the design y of the first line's baseline
    const char* text;
};

// Text on a help page lies between these design x: inside the frame's glass
// with a margin, clear of its rim.
constexpr double kHelpLeft = 40, kHelpRight = 972;
constexpr double kHelpText = 19, kHelpLine = 25;

// The game stretches a help page over the whole window, squeezing its 1024 rows
// into the window's 768: the text is drawn in design units, 4/3 as tall in the
// picture, so that on screen it has its normal proportions.
void InDesignSpace(cairo_t* cr) { cairo_scale(cr, 1, kRowsPerUnit); }
double DesignDown(double designY) { return 768 - designY; }

// The strip along the bottom edge, in design units, where the page's check
// box with its label, NEXT, PREV and OK stand: the frame ends above it, so the
// controls lie on the plain background instead of across the frame's rim.
constexpr double kHelpControls = 74;

// The band of a line of text about its baseline, as parts of the text's size:
// capitals and accents above it, descenders below.
constexpr double kAscent = 0.76, kDescent = 0.24;

void HelpPage(cairo_t* cr, const std::vector<Block>& blocks, std::vector<PictureBox>& boxes)
{
    FillRect(cr, 0, 0, 1024, 1024, Byte(22, 50, 100), Byte(8, 18, 48));
    // The panel's drawn edge lies 4 pixels inside its size (the shadow's room).
    constexpr double kLeft = 10, kTop = 10, kWidth = 1004, kRim = 18;
    const double height = Row(kHelpControls) - kTop + 4;
    Panel(cr, kLeft, kTop, kWidth, height, 36, kRim);
    // Its glass, inside the rim, in design units: what the page holds.
    const double glassBottom = DesignDown((kTop + height - 4 - kRim) / kRowsPerUnit);
    boxes.push_back({"glass", kLeft + kRim, glassBottom, kWidth - 4 - 2 * kRim,
                     DesignDown((kTop + kRim) / kRowsPerUnit) - glassBottom, "the page's glass"});
    cairo_save(cr);
    InDesignSpace(cr);
    const TextStyle style = Body(kHelpText);
    for (const Block& b : blocks)
    {
        double widest = 0;
        const double below = DrawParagraph(cr, b.text, b.x, DesignDown(b.top), std::min(b.width, kHelpRight - b.x),
                                           kHelpLine, style, &widest);
        const double lastBaseline = 768 - below + kHelpLine;
        const double bottom = lastBaseline - kDescent * kHelpText;
        boxes.push_back({"text", b.x, bottom, widest, b.top + kAscent * kHelpText - bottom, "paragraph"});
    }
    cairo_restore(cr);
}

void HelpLabel(cairo_t* cr, const char* text, double x, double designY, std::vector<PictureBox>& boxes)
{
    TextStyle label = Body(kHelpText);
    label.fill = Byte(255, 225, 120);
    cairo_save(cr);
    InDesignSpace(cr);
    const double width = DrawText(cr, text, x, DesignDown(designY), Align::Left, label);
    cairo_restore(cr);
    boxes.push_back({"text", x, designY - kDescent * kHelpText, width, kHelpText, text});
}

// A plain plate under a demonstration board (the board's design rectangle),
// listed as the dark plate a player sees, its rim included: the captions a
// cursor shows over the board stand on it.
void Plate(cairo_t* cr, double x0, double y0, double x1, double y1, const char* name, std::vector<PictureBox>& boxes)
{
    constexpr double kRim = 6;
    Well(cr, x0 - kRim, Row(y1 + kRim), x1 - x0 + 2 * kRim, Row(y0 - kRim) - Row(y1 + kRim), 10, 0.75);
    boxes.push_back({"plate", x0 - kRim, y0 - kRim, x1 - x0 + 2 * kRim, y1 - y0 + 2 * kRim, name});
}

// A demonstration's frame (design rectangle): a faint tray around its plate,
// as large as the cursor's captions and the board's flying ice need.
void DemoFrame(cairo_t* cr, double x0, double y0, double x1, double y1, const char* name,
               std::vector<PictureBox>& boxes)
{
    Well(cr, x0, Row(y1), x1 - x0, Row(y0) - Row(y1), 16, 0.3);
    boxes.push_back({"frame", x0, y0, x1 - x0, y1 - y0, name});
}

Picture HelpLogic(std::vector<PictureBox>& boxes)
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    HelpPage(cr,
             {
                 {436, 665, 534,
                  "REBUILD THE PICTURE. Make the board match the target picture shown on the side panel. "
                  "Press on a crystal and drag: its whole row or column slides along, and the crystals that "
                  "leave one end of an unbroken run come back in at the other end."},
                 {kHelpLeft, 300, 930,
                  "Every shift stands: nothing bursts, there is no timer and you cannot lose, so take your "
                  "time."},
                 {kHelpLeft, 230, 930,
                  "There are 100 puzzles, five on each page. Solve three puzzles of a page to open the next "
                  "one; the dots count the puzzles you have solved on this page."},
                 {kHelpLeft, 135, 930,
                  "Pick a puzzle on the side panel at any time; the small picture there shows the target of "
                  "the board you play."},
             },
             boxes);
    // The board is wide enough for the cursor's longest caption, which stays
    // on its plate; the frame reaches right of it as the other pages' do.
    DemoFrame(cr, 45, 369, 424, 690, "Logic demonstration", boxes);
    Plate(cr, 65, 383, 349, 667, "Logic board", boxes);
    // The demonstration shows its badge at 409..449 beside the label, and the
    // dots' count "2" stands down to 319, just above the paragraph.
    HelpLabel(cr, "A BADGE MARKS EVERY SOLVED PUZZLE", 460, 402, boxes);
    HelpLabel(cr, "SOLVED ON THIS PAGE:", 715, 475, boxes);
    return canvas.ToPicture();
}

// The two match-three pages show their demonstration boards in the same
// places, in frames that hold the cursors' captions above the first two
// boards (and the bonus picked up right of the second) and the ice that
// flies off the third.
void MatchFrames(cairo_t* cr, std::vector<PictureBox>& boxes)
{
    DemoFrame(cr, 48, 446, 354, 712, "slide demonstration", boxes);
    Plate(cr, 64, 460, 277, 673, "slide board", boxes);
    DemoFrame(cr, 541, 519, 980, 712, "bonus demonstration", boxes);
    Plate(cr, 555, 533, 768, 675, "bonus board", boxes);
    DemoFrame(cr, 34, 94, 300, 372, "ice demonstration", boxes);
    Plate(cr, 64, 147, 277, 360, "ice board", boxes);
}

const char* const kMatchText =
    "MATCH THREE. Slide a row or a column so that three or more alike crystals touch. "
    "A shift that makes no group slides back.";

Picture HelpQuest(std::vector<PictureBox>& boxes)
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    HelpPage(cr,
             {
                 {364, 690, 172, kMatchText},
                 {kHelpLeft, 432, 930,
                  "Groups burst and melt the ice under them, up to three layers. Melt all the ice to clear "
                  "a stage. Ten places of five stages each hold ten frozen creatures: set them all free!"},
                 {315, 352, 190,
                  "The clock runs and ticks in the last 30 seconds. Three penguins are your lives: time "
                  "running out, or no move and no bonus left, costs one."},
                 {785, 352, 190,
                  "Locks freeze their row and column until the locked crystal bursts. Five bursts in a chain "
                  "win a bonus. HINT shows a move for 100 points and 30 seconds."},
             },
             boxes);
    MatchFrames(cr, boxes);
    return canvas.ToPicture();
}

Picture HelpRelax(std::vector<PictureBox>& boxes)
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    HelpPage(cr,
             {
                 {364, 690, 172, kMatchText},
                 {kHelpLeft, 432, 930,
                  "Groups burst and melt the ice under them. Melt all the ice to go on to the next board. "
                  "There is no clock and no way to lose: relax and enjoy."},
                 {330, 352, 640,
                  "Your score is counted in coins: a gold coin is 10 000 points, a silver one 100 and a "
                  "bronze one 1."},
                 {330, 262, 640,
                  "Five bursts in a chain win a bonus: click it, then click a crystal to use it, as in "
                  "Quest."},
                 {330, 172, 640, "HINT shows a move for 100 points."},
             },
             boxes);
    MatchFrames(cr, boxes);
    return canvas.ToPicture();
}

Picture WorldMap()
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    // The sea.
    FillRect(cr, 0, 0, 1024, 1024, Byte(30, 80, 150), Byte(20, 55, 115));
    ArtRandom random(77);
    for (int i = 0; i < 90; ++i)
    {
        const double x = random.Range(0, 1024), y = random.Range(0, 1024);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 8, y - 4, x + 16, y + 4, x + 24, y);
        cairo_set_source_rgba(cr, 0.6, 0.8, 1, 0.35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A snowy land: overlapping soft blobs around the ten sites.
    const double sites[10][2] = {{190, 365}, {145, 120}, {336, 217}, {663, 256}, {820, 120},
                                 {763, 400}, {830, 560}, {617, 450}, {400, 470}, {202, 580}};
    // Each site is the bottom-left corner of its 64-unit marker; the drawing
    // goes round the marker's middle, in picture pixels.
    struct Centre
    {
        double x, y;
    };
    Centre centres[10];
    for (int i = 0; i < 10; ++i)
        centres[i] = {sites[i][0] + 32, Row(sites[i][1] + 32)};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 10; ++i)
        {
            const double cx = centres[i].x, cy = centres[i].y;
            for (int k = 0; k < 5; ++k)
            {
                const double ox = random.Range(-90, 90), oy = random.Range(-80, 80), r = random.Range(70, 120);
                cairo_arc(cr, cx + ox, cy + oy, r - pass * 14, 0, 2 * M_PI);
                if (pass == 0)
                    SetColour(cr, Byte(150, 190, 225));
                else
                    SetColour(cr, Byte(235, 245, 255));
                cairo_fill(cr);
            }
        }
    // Scenery: trees and hills, kept away from the sites themselves.
    for (int i = 0; i < 60; ++i)
    {
        const int s = random.Int(10);
        const double a = random.Range(0, 2 * M_PI), d = random.Range(50, 95);
        const double x = centres[s].x + std::cos(a) * d, y = centres[s].y + std::sin(a) * d;
        cairo_move_to(cr, x, y - 18);
        cairo_line_to(cr, x + 9, y + 4);
        cairo_line_to(cr, x - 9, y + 4);
        cairo_close_path(cr);
        SetColour(cr, Byte(40, 110, 90));
        cairo_fill(cr);
    }
    // The path from site 1 to site 10.
    cairo_set_line_width(cr, 6);
    const double dash[2] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    for (int i = 0; i < 9; ++i)
    {
        const double x0 = centres[i].x, y0 = centres[i].y;
        const double x1 = centres[i + 1].x, y1 = centres[i + 1].y;
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, (x0 + x1) / 2 + (y1 - y0) * 0.2, (y0 + y1) / 2 - (x1 - x0) * 0.2, x1, y1, x1, y1);
    }
    SetColour(cr, Byte(170, 90, 40), 0.85);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A landing pad of trampled snow under every marker.
    for (const Centre& c : centres)
    {
        cairo_arc(cr, c.x, c.y, 40, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.35, 0.5, 0.75, 0.35);
        cairo_fill(cr);
    }
    // A compass rose in the free corner.
    cairo_save(cr);
    cairo_translate(cr, 940, Row(690));
    for (int i = 0; i < 4; ++i)
    {
        cairo_rotate(cr, M_PI / 2);
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, 10, 0);
        cairo_line_to(cr, -10, 0);
        cairo_close_path(cr);
        SetColour(cr, i % 2 == 0 ? kGold : kSnow);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // A frame round the map.
    cairo_rectangle(cr, 6, 6, 1012, 1012);
    SetColour(cr, kFrost);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    return canvas.ToPicture();
}

} // namespace

void MakeScreenPictures(AssetOutput& out)
{
    out.AddJpeg("logo_game.jpg", Logo());
    out.AddSkin("gui\\mainmenu_back", MenuBackdrop());
    out.AddSkin("gui\\gametitle", GameTitle());
    out.AddJpeg("gui\\mainmenu_clouds.jpg", Clouds());
    const struct
    {
        const char* name;
        Picture (*draw)(std::vector<PictureBox>&);
    } helpPages[] = {{"gui\\help_logic_back.jpg", HelpLogic},
                     {"gui\\help_quest_back.jpg", HelpQuest},
                     {"gui\\help_relax_back.jpg", HelpRelax}};
    for (const auto& page : helpPages)
    {
        std::vector<PictureBox> boxes;
        out.AddJpeg(page.name, page.draw(boxes));
        out.AddBoxes(page.name, boxes);
    }
    out.AddJpeg("gui\\dlg_map.jpg", WorldMap());
}

} // namespace assets
