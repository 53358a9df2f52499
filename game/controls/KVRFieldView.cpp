/*
 * Shows a grid of crystals, some under ice, and animates their bursts and the ice plates thrown
 * off them. Callers size the grid with SetGrid, fill it with SetCell, and then slide or burst
 * single cells; out-of-range indices are ignored. ActivateCell starts a burst and may add a flying
 * piece, and Render advances both by the frame time. Drawing goes from ice to pieces to crystals,
 * so crystals lie on top. Positions are pixels relative to the view, with y growing upwards.
 */
#include "game/controls/KVRFieldView.h"

#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRBoardTexture.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

#include <algorithm>

namespace
{
// The index is the cell type, so only types 0 to 7 draw a crystal.
constexpr KVRSkin kCrystals[8] = {
    {1, "KVR_ITEM_01"}, {1, "KVR_ITEM_02"}, {1, "KVR_ITEM_03"}, {1, "KVR_ITEM_04"},
    {1, "KVR_ITEM_05"}, {1, "KVR_ITEM_06"}, {1, "KVR_ITEM_07"}, {1, "KVR_ITEM_08"},
};

// The ice plate of the board's plate atlas, used for the blocks and the pieces.
constexpr KVRSkinCell kIce{0.5f, 0.5f, 1.0f, 1.0f};
// The crystal at rest: the first frame of the top row of its sheet.
constexpr KVRSkinCell kRest{0.0f, 0.875f, 0.125f, 1.0f};

// Twelve frames of 0.04 seconds make a burst last about 0.48 seconds.
constexpr float kBurstFrameSeconds = 0.04f;
constexpr int kBurstFrames = 12;
// A bursting crystal is drawn this many pixels larger on every side.
constexpr float kBurstGrowth = 17.5f;

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// Burst frames 0 .. 7 lie on the second row of the sheet from the bottom,
// 8 .. 11 on the bottom row.
KVRSkinCell BurstCell(int frame)
{
    // Frame 9 gives column 1 and v = 0.125 - 0.125 = 0, the second picture of the bottom row;
    // frame 3 gives u = 0.375 on the row above.
    const float u = static_cast<float>(frame % 8) / 8.0f;
    const float v = 0.125f - 0.125f * static_cast<float>(frame / 8);
    return KVRSkinCell(u, v, u + 0.125f, v + 0.125f);
}

float FrameDelta()
{
    // Without a world the step is zero, so bursts and pieces stand still but are still drawn.
    return g_World ? g_World->frameTimer.GetDelta() : 0.0f;
}

int Trunc(float v)
{
    return static_cast<int>(v);
}
}

KVRFieldView::KVRFieldView() = default;

KVRFieldView::~KVRFieldView() = default;

int KVRFieldView::CellWidth()
{
    // Cells store their positions in these scaled pixels, so a change of scale reaches them only
    // through SetGrid or PlaceCell.
    return KVRGameWorld::ScreenScaleX(71);
}

int KVRFieldView::CellHeight()
{
    return KVRGameWorld::ScreenScaleY(71);
}

KVRFieldViewCell* KVRFieldView::Cell(int i, int j)
{
    if (i < 0 || i >= Columns() || j < 0 || j >= static_cast<int>(m_Grid[i].size()))
        return nullptr;
    // The pointer leads into the grid's own storage and must not be kept across SetGrid, whose
    // resizing can move or remove cells.
    return &m_Grid[i][j];
}

void KVRFieldView::SetGrid(int cols, int rows)
{
    // A negative count would make resize throw a length error.
    m_Grid.resize(static_cast<size_t>(std::max(cols, 0)));
    for (auto& column : m_Grid)
        column.resize(static_cast<size_t>(std::max(rows, 0)));
    // Every cell goes back to its slot, but cells that survive the resize keep their type, ice and
    // burst state.
    const int w = CellWidth();
    const int h = CellHeight();
    for (int i = 0; i < Columns(); ++i)
        for (int j = 0; j < static_cast<int>(m_Grid[i].size()); ++j)
        {
            m_Grid[i][j].x = static_cast<float>(i * w);
            m_Grid[i][j].y = static_cast<float>(j * h);
        }
}

void KVRFieldView::SetCell(int i, int j, int type, int noIce)
{
    if (KVRFieldViewCell* cell = Cell(i, j))
    {
        // Position and burst state are left alone, so reusing a cell that has burst also needs
        // ResetCellAnim.
        cell->type = type;
        cell->noIce = noIce;
    }
}

