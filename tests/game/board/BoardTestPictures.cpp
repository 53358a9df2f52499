/*
 * Computes the board's test pictures texel by texel, mostly by handing MakeImage a function from a
 * position to a colour. In these functions y grows upward, so row 0 of an atlas counted from the
 * top lies at the highest y. Tests within a function run in order and the first match wins, which
 * lets marks and tips cover the rims and fills listed after them. The colour tables are indexed by
 * type, strip row, ice level or atlas cell, so their order must match the index computed in each
 * picture.
 */
#include "tests/game/board/BoardTestPictures.h"

#include "engine/image/GVImage.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const GVColor kTypeColours[8] = {
    {220, 40, 40},  {40, 170, 60},   {50, 90, 230},  {230, 200, 30},
    {180, 60, 200}, {30, 200, 200},  {240, 130, 20}, {150, 150, 150},
};
// Idle and hover, slide left, right, up, down, (unused), burst, lock.
const GVColor kStripColours[8] = {
    {255, 255, 255}, {255, 150, 150}, {150, 255, 150}, {150, 150, 255},
    {255, 255, 150}, {255, 0, 255},   {255, 120, 0},   {40, 40, 40},
};
// Ice 0..3, each placed in its quarter below.
const GVColor kPlateColours[4] = {{60, 70, 95}, {110, 150, 210}, {160, 205, 235}, {225, 235, 250}};
// One colour per atlas cell, in the same order as kPiecePatterns, so that colour and mask agree on
// each piece.
const GVColor kBorderColours[16] = {
    {200, 60, 60},  {60, 200, 60},   {60, 60, 200},   {200, 200, 60},  {200, 60, 200},  {60, 200, 200},
    {230, 140, 60}, {140, 230, 60},  {60, 140, 230},  {230, 60, 140},  {140, 60, 230},  {60, 230, 140},
    {250, 250, 250}, {120, 120, 120}, {255, 0, 255},  {255, 0, 255},
};
// Presence bottom-left, bottom-right, top-right, top-left of pieces 1..14 (15
// and 16 are unused cells: a full cross in magenta shows their misuse).
const int kPiecePatterns[16][4] = {
    {1, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
    {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 0, 1, 0},
};

GVColor WithAlpha(GVColor c, int alpha)
{
    c.A = static_cast<uint8_t>(alpha);
    return c;
}

// Scales the colour channels and keeps alpha: 220 at 70 percent becomes 154. Results above 255 are
// capped.
GVColor Scaled(GVColor c, int percent)
{
    auto s = [percent](uint8_t v) { return static_cast<uint8_t>(std::min(255, v * percent / 100)); };
    return GVColor(s(c.R), s(c.G), s(c.B), c.A);
}

// One hint piece at a point along the arrow (0 .. 255 texels of the sheet) and
// across it (0 .. 31 within a blink frame, 0 at the bottom or left).
GVColor HintTexel(int along, int across, int frame)
{
    static const GVColor kPieces[3] = {{60, 200, 80}, {240, 220, 60}, {250, 120, 30}};
    const int percent = frame == 0 ? 100 : 60;
    const float mid = 15.5f;
    // The centre line lies between texels 15 and 16, so the arrow is symmetric across the frame.
    const float off = std::fabs(static_cast<float>(across) - mid);
    if (along >= 8 && along < 128 && off <= 6.0f)
        return Scaled(kPieces[0], percent);
    if (along >= 128 && along < 160 && off <= 6.0f)
        return Scaled(kPieces[1], percent);
    // The head narrows linearly: its half-width is 15 at 160, 7.5 at 190 and reaches 0 at 220.
    if (along >= 160 && along < 220 && off <= 15.0f * static_cast<float>(220 - along) / 60.0f)
        return Scaled(kPieces[2], percent);
    return GVColor(0, 0, 0, 0);
}
}

