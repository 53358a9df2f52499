/*
 * Runs the board's update and checks falling, refilling, bursting, trophies, level ends and
 * slides. Frame drives whole frames of a given length, while UpdateMatch runs a single pass of the
 * match logic. Tests put the board straight into the situation they need by writing its fields,
 * such as combo, levelTime or previousMoving. Results are read from the board and profile and from
 * the requests and sounds the fakes recorded. Many boards carry one iced cell, since a Quest or
 * Relax board without ice counts as won.
 */
#include "tests/game/board/BoardTestKit.h"

#include <limits>

namespace
{
class KVRFieldUpdate : public BoardTest
{
protected:
    // The fake world's lines asking for the trophy (a prefix: 1 also counts 10 to 15).
    static int Asked(KVRTrophy trophy) { return FakeWorld().Count("Trophy_GetStart " + std::to_string(trophy)); }
};

TEST_F(KVRFieldUpdate, CrystalsFallAcrossHolesAndPastBurstingOnes)
{
    SetMode(KVR_MODE_QUEST);
    // The rows run from top to bottom: a crystal, a hole with no cell, and an empty cell at y = 0
    // where the crystal must land.
    SetBoard({"4", ".", "_"});
    Item(0, 2)->ice = 1;
    for (int i = 0; i < 100; ++i)
        Frame(16);
    EXPECT_EQ(Item(0, 0)->type, 4);
    EXPECT_FLOAT_EQ(Item(0, 0)->posY, static_cast<float>(Item(0, 0)->targetY));

    SetBoard({"5", "3", "_"});
    // State 3 is a bursting crystal. The 5 above it takes the bottom cell in the same pass and is
    // in state 1, on its way down.
    Item(0, 1)->state = 3;
    board->UpdateMatch();
    EXPECT_EQ(Item(0, 0)->type, 5);
    EXPECT_EQ(Item(0, 0)->state, 1);
}

TEST_F(KVRFieldUpdate, RefillBringsTheLowestEmptyRowFirstThenARowEvery200Ms)
{
    SetMode(KVR_MODE_RELAX);
    SetBoard({"__", "__", "__"});
    Item(0, 0)->ice = 1;
    board->UpdateMatch();
    EXPECT_NE(Item(0, 0)->type, -1);
    EXPECT_NE(Item(1, 0)->type, -1);
    EXPECT_EQ(Item(0, 1)->type, -1);
    EXPECT_FLOAT_EQ(board->dropDelay, 0.2f);
    // The refill takes the crystals from above the screen.
    EXPECT_FLOAT_EQ(Item(0, 0)->posY, static_cast<float>(KVRGameWorld::ScreenScaleY(770) + board->cellHeight));
    // Nineteen frames of 10 ms stay just under the 0.2 s delay. The 20 ms frame after them reaches
    // 210 ms, enough for the second row but not the third.
    for (int t = 0; t < 190; t += 10)
        Frame(10);
    EXPECT_EQ(Item(0, 2)->type, -1);
    Frame(20);
    EXPECT_NE(Item(0, 1)->type, -1);
    EXPECT_EQ(Item(0, 2)->type, -1);
}

TEST_F(KVRFieldUpdate, TheRefillNeverDrawsAKindAbove7)
{
    SetMode(KVR_MODE_RELAX);
    for (int round = 0; round < 30; ++round)
    {
        SetBoard({"__________", "__________"});
        // A refill leaves a delay of 0.2 s behind, so it is cleared to let this pass fill the
        // bottom row at once. Thirty rounds of ten cells check 300 random kinds.
        board->dropDelay = 0.0f;
        board->UpdateMatch();
        for (int x = 0; x < 10; ++x)
        {
            EXPECT_GE(Item(x, 0)->type, 0);
            EXPECT_LE(Item(x, 0)->type, 7);
        }
    }
}

TEST_F(KVRFieldUpdate, NothingBurstsInTheFirstHalfSecondOfALevel)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"111", "234"});
    Item(0, 0)->ice = 1;
    board->levelTime = 0.0f;
    // 25 frames of 20 ms bring the level to its half second with the three 1s still at rest; the
    // two frames after that take it past the limit.
    for (int i = 0; i < 25; ++i)
        Frame(20);
    EXPECT_EQ(Item(0, 1)->state, 0);
    Frame(20);
    Frame(20);
    EXPECT_EQ(Item(0, 1)->state, 3);
    EXPECT_EQ(HostRecord().Count("SND_POP1"), 1);
    EXPECT_EQ(board->combo, 1);
}

TEST_F(KVRFieldUpdate, ChainsPlayRisingSoundsAndTheFifthStepWinsABonus)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"111", "234"});
    Item(0, 0)->ice = 1;
    // With four steps already counted, the next burst is the fifth: it plays the fifth sound and
    // sends a bonus flying.
    board->combo = 4;
    board->levelTime = 1.0f;
    Frame(16);
    EXPECT_EQ(board->combo, 5);
    EXPECT_EQ(HostRecord().Count("SND_POP5"), 1);
    EXPECT_EQ(board->flyActive, 1);
    // Remembered now because the bonus is credited to the profile by this kind when its flight
    // ends, within the 70 frames of 16 ms, or 1.12 s.
    const int kind = board->flyKind;
    for (int i = 0; i < 70; ++i)
        Frame(16);
    EXPECT_EQ(board->flyActive, 0);
    EXPECT_EQ(Profile().bonusCounts[kind], 1);
}

