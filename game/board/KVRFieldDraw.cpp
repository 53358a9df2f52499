/*
 * Draws the board from back to front out of state that other methods keep. Render fixes the order
 * of the layers, and a layer without its render system or texture simply draws nothing. Textures
 * come from the world's two caches or from KVRBoardTexture, and layers that tint or fade set the
 * colour back to opaque white for those after them. The frame is the one layer worked out ahead:
 * RebuildBorders turns the present cells into pieces, so it has to run again when the set of cells
 * changes.
 */
#include "game/board/KVRField.h"

#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRBoardTexture.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldEffects.h"
#include "game/board/KVRFieldItem.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

// The board's drawing, layer by layer, each layer binding its texture once.
// Rectangles of texture coordinates are uA, vA, uB, vB: (x1, y1) gets (uA, vA)
// and (x2, y2) gets (uB, vB), so uA > uB draws the picture mirrored.

namespace
{
using TextureCache = std::map<std::string, GVIRenderTexture*>;

const GVColor kOpaqueWhite(255, 255, 255, 255);

// Cell plates by ice level 0..3, a 2 x 2 atlas; the ice shards use them too.
const float kPlateRects[4][4] = {
    {0.0f, 0.5f, 0.5f, 1.0f},
    {0.5f, 0.5f, 1.0f, 1.0f},
    {0.5f, 0.0f, 1.0f, 0.5f},
    {0.0f, 0.0f, 0.5f, 0.5f},
};

// Presence of the cells bottom-left, bottom-right, top-right, top-left around a
// grid corner, for the frame pieces 1..14.
const int kBorderPatterns[14][4] = {
    {1, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},
    {0, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1},
};

// Looks up without inserting, so asking for an unknown id gives null and leaves the cache as it
// was.
GVIRenderTexture* Find(const TextureCache& cache, const char* id)
{
    auto it = cache.find(id);
    return it == cache.end() ? nullptr : it->second;
}

GVIRenderTexture* Kept(const char* id)
{
    return g_World ? Find(g_World->texturesKept, id) : nullptr;
}

// Reads the dialog cache instead of the kept one, so a picture found here may be gone later and is
// looked up on each draw.
GVIRenderTexture* Releasable(const char* id)
{
    return g_World ? Find(g_World->texturesDialog, id) : nullptr;
}

// The clamp comes before the narrowing cast, which would otherwise wrap: 260 would turn into 4,
// nearly invisible.
GVColor White(int alpha)
{
    return GVColor(255, 255, 255, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

// Pieces lie in a 4 x 4 atlas, counted from 1 along the rows, with the first row at the high end
// of v. Piece 6 has column 1 and row 1, so u runs from 0.25 to 0.5 and v from 0.5 to 0.75. The
// inset on every side keeps texture filtering from picking up the neighbouring piece.
void BorderRect(int piece, float* uv)
{
    const int c = (piece - 1) % 4;
    const int r = (piece - 1) / 4;
    const float inset = 1.0f / 256.0f;
    uv[0] = static_cast<float>(c) / 4.0f + inset;
    uv[1] = 1.0f - static_cast<float>(r + 1) / 4.0f + inset;
    uv[2] = static_cast<float>(c + 1) / 4.0f - inset;
    uv[3] = 1.0f - static_cast<float>(r) / 4.0f - inset;
}

// The score-up picture of a frame; false for a frame the picture does not hold.
bool ScoreUpRect(int frame, float* uv)
{
    // Eight small pictures in two rows of four, each a quarter wide and an eighth high. Frame 5
    // gets u 0.25 to 0.5 and v 0.25 to 0.375.
    if (frame >= 0 && frame <= 7)
    {
        const float u = 0.25f * static_cast<float>(frame % 4);
        const float v = frame <= 3 ? 0.375f : 0.25f;
        uv[0] = u;
        uv[1] = v;
        uv[2] = u + 0.25f;
        uv[3] = v + 0.125f;
        return true;
    }
    // Frames 8 to 10 take the full width, and frame 10 is twice as high as the other two. For
    // other frames uv stays unset, so the caller must heed the result.
    static const float kWide[3][4] = {{0.0f, 0.625f, 1.0f, 0.75f}, {0.0f, 0.5f, 1.0f, 0.625f}, {0.0f, 0.75f, 1.0f, 1.0f}};
    if (frame < 8 || frame > 10)
        return false;
    std::copy(kWide[frame - 8], kWide[frame - 8] + 4, uv);
    return true;
}
}

// Later layers cover earlier ones: the frame lies over the crystals, the effects over the frame,
// and the end picture over everything else.
void KVRField::Render()
{
    RenderCells();
    RenderItems();
    RenderLockAnims();
    RenderBorders();
    for (GVParticleSystem* effect : effects)
        KVRFieldEffects::Render(effect);
    RenderScoreUps();
    RenderHint();
    RenderEndOverlay();
}

void KVRField::RenderCells()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return;
    GVIRenderTexture* plates = KVRBoardTexture("KVR_FIELDQUAD_STATES_TEX", "field_quad_states.bmp", nullptr);
    // Shards and lock bars come further down, so without the plate picture they are not drawn
    // either.
    if (!plates)
        return;
    rs->SetTexture(plates);
    for (int y = 9; y >= 0; --y)
        for (int x = 0; x <= 9; ++x)
        {
            const KVRFieldItem* item = GetItem(x, y);
            if (!item)
                continue;
            // Neighbouring plates share an edge because each far side is computed as the next
            // cell's near side. The clamp keeps the ice level inside the four-row table.
            rs->DrawTexturedRectUV(nullptr, x * cellWidth + originX, y * cellHeight + originY,
                                   (x + 1) * cellWidth + originX, (y + 1) * cellHeight + originY,
                                   kPlateRects[std::clamp(item->ice, 0, 3)], 0.0f);
        }

    if (!popEffects.empty())
    {
        for (const KVRPopEffect& shard : popEffects)
        {
            rs->SetColor(White(static_cast<int>(shard.alpha * 255.0f)));
            float s = 0.0f;
            float c = 0.0f;
            // The angle follows the time left, in degrees turned to radians: spin 180 with 0.5
            // left gives 180 degrees, and every shard reaches 90 as its time runs out.
            g_pMath->SinCos((shard.spin * shard.timeLeft + 90.0f) * (3.14159265f / 180.0f), &s, &c);
            const int hw = static_cast<int>(shard.width) / 2;
            const int hh = static_cast<int>(shard.height) / 2;
            const int px = static_cast<int>(shard.x);
            const int py = static_cast<int>(shard.y);
            // Corners are taken around the shard's centre, so the rotation turns it in place; its
            // position is added afterwards. At 90 degrees the corner (hw, hh) lands on (-hh, hw).
            const int corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            int q[4][2];
            for (int i = 0; i < 4; ++i)
            {
                const float cx = static_cast<float>(corners[i][0]);
                const float cy = static_cast<float>(corners[i][1]);
                q[i][0] = static_cast<int>(cx * c - cy * s) + px;
                q[i][1] = static_cast<int>(cx * s + cy * c) + py;
            }
            rs->DrawTexturedQuadUV(nullptr, q[0][0], q[0][1], q[1][0], q[1][1], q[2][0], q[2][1], q[3][0], q[3][1],
                                   kPlateRects[std::clamp(shard.ice, 0, 3)], 0.0f);
        }
        // Without this the last shard's alpha would carry over to what is drawn next.
        rs->SetColor(kOpaqueWhite);
    }

    if (!dragActive)
        return;
    // The bar covers the run through the dragged cell, so that cell must still hold a crystal. The
    // end is exclusive: left 2 and end 6 with cells of 60 give 120 to 360 from the origin.
    if (rowLocked && GetItem(dragCellX, dragCellY))
        if (GVIRenderTexture* bar = Kept("KVR_REDLINEHOR_TEX"))
        {
            const int left = RowRunLeft(dragCellX, dragCellY);
            const int end = RowRunEnd(dragCellY);
            rs->DrawTexturedRect(bar, left * cellWidth + originX, dragCellY * cellHeight + originY,
                                 end * cellWidth + originX, (dragCellY + 1) * cellHeight + originY, 0.0f);
        }
    if (columnLocked && GetItem(dragCellX, dragCellY))
        if (GVIRenderTexture* bar = Kept("KVR_REDLINEVER_TEX"))
        {
            const int bottom = ColumnRunBottom(dragCellX, dragCellY);
            const int end = ColumnRunEnd(dragCellX);
            rs->DrawTexturedRect(bar, dragCellX * cellWidth + originX, bottom * cellHeight + originY,
                                 (dragCellX + 1) * cellWidth + originX, end * cellHeight + originY, 0.0f);
        }
}

void KVRField::RenderItems()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return;
    static const char* const kItemTextures[8] = {"KVR_ITEM_01", "KVR_ITEM_02", "KVR_ITEM_03", "KVR_ITEM_04",
                                                 "KVR_ITEM_05", "KVR_ITEM_06", "KVR_ITEM_07", "KVR_ITEM_08"};
    // Going type by type costs eight passes over the grid but binds each texture at most once. A
    // crystal with a type outside 0 to 7 is not drawn.
    for (int type = 0; type < 8; ++type)
    {
        GVIRenderTexture* texture = Kept(kItemTextures[type]);
        if (!texture)
            continue;
        bool bound = false;
        for (KVRFieldItem* item : grid)
        {
            if (!item || item->type != type)
                continue;
            // Bound only for a type on the board, so that every bind draws.
            if (!bound)
            {
                rs->SetTexture(texture);
                bound = true;
            }
            item->Render();
        }
    }
}