std::unique_ptr<GVImage> CrystalSheetPicture(int type)
{
    // The mask keeps the index inside the table, so type 8 would take the colour of type 0.
    const GVColor rim = kTypeColours[type & 7];
    return MakeImage(GV_IMAGE_FORMAT_RGBA, 256, 256, [&](int x, int y) {
        const int column = x / 32;
        // Turns the upward y into a strip row from the top: y = 255 gives row 0, y = 0 gives row
        // 7.
        const int rowFromTop = 7 - y / 32;
        const int lx = x % 32;
        const int ly = y % 32;
        const float dx = std::fabs(static_cast<float>(lx) - 15.5f);
        const float dy = std::fabs(static_cast<float>(ly) - 15.5f);
        // The distance |dx| + |dy| makes the diamond. Texels outside keep the rim's colour at
        // alpha 0, so filtering across the edge mixes in no other colour.
        if (dx + dy > 15.0f)
            return WithAlpha(rim, 0);
        // Tested before the rim, so the tip is black right up to the diamond's edge.
        if (ly >= 26)
            return GVColor(0, 0, 0);
        if (dx + dy > 10.0f)
            return rim;
        // The bar is 2 texels long in column 0 and grows by 2 per column, to 16 in column 7. At
        // this height even the longest bar stays inside the rim.
        if (ly >= 14 && ly <= 17 && lx >= 8 && lx <= 9 + 2 * column)
            return GVColor(20, 20, 20);
        // Each column a shade darker, so that a neighbouring frame shows too.
        return Scaled(kStripColours[rowFromTop], 100 - 7 * column);
    });
}

std::unique_ptr<GVImage> PlateAtlasPicture()
{
    return MakeImage(GV_IMAGE_FORMAT_RGB, 64, 64, [](int x, int y) {
        const int qx = x / 32;
        const int qy = y / 32;
        // Ice 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
        const int ice = qy == 1 ? qx : 3 - qx;
        const int lx = x % 32;
        const int ly = y % 32;
        // High ly is the top of the quarter, so this mark sits at its top-left, just inside the
        // darker edge. A mirrored plate would show it in another corner.
        if (lx >= 3 && lx < 9 && ly >= 23 && ly < 29)
            return GVColor(210, 30, 30);
        if (lx < 2 || ly < 2 || lx >= 30 || ly >= 30)
            return Scaled(kPlateColours[ice], 70);
        return kPlateColours[ice];
    });
}

std::unique_ptr<GVImage> BorderColourPicture()
{
    return MakeImage(GV_IMAGE_FORMAT_RGB, 256, 256, [](int x, int y) {
        // Cells count from the top-left, row by row: x = 0, y = 255 is piece 0 and x = 255, y = 0
        // is piece 15.
        const int piece = (3 - y / 64) * 4 + x / 64;
        return kBorderColours[piece];
    });
}

std::unique_ptr<GVImage> BorderAlphaPicture()
{
    // SetPixel writes no grey image: the bytes are filled directly.
    auto mask = std::make_unique<GVImage>();
    // The loop below relies on one byte per texel and rows of exactly 256 bytes.
    mask->Allocate(GV_IMAGE_FORMAT_GREY, 256, 256);
    uint8_t* bytes = mask->GetLevel(0)->Pixels;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const int* p = kPiecePatterns[(3 - y / 64) * 4 + x / 64];
            const float dx = static_cast<float>(x % 64) - 31.5f;
            const float dy = static_cast<float>(y % 64) - 31.5f;
            const float half = 6.0f;
            // An arm is drawn where the two cells on either side of it differ in presence. The
            // first pattern, {1, 0, 1, 1}, lacks only the bottom-right cell, so it gets the right
            // and the down arm. Each arm is 12 texels wide and reaches past the centre, which
            // closes the corner where two arms meet.
            const bool left = p[0] != p[3] && dx <= half && std::fabs(dy) <= half;
            const bool right = p[1] != p[2] && dx >= -half && std::fabs(dy) <= half;
            const bool up = p[3] != p[2] && dy >= -half && std::fabs(dx) <= half;
            const bool down = p[0] != p[1] && dy <= half && std::fabs(dx) <= half;
            bytes[y * 256 + x] = left || right || up || down ? 255 : 0;
        }
    return mask;
}

std::unique_ptr<GVImage> LockPicture()
{
    return MakeImage(GV_IMAGE_FORMAT_RGBA, 64, 64, [](int x, int y) {
        // Red mark at the top-left, inside the ring; the rest of the inside keeps the gold at
        // alpha 0.
        if (x >= 8 && x < 18 && y >= 46 && y < 56)
            return GVColor(220, 20, 20);
        if (x < 6 || y < 6 || x >= 58 || y >= 58)
            return GVColor(230, 190, 40);
        return GVColor(230, 190, 40, 0);
    });
}

