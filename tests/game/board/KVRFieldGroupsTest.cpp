/*
 * Checks how the board finds, scores and bursts groups of like crystals, and how locks, ice and
 * trophies follow from that. Each test lays out a small board as text, sets the few fields it
 * depends on, calls the board or a cell directly, and reads the outcome from the player's profile,
 * the fake world's records or the board's effect lists. Those records grow during a test, so one
 * that acts twice expects totals or clears them in between. No frames are run here: only immediate
 * effects are seen.
 */
#include "tests/game/board/BoardTestKit.h"

#include "engine/core/GVCRandom.h"

namespace
{
class KVRFieldGroups : public BoardTest
{
protected:
    // The fake world's lines asking for the trophy (a prefix: 1 also counts 10 to 15).
    static int Asked(KVRTrophy trophy) { return FakeWorld().Count("Trophy_GetStart " + std::to_string(trophy)); }

    // Passes 0 as Resolve's last argument, which counts the groups without bursting them; tests
    // that want the burst itself pass 1.
    int CountGroups(int* largest = nullptr)
    {
        int groups = 0;
        int big = 0;
        board->Resolve(&groups, &big, 0);
        if (largest)
            *largest = big;
        return groups;
    }
};

TEST_F(KVRFieldGroups, GroupsAreEdgeConnectedRunsOfTheMinimumSize)
{
    // Three is the least size: "01" over "00" has three touching 0s and makes one group, while the
    // pairs of "0011" give a largest of 0, not 2.
    struct Case
    {
        std::vector<std::string> rows;
        int groups;
        int largest;
    } cases[] = {
        {{"01", "00"}, 1, 3},            // an L
        {{"0011"}, 0, 0},                // two pairs
        {{"0.00"}, 0, 0},                // a hole breaks it
        {{"0_00"}, 0, 0},                // so does an empty cell
        {{"1111", "2223"}, 2, 4},
        {{"10", "01"}, 0, 0},            // diagonals do not connect
        {{"0000000000"}, 1, 10},
    };
    for (const Case& c : cases)
    {
        SetBoard(c.rows);
        int largest = -1;
        EXPECT_EQ(CountGroups(&largest), c.groups) << c.rows[0];
        EXPECT_EQ(largest, c.largest) << c.rows[0];
    }
}

TEST_F(KVRFieldGroups, ThreeGroupsOfOneKindAskForTrophyZeroAlsoWhenOnlyCounted)
{
    // Four groups, but only two of kind 0, so nothing is asked. The next board has three of kind
    // 0.
    SetBoard({"000.111", "...", "222.000"});
    EXPECT_EQ(CountGroups(), 4);
    EXPECT_EQ(Asked(KVR_TROPHY_SAME_KIND_GROUPS), 0);
    SetBoard({"000.000", "...", "000"});
    EXPECT_EQ(CountGroups(), 3);
    EXPECT_EQ(Asked(KVR_TROPHY_SAME_KIND_GROUPS), 1);
}

TEST_F(KVRFieldGroups, BurstsScoreByTheComboAndAddScoreUpsFromTheSecondOn)
{
    SetBoard({"0001112"});
    int groups = 0;
    int largest = 0;
    board->combo = 0;
    board->Resolve(&groups, &largest, 1);
    // Two groups of three at combo 0: six crystals, each worth 1.
    EXPECT_EQ(Profile().questScore, 6);
    EXPECT_TRUE(board->scoreUps.empty());
    EXPECT_EQ(Profile().crystalsDestroyed, 6);

    SetBoard({"333", "..3"});
    board->combo = 1;
    groups = 0;
    board->Resolve(&groups, &largest, 1);
    // At combo 1 each of the four crystals counts double, on top of the 6 from the first burst.
    EXPECT_EQ(Profile().questScore, 6 + 4 * 2);
    ASSERT_EQ(board->scoreUps.size(), 1u);
    EXPECT_EQ(board->scoreUps[0].frame, 0);
    // Placed by the group's lowest, then leftmost cell: (2, 0), snapshot (3, 1).
    EXPECT_FLOAT_EQ(board->scoreUps[0].x, static_cast<float>(board->cellWidth * 3));
    EXPECT_FLOAT_EQ(board->scoreUps[0].y, static_cast<float>(board->cellHeight * 1));
    EXPECT_EQ(Item(0, 1)->state, 3);
}

TEST_F(KVRFieldGroups, RelaxCountsItsScoreAndCrystals)
{
    SetMode(KVR_MODE_RELAX);
    SetBoard({"444"});
    int groups = 0;
    int largest = 0;
    board->Resolve(&groups, &largest, 1);
    EXPECT_EQ(Profile().relaxScore, 3);
    EXPECT_EQ(Profile().relaxCrystals, 3);
    EXPECT_EQ(Profile().questScore, 0);
}

TEST_F(KVRFieldGroups, ABurstLockBreaksAndIceMeltsWithAShard)
{
    SetBoard({"5"});
    KVRFieldItem* item = Item(0, 0);
    item->lock = 1;
    item->ice = 2;
    item->Pop();
    EXPECT_EQ(HostRecord().Count("SND_LOCK_BREAK"), 1);
    EXPECT_EQ(item->lock, 0);
    EXPECT_EQ(item->ice, 1);
    ASSERT_EQ(board->popEffects.size(), 1u);
    // The effect keeps the ice as it was before the melt, while the cell is already down to 1.
    EXPECT_EQ(board->popEffects[0].ice, 2);
    ASSERT_EQ(board->lockAnims.size(), 1u);
    EXPECT_EQ(board->lockAnims[0].kind, 0);
    EXPECT_EQ(board->lockAnims[0].x, item->targetX);
}

TEST_F(KVRFieldGroups, TheShuffleBreaksLocksButMeltsNoIce)
{
    SetBoard({"56"});
    Item(0, 0)->lock = 1;
    Item(0, 0)->ice = 2;
    Item(1, 0)->ice = 1;
    board->BonusShuffle(0, 0);
    EXPECT_EQ(Item(0, 0)->ice, 2);
    EXPECT_EQ(Item(1, 0)->ice, 1);
    EXPECT_EQ(Item(0, 0)->lock, 0);
    EXPECT_TRUE(board->popEffects.empty());
    EXPECT_EQ(Item(1, 0)->state, 3);
}

TEST_F(KVRFieldGroups, ThreeLocksBrokenInOnePassAskForTrophyOne)
{
    SetBoard({"111"});
    for (int x = 0; x < 3; ++x)
        Item(x, 0)->lock = 1;
    int groups = 0;
    int largest = 0;
    board->Resolve(&groups, &largest, 1);
    EXPECT_EQ(Asked(KVR_TROPHY_THREE_LOCKS), 1);
}

TEST_F(KVRFieldGroups, CrystalCounterTrophiesByTheNewCount)
{
    SetBoard({"0"});
    struct Case
    {
        int before;
        int trophy;
    } cases[] = {{9998, -1},
                 {9999, KVR_TROPHY_10K_CRYSTALS},
                 {99999, KVR_TROPHY_100K_CRYSTALS},
                 {999999, KVR_TROPHY_MILLION_CRYSTALS}};
    for (const Case& c : cases)
    {
        FakeWorld().trophiesAsked.clear();
        Profile().crystalsDestroyed = c.before;
        // Set again so that each Pop has a crystal to burst, whatever the last one left. From 9999
        // the count reaches 10000 and asks; from 9998 it stops one short.
        Item(0, 0)->type = 0;
        Item(0, 0)->Pop();
        if (c.trophy < 0)
            EXPECT_TRUE(FakeWorld().trophiesAsked.empty());
        else
            EXPECT_EQ(FakeWorld().trophiesAsked, std::vector<int>{c.trophy});
    }
}

TEST_F(KVRFieldGroups, LocksComeOnlyInQuestAndByTheSensitivity)
{
    SetBoard({"0123", "4567"});
    board->locksSensitivity = 0;
    for (int i = 0; i < 50; ++i)
        board->SpawnLock();
    EXPECT_TRUE(board->lockAnims.empty());

    board->locksSensitivity = 40;
    for (int i = 0; i < 5; ++i)
        board->SpawnLock();
    EXPECT_EQ(board->lockAnims.size(), 5u);
    EXPECT_EQ(HostRecord().Count("SND_LOCK_GET"), 5);
    for (const KVRLockAnim& anim : board->lockAnims)
    {
        EXPECT_EQ(anim.kind, 1);
        // Animation rows count from the top, so the bottom two of the ten rows, the ones with
        // cells here, are 8 and 9.
        EXPECT_TRUE(anim.row == 8 || anim.row == 9);
        EXPECT_LT(anim.column, 4);
    }

    SetMode(KVR_MODE_RELAX);
    board->lockAnims.clear();
    // The sensitivity is still 40, so the mode alone keeps the lock away.
    board->SpawnLock();
    EXPECT_TRUE(board->lockAnims.empty());
}

TEST_F(KVRFieldGroups, TheLockPlaceRepeatsFromTheGeneratorsStart)
{
    SetBoard({"0123456789", "0123456789"});
    board->locksSensitivity = 40;
    const auto place = [&] {
        // Seeding before each spawn makes both calls draw the same numbers; clearing the list
        // makes at(0) the lock just spawned.
        GVCSrand(1);
        board->lockAnims.clear();
        board->SpawnLock();
        return std::pair<int, int>(board->lockAnims.at(0).row, board->lockAnims.at(0).column);
    };
    EXPECT_EQ(place(), place());
}
}
