#include "tests/game/board/BoardTestKit.h"

namespace
{
class KVRFieldBonus : public BoardTest
{
protected:
    // Which cells burst, as text: 'x' bursting, '.' no cell, 'o' left alone.
    std::string Bursting(int rows) const
    {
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
    EXPECT_EQ(KVRField::ApplyBonus(7, CenterX(0), CenterY(0)), 1);
    EXPECT_EQ(Bursting(1), "oo.o......");
    EXPECT_TRUE(HostRecord().samples.empty());
}

TEST_F(KVRFieldBonus, ColorBurnOnAnEmptyCellStillSounds)
{
    SetBoard({"0_0"});
    EXPECT_EQ(KVRField::ApplyBonus(3, CenterX(1), CenterY(0)), 1);
    EXPECT_EQ(Bursting(1), "ooo.......");
    EXPECT_EQ(HostRecord().Count("SND_BONUS_4"), 1);
}

TEST_F(KVRFieldBonus, RandomKindsFollowTheirShares)
{
    int counts[5] = {};
    for (int i = 0; i < 20000; ++i)
        ++counts[board->RandomBonusKind()];
    const double expected[5] = {0.35, 0.35, 0.20, 0.07, 0.03};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(counts[k] / 20000.0, expected[k], 0.015) << k;
}

TEST_F(KVRFieldBonus, NoSecondFlightWhileOneFlies)
{
    SetBoard({"0"});
    board->StartBonusFly(1, 10, 10);
    board->StartBonusFly(3, 20, 20);
    EXPECT_EQ(board->flyKind, 1);
    EXPECT_EQ(board->flyStartX, 10);
    SetMode(0);
    board->flyActive = 0;
    board->StartBonusFly(3, 20, 20);
    EXPECT_EQ(board->flyActive, 0);
}
}
