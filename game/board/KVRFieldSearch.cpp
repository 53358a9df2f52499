/*
 * Finds moves by trying shifts of every unlocked row and column run and counting the group that
 * the moved crystal would join. searchGrid is a snapshot of the board that stays fixed while
 * shifts are tried, and trialTypes is a scratch copy that each trial shifts and then eats up while
 * counting. The snapshot must be complete before any run is measured. Shifts that reach the group
 * size of the rules are collected, and a hint is drawn from them at random.
 */
#include "engine/core/GVCRandom.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <cstring>

namespace
{
// The range test comes before the lookup, so the loops that walk along a run can step off the
// board and simply stop. A hole and an empty cell both have type -1 and both end a run.
bool Present(const KVRSearchCell* grid, int x, int y)
{
    return x >= 0 && x <= 9 && y >= 0 && y <= 9 && grid[KVRField::GridIndex(x, y)].type != -1;
}
}

int KVRField::FindMove(int testOnly)
{
    candidateMoves.clear();
    candidateMoves.shrink_to_fit();
    const int quest = KVRFieldContext::Mode() == KVR_MODE_QUEST;
    for (int k = 0; k < 100; ++k)
    {
        KVRSearchCell& cell = searchGrid[k];
        cell = KVRSearchCell{};
        if (grid[k])
        {
            cell.type = grid[k]->type;
            cell.lock = quest ? grid[k]->lock : 0;
        }
    }
    // Locks need a second pass, because a run reaches cells on both sides that the first loop may
    // not have copied yet.
    for (int x = 0; x <= 9; ++x)
        for (int y = 0; y <= 9; ++y)
            if (Present(searchGrid, x, y))
            {
                KVRSearchCell& cell = searchGrid[GridIndex(x, y)];
                SearchRunLocks(x, y, &cell.rowLocked, &cell.columnLocked);
            }

    const int minimum = rules ? rules->MinGroupSize() : 3;
    for (int x = 0; x <= 9; ++x)
        for (int y = 0; y <= 9; ++y)
        {
            if (!Present(searchGrid, x, y))
                continue;
            const KVRSearchCell& cell = searchGrid[GridIndex(x, y)];
            if (!cell.rowLocked)
            {
                const int left = SearchRowLeft(x, y);
                const int right = SearchRowRight(x, y);
                // right is one past the run's last cell. For a run over x = 2..5 and a crystal at
                // 3, left is 2 and right is 6, so s goes from -1 to 2 and the crystal visits each
                // other cell of its run once.
                for (int s = left - x; s <= right - x - 1; ++s)
                {
                    if (s == 0)
                        continue;
                    SearchCopyTypes();
                    SearchShiftRow(x, y, s);
                    searchType = trialTypes[GridIndex(x + s, y)];
                    searchCount = 0;
                    SearchFloodFill(x + s, y);
                    // Only the group around this crystal is counted. Groups that the same shift
                    // gives other crystals of the run are found when the outer loops reach those.
                    if (searchCount >= minimum)
                        candidateMoves.push_back(KVRFieldMove{x, y, x + s, y});
                }
            }
            if (!cell.columnLocked)
            {
                const int bottom = SearchColumnBottom(x, y);
                const int top = SearchColumnTop(x, y);
                for (int s = bottom - y; s <= top - y - 1; ++s)
                {
                    if (s == 0)
                        continue;
                    SearchCopyTypes();
                    SearchShiftColumn(x, y, s);
                    searchType = trialTypes[GridIndex(x, y + s)];
                    searchCount = 0;
                    SearchFloodFill(x, y + s);
                    if (searchCount >= minimum)
                        candidateMoves.push_back(KVRFieldMove{x, y, x, y + s});
                }
            }
        }

    if (candidateMoves.empty())
        return 0;
    // A test leaves the hint fields alone but has still rebuilt candidateMoves.
    if (testOnly)
        return 1;
    GVRandomShuffle(candidateMoves.begin(), candidateMoves.end());
    hintMove = candidateMoves.front();
    hintVisibility = 1.0f;
    hintBlinkTime = 0.0f;
    hintBlinkPhase = 0;
    hintShown = 1;
    hintDismissed = 0;
    return 1;
}