void KVRField::RenderLockAnims()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs || lockAnims.empty())
        return;
    GVIRenderTexture* texture = Releasable("KVR_LOCK_ANIM_TEX");
    if (!texture)
        return;
    rs->SetTexture(texture);
    // Full size in design units, scaled by width alone and used for both sides, which keeps the
    // picture square.
    const float span = static_cast<float>(KVRGameWorld::ScreenScaleX(1500));
    for (const KVRLockAnim& anim : lockAnims)
    {
        int cx = anim.x;
        int cy = anim.y;
        int side = 0;
        // Kind 1 sits on its cell and shrinks, from 750 design units at age 0 to nothing at 0.5.
        // Its row is counted from the opposite edge, hence 9 - row.
        if (anim.kind == 1)
        {
            const int x = anim.column;
            const int y = 9 - anim.row;
            cx = x * cellWidth + originX + cellWidth / 2;
            cy = y * cellHeight + originY + cellHeight / 2;
            side = static_cast<int>(span * (0.5f - anim.age));
        }
        else
        {
            // Other kinds grow from their own point while they fade. At age 0.25 the side is 375
            // design units and the alpha 127; at 0.5 the picture is invisible.
            side = static_cast<int>(span * anim.age);
            rs->SetColor(White(static_cast<int>((1.0f - 2.0f * anim.age) * 255.0f)));
        }
        const int half = side / 2;
        rs->DrawTexturedRect(nullptr, cx - half, cy - half, cx + half, cy + half, 0.0f);
        if (anim.kind != 1)
            rs->SetColor(kOpaqueWhite);
    }
}