void KVRFieldView::PlaceCell(int i, int j)
{
    if (KVRFieldViewCell* cell = Cell(i, j))
    {
        cell->x = static_cast<float>(CellWidth() * i);
        cell->y = static_cast<float>(CellHeight() * j);
    }
}

KVRFieldViewCell* KVRFieldView::MoveCell(int i, int j, float dx, float dy)
{
    KVRFieldViewCell* cell = Cell(i, j);
    if (!cell)
        return nullptr;
    const float w = static_cast<float>(CellWidth());
    const float span = static_cast<float>(Columns()) * w;
    cell->x += dx;
    // Columns wrap sideways while y runs free. With six columns of 71 the span is 426: moving left
    // from -70 by 2 gives -72, which wraps to 354; moving right from 355 by 2 gives 357, which
    // wraps to -69. Either way any overhang is on the left, where RenderCrystals splits it. Only
    // one span is corrected per call.
    if (dx < 0.0f && cell->x + w < 0.0f)
        cell->x += span;
    else if (dx > 0.0f && cell->x + w > span)
        cell->x -= span;
    cell->y += dy;
    return cell;
}

void KVRFieldView::ResetCellAnim(int i, int j)
{
    KVRFieldViewCell* cell = Cell(i, j);
    if (!cell || !cell->bursting)
        return;
    // A finished burst stays marked and invisible until this runs. Ice that was broken off does
    // not come back.
    cell->bursting = 0;
    cell->animTime = 0.0f;
    cell->animFrame = 0;
}

void KVRFieldView::ActivateCell(int i, int j)
{
    KVRFieldViewCell* cell = Cell(i, j);
    // A cell already bursting is left alone, so repeated calls neither restart the animation nor
    // throw a second plate.
    if (!cell || cell->bursting)
        return;
    cell->bursting = 1;
    cell->animTime = 0.0f;
    cell->animFrame = 0;
    if (cell->noIce != 0)
        return;
    // Clearing the ice here makes RenderIce stop drawing the block in the same step that adds the
    // flying plate.
    cell->noIce = 1;
    const float w = static_cast<float>(CellWidth());
    const float h = static_cast<float>(CellHeight());
    KVRFieldViewEffect piece;
    // The piece's position is its centre, because PieceCorners turns the plate around it.
    piece.x = piece.x0 = cell->x + 0.5f * w;
    piece.y = piece.y0 = cell->y + 0.5f * h;
    piece.width = w;
    piece.height = h;
    piece.alpha = 1.0f;
    piece.remaining = 1.0f;
    // Four draws in this order: spin, then the vertical, the horizontal and the
    // falling speed.
    piece.spin = 25.0f + 100.0f * g_pMath->RandUnit();
    // Draws of 0.5 give vy 100, vx 0 and ay -450, so the plate rises for about 0.22 seconds and
    // then falls.
    piece.vy = 200.0f * g_pMath->RandUnit();
    piece.vx = 250.0f * g_pMath->RandUnit() - 125.0f;
    piece.ay = -300.0f - 300.0f * g_pMath->RandUnit();
    m_Pieces.push_back(piece);
}

void KVRFieldView::Render()
{
    GVIRenderSystem* rs = GetRenderSystem();
    if (!IsVisible() || !rs)
        return;
    GVIRenderTexture* plates = KVRBoardTexture("KVR_FIELDQUAD_STATES_TEX", "field_quad_states.bmp", nullptr);
    // Returning here, or for a hidden view, also pauses the bursts and the pieces, since their
    // time advances only further down.
    if (!plates)
        return;
    const GVPoint at = DrawPos();
    const float dt = FrameDelta();
    rs->SetTexture(plates);
    RenderIce(plates, at.x, at.y);
    // Moved before drawing, so a piece that expires or reaches the box's side this frame is not
    // shown.
    MovePieces(dt, at);
    RenderPieces(plates, at.x, at.y);
    // The pieces leave their own alpha in the draw colour, which would otherwise fade the
    // crystals.
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    RenderCrystals(at.x, at.y, dt);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}

