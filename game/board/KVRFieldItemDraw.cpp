/*
 * Picks one frame of the item sheet for the crystal and draws it as one quad or two. The frame
 * choice comes first, because both drawing paths use the texture rectangle that SetTextureFrame
 * stores. A crystal that is neither sliding home nor held in a press cross gets a single quad. The
 * other two states are tested against the ends of their run, and a crystal reaching past one is
 * cut there into two quads that share its texture rectangle.
 */
#include "game/board/KVRFieldItem.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"

#include <algorithm>

void KVRFieldItem::Render()
{
    KVRField* board = KVRFieldContext::Board();
    GVIRenderSystem* rs = GetRenderSystem();
    if (!board || !rs)
        return;
    int n = 0;
    // A burst hides the lock, and a lock hides the slide animation. Each animation owns eight
    // consecutive frames, so animation 2 at frame 3 gives 8 * 2 + 3 = 19. An idle crystal with
    // animation -1 stays on frame 0.
    if (state == 3)
        n = 48 + frame;
    else if (lock)
        n = 56 + frame;
    else if (animation != -1)
        n = 8 * animation + frame;
    SetTextureFrame(std::clamp(n, 0, 63));

    const int cw = board->cellWidth;
    const int ch = board->cellHeight;
    const int cx = static_cast<int>(posX);
    const int cy = static_cast<int>(posY);
    if (state != 2 && state != -1)
    {
        const int lift = board->SlideOffset();
        // A burst is drawn larger than its cell: with a cell 64 wide and a scale of 1 the half
        // width is (35 + 64) / 2 = 49 instead of 32.
        const int hw = state == 3 ? (KVRGameWorld::ScreenScaleX(35) + cw) / 2 : cw / 2;
        const int hh = state == 3 ? (KVRGameWorld::ScreenScaleY(35) + ch) / 2 : ch / 2;
        const float uv[4] = {texLeft, texBottom, texRight, texTop};
        rs->DrawTexturedRectUV(nullptr, cx - hw, cy + lift - hh, cx + hw, cy + lift + hh, uv, 0.0f);
        return;
    }

    // A crystal of a moving run: the part that reaches past an end of the run
    // shows at the other end, where the crystal is coming in.
    const int hw = cw / 2;
    const int hh = ch / 2;
    const int x1 = cx - hw;
    const int x2 = cx + hw;
    const int y1 = cy - hh;
    const int y2 = cy + hh;
    int cellX0 = 0;
    int cellY0 = 0;
    const bool onCell = board->CellFromPoint(cx, cy, &cellX0, &cellY0);
    const int edges[4][2] = {{cx + hw, cy}, {cx - hw, cy}, {cx, cy + hh}, {cx, cy - hh}};
    // Sides 0 and 1 are right and left, 2 and 3 are top and bottom. The first side that needs a
    // split draws both parts and returns, so a crystal is never cut twice. A centre that lies on
    // no cell skips the loop and gets the plain quad at the end.
    for (int side = 0; onCell && side < 4; ++side)
    {
        int ex = 0;
        int ey = 0;
        if (board->CellFromPoint(edges[side][0], edges[side][1], &ex, &ey))
            continue;
        const bool row = side < 2;
        int low = 0;
        int high = 0;
        board->RunBounds(cellX0, cellY0, row ? 1 : 0, &low, &high);
        const int size = row ? cw : ch;
        const int origin = row ? board->originX : board->originY;
        const int runLow = low * size + origin;
        const int runHigh = high * size + origin;
        const bool pastHigh = side == 0 || side == 2;
        // An edge that only touches the run's end (a crystal at rest in the
        // run's last cell) or lies outside it across the axis needs no split.
        const int beyond = pastHigh ? (row ? x2 : y2) - runHigh : runLow - (row ? x1 : y1);
        if (beyond <= 0 || size <= 0)
            continue;
        // Capping the strip at one cell keeps f within 1. For example, a row run from 220 to 460
        // with cells of 60 and a right edge at 475 gives w = 15 and f = 0.25: three quarters of
        // the texture end at 460 and the last quarter shows from 220 to 235.
        const int w = std::min(beyond, size);
        const float f = static_cast<float>(w) / static_cast<float>(size);
        const float lo = row ? texLeft : texBottom;
        const float hi = row ? texRight : texTop;
        const float cut = pastHigh ? hi - f * (hi - lo) : lo + f * (hi - lo);
        // Inside part and strip as (from, to) along the axis with texture ranges.
        int insideFrom = 0;
        int insideTo = 0;
        int stripFrom = 0;
        int stripTo = 0;
        float insideLo = 0.0f;
        float insideHi = 0.0f;
        float stripLo = 0.0f;
        float stripHi = 0.0f;
        if (pastHigh)
        {
            insideFrom = row ? x1 : y1;
            insideTo = runHigh;
            insideLo = lo;
            insideHi = cut;
            stripFrom = runLow;
            stripTo = runLow + w;
            stripLo = cut;
            stripHi = hi;
        }
        else
        {
            insideFrom = runLow;
            insideTo = row ? x2 : y2;
            insideLo = cut;
            insideHi = hi;
            stripFrom = runHigh - w;
            stripTo = runHigh;
            stripLo = lo;
            stripHi = cut;
        }
        if (row)
        {
            const float inside[4] = {insideLo, texBottom, insideHi, texTop};
            const float strip[4] = {stripLo, texBottom, stripHi, texTop};
            rs->DrawTexturedRectUV(nullptr, insideFrom, y1, insideTo, y2, inside, 0.0f);
            rs->DrawTexturedRectUV(nullptr, stripFrom, y1, stripTo, y2, strip, 0.0f);
        }
        else
        {
            const float inside[4] = {texLeft, insideLo, texRight, insideHi};
            const float strip[4] = {texLeft, stripLo, texRight, stripHi};
            rs->DrawTexturedRectUV(nullptr, x1, insideFrom, x2, insideTo, inside, 0.0f);
            rs->DrawTexturedRectUV(nullptr, x1, stripFrom, x2, stripTo, strip, 0.0f);
        }
        return;
    }
    const float uv[4] = {texLeft, texBottom, texRight, texTop};
    rs->DrawTexturedRectUV(nullptr, x1, y1, x2, y2, uv, 0.0f);
}
