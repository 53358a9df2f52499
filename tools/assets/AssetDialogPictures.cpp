// The dialog frames: an icy panel over each dialog's cell, with the wells, text
// areas and titles the game does not draw itself.

#include "tools/assets/AssetArt.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace assets
{
namespace
{

using namespace art;

// A dialog picture: the cell (in 1/512 units of the picture, v up) is stretched
// over a frame of frameW x frameH design units; Fx/Fy map frame units (origin at
// the frame's bottom-left) to picture pixels.
struct Dialog
{
    Canvas canvas;
    double cellX, cellY, cellW, cellH;
    double frameW, frameH;

    Dialog(int w, int h, double u1, double v1, double u2, double v2, double fw, double fh)
        : canvas(w, h), frameW(fw), frameH(fh)
    {
        canvas.CellRect(u1 / 512, v1 / 512, u2 / 512, v2 / 512, cellX, cellY, cellW, cellH);
    }
    double Fx(double fx) const { return cellX + fx * cellW / frameW; }
    double Fy(double fy) const { return cellY + cellH - fy * cellH / frameH; }
    double Sx(double s) const { return s * cellW / frameW; }
    double Sy(double s) const { return s * cellH / frameH; }
    cairo_t* Cr() const { return canvas.Cr(); }

    void Frame(double rim = 16) const { Panel(Cr(), cellX + 1, cellY + 1, cellW - 2, cellH - 2, 28, rim); }
    // A well over frame units (x, y)..(x + w, y + h).
    void FrameWell(double x, double y, double w, double h, double shade = 0.55) const
    {
        Well(Cr(), Fx(x), Fy(y + h), Sx(w), Sy(h), 8, shade);
    }
    void TitleAt(const std::string& text, double fy, double size = 34) const
    {
        DrawText(Cr(), text, Fx(frameW / 2), Fy(fy), Align::Centre, Title(size));
    }
    // A tray of the game's crystals over frame units bottom..top: the band
    // between the rim and a dialog's lowest buttons, which would otherwise
    // stand empty. firstType picks the crystal the row starts with, so the
    // dialogs do not all show the same row.
    void CrystalTray(double bottom, double top, int firstType = 0) const
    {
        const double margin = 30;
        const double width = frameW - 2 * margin;
        const double height = top - bottom;
        FrameWell(margin, bottom, width, height, 0.4);
        // A sheen along the tray's floor, as of ice under the crystals.
        cairo_t* cr = Cr();
        cairo_save(cr);
        RoundedRect(cr, Fx(margin), Fy(top), Sx(width), Sy(height), 8);
        cairo_clip(cr);
        FillVertical(cr, Fy(bottom + height * 0.45), Fy(bottom), Byte(120, 180, 235), Byte(200, 230, 255), 0.16);
        cairo_restore(cr);

        const double r = std::min(height * 0.3, 19.0);
        const double pitch = r * 3.1;
        const int count = std::max(1, static_cast<int>((width - 2 * r) / pitch) + 1);
        const double first = frameW / 2 - (count - 1) * pitch / 2;
        const double cy = bottom + height * 0.52;
        for (int i = 0; i < count; ++i)
        {
            Crystal(cr, (firstType + i) % 8, Fx(first + i * pitch), Fy(cy), Sy(r));
            if (i + 1 < count)
                Sparkle(cr, Fx(first + (i + 0.5) * pitch), Fy(cy + (i % 2 == 0 ? 0.55 : -0.45) * r), Sy(r * 0.32),
                        0.75);
        }
    }
    Picture Done() const { return canvas.ToPicture(); }
};

Picture Continue()
{
    Dialog d(512, 512, 59, 17, 468, 463, 408, 445);
    d.Frame();
    d.TitleAt("SAVED GAME", 345);
    d.CrystalTray(28, 98, 0);
    return d.Done();
}

Picture GameMenu()
{
    Dialog d(256, 256, 0, 0, 512, 512, 255, 255);
    d.Frame(12);
    d.FrameWell(14, 190, 226, 36, 0.5);
    TextStyle label = Body(17);
    label.fill = Byte(255, 225, 120);
    DrawText(d.Cr(), "SCORE", d.Fx(22), d.Fy(200), Align::Left, label);
    d.FrameWell(12, 100, 231, 92, 0.3);
    d.CrystalTray(20, 54, 3);
    return d.Done();
}

Picture GameMenuLogic()
{
    Dialog d(256, 512, 0, 0, 512, 512, 255, 511);
    d.Frame(12);
    d.FrameWell(40, 298, 192, 192, 0.7);
    d.FrameWell(16, 230, 222, 52, 0.4);
    d.FrameWell(24, 116, 207, 103, 0.3);
    return d.Done();
}

Picture GameSaved()
{
    Dialog d(512, 512, 56, 117, 464, 418, 407, 300);
    d.Frame();
    d.TitleAt("GAME SAVED", 248, 32);
    d.FrameWell(26, 146, 355, 82, 0.6);
    d.CrystalTray(28, 79, 4);
    return d.Done();
}

// The notice frame's title strip (frame units) and how many picture rows
// below it the picture keeps a copy of its plain glass, where the frame's cell
// does not reach: a notice with a heading lays that copy over the ornament.
// The game's notice heading reads the same numbers.
constexpr double kTitleLeft = 28, kTitleRight = 426, kTitleBottom = 238, kTitleTop = 280;
constexpr double kPlainStripRowsBelow = 312;

Picture Information()
{
    Dialog d(512, 512, 35, 115, 490, 419, 454, 303);
    d.Frame();
    // The text well ends just above the buttons' faces (the buttons stand at
    // 87 and 88 up, their faces a few units higher).
    d.FrameWell(24, 148, 406, 88, 0.6);
    d.CrystalTray(28, 79, 2);
    {
        // With ten units round it, and moved by a multiple of the 8-pixel
        // blocks of the colour picture's compression, the copy is compressed
        // as the strip itself is, and filtering at its edges samples the
        // same pixels.
        const double x0 = d.Fx(kTitleLeft - 10), x1 = d.Fx(kTitleRight + 10);
        const double y0 = d.Fy(kTitleTop + 10), y1 = d.Fy(kTitleBottom - 10);
        cairo_surface_t* picture = d.canvas.Surface();
        cairo_surface_flush(picture);
        cairo_surface_t* glass =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, d.canvas.Width(), d.canvas.Height());
        cairo_t* copy = cairo_create(glass);
        cairo_set_source_surface(copy, picture, 0, 0);
        cairo_paint(copy);
        cairo_destroy(copy);
        cairo_t* cr = d.Cr();
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0 + kPlainStripRowsBelow, x1 - x0, y1 - y0);
        cairo_clip(cr);
        cairo_set_source_surface(cr, glass, 0, kPlainStripRowsBelow);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(glass);
    }
    // A frosted ornament at the top where the notices without a heading have
    // no title (the dialog is shared).
    for (int i = 0; i < 5; ++i)
        Sparkle(d.Cr(), d.Fx(147 + i * 40), d.Fy(268), 7, 0.8);
    return d.Done();
}