std::unique_ptr<GVImage> RedBarPicture(bool horizontal)
{
    const int w = horizontal ? 64 : 16;
    const int h = horizontal ? 16 : 64;
    return MakeImage(GV_IMAGE_FORMAT_RGBA, w, h, [horizontal](int x, int y) {
        const int along = horizontal ? x : y;
        // The red channel runs from 100 to 226 over the 64 texels, so it fits in a byte.
        return GVColor(static_cast<uint8_t>(100 + 2 * along), 20, 20, 150);
    });
}

std::unique_ptr<GVImage> ScoreUpPicture()
{
    static const GVColor kFrames[11] = {
        {250, 80, 80},  {80, 250, 80},  {80, 80, 250},  {250, 250, 80}, {250, 80, 250}, {80, 250, 250},
        {250, 160, 60}, {160, 60, 250}, {255, 255, 255}, {60, 160, 60}, {200, 120, 40},
    };
    return MakeImage(GV_IMAGE_FORMAT_RGBA, 256, 256, [](int x, int y) {
        // The frame and its rectangle in texels (left, bottom, width, height).
        int frame = -1;
        // The defaults describe a band over the full width, 32 texels high; the branches below
        // change only what differs for their frame.
        int left = 0;
        int bottom = 0;
        int width = 256;
        int height = 32;
        if (y >= 64 && y < 128)
        {
            // Two rows of four small frames, the upper holding 0 to 3 and the lower 4 to 7. For
            // example, x = 130, y = 70 gives frame 6 with its left edge at 128 and its bottom at
            // 64.
            frame = (y >= 96 ? 0 : 4) + x / 64;
            left = (x / 64) * 64;
            bottom = y >= 96 ? 96 : 64;
            width = 64;
        }
        else if (y >= 128 && y < 160)
        {
            frame = 9;
            bottom = 128;
        }
        else if (y >= 160 && y < 192)
        {
            frame = 8;
            bottom = 160;
        }
        else if (y >= 192)
        {
            frame = 10;
            bottom = 192;
            height = 64;
        }
        // The lowest 64 rows belong to no frame; magenta there shows a rectangle that reaches too
        // far down.
        if (frame < 0)
            return GVColor(255, 0, 255);
        const int lx = x - left;
        const int ly = y - bottom;
        // Comes before the outline test, so the stripe stays black over the frame's full height.
        if (lx < 6)
            return GVColor(0, 0, 0);
        if (lx >= width - 2 || ly < 2 || ly >= height - 2)
            return Scaled(kFrames[frame], 50);
        return kFrames[frame];
    });
}

std::unique_ptr<GVImage> HintArrowPicture(bool horizontal)
{
    // Both sheets use the same arrow function; the vertical one swaps the axes, so its arrow
    // points up instead of right.
    const int w = horizontal ? 256 : 64;
    const int h = horizontal ? 64 : 256;
    return MakeImage(GV_IMAGE_FORMAT_RGBA, w, h, [horizontal](int x, int y) {
        // Horizontal: frame 0 is the upper half; vertical: the left half.
        if (horizontal)
            return HintTexel(x, y % 32, y >= 32 ? 0 : 1);
        return HintTexel(y, x % 32, x < 32 ? 0 : 1);
    });
}

std::unique_ptr<GVImage> EndPicture()
{
    return MakeImage(GV_IMAGE_FORMAT_RGBA, 256, 128, [](int x, int y) {
        if (x >= 10 && x < 30 && y >= 98 && y < 118)
            return GVColor(220, 20, 20);
        if (x < 8 || y < 8 || x >= 248 || y >= 120)
            return GVColor(240, 200, 60);
        // Squares of 16 texels alternate by the parity of their column plus row: at y = 48, x = 16
        // gives 1 + 3, even, so blue, and x = 32 gives 2 + 3, odd, so white.
        if (y >= 48 && y < 80)
            return ((x / 16 + y / 16) % 2) ? GVColor(255, 255, 255) : GVColor(60, 120, 220);
        return GVColor(0, 0, 0, 0);
    });
}
