/*
 * Checks the rules objects that tell the board how each mode plays. A table compares their fixed
 * answers and ForMode's choice, and the fixture tests then ask IsWon and IsLost about real boards.
 * Those two read the current board and profile, so changing one cell or one bonus count is enough
 * to turn the answer.
 */
#include "tests/game/board/BoardTestKit.h"

#include "game/board/KVRGameRulesModes.h"

namespace
{
TEST(KVRGameRules, AnswersOfEachRulesObject)
{
    struct Row
    {
        KVRGameRules* rules;
        int answers[9];
    } rows[] = {
        {&g_RulesLogic, {1, 1, 0, 0, 0, 0, 0, 3, 0}},     {&g_RulesQuest, {1, 0, 1, 0, 1, 1, 0, 3, 1}},
        {&g_RulesRelax, {1, 0, 1, 1, 1, 1, 0, 3, 1}},     {&g_RulesEditLogic, {1, 1, 0, 0, 0, 0, 0, 2, 0}},
        {&g_RulesEditQuest, {0, 0, 0, 0, 0, 0, 0, 2, 0}}, {&g_RulesEditRelax, {0, 0, 0, 1, 0, 0, 0, 2, 0}},
        {&g_RulesSpare, {0, 0, 0, 0, 0, 0, 1, 2, 0}},
    };
    for (const Row& row : rows)
    {
        KVRGameRules& r = *row.rules;
        // The order here must match the columns of the answers table, since a failure names just
        // the column's number.
        const int got[9] = {r.CanDrag(),      r.EveryShiftStands(), r.HasBonuses(),
                            r.DropsStoredCrystals(), r.RefillsCells(), r.AutoResolves(),
                            r.Reserved(),     r.MinGroupSize(),     r.ItemsFall()};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], row.answers[i]) << "query " << i;
    }
    EXPECT_EQ(KVRGameRules::ForMode(KVR_MODE_LOGIC, 0), &g_RulesLogic);
    EXPECT_EQ(KVRGameRules::ForMode(KVR_MODE_RELAX, 1), &g_RulesEditRelax);
    EXPECT_EQ(KVRGameRules::ForMode(3, 0), nullptr);
}

class KVRGameRulesTests : public BoardTest
{
};

TEST_F(KVRGameRulesTests, LogicIsWonWhenEveryPositionMatchesTheLayout)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"01_", "2.3"});
    // Saving the board as its own layout makes the level won at once, with the empty cell and the
    // hole included. One changed crystal then breaks the match.
    KVRField::EditSaveLayout();
    EXPECT_EQ(g_RulesLogic.IsWon(), 1);
    Item(0, 0)->type = 5;
    EXPECT_EQ(g_RulesLogic.IsWon(), 0);
}

TEST_F(KVRGameRulesTests, QuestAndRelaxAreWonWhenNoIceIsLeft)
{
    SetBoard({"012", "345"});
    EXPECT_EQ(g_RulesQuest.IsWon(), 1);
    EXPECT_EQ(g_RulesRelax.IsWon(), 1);
    Item(2, 1)->ice = 1;
    EXPECT_EQ(g_RulesQuest.IsWon(), 0);
    EXPECT_EQ(g_RulesRelax.IsWon(), 0);
}

TEST_F(KVRGameRulesTests, QuestIsLostOnlyWithoutMoveAndWithoutBonus)
{
    SetBoard({"01", "23"});
    EXPECT_EQ(g_RulesQuest.IsLost(), 1);
    // A single bonus of one kind is enough to keep a board without moves from being lost.
    Profile().bonusCounts[3] = 1;
    EXPECT_EQ(g_RulesQuest.IsLost(), 0);
    Profile().bonusCounts[3] = 0;
    SetBoard({"0010"});
    EXPECT_EQ(g_RulesQuest.IsLost(), 0);
}

TEST_F(KVRGameRulesTests, TheEditorNeverWinsOrLosesAndCountsPairs)
{
    SetMode(KVR_MODE_QUEST, 1);
    SetBoard({"00"});
    EXPECT_EQ(board->rules->IsWon(), 0);
    EXPECT_EQ(board->rules->IsLost(), 0);
    int groups = 0;
    int largest = 0;
    // The editor's rules have a smallest group size of 2, so the pair counts here; the play modes
    // ask for 3.
    board->Resolve(&groups, &largest, 0);
    EXPECT_EQ(groups, 1);
}
}
