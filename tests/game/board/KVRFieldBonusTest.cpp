/*
 * Applies each kind of bonus to boards written as text and checks which cells burst, which sample
 * plays and what becomes of ice, locks, score and bonus counts. A test lays its board with
 * SetBoard, calls the static KVRField::ApplyBonus with a screen point and reads the item states
 * back, mostly through Bursting. ApplyBonus answers whether the point lies on a cell, not whether
 * something burst. Two further tests fix how a random number turns into a bonus kind, and one
 * fixes when a bonus flight may start.
 */
#include "tests/game/board/BoardTestKit.h"

#include "tests/fakes/FixedRandom.h"

#include <array>

namespace
{
class KVRFieldBonus : public BoardTest
{
protected:
    // Which cells burst, as text: 'x' bursting, '.' no cell, 'o' left alone.
    std::string Bursting(int rows) const
    {
        // Rows go from the top down, the order in which SetBoard takes them, so a result can be
        // laid over its board. A cell without a crystal still has an item and reads 'o'.
        std::string text;
        for (int y = rows - 1; y >= 0; --y)
        {
            for (int x = 0; x < 10; ++x)
            {
                const KVRFieldItem* item = board->GetItem(x, y);
                text += !item ? '.' : item->state == 3 ? 'x' : 'o';
            }
            if (y > 0)
                text += '\n';
        }
        return text;
    }
};

TEST_F(KVRFieldBonus, EachKindRemovesItsPattern)
{
    // Kind 0 takes one cell, 1 the run between holes, 2 a square of three by three, 3 the crystals
    // of the type hit, 4 the whole board. Kind 2 at (0, 0) keeps four cells, as the rest of its
    // square is off the grid.
    struct Case
    {
        int kind;
        int x, y;
        const char* sample;
        std::string burst;
    } cases[] = {
        {0, 4, 1, "SND_BONUS_1", "oo.oooo.oo\noo.oxoo.oo\noo.oooo.oo"},
        {1, 4, 1, "SND_BONUS_2", "oo.oooo.oo\noo.xxxx.oo\noo.oooo.oo"},
        {2, 0, 0, "SND_BONUS_3", "oo.oooo.oo\nxx.oooo.oo\nxx.oooo.oo"},
        {3, 0, 2, "SND_BONUS_4", "xo.ooox.oo\noo.xooo.xo\nox.ooox.ox"},
        {4, 9, 2, "SND_BONUS_5", "xx.xxxx.xx\nxx.xxxx.xx\nxx.xxxx.xx"},
    };
    for (const Case& c : cases)
    {
        SetBoard({"01.2340.12", "12.0234.01", "20.1230.20"});
        HostRecord().samples.clear();
        // Not zero beforehand, so the 0 expected below proves that a bonus ends a running combo.
        board->combo = 3;
        EXPECT_EQ(KVRField::ApplyBonus(c.kind, CenterX(c.x), CenterY(c.y)), 1) << c.kind;
        EXPECT_EQ(Bursting(3), c.burst) << c.kind;
        EXPECT_EQ(HostRecord().samples, std::vector<std::string>{c.sample}) << c.kind;
        EXPECT_EQ(board->combo, 0) << c.kind;
    }
}

TEST_F(KVRFieldBonus, APointOnNoCellAppliesNothing)
{
    SetBoard({"01.2"});
    EXPECT_EQ(KVRField::ApplyBonus(0, CenterX(2), CenterY(0)), 0);
    EXPECT_EQ(KVRField::ApplyBonus(0, board->originX + 10 * board->cellWidth, CenterY(0)), 0);
    // An unknown kind on a real cell still returns 1, yet it bursts nothing and makes no sound.
    EXPECT_EQ(KVRField::ApplyBonus(7, CenterX(0), CenterY(0)), 1);
    EXPECT_EQ(Bursting(1), "oo.o......");
    EXPECT_TRUE(HostRecord().samples.empty());
}

TEST_F(KVRFieldBonus, ColorBurnOnAnEmptyCellStillSounds)
{
    SetBoard({"0_0"});
    // The hit cell holds no crystal, so there is no type to match and both 0s stay.
    EXPECT_EQ(KVRField::ApplyBonus(3, CenterX(1), CenterY(0)), 1);
    EXPECT_EQ(Bursting(1), "ooo.......");
    EXPECT_EQ(HostRecord().Count("SND_BONUS_4"), 1);
}

TEST_F(KVRFieldBonus, RandomKindsFollowTheirShares)
{
    int counts[5] = {};
    for (int i = 0; i < 20000; ++i)
        ++counts[board->RandomBonusKind()];
    // With 20000 draws a share of 0.35 has a standard deviation of about 0.0034, so a tolerance of
    // 0.015 leaves more than four of them.
    const double expected[5] = {0.35, 0.35, 0.20, 0.07, 0.03};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(counts[k] / 20000.0, expected[k], 0.015) << k;
}

TEST_F(KVRFieldBonus, NoSecondFlightWhileOneFlies)
{
    SetBoard({"0"});
    board->StartBonusFly(1, 10, 10);
    // Ignored: the flight under way keeps its kind and its start point.
    board->StartBonusFly(3, 20, 20);
    EXPECT_EQ(board->flyKind, 1);
    EXPECT_EQ(board->flyStartX, 10);
    SetMode(KVR_MODE_LOGIC);
    // Cleared by hand, so that the refusal in Logic comes from the mode and not from a flight
    // still running.
    board->flyActive = 0;
    board->StartBonusFly(3, 20, 20);
    EXPECT_EQ(board->flyActive, 0);
}

TEST_F(KVRFieldBonus, PatternsStopAtHolesAndGridEdges)
{
    // Ten full rows with a hole left of the top-right corner's lower neighbour.
    std::vector<std::string> tall(10, "0123456701");
    tall[1] = "01234567.1";
    // The square around (9, 9) keeps (8, 9), (9, 9) and (9, 8), because (8, 8) is the hole and the
    // rest lies off the grid.
    std::string tallBurst = "ooooooooxx\noooooooo.x";
    for (int y = 7; y >= 0; --y)
        tallBurst += "\noooooooooo";
    const struct
    {
        std::vector<std::string> rows;
        int kind;
        int x, y;
        std::string burst;
    } cases[] = {
        {{"01.234.5"}, 1, 4, 0, "oo.xxx.o.."},
        {{"01.234.5"}, 1, 0, 0, "xx.ooo.o.."},
        {{"01.234.5"}, 1, 7, 0, "oo.ooo.x.."},
        {{"01.234.5"}, 2, 7, 0, "oo.ooo.x.."},
        {tall, 2, 9, 9, tallBurst},
    };
    for (const auto& c : cases)
    {
        SetBoard(c.rows);
        const int rows = static_cast<int>(c.rows.size());
        EXPECT_EQ(KVRField::ApplyBonus(c.kind, CenterX(c.x), CenterY(c.y)), 1) << c.kind << " " << c.x;
        EXPECT_EQ(Bursting(rows), c.burst) << c.kind << " " << c.x;
    }
}

TEST_F(KVRFieldBonus, TheBoardsEdgeLinesAreOnNoCell)
{
    SetBoard(std::vector<std::string>(10, "0123456701"));
    const int right = board->originX + 10 * board->cellWidth;
    const int top = board->originY + 10 * board->cellHeight;
    // A cell owns its left and bottom edges but not its right and top ones, so originX is on the
    // board while originX + 10 * cellWidth is not.
    const struct
    {
        int x, y;
        int applied;
    } cases[] = {
        {right, CenterY(5), 0},
        {right - 1, CenterY(5), 1},
        {CenterX(5), top, 0},
        {CenterX(5), top - 1, 1},
        {board->originX - 1, CenterY(5), 0},
        {CenterX(5), board->originY - 1, 0},
        {board->originX, board->originY, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVRField::ApplyBonus(0, c.x, c.y), c.applied) << c.x << ", " << c.y;
}

TEST_F(KVRFieldBonus, IceAndLocksUnderTheBonuses)
{
    // Ice 1, 2, 3, 0 and locks on the second and fourth crystal. Pop melts one
    // level of ice with a shard; the shuffle melts none and still breaks locks.
    const struct
    {
        int kind;
        int x;
        std::array<int, 4> ice;
        std::array<int, 4> locks;
        size_t shards;
        int lockBreaks;
    } cases[] = {
        {0, 2, {1, 2, 2, 0}, {0, 1, 0, 1}, 1, 0},
        {2, 1, {0, 1, 2, 0}, {0, 0, 0, 1}, 3, 1},
        {4, 0, {1, 2, 3, 0}, {0, 0, 0, 0}, 0, 2},
    };
    // Kind 2 at x 1 covers x 0 to 2: ice 1, 2, 3 becomes 0, 1, 2 with three shards, and the lock
    // at x 1 breaks while the one at x 3 holds.
    for (const auto& c : cases)
    {
        SetBoard({"0123"});
        for (int x = 0; x < 4; ++x)
            Item(x, 0)->ice = x < 3 ? x + 1 : 0;
        Item(1, 0)->lock = 1;
        Item(3, 0)->lock = 1;
        board->popEffects.clear();
        board->lockAnims.clear();
        HostRecord().samples.clear();
        ASSERT_EQ(KVRField::ApplyBonus(c.kind, CenterX(c.x), CenterY(0)), 1) << c.kind;
        std::array<int, 4> ice{};
        std::array<int, 4> locks{};
        for (int x = 0; x < 4; ++x)
        {
            ice[static_cast<size_t>(x)] = Item(x, 0)->ice;
            locks[static_cast<size_t>(x)] = Item(x, 0)->lock;
        }
        EXPECT_EQ(ice, c.ice) << c.kind;
        EXPECT_EQ(locks, c.locks) << c.kind;
        EXPECT_EQ(board->popEffects.size(), c.shards) << c.kind;
        EXPECT_EQ(HostRecord().Count("SND_LOCK_BREAK"), c.lockBreaks) << c.kind;
        EXPECT_EQ(board->shuffling, 0) << c.kind;
    }
}

TEST_F(KVRFieldBonus, RemovedCrystalsScoreNothingAndCostNoBonus)
{
    // The refill draws the types 0, 1, 3, 5 in turn, which make no new group
    // on this row; the iced crystal behind the hole keeps the level open.
    const struct
    {
        int kind;
        int x;
        int removed;
    } cases[] = {{0, 3, 1}, {1, 3, 8}, {2, 3, 3}, {3, 3, 1}, {4, 3, 9}};
    // Kind 1 takes the run x 0 to 7, hence 8; kind 4 also takes the crystal behind the hole, hence
    // 9; type 3 stands on the row once, hence 1 for kind 3.
    for (const auto& c : cases)
    {
        FixedRandom random({0.0f, 0.2f, 0.45f, 0.7f});
        SetBoard({"01234567.5"});
        Item(9, 0)->ice = 1;
        Profile() = KVRProfile{};
        for (int& count : Profile().bonusCounts)
            count = 2;
        ASSERT_EQ(KVRField::ApplyBonus(c.kind, CenterX(c.x), CenterY(0)), 1) << c.kind;
        ASSERT_TRUE(RunUntilRest(16, 4000)) << c.kind;
        EXPECT_EQ(Profile().crystalsDestroyed, c.removed) << c.kind;
        EXPECT_EQ(Profile().questScore, 0) << c.kind;
        // Applying a bonus does not lower its count, whatever the kind.
        EXPECT_EQ(std::to_array(Profile().bonusCounts), (std::array<int, 5>{2, 2, 2, 2, 2})) << c.kind;
        EXPECT_EQ(Types(1).find('_'), std::string::npos) << c.kind;
    }
}

TEST_F(KVRFieldBonus, RandomKindsChangeExactlyAtTheirBounds)
{
    const struct
    {
        float r;
        int kind;
    } cases[] = {{0.0f, 0}, {0.3499f, 0}, {0.35f, 1}, {0.6999f, 1}, {0.7f, 2},
                 {0.8999f, 2}, {0.9f, 3}, {0.9699f, 3}, {0.97f, 4}, {0.9999f, 4}};
    // The bounds are the running sums of the shares, 0.35, 0.70, 0.90 and 0.97, and a number equal
    // to a bound already belongs to the next kind.
    for (const auto& c : cases)
    {
        FixedRandom random({c.r});
        EXPECT_EQ(board->RandomBonusKind(), c.kind) << c.r;
    }
}
}
