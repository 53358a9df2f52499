#pragma once

#include "tools/assets/AssetCanvas.h"

namespace assets
{

// The shared look of the game: one palette, light from the upper left, glossy
// crystals, icy panels with a gold trim. Every picture is drawn from these, so
// the screens belong together.
namespace art
{

constexpr Rgb kNavy = Byte(18, 36, 78);
constexpr Rgb kDeep = Byte(10, 20, 48);
constexpr Rgb kIce = Byte(160, 215, 250);
constexpr Rgb kFrost = Byte(225, 242, 255);
constexpr Rgb kGold = Byte(255, 200, 70);
constexpr Rgb kAmber = Byte(225, 130, 30);
constexpr Rgb kSnow = Byte(248, 252, 255);

// Full-window pictures are authored for the 1024 x 768 design space (y up) and
// stored 1024 x 1024, which the game stretches over the window: the picture row
// of a design y, and the rows one design unit covers.
constexpr double kRowsPerUnit = 1024.0 / 768.0;
inline double Row(double designY) { return 1024 - designY * kRowsPerUnit; }

// The crystal colours in type order, the same as the Logic previews use.
Rgb CrystalColour(int type);

// Crystal of a type (0..7) centred at (cx, cy) with radius r. stretch > 1 pulls
// it along the angle (radians) of a slide; glow 0..1 brightens it for hover.
void Crystal(cairo_t* cr, int type, double cx, double cy, double r, double glow = 0, double stretch = 1,
             double angle = 0, double alpha = 1);
// The outline of a crystal shape, radius 1, centred on the origin.
void CrystalPath(cairo_t* cr, int type);

// A padlock of height h centred at (cx, cy); swing turns it (radians).
void Padlock(cairo_t* cr, double cx, double cy, double h, double swing = 0, double alpha = 1);

// A framed panel: dark frosted glass inside a light ice rim with gold corner studs.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, double rim);
// A darker inset well (text areas, preview wells, name fields).
void Well(cairo_t* cr, double x, double y, double w, double h, double radius, double shade = 0.55);

// Button states: 0 normal, 1 hover, 2 pressed, 3 disabled.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, int state, Rgb base);

// Bonus icons 1..5: remove one, clear a row, dynamite, colour burn, replace all.
void BonusIcon(cairo_t* cr, int kind, double cx, double cy, double size, bool grey = false);

// Ice of a level 1..3 over a rectangle (0 draws nothing).
void Ice(cairo_t* cr, double x, double y, double w, double h, int level);

// A winter landscape over (0, 0)..(w, h): sky, far hills, trees, snow field.
// variant picks the time of day and the scenery.
void WinterScene(cairo_t* cr, double w, double h, int variant, bool sky = true);

// A little star (sparkle) of radius r.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha);

// Text styles used on pictures.
TextStyle Title(double size);
TextStyle Body(double size);

} // namespace art
} // namespace assets
