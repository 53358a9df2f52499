/*
 * Turns mouse presses, moves and releases into shifts of a row or column of crystals. OnMouseDown
 * picks the cell, tests both runs through it for locks and sets dragActive, without which the
 * other two handlers move nothing. OnMouseMove chooses the axis and slides the crystals by pixels,
 * while the grid contents stay put. OnMouseUp passes to ReleaseShift, which commits whole cells
 * through CommitShift, may take them back, and sets the run moving for the rest. The handlers
 * share the press point, the last point, the axis and the lock flags.
 */
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// The dialogs whose presence keeps presses off the board.
const char* const kBlockingDialogs[] = {"DLG_INGAMEMENU",           "DLG_OPTIONS", "DLG_HINTWINDOW",
                                        "DLG_GAMEMENULOGIC_SOLVED", "DLG_GAMEMAP", "DLG_GAMESAVED",
                                        "DLG_HELP",                 "DLG_INFORMATION"};
}

int KVRField::DialogBlocksPresses()
{
    for (const char* id : kBlockingDialogs)
        if (KVRFieldContext::WindowExists(id))
            return 1;
    return 0;
}

void KVRField::OnMouseDown(int x, int y)
{
    if (DialogBlocksPresses())
        return;
    if (entering || leaving)
        return;
    if (g_World && g_World->Trophy_IsShown())
        return;
    if (KVRFieldContext::Mode() != KVR_MODE_LOGIC && (levelComplete || gameOver || timeOut))
        return;
    // Set ahead of the remaining tests, so a press that starts no drag still dismisses the hint.
    if (hintShown)
        hintDismissed = 1;
    if (!rules || !rules->CanDrag())
        return;
    // While a bonus is armed, a press must not start a drag.
    if (g_World && g_World->bonusArmed)
        return;
    // One crystal with a nonzero state refuses the drag, so a new one starts only from a board at
    // rest.
    for (const KVRFieldItem* item : grid)
        if (item && item->state != 0)
            return;
    int cx = 0;
    int cy = 0;
    if (!CellFromPoint(x, y, &cx, &cy))
        return;

    // The press point stays fixed for the whole drag, for the total offset; the last point follows
    // the mouse, for the single steps.
    pressX = lastX = x;
    pressY = lastY = y;
    dragCellX = cx;
    dragCellY = cy;
    dragActive = 1;
    axisFixed = 0;
    horizontal = 0;
    combo = 0;
    playerMoved = 1;
    TestLocks(cx, cy);
    // The axis is not known yet, so both runs through the cell are marked. The high bound is
    // exclusive.
    for (int isRow = 0; isRow <= 1; ++isRow)
    {
        int low = 0;
        int high = 0;
        RunBounds(cx, cy, isRow, &low, &high);
        for (int i = low; i < high; ++i)
            if (KVRFieldItem* item = isRow ? GetItem(i, cy) : GetItem(cx, i))
                item->state = -1;
    }
}

// Walks from the cell in four directions and stops at gaps, so a lock beyond an empty cell does
// not count. With both runs locked the sound still plays once.
void KVRField::TestLocks(int x, int y)
{
    rowLocked = 0;
    columnLocked = 0;
    for (int i = x; i < 10 && GetItem(i, y); ++i)
        rowLocked |= GetItem(i, y)->lock != 0;
    for (int i = x; i >= 0 && GetItem(i, y); --i)
        rowLocked |= GetItem(i, y)->lock != 0;
    for (int j = y; j < 10 && GetItem(x, j); ++j)
        columnLocked |= GetItem(x, j)->lock != 0;
    for (int j = y; j >= 0 && GetItem(x, j); --j)
        columnLocked |= GetItem(x, j)->lock != 0;
    if (rowLocked || columnLocked)
        KVRFieldContext::PlaySample("SND_LOCKBIT");
}

void KVRField::OnMouseMove(int x, int y)
{
    if (!rules || !rules->CanDrag() || !dragActive)
        return;
    int tx = x - pressX;
    int ty = y - pressY;
    int mx = x - lastX;
    int my = y - lastY;
    // Movement along a locked axis is dropped. With both axes locked nothing is left and the
    // method returns below.
    if (rowLocked && mx != 0)
    {
        mx = 0;
        tx = 0;
    }
    if (columnLocked && my != 0)
    {
        my = 0;
        ty = 0;
    }
    if (mx == 0 && my == 0)
        return;

    int slideRow = 0;
    // Within half a cell of the press on both axes the axis may still change. With cells of 60, tx
    // 20 and ty 10 slide the row without fixing it; coming back into this area frees a fixed axis
    // again.
    if (std::abs(tx) < cellWidth / 2 && std::abs(ty) < cellHeight / 2)
    {
        axisFixed = 0;
        slideRow = std::abs(tx) > std::abs(ty);
    }
    else if (axisFixed)
    {
        slideRow = horizontal;
    }
    else
    {
        axisFixed = 1;
        horizontal = std::abs(tx) > std::abs(ty);
        KVRFieldItem* dragItem = GetItem(dragCellX, dragCellY);
        // Crystals may have slid along the other axis while it was free, so that axis is snapped
        // back to its cells before the chosen one goes on alone.
        if (horizontal)
        {
            if (dragItem)
                dragItem->SnapToCell(0, 1);
            SnapRun(dragCellX, dragCellY, 0, 0);
        }
        else
        {
            if (dragItem)
                dragItem->SnapToCell(1, 0);
            SnapRun(dragCellX, dragCellY, 1, 0);
        }
        slideRow = horizontal;
    }

    if (slideRow && mx != 0)
    {
        // The dragged cell belongs to the first loop only; in both it would move twice as far as
        // the mouse.
        for (int i = dragCellX; i >= 0 && GetItem(i, dragCellY); --i)
            GetItem(i, dragCellY)->Move(mx, 0);
        for (int i = dragCellX + 1; i < 10 && GetItem(i, dragCellY); ++i)
            GetItem(i, dragCellY)->Move(mx, 0);
    }
    else if (!slideRow && my != 0)
    {
        for (int j = dragCellY; j >= 0 && GetItem(dragCellX, j); --j)
            GetItem(dragCellX, j)->Move(0, my);
        for (int j = dragCellY + 1; j < 10 && GetItem(dragCellX, j); ++j)
            GetItem(dragCellX, j)->Move(0, my);
    }
    lastX = x;
    lastY = y;
}

