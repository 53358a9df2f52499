/*
 * Edits the current board: creates and removes cells, changes ice and item kinds, and stores two
 * patterns of kinds and puts them back. The operations fetch the board through Board() and do
 * nothing when there is none. Those given a screen point turn it into a cell first and ignore a
 * miss. Whatever creates or removes cells ends with RebuildBorders, so that the borders follow the
 * new shape; changes of kind or ice leave them alone.
 */
#include "engine/core/GVMath.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"

#include <algorithm>

using KVRFieldContext::Board;

namespace
{
// The grid element under a screen point, or -1. Unlike CellFromPoint, a hole
// is a position too: the add-cell tool needs it.
int PositionAt(const KVRField& board, int x, int y, int* cx, int* cy)
{
    const int dx = x - board.originX;
    const int dy = y - board.originY;
    // The sign is tested before dividing because integer division rounds toward zero: with a cell
    // 71 wide, dx = -5 would give column 0 instead of a miss.
    if (dx < 0 || dy < 0 || board.cellWidth <= 0 || board.cellHeight <= 0)
        return -1;
    *cx = dx / board.cellWidth;
    *cy = dy / board.cellHeight;
    if (*cx >= 10 || *cy >= 10)
        return -1;
    return KVRField::GridIndex(*cx, *cy);
}

KVRFieldItem* ItemAt(int x, int y)
{
    KVRField* board = Board();
    int cx = 0;
    int cy = 0;
    return board && board->CellFromPoint(x, y, &cx, &cy) ? board->GetItem(cx, cy) : nullptr;
}

void ResetToTarget(KVRFieldItem* item)
{
    item->posX = static_cast<float>(item->targetX);
    item->posY = static_cast<float>(item->targetY);
    item->state = 0;
}
}

void KVRField::EditDeleteAllCells()
{
    if (KVRField* board = Board())
    {
        board->EmptyGrid();
        board->RebuildBorders();
    }
}

void KVRField::EditCreateAllCells()
{
    KVRField* board = Board();
    if (!board)
        return;
    for (int k = 0; k < 100; ++k)
    {
        delete board->grid[k];
        // Element 0 is the cell in column 0, row 9, and element 99 the one in column 9, row 0; k =
        // 23 gives column 3, row 7.
        board->grid[k] = new KVRFieldItem(k % 10, 9 - k / 10);
    }
    board->RebuildBorders();
}

void KVRField::EditIceDownAll()
{
    if (KVRField* board = Board())
        for (KVRFieldItem* item : board->grid)
            if (item)
                item->ice = std::max(item->ice - 1, 0);
}

void KVRField::EditIceUpAll()
{
    if (KVRField* board = Board())
        for (KVRFieldItem* item : board->grid)
            if (item)
                item->ice = std::min(item->ice + 1, 3);
}

// Only kinds are stored. A hole and an empty cell both become -1, so the pattern alone cannot tell
// them apart.
void KVRField::EditSaveLayout()
{
    if (KVRField* board = Board())
        for (int k = 0; k < 100; ++k)
            board->layoutPattern[k] = board->grid[k] ? board->grid[k]->type : -1;
}

void KVRField::EditSaveShuffle()
{
    if (KVRField* board = Board())
        for (int k = 0; k < 100; ++k)
            board->shufflePattern[k] = board->grid[k] ? board->grid[k]->type : -1;
}

// Kinds go only into cells that exist: a hole stays a hole, and a cell added where the pattern has
// -1 comes back empty.
void KVRField::EditLoadLayout()
{
    if (KVRField* board = Board())
        for (int k = 0; k < 100; ++k)
            if (board->grid[k])
                board->grid[k]->type = board->layoutPattern[k];
}

void KVRField::EditLoadShuffle()
{
    if (KVRField* board = Board())
        for (int k = 0; k < 100; ++k)
            if (board->grid[k])
                board->grid[k]->type = board->shufflePattern[k];
}

void KVRField::EditRandomizeItems()
{
    if (KVRField* board = Board())
        for (KVRFieldItem* item : board->grid)
            if (item)
            {
                // Truncation turns 7.9 into 7; the min keeps a draw of exactly 8.0 in range.
                item->type = std::min(static_cast<int>(g_pMath->RandomRange(0.0f, 8.0f)), 7);
                ResetToTarget(item);
            }
}

void KVRField::EditAddCellAt(int x, int y)
{
    KVRField* board = Board();
    int cx = 0;
    int cy = 0;
    const int k = board ? PositionAt(*board, x, y, &cx, &cy) : -1;
    if (k < 0 || board->grid[k])
        return;
    board->grid[k] = new KVRFieldItem(cx, cy);
    board->RebuildBorders();
}

void KVRField::EditRemoveCellAt(int x, int y)
{
    KVRField* board = Board();
    int cx = 0;
    int cy = 0;
    if (!board || !board->CellFromPoint(x, y, &cx, &cy))
        return;
    // A reference to the grid slot itself, so setting it to null after the delete leaves a hole
    // rather than a dangling pointer.
    KVRFieldItem*& item = board->grid[GridIndex(cx, cy)];
    item->type = -1;
    item->ice = 0;
    delete item;
    item = nullptr;
    board->RebuildBorders();
}

void KVRField::EditIceDownAt(int x, int y)
{
    if (KVRFieldItem* item = ItemAt(x, y))
        item->ice = std::max(item->ice - 1, 0);
}

void KVRField::EditIceUpAt(int x, int y)
{
    if (KVRFieldItem* item = ItemAt(x, y))
        item->ice = std::min(item->ice + 1, 3);
}

void KVRField::EditSetItemAt(int x, int y, int type)
{
    KVRField* board = Board();
    int cx = 0;
    int cy = 0;
    if (!board || !board->CellFromPoint(x, y, &cx, &cy))
        return;
    KVRFieldItem* item = board->GetItem(cx, cy);
    // The editor's list offers kinds 0..7; anything else would have no picture.
    item->type = type >= -1 && type <= 7 ? type : -1;
    ResetToTarget(item);
    item->cellX = cx;
    item->cellY = cy;
}

void KVRField::EditClearItemAt(int x, int y)
{
    if (KVRFieldItem* item = ItemAt(x, y))
        item->type = -1;
}
