/*
 * Holds the board's cell ownership, its hit test, the measuring of cell runs and the arithmetic
 * that turns a drag into whole cells. The grid owns its items, and GetItem answers null both
 * outside the grid and for a missing cell, so a gap and the board's edge end a run alike. Runs are
 * half-open ranges, which SnapRun and SetRunMoving walk to settle or start their items. World
 * state is reached through g_World, with a fallback value while there is none.
 */
#include "game/board/KVRField.h"

#include "game/app/KVRGameWorld.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"

#include <cmath>

namespace KVRFieldContext
{
KVRField* Board()
{
    return g_World ? g_World->field : nullptr;
}

int Mode()
{
    return g_World ? g_World->gameMode : KVR_MODE_QUEST;
}

float FrameDelta()
{
    return g_World ? g_World->frameTimer.GetDelta() : 0.0f;
}

int TakeWhole(float v, float* carry)
{
    const float total = v + *carry;
    const float whole = std::trunc(total);
    *carry = total - whole;
    return static_cast<int>(whole);
}
}

KVRField::KVRField() = default;

KVRField::~KVRField()
{
    ReleaseTextures();
    Clear();
    ClearEffects();
}

void KVRField::EmptyGrid()
{
    for (KVRFieldItem*& item : grid)
    {
        if (!item)
            continue;
        item->ice = 0;
        item->type = -1;
        delete item;
        item = nullptr;
    }
}

void KVRField::Clear()
{
    EmptyGrid();
    DeleteBonusButtonEffect();
}

KVRFieldItem* KVRField::GetItem(int x, int y) const
{
    if (x < 0 || x > 9 || y < 0 || y > 9)
        return nullptr;
    return grid[GridIndex(x, y)];
}

bool KVRField::CellFromPoint(int px, int py, int* x, int* y) const
{
    *x = -1;
    *y = -1;
    const int dx = px - originX;
    const int dy = py - originY;
    // Negative offsets must go before the division, which truncates toward zero and would put a
    // point just left of or below the board into cell 0.
    if (dx < 0 || dy < 0 || cellWidth <= 0 || cellHeight <= 0)
        return false;
    if (dx >= 10 * cellWidth || dy >= 10 * cellHeight)
        return false;
    const int cx = dx / cellWidth;
    const int cy = dy / cellHeight;
    if (!GetItem(cx, cy))
        return false;
    *x = cx;
    *y = cy;
    return true;
}

int KVRField::RowRunLeft(int x, int y) const
{
    // Starting one past x makes the run empty when the cell itself is missing, as the loop then
    // never lowers it.
    int left = x + 1;
    for (int i = x; i >= 0 && GetItem(i, y); --i)
        left = i;
    return left;
}

int KVRField::RowRunEnd(int y) const
{
    int x = dragCellX;
    while (x < 10 && GetItem(x, y))
        ++x;
    return x;
}

int KVRField::ColumnRunBottom(int x, int y) const
{
    int bottom = y + 1;
    for (int j = y; j >= 0 && GetItem(x, j); --j)
        bottom = j;
    return bottom;
}

int KVRField::ColumnRunEnd(int x) const
{
    int y = dragCellY;
    while (y < 10 && GetItem(x, y))
        ++y;
    return y;
}

int KVRField::DragRunLength(int isRow) const
{
    return isRow ? RowRunEnd(dragCellY) - RowRunLeft(dragCellX, dragCellY)
                 : ColumnRunEnd(dragCellX) - ColumnRunBottom(dragCellX, dragCellY);
}

void KVRField::RunBounds(int x, int y, int isRow, int* low, int* high) const
{
    if (isRow)
    {
        *low = RowRunLeft(x, y);
        // The end is scanned from the given cell because RowRunEnd and ColumnRunEnd start at the
        // drag cell.
        int end = x;
        while (end < 10 && GetItem(end, y))
            ++end;
        *high = end;
    }
    else
    {
        *low = ColumnRunBottom(x, y);
        int end = y;
        while (end < 10 && GetItem(x, end))
            ++end;
        *high = end;
    }
}

void KVRField::SnapRun(int x, int y, int isRow, int includeCell)
{
    int low = 0;
    int high = 0;
    RunBounds(x, y, isRow, &low, &high);
    for (int i = low; i < high; ++i)
    {
        KVRFieldItem* item = isRow ? GetItem(i, y) : GetItem(x, i);
        // With includeCell 0 the cell at (x, y) keeps its position and state.
        if (!item || (!includeCell && (isRow ? i == x : i == y)))
            continue;
        item->SnapToCell(1, 1);
        item->state = 0;
    }
}

void KVRField::SetRunMoving(int x, int y, int isRow, int dx, int dy)
{
    int low = 0;
    int high = 0;
    RunBounds(x, y, isRow, &low, &high);
    for (int i = low; i < high; ++i)
    {
        KVRFieldItem* item = isRow ? GetItem(i, y) : GetItem(x, i);
        if (!item)
            continue;
        item->state = 2;
        item->slideRemainX = dx;
        item->slideRemainY = dy;
        item->slideCarryX = 0.0f;
        item->slideCarryY = 0.0f;
    }
}

// With 40-pixel cells, a press 10 pixels off the cell's centre and a drag of 55, count is 1 and
// rest 15; 10 + 15 exceeds half a cell, so it becomes 2.
int KVRField::OffsetToCells(int dx, int dy, int* n) const
{
    const int d = horizontal ? dx : dy;
    const int c = horizontal ? cellWidth : cellHeight;
    const int origin = horizontal ? originX : originY;
    const int cell = horizontal ? dragCellX : dragCellY;
    const int press = horizontal ? pressX : pressY;
    if (c <= 0)
    {
        *n = 0;
        return 0;
    }
    int count = d / c;
    const int rest = std::abs(d) - std::abs(count) * c;
    const int p = std::abs(cell * c + origin + c / 2 - press);
    if (p + rest > c / 2)
        count = d > 0 ? count + 1 : count - 1;
    *n = count;
    if (count >= 0)
        return count;
    // Shifts wrap round the run: -2 in a run of six returns 4, while n keeps -2. The length is
    // added just once.
    return count + DragRunLength(horizontal);
}

// The fill button's command is the editor's create-all command under another name.
void KVRField::EditFillAllCells()
{
    EditCreateAllCells();
}

KVRProfile* KVRField::CurrentProfile()
{
    if (!g_World || g_World->currentProfile < 0 ||
        g_World->currentProfile >= static_cast<int>(g_World->profiles.size()))
        return nullptr;
    // This points into the profiles vector, so adding or removing profiles can invalidate it, and
    // likewise the slot CurrentSlot takes from it.
    return &g_World->profiles[static_cast<size_t>(g_World->currentProfile)];
}

KVRSavedGame* KVRField::CurrentSlot()
{
    KVRProfile* profile = CurrentProfile();
    if (!profile)
        return nullptr;
    switch (KVRFieldContext::Mode())
    {
    case KVR_MODE_QUEST:
        return &profile->questSave;
    case KVR_MODE_RELAX:
        return &profile->relaxSave;
    default:
        return nullptr;
    }
}