void KVRField::RenderBorders()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return;
    GVIRenderTexture* texture = KVRBoardTexture("KVR_FIELDBORDERS_TEX", "field_borders.jpg", "field_borders_alpha.png");
    if (!texture)
        return;
    rs->SetTexture(texture);
    // The pieces are stored at their resting height, so the current slide is added here and the
    // list need not be rebuilt as the board moves.
    const int shift = SlideOffset();
    // Half the side of a piece: each is 76 design units square, centred on its grid corner.
    const int hx = KVRGameWorld::ScreenScaleX(38);
    const int hy = KVRGameWorld::ScreenScaleY(38);
    for (const KVRBorderPiece& piece : borderPieces)
    {
        // Other numbers have no pattern and would take a wrong part of the atlas.
        if (piece.piece < 1 || piece.piece > 14)
            continue;
        float uv[4];
        BorderRect(piece.piece, uv);
        rs->DrawTexturedRectUV(nullptr, piece.x - hx, piece.y - hy + shift, piece.x + hx, piece.y + hy + shift, uv,
                               0.0f);
    }
}

// How far the board now stands from its resting height while it enters or leaves, and 0 at other
// times.
int KVRField::SlideOffset() const
{
    return entering || leaving ? originY - KVRGameWorld::ScreenScaleY(designOffsetY) : 0;
}

// Visits the 11 x 11 corners of the 10 x 10 grid. Heights are based on the resting position and
// not on originY, so a rebuild during a slide does not count the slide twice.
void KVRField::RebuildBorders()
{
    borderPieces.clear();
    const int restY = KVRGameWorld::ScreenScaleY(designOffsetY);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            if (const int piece = PickBorderPiece(i, j))
                borderPieces.push_back(KVRBorderPiece{i * cellWidth + originX, restY + j * cellHeight, piece});
}

// Corner (i, j) is the low corner of cell (i, j), which is therefore its top-right neighbour. All
// four cells must agree, absent ones included; the last parameter is not used.
int KVRField::MatchBorderPattern(int i, int j, int bottomLeft, int bottomRight, int topRight, int topLeft,
                                 int) const
{
    // GetItem is null outside the grid, so the outer ring of corners needs no
    // patterns of its own.
    const int present[4] = {GetItem(i - 1, j - 1) ? 1 : 0, GetItem(i, j - 1) ? 1 : 0, GetItem(i, j) ? 1 : 0,
                            GetItem(i - 1, j) ? 1 : 0};
    return present[0] == bottomLeft && present[1] == bottomRight && present[2] == topRight && present[3] == topLeft
               ? 1
               : 0;
}