TEST_F(KVRFieldUpdate, ComboTrophiesAndSeveralGroupMessages)
{
    SetMode(KVR_MODE_QUEST);
    // The three groups are the 1s, the 2s and an L of 3s, made of the two at the right of the top
    // row and the one below. Message frame 9 goes with three groups and frame 10 with four.
    SetBoard({"111.222.33", "........3."});
    Item(9, 1)->ice = 1;
    board->levelTime = 1.0f;
    Frame(16);
    EXPECT_EQ(Asked(KVR_TROPHY_THREE_GROUPS), 1);
    ASSERT_FALSE(board->scoreUps.empty());
    EXPECT_EQ(board->scoreUps.back().frame, 9);

    SetBoard({"111.222.33", "........3.", "4440"});
    Item(9, 2)->ice = 1;
    board->combo = 6;
    // Combo trophies need a move by the player. Without this flag the seventh step would score but
    // ask for no trophy.
    board->playerMoved = 1;
    Frame(16);
    EXPECT_EQ(Asked(KVR_TROPHY_COMBO_7), 1);
    EXPECT_EQ(Asked(KVR_TROPHY_FOUR_GROUPS), 0);
    EXPECT_EQ(board->scoreUps.back().frame, 10);
}

TEST_F(KVRFieldUpdate, AChainBegunBeforeThePlayersFirstMoveEarnsNoComboTrophy)
{
    SetMode(KVR_MODE_QUEST);
    // The level's own cascade has chained six steps when the seventh bursts,
    // after the five seconds in which the world refuses trophies anyway.
    SetBoard({"111.222.33", "........3.", "4440"});
    Item(9, 2)->ice = 1;
    board->levelTime = 6.0f;
    board->combo = 6;
    const int score = Profile().questScore;
    Frame(16);
    EXPECT_EQ(board->combo, 7);
    EXPECT_EQ(Asked(KVR_TROPHY_COMBO_7), 0) << "a trophy for a move nobody made";
    EXPECT_GT(Profile().questScore, score) << "the chain scores as ever";

    // A press on the board: the chains from now on are the player's.
    SetBoard({"0123"});
    board->OnMouseDown(CenterX(1), CenterY(0));
    ASSERT_EQ(board->dragActive, 1);
    board->OnMouseUp(CenterX(1), CenterY(0));
    // The press set the flag on a different board, and it must outlast the change to this one.
    SetBoard({"111.222.33", "........3.", "4440"});
    Item(9, 2)->ice = 1;
    board->combo = 6;
    Frame(16);
    EXPECT_EQ(Asked(KVR_TROPHY_COMBO_7), 1);
}

// Levels won at their first rest advance before any pass of the match logic
// can look at the count: past 3 it still earns the trophy and starts again,
// and it never wraps.
TEST_F(KVRFieldUpdate, ACleanLevelCountPastThreeEarnsTheTrophyAndStartsAgain)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"0123"});
    board->levelTime = 1.0f;
    Profile().questSave.cleanLevels = 4;
    Frame(16);
    EXPECT_EQ(Asked(KVR_TROPHY_CLEAN_LEVELS), 1);
    EXPECT_EQ(Profile().questSave.cleanLevels, 0);

    Profile().questSave.cleanLevels = std::numeric_limits<int32_t>::max();
    board->AdvanceLevel();
    EXPECT_EQ(Profile().questSave.cleanLevels, std::numeric_limits<int32_t>::max());
}

TEST_F(KVRFieldUpdate, TheWinAtRestCompletesTheLevelAndNeverCostsAPenguin)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"01", "23"}); // no ice and no move: won and stuck at once
    // Marks the previous pass as moving, so this one is the pass in which the board comes to rest
    // and the end of the level is decided. The win has to be looked at before the missing move.
    board->previousMoving = 1;
    board->UpdateMatch();
    EXPECT_EQ(board->levelComplete, 1);
    EXPECT_EQ(board->leaving, 1);
    EXPECT_EQ(FakeWorld().Count("Penguin_FlyAway"), 0);
    EXPECT_EQ(FakeWorld().Count("IceCube_Break"), 1);
    EXPECT_EQ(HostRecord().Count("SND_LEVELCOMPLETE"), 1);
}