void KVRFieldView::RenderIce(GVIRenderTexture* plates, int x, int y)
{
    GVIRenderSystem* rs = GetRenderSystem();
    const int w = CellWidth();
    const int h = CellHeight();
    // The block stays on its slot while the crystal above it slides.
    for (int i = 0; i < Columns(); ++i)
        for (int j = 0; j < static_cast<int>(m_Grid[i].size()); ++j)
        {
            const KVRFieldViewCell& cell = m_Grid[i][j];
            if (cell.type != -1 && cell.noIce == 0)
                rs->DrawTexturedRectUV(plates, x + i * w, y + j * h, x + (i + 1) * w, y + (j + 1) * h, kIce.uv,
                                       0.0f);
        }
}

void KVRFieldView::SetFlightBox(int x0, int y0, int x1, int y1)
{
    // The corners are kept in unscaled screen units and scaled on each move. A box without
    // positive width and height turns the side test off.
    m_FlightBox[0] = x0;
    m_FlightBox[1] = y0;
    m_FlightBox[2] = x1;
    m_FlightBox[3] = y1;
}

void KVRFieldView::MovePieces(float dt, GVPoint at)
{
    const bool boxed = m_FlightBox[2] > m_FlightBox[0] && m_FlightBox[3] > m_FlightBox[1];
    // The tray relative to the view, and how far from its sides a piece
    // starts to fade: a quarter of a cell.
    const int left = KVRGameWorld::ScreenScaleX(m_FlightBox[0]) - at.x;
    const int bottom = KVRGameWorld::ScreenScaleY(m_FlightBox[1]) - at.y;
    const int right = KVRGameWorld::ScreenScaleX(m_FlightBox[2]) - at.x;
    const int top = KVRGameWorld::ScreenScaleY(m_FlightBox[3]) - at.y;
    const float fade = 0.25f * static_cast<float>(CellWidth());
    for (auto it = m_Pieces.begin(); it != m_Pieces.end();)
    {
        KVRFieldViewEffect& piece = *it;
        piece.remaining -= dt;
        piece.elapsed += dt;
        if (piece.remaining <= 0.0f)
        {
            // Erasing yields the next piece, which is why the loop header does not advance the
            // iterator.
            it = m_Pieces.erase(it);
            continue;
        }
        const float t = piece.elapsed;
        // Computed from the start point and total time, not added up per frame, so the path does
        // not depend on the frame rate. With vy 100 and ay -450, half a second gives (-112.5 +
        // 100) * 0.5 = -6.25 pixels.
        piece.x = (piece.ax * t * 0.5f + piece.vx) * t + piece.x0;
        piece.y = (piece.ay * t * 0.5f + piece.vy) * t + piece.y0;
        // Opaque for the first half of its life, then fading to nothing.
        const float life = piece.remaining + piece.elapsed;
        // With 0.25 seconds left of a one-second life, alpha is 0.5.
        piece.alpha = piece.remaining >= 0.5f * life ? 1.0f : 2.0f * piece.remaining / life;
        if (boxed)
        {
            int corners[4][2];
            PieceCorners(piece, corners);
            // The room is the smallest distance from any corner to any side, so a turned plate is
            // judged by its outermost corner and removed once that corner touches a side.
            int room = std::min(right - left, top - bottom);
            for (const auto& corner : corners)
                room = std::min({room, corner[0] - left, right - corner[0], corner[1] - bottom, top - corner[1]});
            if (room <= 0)
            {
                it = m_Pieces.erase(it);
                continue;
            }
            // The lower of the two fades wins. With cells 71 wide the fade distance is 17.75, so 9
            // pixels of room limit alpha to about 0.51.
            piece.alpha = std::min(piece.alpha, static_cast<float>(room) / fade);
        }
        ++it;
    }
}