// Four cells give 16 combinations and the table holds 14 different ones, so at most one matches.
// The two left out, all present and all absent, need no frame and give 0. With only cell (0, 0)
// present, corner (0, 0) reads 0, 0, 1, 0 and gets piece 8.
int KVRField::PickBorderPiece(int i, int j) const
{
    for (int piece = 1; piece <= 14; ++piece)
    {
        const int* p = kBorderPatterns[piece - 1];
        if (MatchBorderPattern(i, j, p[0], p[1], p[2], p[3], piece))
            return piece;
    }
    return 0;
}

void KVRField::RenderScoreUps()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs || scoreUps.empty())
        return;
    GVIRenderTexture* texture = Kept("KVR_SCOREUP_TEX");
    if (!texture)
        return;
    rs->SetTexture(texture);
    for (const KVRScoreUp& up : scoreUps)
    {
        float uv[4];
        // Skipped before drawing, because uv holds no values for such a frame.
        if (!ScoreUpRect(up.frame, uv))
            continue;
        // The picture fades evenly over its lifetime: age 0.5 of 2 gives 63, so alpha 192. A
        // lifetime of zero counts as fully faded, which also avoids the division.
        const int faded = up.lifetime > 0.0f ? static_cast<int>(up.age / up.lifetime * 255.0f) : 255;
        rs->SetColor(White(std::max(0, 255 - faded)));
        rs->DrawTexturedRectUV(nullptr, static_cast<int>(up.x), static_cast<int>(up.y),
                               static_cast<int>(up.x + up.width), static_cast<int>(up.y + up.height), uv, 0.0f);
    }
    rs->SetColor(kOpaqueWhite);
}

