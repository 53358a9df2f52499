/*
 * Checks how the board starts, continues, completes and leaves levels under the Logic, Quest and
 * Relax rules. MakeLevels saves numbered levels into recording files and fills the mode's level
 * list; StartGame, LoadLevelNumber, AdvanceLevel and LevelComplete then work from that list and
 * the profile. The results are read from the cells, the profile and the log of calls the fake
 * world records. The mode has to be set before a level is advanced, as each one has its own list
 * and its own way on.
 */
#include "tests/game/board/BoardTestKit.h"

#include "game/board/KVRGameRulesModes.h"

namespace
{
class KVRFieldFlow : public BoardTest
{
protected:
    // Level files in the recording files: every level a 2 x 2 board whose first
    // cell carries the level's number as its ice (0..3).
    void MakeLevels(int mode, int count)
    {
        SetMode(mode);
        world->levelLists[static_cast<size_t>(mode)].clear();
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "L" + std::to_string(i);
            world->levelLists[static_cast<size_t>(mode)].push_back(name);
            SetBoard({"01", "23"});
            // The ice tells the levels apart after loading, but repeats every four: levels 1 and 5
            // both carry 1.
            Item(0, 1)->ice = i % 4;
            KVRField::SaveLevel(name);
        }
        // Leaves no cells behind, so those a test finds later come from a load and not from the
        // drawing above.
        KVRField::EditDeleteAllCells();
    }
};

TEST_F(KVRFieldFlow, LoadLevelNumberRefusesIndexesOutsideTheList)
{
    MakeLevels(KVR_MODE_RELAX, 3);
    EXPECT_EQ(board->LoadLevelNumber(-1), 0);
    EXPECT_EQ(board->LoadLevelNumber(3), 0);
    // The refused index is stored all the same, so after a 0 result levelIndex may point outside
    // the list.
    EXPECT_EQ(board->levelIndex, 3);
    EXPECT_EQ(board->LoadLevelNumber(2), 1);
    EXPECT_EQ(board->levelIndex, 2);
    world->levelLists[KVR_MODE_RELAX].clear();
    EXPECT_EQ(board->LoadLevelNumber(0), 0);
}

TEST_F(KVRFieldFlow, AFreshRelaxGameEntersFromAboveAndAContinuedOneDoesNot)
{
    MakeLevels(KVR_MODE_RELAX, 2);
    ASSERT_EQ(board->StartGame(0, &g_RulesRelax), 1);
    EXPECT_EQ(board->entering, 1);
    // A fresh board waits 50 pixels beyond the 768-pixel screen height and moves in from there; a
    // continued one is at its resting place at once.
    EXPECT_EQ(board->originY, 768 + 50);
    EXPECT_EQ(FakeWorld().Count("Control_CreateButtonBonus DLG_GAMEMENU_BTN_BONUS_FLY"), 1);

    // Cleared by hand so that a 1 after the second start could only come from that start.
    board->entering = 0;
    Profile().relaxSave.levelIndex = 1;
    ASSERT_EQ(board->StartGame(1, &g_RulesRelax), 1);
    EXPECT_EQ(board->entering, 0);
    EXPECT_EQ(board->originY, KVRGameWorld::ScreenScaleY(34));
    EXPECT_EQ(board->levelIndex, 1);
}

TEST_F(KVRFieldFlow, AContinuedQuestGameRestoresCellsBonusesAndClosedLocks)
{
    MakeLevels(KVR_MODE_QUEST, 5);
    KVRSavedGame& slot = Profile().questSave;
    slot.levelIndex = 2;
    slot.bonusCounts[4] = 3;
    // The fields are type, ice and lock. The level file has types 1 and 0 in these two cells, so
    // the 6 and 5 read back must come from the saved game.
    slot.cells[KVRField::GridIndex(1, 0)] = KVRSavedCell{6, 2, 1};
    slot.cells[KVRField::GridIndex(0, 0)] = KVRSavedCell{5, 0, 0};
    ASSERT_EQ(board->StartGame(1, &g_RulesQuest), 1);
    EXPECT_EQ(Profile().bonusCounts[4], 3);
    EXPECT_EQ(Item(1, 0)->type, 6);
    EXPECT_EQ(Item(1, 0)->ice, 2);
    EXPECT_EQ(Item(1, 0)->lock, 1);
    // The lock is restored in its closed frame, without playing its arrival again.
    EXPECT_EQ(Item(1, 0)->frame, 4);
    EXPECT_EQ(Item(0, 0)->lock, 0);
    EXPECT_EQ(Item(0, 0)->type, 5);

    // The list holds five levels, so a saved index of 9 makes the whole start fail.
    slot.levelIndex = 9;
    EXPECT_EQ(board->StartGame(1, &g_RulesQuest), 0);
}