void KVRFieldView::PieceCorners(const KVRFieldViewEffect& piece, int corners[4][2])
{
    // The angle follows the time left, so it shrinks towards 90 degrees: a spin of 75 starts near
    // 165. Moving and drawing both use this method, so the side test measures the very corners
    // that are drawn.
    const float angle = (piece.spin * piece.remaining + 90.0f) * kDegreesToRadians;
    const float s = g_pMath->Sin(angle);
    const float c = g_pMath->Cos(angle);
    // Truncation goes towards zero, so a width of 71 gives -35 and 35 and the plate stays
    // symmetric about its centre.
    const int right = Trunc(0.5f * piece.width);
    const int left = Trunc(-0.5f * piece.width);
    const int top = Trunc(0.5f * piece.height);
    const int bottom = Trunc(-0.5f * piece.height);
    const int square[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const int px = Trunc(piece.x);
    const int py = Trunc(piece.y);
    for (int k = 0; k < 4; ++k)
    {
        const float cx = static_cast<float>(square[k][0]);
        const float cy = static_cast<float>(square[k][1]);
        corners[k][0] = px + Trunc(cx * c - cy * s);
        corners[k][1] = py + Trunc(cx * s + cy * c);
    }
}

void KVRFieldView::RenderPieces(GVIRenderTexture* plates, int x, int y)
{
    GVIRenderSystem* rs = GetRenderSystem();
    for (const KVRFieldViewEffect& piece : m_Pieces)
    {
        // Clamped before the narrowing cast, which would wrap a value outside 0 to 255.
        rs->SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(std::clamp(Trunc(255.0f * piece.alpha), 0, 255))));
        int q[4][2];
        PieceCorners(piece, q);
        rs->DrawTexturedQuadUV(plates, x + q[0][0], y + q[0][1], x + q[1][0], y + q[1][1], x + q[2][0], y + q[2][1],
                               x + q[3][0], y + q[3][1], kIce.uv, 0.0f);
    }
}

void KVRFieldView::RenderCrystals(int x, int y, float dt)
{
    GVIRenderSystem* rs = GetRenderSystem();
    const int w = CellWidth();
    const int h = CellHeight();
    const int right = x + Columns() * w;
    // One pass per type, so each sheet is selected once and not once per cell.
    for (int type = 0; type < 8; ++type)
    {
        // A missing sheet skips the drawing of its type; its bursts still run,
        // so the demonstrations keep their timing.
        GVIRenderTexture* sheet = kCrystals[type].Find();
        if (sheet)
            rs->SetTexture(sheet);
        for (auto& column : m_Grid)
            for (KVRFieldViewCell& cell : column)
            {
                if (cell.type != type)
                    continue;
                if (cell.bursting)
                {
                    cell.animTime += dt;
                    if (cell.animTime >= kBurstFrameSeconds)
                    {
                        // The remainder is kept: steps of 0.016 reach 0.048 on the third draw,
                        // which shows frame 1 and carries 0.008 on. A draw advances one frame at
                        // most, so very long steps play the burst more slowly.
                        cell.animTime -= kBurstFrameSeconds;
                        ++cell.animFrame;
                    }
                    // Past the last frame the cell draws nothing, while its counter runs on until
                    // it is reset.
                    if (!sheet || cell.animFrame >= kBurstFrames)
                        continue;
                    const KVRSkinCell frame = BurstCell(cell.animFrame);
                    rs->DrawTexturedRectUV(sheet, x + Trunc(cell.x - kBurstGrowth), y + Trunc(cell.y - kBurstGrowth),
                                           x + Trunc(static_cast<float>(w) + cell.x + kBurstGrowth),
                                           y + Trunc(static_cast<float>(Trunc(cell.y) + h) + kBurstGrowth),
                                           frame.uv, 0.0f);
                    continue;
                }
                if (!sheet)
                    continue;
                const int top = y + Trunc(cell.y) + h;
                const int bottom = y + Trunc(cell.y);
                if (cell.x >= 0.0f)
                {
                    rs->DrawTexturedRectUV(sheet, x + Trunc(cell.x), bottom,
                                           x + Trunc(static_cast<float>(w) + cell.x), top, kRest.uv, 0.0f);
                    continue;
                }
                // Partly past the left edge: the part that left comes in at the
                // right end of the grid.
                const int a = Trunc(-cell.x);
                const float split = kRest.uv[0] + (kRest.uv[2] - kRest.uv[0]) * static_cast<float>(a) /
                                                      static_cast<float>(w);
                const float leaving[4] = {kRest.uv[0], kRest.uv[1], split, kRest.uv[3]};
                const float staying[4] = {split, kRest.uv[1], kRest.uv[2], kRest.uv[3]};
                rs->DrawTexturedRectUV(sheet, right - a, bottom, right, top, leaving, 0.0f);
                rs->DrawTexturedRectUV(sheet, x + Trunc(cell.x) + a, bottom,
                                       x + Trunc(static_cast<float>(w) + cell.x), top, staying, 0.0f);
            }
    }
}
