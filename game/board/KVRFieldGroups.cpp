/*
 * Finds groups of touching cells of one kind and bursts them, and by chance sends a lock. Resolve
 * copies the board into a snapshot, measures groups with FloodFill and, when asked, bursts them
 * with PopGroup. Both walkers compare against groupType and mark the snapshot, whose flags are
 * cleared by TakeSnapshot, so one pass counts no cell twice. SpawnLock works apart from this and
 * just queues an arrival animation.
 */
#include "engine/core/GVCRandom.h"
#include "engine/core/GVMath.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRCellPos.h"
#include "game/board/KVRCountUp.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <algorithm>
#include <vector>

void KVRField::TakeSnapshot()
{
    for (int c = 0; c <= 11; ++c)
        for (int r = 0; r <= 11; ++r)
        {
            // The snapshot is shifted by one to leave a ring around the 10 by 10 board:
            // snapshot[4][8] is cell (3, 7).
            KVRSnapshotCell& s = snapshot[c][r];
            const KVRFieldItem* item = GetItem(c - 1, r - 1);
            s.type = item ? item->type : -1;
            s.x = item ? item->cellX : 0;
            s.y = item ? item->cellY : 0;
            s.popped = 0;
            s.filled = 0;
        }
}

// Recursion on three neighbours, a loop on the fourth: the depth stays within
// the board's 100 cells.
void KVRField::FloodFill(int c, int r)
{
    while (c >= 0 && c <= 11 && r >= 0 && r <= 11)
    {
        KVRSnapshotCell& s = snapshot[c][r];
        if (s.type != groupType || s.filled || s.popped)
            return;
        ++groupSize;
        // Marked before recursing, or two neighbours would keep calling each other without end.
        s.filled = 1;
        FloodFill(c + 1, r);
        FloodFill(c - 1, r);
        FloodFill(c, r + 1);
        --r;
    }
}

void KVRField::PopGroup(int c, int r)
{
    while (c >= 0 && c <= 11 && r >= 0 && r <= 11)
    {
        KVRSnapshotCell& s = snapshot[c][r];
        // The filled flag is not tested, as FloodFill has already set it on this very group; the
        // same kind and neighbour rule reaches the same cells.
        if (s.type != groupType || s.popped)
            return;
        s.popped = 1;
        if (KVRFieldItem* item = GetItem(c - 1, r - 1))
        {
            KVRProfile* profile = CurrentProfile();
            const int mode = KVRFieldContext::Mode();
            // Each cell counts combo + 1, so four cells at combo 2 bring 12 points.
            if (profile && mode == KVR_MODE_QUEST)
                KVRCountUp(profile->questScore, combo + 1);
            else if (profile && mode == KVR_MODE_RELAX)
                KVRCountUp(profile->relaxScore, combo + 1);
            // The point a won bonus flies from; a running flight keeps its own,
            // else the button would jump back to each later burst.
            if (!flyActive)
            {
                flyStartX = item->targetX;
                flyStartY = item->targetY;
            }
            if (profile && mode == KVR_MODE_RELAX)
                KVRCountUp(profile->relaxCrystals);
            item->Pop();
        }
        PopGroup(c + 1, r);
        PopGroup(c - 1, r);
        PopGroup(c, r + 1);
        --r;
    }
}

// The count in groups is added to, so the caller must set its starting value, while largest is
// overwritten. With burst 0 the groups are measured but no cell bursts.
void KVRField::Resolve(int* groups, int* largest, int burst)
{
    TakeSnapshot();
    sameType = 1;
    firstGroupType = -1;
    int largestSoFar = 0;
    const int minimum = rules ? rules->MinGroupSize() : 3;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c)
        {
            const KVRSnapshotCell& s = snapshot[c][r];
            // The filled test also skips the remaining cells of a group that proved too small.
            if (s.filled || s.popped || s.type == -1)
                continue;
            groupSize = 0;
            groupType = s.type;
            FloodFill(c, r);
            if (groupSize < minimum)
                continue;
            if (firstGroupType == -1)
                firstGroupType = groupType;
            else if (firstGroupType != groupType)
                sameType = 0;
            // Combos 1..9 become picture indices 0..8, and the last is drawn four times as wide.
            if (combo >= 1 && combo <= 9)
                scoreUps.emplace_back(static_cast<float>(cellWidth * c), static_cast<float>(cellHeight * r),
                                      static_cast<float>(KVRGameWorld::ScreenScaleX(combo == 9 ? 256 : 64)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleY(64)), combo - 1, 2.0f);
            ++*groups;
            largestSoFar = std::max(largestSoFar, groupSize);
            if (burst)
                PopGroup(c, r);
        }
    if (sameType && *groups >= 3 && g_World)
        g_World->Trophy_GetStart(KVR_TROPHY_SAME_KIND_GROUPS);
    *largest = largestSoFar;
}

void KVRField::SpawnLock()
{
    if (KVRFieldContext::Mode() != KVR_MODE_QUEST)
        return;
    // Without a sensitivity no lock comes, even on a draw of exactly 0.
    if (locksSensitivity <= 0)
        return;
    // Each point of sensitivity is worth 2.5 on a scale of 100: at 4, a draw above 10 brings no
    // lock.
    if (100.0f * g_pMath->RandUnit() > static_cast<float>(locksSensitivity) * 10.0f * 0.25f)
        return;
    // Rows here count in grid order: k = 23 is row 2, column 3, although EditCreateAllCells gives
    // that item a cellY of 7.
    std::vector<KVRCellPos> candidates;
    for (int k = 0; k < 100; ++k)
        if (grid[k] && !grid[k]->lock)
            candidates.push_back(KVRCellPos{k / 10, k % 10});
    if (candidates.empty())
        return;
    GVRandomShuffle(candidates.begin(), candidates.end());
    KVRLockAnim arriving;
    arriving.row = candidates.front().row;
    arriving.column = candidates.front().column;
    arriving.kind = 1;
    lockAnims.push_back(arriving);
    KVRFieldContext::PlaySample("SND_LOCK_GET");
}