// The release position is ignored: ReleaseShift measures up to the last point a move has stored.
void KVRField::OnMouseUp(int, int)
{
    if (hintShown)
        hintShown = 0;
    if (!rules || !rules->CanDrag() || !dragActive)
    {
        dragActive = 0;
        return;
    }
    ReleaseShift(horizontal);
    dragActive = 0;
}

// The release of a drag along the row (isRow) or the column: the shift is taken
// the shorter way round the run, committed as whole cells and, outside Logic,
// kept only when it makes a group. The run then slides the pixels that remain.
void KVRField::ReleaseShift(int isRow)
{
    int offset = isRow ? lastX - pressX : lastY - pressY;
    if ((isRow && rowLocked) || (!isRow && columnLocked))
        offset = 0;
    const int cell = isRow ? cellWidth : cellHeight;
    const int length = DragRunLength(isRow) * cell;

    int r = -offset;
    // A length of zero has to be kept out, as the loop below would never end with it.
    if (length > 0)
    {
        while (std::abs(r) >= length)
            r += r > 0 ? -length : length;
        // Past half the run the other way round is shorter. In a run of five cells of 60, a drag
        // of 200 gives r = -200; that exceeds 150, so r becomes 100, the same place reached from
        // the other side.
        if (std::abs(r) > length / 2)
            r += r > 0 ? -length : length;
    }
    int n = 0;
    const int cells = isRow ? OffsetToCells(-r, 0, &n) : OffsetToCells(0, -r, &n);

    if (rules->EveryShiftStands())
    {
        r += n * cell;
        CommitShift(dragCellX, dragCellY, cells, isRow);
        KVRFieldContext::PlaySample("SND_BTNCLICK");
    }
    else
    {
        // Resolve is given no shift, so the move must already stand on the board when it looks for
        // groups.
        CommitShift(dragCellX, dragCellY, cells, isRow);
        int groups = 0;
        int largest = 0;
        Resolve(&groups, &largest, 0);
        if (groups >= 1)
        {
            r += n * cell;
            SpawnLock();
        }
        else
        {
            // The opposite shift restores the run: 2 and then -2 in a run of five is 2 plus 3, a
            // full turn. Here r is not reduced by whole cells, so the slide covers the whole way
            // back.
            CommitShift(dragCellX, dragCellY, -cells, isRow);
            KVRFieldContext::PlaySample("SND_BADMOVE");
            if (isRow)
                if (KVRSavedGame* slot = CurrentSlot())
                {
                    slot->wrongMove = 1;
                    slot->cleanLevels = 0;
                    slot->trophyAwarded = 0;
                }
        }
    }
    // The run across the drag snaps to its cells; only the dragged run gets the remaining pixels
    // to slide.
    SnapRun(dragCellX, dragCellY, isRow ? 0 : 1, 0);
    if (isRow)
        SetRunMoving(dragCellX, dragCellY, 1, r, 0);
    else
        SetRunMoving(dragCellX, dragCellY, 0, 0, r);
}

void KVRField::CommitRowShift(int x, int y, int n)
{
    CommitShift(x, y, n, 1);
}

void KVRField::CommitColumnShift(int x, int y, int n)
{
    CommitShift(x, y, n, 0);
}

// Rotates the contents of the run through the cell by n places, wrapping at its ends. The items
// keep their cells and only the five fields of Crystal travel, so ice stays where it is.
void KVRField::CommitShift(int x, int y, int n, int isRow)
{
    if (n == 0)
        return;
    const int low = isRow ? RowRunLeft(x, y) : ColumnRunBottom(x, y);
    const int end = isRow ? RowRunEnd(y) : ColumnRunEnd(x);
    const int length = end - low;
    if (length <= 0)
        return;
    // The remainder keeps the sign of n, so a negative one is lifted into range: -1 in a run of
    // five becomes 4.
    n %= length;
    if (n < 0)
        n += length;

    struct Crystal
    {
        float posX;
        float posY;
        int type;
        int lock;
        int frame;
    };
    // The whole run is copied before a write, since writing in place would overwrite contents
    // still to be moved. Its cells must all hold an item, as they are read without a null test.
    std::vector<KVRFieldItem*> items;
    std::vector<Crystal> crystals;
    for (int i = low; i < end; ++i)
    {
        KVRFieldItem* item = isRow ? GetItem(i, y) : GetItem(x, i);
        items.push_back(item);
        crystals.push_back({item->posX, item->posY, item->type, item->lock, item->frame});
    }
    for (int i = 0; i < length; ++i)
    {
        const Crystal& c = crystals[static_cast<size_t>(i)];
        // The modulo wraps the far end round: with n 4 and length 5, the crystal at place 3 goes
        // to place 2.
        KVRFieldItem* to = items[static_cast<size_t>((i + n) % length)];
        to->posX = c.posX;
        to->posY = c.posY;
        to->type = c.type;
        to->lock = c.lock;
        to->frame = c.frame;
    }
}