Picture InGameMenu()
{
    Dialog d(512, 512, 88, 42, 445, 454, 356, 412);
    d.Frame();
    d.TitleAt("PAUSED", 355);
    d.CrystalTray(28, 92, 5);
    return d.Done();
}

Picture LogicSolved()
{
    Dialog d(512, 512, 38, 84, 497, 405, 458, 320);
    d.Frame();
    d.TitleAt("PUZZLE SOLVED!", 225, 40);
    for (int i = 0; i < 8; ++i)
        Sparkle(d.Cr(), d.Fx(40 + i * 54), d.Fy(i % 2 == 0 ? 272 : 195), 9, 0.9);
    d.CrystalTray(28, 106, 7);
    return d.Done();
}

Picture MainMenu()
{
    Dialog d(512, 512, 55, 0, 446, 512, 390, 511);
    d.Frame(18);
    d.CrystalTray(30, 101, 0);
    return d.Done();
}

Picture NewProfile()
{
    Dialog d(512, 512, 62, 73, 462, 422, 399, 348);
    d.Frame();
    d.TitleAt("NEW PLAYER", 290, 32);
    d.FrameWell(20, 214, 359, 64, 0.35);
    d.FrameWell(55, 173, 280, 40, 0.85);
    d.CrystalTray(28, 87, 6);
    return d.Done();
}

Picture Options()
{
    Dialog d(512, 512, 0, 0, 512, 512, 511, 511);
    d.Frame();
    d.TitleAt("OPTIONS", 448, 38);
    d.FrameWell(24, 92, 463, 344, 0.3);
    d.CrystalTray(28, 84, 1);
    return d.Done();
}

Picture Profile()
{
    Dialog d(512, 512, 39, 30, 497, 504, 457, 473);
    d.Frame();
    d.TitleAt("PLAYERS", 418, 36);
    // The light list panel: names are drawn in black on it.
    RoundedRect(d.Cr(), d.Fx(46), d.Fy(394), d.Sx(350), d.Sy(158), 8);
    FillVertical(d.Cr(), d.Fy(394), d.Fy(236), Byte(235, 245, 255), Byte(190, 215, 240));
    SetColour(d.Cr(), kNavy);
    cairo_set_line_width(d.Cr(), 2.5);
    cairo_stroke(d.Cr());
    d.CrystalTray(28, 97, 3);
    return d.Done();
}

Picture Quit()
{
    Dialog d(512, 256, 59, 0, 468, 512, 408, 255);
    d.Frame(14);
    TextStyle style = Title(30);
    DrawText(d.Cr(), "DO YOU REALLY", d.Fx(204), d.Fy(212), Align::Centre, style);
    DrawText(d.Cr(), "WANT TO QUIT?", d.Fx(204), d.Fy(178), Align::Centre, style);
    d.CrystalTray(26, 92, 5);
    return d.Done();
}