void KVRField::RenderHint()
{
    GVIRenderSystem* rs = GetRenderSystem();
    // A hint that is no longer shown is still drawn until its visibility has dropped to exactly 0,
    // so it can fade out.
    if (!rs || (!hintShown && hintVisibility == 0.0f))
        return;
    // An equal y means the move runs along a row. The distance is in cells and later decides which
    // pieces the arrow has.
    const int across = hintMove.startY == hintMove.targetY;
    const int distance = across ? std::abs(hintMove.targetX - hintMove.startX)
                                : std::abs(hintMove.targetY - hintMove.startY);
    // A move onto its own cell has no direction, so there is no arrow to draw.
    if (distance == 0)
        return;
    GVIRenderTexture* texture = Kept(across ? "KVR_HINTARROWHOR_TEX" : "KVR_HINTARROWVER_TEX");
    if (!texture)
        return;
    const bool alongX = across != 0;
    const bool forward = alongX ? hintMove.targetX > hintMove.startX : hintMove.targetY > hintMove.startY;
    rs->SetTexture(texture);
    rs->SetColor(White(static_cast<int>(hintVisibility * 255.0f)));

    // Design units along the arrow's axis and across it, to pixels.
    auto along = [&](int v) { return alongX ? KVRGameWorld::ScreenScaleX(v) : KVRGameWorld::ScreenScaleY(v); };
    auto acrossScale = [&](int v) { return alongX ? KVRGameWorld::ScreenScaleY(v) : KVRGameWorld::ScreenScaleX(v); };
    // From here on, coordinates are split into along and across the arrow, so one set of sums
    // serves both directions. These are the low corners of the start and target cells in pixels.
    const int startCorner = alongX ? hintMove.startX * cellWidth + originX : hintMove.startY * cellHeight + originY;
    const int targetCorner =
        alongX ? hintMove.targetX * cellWidth + originX : hintMove.targetY * cellHeight + originY;
    const int acrossCorner = alongX ? hintMove.startY * cellHeight + originY : hintMove.startX * cellWidth + originX;
    // The arrow is 155 design units thick, from 43 before the cell's corner to 112 past it.
    const int acrossLow = acrossCorner + acrossScale(-43);
    const int acrossHigh = acrossCorner + acrossScale(112);

    const int tailLow = startCorner + along(-43);
    const int tailHigh = startCorner + along(112);
    // The head is 60 design units long either way. The backward range mirrors the forward one
    // about 36: -21 becomes 93 and 39 becomes 33.
    const int headLow = targetCorner + along(forward ? -21 : 33);
    const int headHigh = targetCorner + along(forward ? 39 : 93);
    // The edges of tail and head that face each other, and the head's far edge.
    const int tailFacing = forward ? tailHigh : tailLow;
    const int headFacing = forward ? headLow : headHigh;
    const int headFar = forward ? headHigh : headLow;

    // Texture ranges: the blink frame across the arrow, the piece along it.
    static const float kPieces[3][2] = {{0.0f, 0.5f}, {0.5f, 0.625f}, {0.625f, 0.859375f}};
    const int phase = hintBlinkPhase != 0 ? 1 : 0;
    // The two blink frames fill half the picture each, in opposite order for the two textures:
    // phase 0 is the upper half of the range for a row arrow and the lower half for a column
    // arrow.
    const float frameLow = alongX ? (phase == 0 ? 0.5f : 0.0f) : (phase == 0 ? 0.0f : 0.5f);
    const float frameHigh = frameLow + 0.5f;
    auto piece = [&](int from, int to, int index) {
        const float pieceLow = kPieces[index][0];
        const float pieceHigh = kPieces[index][1];
        // For a backward arrow the ends arrive in reverse, so they are sorted for the rectangle.
        // The direction then shows only in the texture: the shaft's range of 0.5 to 0.625 is
        // passed as 0.625 to 0.5, which mirrors it.
        const int low = std::min(from, to);
        const int high = std::max(from, to);
        if (alongX)
        {
            const float uv[4] = {forward ? pieceLow : pieceHigh, frameLow, forward ? pieceHigh : pieceLow, frameHigh};
            rs->DrawTexturedRectUV(nullptr, low, acrossLow, high, acrossHigh, uv, 0.0f);
        }
        else
        {
            const float uv[4] = {frameLow, forward ? pieceLow : pieceHigh, frameHigh, forward ? pieceHigh : pieceLow};
            rs->DrawTexturedRectUV(nullptr, acrossLow, low, acrossHigh, high, uv, 0.0f);
        }
    };
    // From three cells on, the shaft stretches over the gap between tail and head, so the two end
    // pieces keep their size at every distance.
    if (distance >= 3)
    {
        piece(tailLow, tailHigh, 0);
        piece(tailFacing, headFacing, 1);
        piece(headLow, headHigh, 2);
    }
    else if (distance == 2)
    {
        // At two cells there is no shaft: the head piece itself is stretched from the tail's edge
        // to its own far edge.
        piece(tailLow, tailHigh, 0);
        piece(tailFacing, headFar, 2);
    }
    else
    {
        // For neighbouring cells the head alone marks the target.
        piece(headLow, headHigh, 2);
    }
    rs->SetColor(kOpaqueWhite);
}

void KVRField::RenderEndOverlay()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!rs || (!levelComplete && !gameOver && !timeOut && !noMoves) || KVRFieldContext::Mode() == KVR_MODE_LOGIC)
        return;
    // Several end flags may be set together; the first in this order picks the picture, with a
    // completed level ahead of the rest.
    const char* id = levelComplete ? "KVR_TEX_LEVELCOMPLETE"
                     : gameOver    ? "KVR_TEX_GAMEOVER"
                     : timeOut     ? "KVR_TEX_TIMEOUT"
                                   : "KVR_TEX_NOMOVES";
    GVIRenderTexture* texture = Kept(id);
    if (!texture)
        return;
    // The time-out picture is 128 design units high and the others 256, both centred on 384. The
    // tests repeat the order above, so size and fade belong to the picture chosen.
    const bool shortPicture = !levelComplete && !gameOver && timeOut;
    const bool staysOpaque = !levelComplete && gameOver;
    int alpha = 255;
    // The alpha ramps over half a second at both ends of the timer: 0.25 gives 127, 3.75 gives
    // 128, and values from 0.5 to 3.5 are opaque. Past 4 the result is negative and White clamps
    // it to 0. Game over skips the upper ramp and stays opaque there.
    if (endTimer <= 0.5f)
        alpha = static_cast<int>(510.0f * endTimer);
    else if (endTimer > 3.5f && !staysOpaque)
        alpha = 255 - static_cast<int>(510.0f * (endTimer - 3.5f));
    rs->SetColor(White(alpha));
    rs->DrawTexturedRect(texture, KVRGameWorld::ScreenScaleX(131), KVRGameWorld::ScreenScaleY(shortPicture ? 320 : 256),
                         KVRGameWorld::ScreenScaleX(643), KVRGameWorld::ScreenScaleY(shortPicture ? 448 : 512), 0.0f);
    rs->SetColor(kOpaqueWhite);
}
