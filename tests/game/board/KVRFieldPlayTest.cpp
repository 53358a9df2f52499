#include "tests/game/board/BoardTestKit.h"

#include "game/board/KVRGameRulesModes.h"

namespace
{
// A whole Quest level played headless by a bot that drags the first move the
// search offers whenever the board rests, at a normal and at a very high frame
// rate: the level must be won either way.
class KVRFieldPlay : public BoardTest, public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(KVRFieldPlay, ABotWinsAQuestLevel)
{
    const uint32_t frameMs = GetParam();
    SetMode(KVR_MODE_QUEST);
    FakeWorld().penguinsLeft = 1000;
    // Empty cells: the refill brings the crystals, as in a Relax level.
    SetBoard({"______", "______", "______", "______", "______", "______"});
    for (int x = 0; x < 6; ++x)
        Item(x, (x * 2) % 6)->ice = 1 + x % 3;
    board->locksSensitivity = 8;
    KVRField::SaveLevel("bot");
    world->levelLists[KVR_MODE_QUEST] = {"bot"};
    ASSERT_EQ(board->StartGame(0, &g_RulesQuest), 1);
    ASSERT_EQ(board->LoadLevelNumber(0), 1);

    int moves = 0;
    bool won = false;
    const uint32_t limitMs = 10u * 60u * 1000u;
    for (uint32_t t = 0; t < limitMs && !won; t += frameMs)
    {
        Frame(frameMs);
        won = board->levelComplete != 0;
        if (won || !Resting() || board->noMoves)
            continue;
        if (!board->FindMove(1))
            continue;
        const KVRFieldMove m = board->candidateMoves.front();
        Drag(CenterX(m.startX), CenterY(m.startY), CenterX(m.targetX), CenterY(m.targetY), 12);
        ++moves;
    }
    EXPECT_TRUE(won) << "after " << moves << " moves";
    EXPECT_GT(moves, 0);
    EXPECT_GT(Profile().questScore, 0);
    EXPECT_EQ(FakeWorld().Count("IceCube_Break"), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, KVRFieldPlay, ::testing::Values(16u, 1u),
                         [](const ::testing::TestParamInfo<uint32_t>& p) {
                             return p.param == 16u ? std::string("At60Fps") : std::string("At1000Fps");
                         });
}