void KVRField::SearchCopyTypes()
{
    for (int k = 0; k < 100; ++k)
        trialTypes[k] = searchGrid[k].type;
}

// One locked crystal blocks the whole run. Both walks start at the cell itself, which does no harm
// because the flags are only ever set.
void KVRField::SearchRunLocks(int x, int y, int* rowLock, int* columnLock) const
{
    *rowLock = 0;
    *columnLock = 0;
    for (int i = x; Present(searchGrid, i, y); ++i)
        *rowLock |= searchGrid[GridIndex(i, y)].lock != 0;
    for (int i = x; Present(searchGrid, i, y); --i)
        *rowLock |= searchGrid[GridIndex(i, y)].lock != 0;
    for (int j = y; Present(searchGrid, x, j); ++j)
        *columnLock |= searchGrid[GridIndex(x, j)].lock != 0;
    for (int j = y; Present(searchGrid, x, j); --j)
        *columnLock |= searchGrid[GridIndex(x, j)].lock != 0;
}

int KVRField::SearchRowLeft(int x, int y) const
{
    while (Present(searchGrid, x - 1, y))
        --x;
    return x;
}

// Returns the position after the last crystal, unlike SearchRowLeft, which returns the first one.
// The difference of the two is therefore the run's length.
int KVRField::SearchRowRight(int x, int y) const
{
    while (Present(searchGrid, x, y))
        ++x;
    return x;
}

int KVRField::SearchColumnBottom(int x, int y) const
{
    while (Present(searchGrid, x, y - 1))
        --y;
    return y;
}

int KVRField::SearchColumnTop(int x, int y) const
{
    while (Present(searchGrid, x, y))
        ++y;
    return y;
}

void KVRField::SearchShiftRow(int x, int y, int s)
{
    const int left = SearchRowLeft(x, y);
    const int length = SearchRowRight(x, y) - left;
    if (length <= 0)
        return;
    s %= length;
    if (s < 0)
        s += length;
    // Reads from the snapshot and writes to the trial copy, so no type is overwritten before it is
    // used. With a run over 2..5 and s = -1, s becomes 3, and the crystal at 2 wraps to 2 + (0 +
    // 3) % 4 = 5.
    for (int c = left; c < left + length; ++c)
        trialTypes[GridIndex(left + (c - left + s) % length, y)] = searchGrid[GridIndex(c, y)].type;
}

void KVRField::SearchShiftColumn(int x, int y, int s)
{
    const int bottom = SearchColumnBottom(x, y);
    const int length = SearchColumnTop(x, y) - bottom;
    if (length <= 0)
        return;
    s %= length;
    if (s < 0)
        s += length;
    for (int r = bottom; r < bottom + length; ++r)
        trialTypes[GridIndex(x, bottom + (r - bottom + s) % length)] = searchGrid[GridIndex(x, r)].type;
}

// The caller sets searchType and zeroes searchCount first. Counted cells are wiped from
// trialTypes, which is why each trial begins with SearchCopyTypes.
void KVRField::SearchFloodFill(int x, int y)
{
    if (x < 0 || x > 9 || y < 0 || y > 9)
        return;
    int& type = trialTypes[GridIndex(x, y)];
    if (type != searchType || type == -1)
        return;
    ++searchCount;
    // Wiping the cell before the recursion marks it as visited; otherwise two neighbours of one
    // type would call each other without end.
    type = -1;
    SearchFloodFill(x + 1, y);
    SearchFloodFill(x, y + 1);
    SearchFloodFill(x - 1, y);
    SearchFloodFill(x, y - 1);
}