TEST_F(KVRFieldUpdate, AStuckQuestBoardSendsAPenguinAwayAndReshuffles)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"01", "23"});
    Item(0, 0)->ice = 1;
    board->previousMoving = 1;
    board->UpdateMatch();
    EXPECT_EQ(FakeWorld().Count("Penguin_FlyAway"), 1);
    EXPECT_EQ(board->noMoves, 1);
    // The reshuffle bursts the crystals, while the ice stays on its cell.
    EXPECT_EQ(Item(1, 1)->state, 3);
    EXPECT_EQ(Item(0, 0)->ice, 1);

    // Losing the last penguin ends the game instead of giving another shuffle.
    FakeWorld().penguinsLeft = 1;
    board->noMoves = 0;
    SetBoard({"01", "23"});
    Item(0, 0)->ice = 1;
    board->previousMoving = 1;
    board->UpdateMatch();
    EXPECT_EQ(board->gameOver, 1);
    EXPECT_EQ(HostRecord().Count("SND_GAMEOVER"), 2);
}

TEST_F(KVRFieldUpdate, TabAndSpaceCompleteAnyLevel)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"01"});
    // A Logic level is won when the board matches its layout; this entry makes them differ, so the
    // win can come from the keys alone. 0x0f and 0x39 are the keyboard scan codes of Tab and
    // Space.
    board->layoutPattern[0] = 5;
    HostRecord().keysDown = {0x0f, 0x39};
    board->previousMoving = 1;
    board->UpdateMatch();
    EXPECT_EQ(board->levelComplete, 1);
    EXPECT_EQ(board->leaving, 0);
}

TEST_F(KVRFieldUpdate, EndDisplaysLastFourSeconds)
{
    SetBoard({"01"});
    Item(0, 0)->ice = 1;
    world->questPlayTime = 100.0f;
    board->SetTimeOut();
    // 39 frames of 100 ms make 3.9 s, with the display still up; two more pass the four seconds.
    // Then the display goes and the play time starts from zero again.
    for (int i = 0; i < 39; ++i)
        Frame(100);
    EXPECT_EQ(board->timeOut, 1);
    Frame(100);
    Frame(100);
    EXPECT_EQ(board->timeOut, 0);
    EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f);

    board->SetGameOver();
    for (int i = 0; i < 42; ++i)
        Frame(100);
    ASSERT_FALSE(FakeWorld().fades.empty());
    EXPECT_EQ(FakeWorld().fades[0], &KVRGameWorld::Game_ReturnToMenu);
    // Unlike the time-out, the game-over state stays set while the fade to the menu runs.
    EXPECT_EQ(board->gameOver, 1);
}

TEST_F(KVRFieldUpdate, ArrivingLocksCloseAfterHalfASecondUnlessTheCellIsGone)
{
    SetBoard({"01"});
    Item(0, 0)->ice = 1;
    // The first number is the grid row from the top, so 9 is y = 0, and the second is the column.
    // Column 5 does not exist on this board, and its entry must still leave the list.
    board->lockAnims.push_back(KVRLockAnim{9, 1, 0.0f, 0, 0, 1});
    board->lockAnims.push_back(KVRLockAnim{9, 5, 0.0f, 0, 0, 1});
    Frame(400);
    EXPECT_EQ(Item(1, 0)->lock, 0);
    Frame(200);
    EXPECT_EQ(Item(1, 0)->lock, 1);
    EXPECT_EQ(Item(1, 0)->frame, 4);
    EXPECT_TRUE(board->lockAnims.empty());
}

TEST_F(KVRFieldUpdate, TheBoardSlidesInAndOutEvenAtAThousandFramesPerSecond)
{
    SetMode(KVR_MODE_RELAX);
    world->levelLists[KVR_MODE_RELAX] = {"a", "b"};
    SetBoard({"01"});
    Item(0, 0)->ice = 1;
    board->entering = 1;
    // The origin is a whole number of pixels, and a 1 ms frame moves the board by very little. A
    // slide that dropped the fraction in each frame could stand still forever; the limit of 3000
    // frames ends the loop in that case.
    board->originY = 768 + 50;
    for (int i = 0; i < 3000 && board->entering; ++i)
        Frame(1);
    EXPECT_EQ(board->entering, 0);
    EXPECT_EQ(board->originY, KVRGameWorld::ScreenScaleY(34));

    board->leaving = 1;
    for (int i = 0; i < 3000 && board->leaving; ++i)
        Frame(1);
    EXPECT_EQ(board->leaving, 0);
    EXPECT_EQ(board->entering, 1);
    EXPECT_EQ(board->levelIndex, 1);
}

TEST_F(KVRFieldUpdate, HintFadesAfterTheReleaseAndBlinks)
{
    board->hintShown = 1;
    board->hintVisibility = 1.0f;
    board->hintDismissed = 1;
    // Visibility falls by 1 per second: 1.0 to 0.7 after 300 ms. The next step would reach 0.4 but
    // stops at 0.5, where the blink turns round. Once the hint is no longer shown, it fades all
    // the way to 0.
    Frame(300);
    EXPECT_NEAR(board->hintVisibility, 0.7f, 1e-5f);
    Frame(300);
    EXPECT_FLOAT_EQ(board->hintVisibility, 0.5f);
    EXPECT_EQ(board->hintBlinkPhase, 1);
    board->hintShown = 0;
    Frame(300);
    Frame(300);
    EXPECT_FLOAT_EQ(board->hintVisibility, 0.0f);
}
}