TEST_F(KVRFieldFlow, RelaxWrapsToItsFirstLevel)
{
    MakeLevels(KVR_MODE_RELAX, 3);
    board->LoadLevelNumber(2);
    Profile().relaxSave.cleanLevels = 1;
    Profile().relaxSave.trophyAwarded = 1;
    board->AdvanceLevel();
    EXPECT_EQ(board->levelIndex, 0);
    // Level 2, the one left, has ice 2 in this cell, so 0 shows that the first level was really
    // loaded and not just its index set.
    EXPECT_EQ(Item(0, 1)->ice, 0);
    EXPECT_EQ(Profile().relaxSave.cleanLevels, 2);
    EXPECT_EQ(Profile().relaxSave.trophyAwarded, 0);
}

TEST_F(KVRFieldFlow, QuestMovesOnWithinALocationAndShowsTheMapAtItsEnd)
{
    MakeLevels(KVR_MODE_QUEST, 50);
    world->questPlayTime = 30.0f;
    board->LoadLevelNumber(3);
    Profile().questProgress = 3;
    board->AdvanceLevel();
    EXPECT_EQ(board->levelIndex, 4);
    EXPECT_EQ(Profile().questProgress, 4);
    EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f);
    EXPECT_EQ(FakeWorld().Count("Dialog_GameMap_Show"), 0);

    // Index 4 is the last level of its location: the map is shown and progress goes to 5, but the
    // board stays on level 4 and does not load the next.
    board->AdvanceLevel();
    EXPECT_EQ(board->levelIndex, 4);
    EXPECT_EQ(FakeWorld().Count("Dialog_GameMap_Show"), 1);
    EXPECT_EQ(FakeWorld().Count("QuestBanner_Hide"), 1);
    EXPECT_EQ(FakeWorld().trophiesAsked, std::vector<int>{});
    EXPECT_EQ(Profile().questProgress, 5);
}

TEST_F(KVRFieldFlow, LocationEndTrophies)
{
    MakeLevels(KVR_MODE_QUEST, 50);
    // Index 24 ends the first half of the 50 levels and index 49 the whole game, and those
    // trophies do not depend on hints: 24 earns its own with and without one. Index 9 has just the
    // no-hints trophy, so a used hint leaves it with none.
    struct Case
    {
        int index;
        int hintUsed;
        std::vector<int> trophies;
    } cases[] = {{24, 0, {KVR_TROPHY_HALF_THE_GAME}},
                 {49, 0, {KVR_TROPHY_ALL_CREATURES}},
                 {9, 0, {KVR_TROPHY_NO_HINTS}},
                 {9, 1, {}},
                 {24, 1, {KVR_TROPHY_HALF_THE_GAME}}};
    for (const Case& c : cases)
    {
        FakeWorld().trophiesAsked.clear();
        board->endTimer = 0.0f;
        Profile().questSave.hintUsed = c.hintUsed;
        board->LoadLevelNumber(c.index);
        board->AdvanceLevel();
        EXPECT_EQ(FakeWorld().trophiesAsked, c.trophies) << c.index;
        // A trophy sets the end timer to 4.5; without one it keeps the 0 set above.
        EXPECT_FLOAT_EQ(board->endTimer, c.trophies.empty() ? 0.0f : 4.5f) << c.index;
    }
}

TEST_F(KVRFieldFlow, WinningALogicLevelMarksItSolvedEvenWhenSolvedBefore)
{
    MakeLevels(KVR_MODE_LOGIC, 3);
    board->StartGame(0, &g_RulesLogic);
    board->LoadLevelNumber(1);
    // The second round finds the flag already set and must still show the dialog and refresh the
    // menu.
    for (int round = 0; round < 2; ++round)
    {
        board->LevelComplete();
        EXPECT_EQ(Profile().logicSolved[1], 1);
    }
    EXPECT_EQ(FakeWorld().Count("Dialog_LogicSolved_Show"), 2);
    // The log line holds the flag's value at the time of the call: it is 1 while the menu pages
    // update and back to 0 afterwards.
    EXPECT_EQ(FakeWorld().Count("LogicMenu_UpdatePages logicSolveRecount=1"), 2);
    EXPECT_EQ(world->logicSolveRecount, 0);
    EXPECT_EQ(board->entering, 0);
}

TEST_F(KVRFieldFlow, ALogicIndexPastTheSolvedFlagsIsGuarded)
{
    MakeLevels(KVR_MODE_LOGIC, 1);
    // Set directly, as the list has a single level; 150 lies beyond the solved flags, and
    // completing it must not write to any of them.
    board->levelIndex = 150;
    board->LevelComplete();
    for (uint8_t flag : Profile().logicSolved)
        EXPECT_EQ(flag, 0);
}

TEST_F(KVRFieldFlow, AnEmptyListStopsTheAdvance)
{
    SetMode(KVR_MODE_RELAX);
    SetBoard({"01"});
    board->AdvanceLevel();
    EXPECT_EQ(Types(1), "01........");
}
}