Picture RelaxRating()
{
    Dialog d(256, 512, 0, 159, 512, 512, 256, 352);
    d.Frame(12);
    d.FrameWell(16, 140, 224, 60, 0.35);
    d.FrameWell(16, 40, 224, 90, 0.3);
    return d.Done();
}

Picture HighScores()
{
    Dialog d(512, 512, 41, 0, 492, 512, 450, 511);
    d.Frame();
    d.TitleAt("HIGH SCORES", 452, 36);
    d.FrameWell(40, 136, 370, 305, 0.5);
    for (int i = 1; i < 10; ++i)
    {
        cairo_move_to(d.Cr(), d.Fx(56), d.Fy(136 + i * 30.5));
        cairo_line_to(d.Cr(), d.Fx(394), d.Fy(136 + i * 30.5));
    }
    cairo_set_source_rgba(d.Cr(), 0.7, 0.85, 1, 0.18);
    cairo_set_line_width(d.Cr(), 1);
    cairo_stroke(d.Cr());
    d.CrystalTray(28, 57, 4);
    return d.Done();
}

// The achievements room, a full-window picture in design units: a hall with
// sixteen lit niches where the trophies stand.
Picture Achievements(std::vector<PictureBox>& boxes)
{
    Canvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    Panel(cr, 8, 8, 1012, 1012, 40, 22);
    DrawText(cr, "ACHIEVEMENTS", 512, Row(712), Align::Centre, Title(64));
    struct Place
    {
        double x, y, w, h;
    };
    const std::vector<Place> places = {
        {35, 580, 127, 127},  {227, 581, 127, 127}, {683, 580, 127, 127}, {865, 580, 127, 127},
        {35, 404, 127, 127},  {223, 404, 127, 127}, {676, 403, 127, 127}, {863, 402, 127, 127},
        {35, 217, 127, 127},  {225, 217, 127, 127}, {676, 217, 127, 127}, {863, 218, 127, 127},
        {35, 15, 127, 127},   {863, 18, 127, 127},  {388, 407, 255, 255}, {388, 184, 255, 127},
    };
    for (const Place& p : places)
    {
        const double x = p.x - 4, y = Row(p.y + p.h) - 4, w = p.w + 8, h = p.h * kRowsPerUnit + 8;
        RoundedRect(cr, x, y, w, h, 14);
        cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h * 0.35, 4, x + w / 2, y + h / 2, w * 0.75);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.45, 0.65, 0.95, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.03, 0.08, 0.22, 0.95);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, kFrost, 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A shelf under each niche.
        RoundedRect(cr, x - 6, y + h - 10, w + 12, 14, 5);
        FillVertical(cr, y + h - 10, y + h + 4, Byte(250, 220, 140), Byte(170, 110, 40));
        cairo_new_path(cr);
        // The date of a trophy pointed at stands on its place.
        boxes.push_back({"slot", p.x, p.y, p.w, p.h, "trophy place"});
    }
    // The trophy text of a pointed place stands centred across the room, its
    // line from 100 design units up: its strip runs between the bottom
    // corners' niches, clear of the close button below it.
    constexpr double kStripLeft = 168, kStripRight = 856, kStripBottom = 90, kStripTop = 142;
    Well(cr, kStripLeft, Row(kStripTop), kStripRight - kStripLeft, Row(kStripBottom) - Row(kStripTop), 12, 0.25);
    boxes.push_back({"slot", kStripLeft, kStripBottom, kStripRight - kStripLeft, kStripTop - kStripBottom, "trophy text"});
    return canvas.ToPicture();
}

} // namespace

void MakeDialogPictures(AssetOutput& out)
{
    out.AddSkin("gui\\dlg_continue", Continue());
    out.AddSkin("gui\\dlg_gamemenu", GameMenu());
    out.AddSkin("gui\\dlg_gamemenulogic", GameMenuLogic());
    out.AddSkin("gui\\dlg_gamesaved", GameSaved());
    out.AddSkin("gui\\dlg_information", Information());
    out.AddSkin("gui\\dlg_menu", InGameMenu());
    out.AddSkin("gui\\dlg_logic_solved", LogicSolved());
    out.AddSkin("gui\\dlg_mainmenu", MainMenu());
    out.AddSkin("gui\\dlg_newprofile", NewProfile());
    out.AddSkin("gui\\dlg_options", Options());
    out.AddSkin("gui\\dlg_profile", Profile());
    out.AddSkin("gui\\dlg_quit", Quit());
    out.AddSkin("gui\\dlg_relaxrating", RelaxRating());
    out.AddSkin("gui\\dlg_highscores", HighScores());
    std::vector<PictureBox> roomBoxes;
    out.AddSkin("gui\\dlg_achievements", Achievements(roomBoxes));
    out.AddBoxes("gui\\dlg_achievements.jpg", roomBoxes);
}

} // namespace assets
