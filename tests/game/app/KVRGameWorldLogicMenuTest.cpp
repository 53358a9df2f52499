// The Logic panel: its windows, the pages that unlock, the puzzle buttons
// filled from the level files, the page selector's turns, and the solved
// dialog with AGAIN and NEXT.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldLogicMenu.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "game/controls/KVRWindowById.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Appends the four bytes in the host's own byte order, so the level files written here are read
// back rightly by a reader that takes the same order.
std::string Int32(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// A whole Logic level without cells: mode 0, 100 empty cells, the layout
// (one crystal, type, in the corner) and the shuffle pattern.
std::string LogicLevel(int type)
{
    // The finished string is 4 + 100 + 400 + 400 = 904 bytes, with the layout starting at offset
    // 104. The damaged files made further down rely on these offsets.
    std::string bytes = Int32(0) + std::string(100, '\0');
    for (int k = 0; k < 100; ++k)
        bytes += Int32(k == 0 ? type : -1);
    for (int k = 0; k < 100; ++k)
        bytes += Int32(-1);
    return bytes;
}

// Fixture with 100 one-crystal puzzles, five to a page, so puzzle p stands on page p / 5, both
// counted from 0. Tests change the solved marks in the profile and then call the world's LogicMenu
// functions, because setting a mark does not by itself refresh the page selector or the buttons.
class LogicMenu : public KVRWorldTest
{
protected:
    LogicMenu()
    {
        world->gameMode = KVR_MODE_LOGIC;
        world->profiles = {KVRProfile{}};
        world->currentProfile = 0;
        for (int i = 0; i < 100; ++i)
        {
            const std::string name = "logic_" + std::to_string(i);
            world->levelLists[KVR_MODE_LOGIC].push_back(name);
            // The crystal types run from 0 to 7 and start over, so puzzle 12 gets type 12 % 8 = 4.
            WriteFile("Levels/" + name + ".lvl", LogicLevel(i % 8));
        }
    }

    KVRProfile& Player() { return world->profiles[0]; }

    void Solve(std::initializer_list<int> puzzles)
    {
        for (int puzzle : puzzles)
            Player().logicSolved[puzzle] = 1;
    }

    // Both ends are included: SolveRange(0, 4) marks the whole first page.
    void SolveRange(int from, int to)
    {
        for (int puzzle = from; puzzle <= to; ++puzzle)
            Player().logicSolved[puzzle] = 1;
    }

    // Looked up anew on each call, because a test may close the panel and build it again, and a
    // kept pointer would then belong to the old window.
    KVRButtonLogicTri* Selector() { return KVRWindowById<KVRButtonLogicTri>("DLG_GAMEMENULOGIC2_BUTTONTRI"); }

    // Buttons count from 1 but puzzles from 0: on page p, button k stands for puzzle 5 * p + k -
    // 1.
    KVRButtonLogicSmall* Button(int k)
    {
        return KVRWindowById<KVRButtonLogicSmall>("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(k));
    }

    std::vector<int> Marks()
    {
        std::vector<int> marks;
        // A missing button gives -1, a value no expected list holds, so the comparison fails
        // instead of a null pointer being followed.
        for (int k = 1; k <= 5; ++k)
            marks.push_back(Button(k) ? Button(k)->GetSolved() : -1);
        return marks;
    }

    bool SolvedOpen() { return gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED") != nullptr; }

    // The panel as a Logic game starts it.
    void Begin()
    {
        // The order matters: the panel's controls have to exist before the page can fill the
        // buttons and the solved marks can set the page count.
        world->Dialog_GameMenuLogic_Show();
        world->LogicMenu_LoadPage();
        world->LogicMenu_UpdatePages();
    }
};

TEST_F(LogicMenu, ThePanelStandsBesideTheBoardWithTheSavedPage)
{
    Player().logicPage = 3;
    world->Dialog_GameMenuLogic_Show();
    // The second call must find the panel already there; otherwise a second one would lie on top
    // and the count below would be 2.
    world->Dialog_GameMenuLogic_Show();
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 1u);
    GVGUIWindow* panel = gui.GetWindow("DLG_GAMEMENULOGIC");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPos(nullptr).x, 770);
    EXPECT_EQ(panel->GetPos(nullptr).y, 87);
    EXPECT_EQ(panel->GetSize(nullptr).y, 511);
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMENULOGIC_PREVIEW")->GetSize(nullptr).x, 184);
    for (int k = 1; k <= 5; ++k)
    {
        ASSERT_NE(Button(k), nullptr) << k;
        // The buttons stand 44 apart starting at 22, so the fifth is at 22 + 44 * 4 = 198.
        EXPECT_EQ(Button(k)->GetPos(nullptr).x, 22 + 44 * (k - 1));
        EXPECT_EQ(Button(k)->GetPos(nullptr).y, 237);
    }
    ASSERT_NE(Selector(), nullptr);
    EXPECT_EQ(Selector()->GetPage(), 3);
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMENU_BTN_MENU")->GetCaption(), "MENU");
}

TEST_F(LogicMenu, ASavedPageBeyondTheListIsTheLastPage)
{
    // With 42 puzzles there are eight full pages, 0 to 7. Puzzles 40 and 41 do not fill a ninth,
    // so the saved page 30 is pulled back to 7, whose first puzzle is 7 * 5 = 35.
    world->levelLists[KVR_MODE_LOGIC].resize(42);
    Player().logicPage = 30;
    world->Dialog_GameMenuLogic_Show();
    EXPECT_EQ(Selector()->GetPage(), 7);
    world->LogicMenu_LoadPage();
    // A last puzzle the list lacks: the game starts with the page's first.
    Player().logicLevel = 57;
    EXPECT_EQ(world->LogicMenu_StartPuzzle(), 35);
    Player().logicLevel = 36;
    EXPECT_EQ(world->LogicMenu_StartPuzzle(), 36);
    world->Dialog_GameMenuLogic_Close();
    // Closing writes back the corrected page, so the 30 is gone from the profile.
    EXPECT_EQ(Player().logicPage, 7);
}

// The page count is one plus the number of leading pages with at least three solved, up to 20. In
// the gap case pages 0 and 1 have three each and page 2 has none, so counting stops at 3 and the
// five solved on page 3 add nothing.
TEST_F(LogicMenu, PagesOpenBehindLeadingPagesWithThreeSolved)
{
    struct Case
    {
        const char* what;
        std::vector<int> solved;
        int pages;
    };
    std::vector<int> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(i);
    const Case cases[] = {
        {"none", {}, 1},
        {"two of the first", {0, 3}, 1},
        {"three of the first", {0, 2, 4}, 2},
        {"a gap after the second", {0, 1, 2, 5, 6, 7, 15, 16, 17, 18, 19}, 3},
        {"the first page short", {0, 1, 5, 6, 7, 8, 9}, 1},
        {"all: no page beyond the twentieth", all, 20},
    };
    world->Dialog_GameMenuLogic_Show();
    for (const Case& c : cases)
    {
        // A fresh profile keeps the marks of one case from counting in the next.
        Player() = KVRProfile{};
        for (int puzzle : c.solved)
            Player().logicSolved[puzzle] = 1;
        world->LogicMenu_UpdatePages();
        EXPECT_EQ(Selector()->GetPageCount(), c.pages) << c.what;
        EXPECT_EQ(Player().logicNewPage, 0) << c.what << ": only a win flags a new page";
    }
}

TEST_F(LogicMenu, AWinThatOpensAPageFlagsItAsNew)
{
    Begin();
    Solve({0, 1});
    // This marks the recount as following a win; without it UpdatePages changes the page count but
    // leaves logicNewPage at 0, as the test above checks. Two solved puzzles still open nothing.
    world->logicSolveRecount = 1;
    world->LogicMenu_UpdatePages();
    EXPECT_EQ(Player().logicNewPage, 0);
    Solve({2});
    world->LogicMenu_UpdatePages();
    EXPECT_EQ(Selector()->GetPageCount(), 2);
    EXPECT_EQ(Player().logicNewPage, 1);
}

TEST_F(LogicMenu, AWinOnTheLastPageOpensNoPageBeyondIt)
{
    // Three solved on each of the first 19 pages open all 20. The last page starts with two
    // solved, so puzzle 97 is the third there, the win that would open another page anywhere else.
    for (int page = 0; page < 19; ++page)
        SolveRange(5 * page, 5 * page + 2);
    Solve({95, 96});
    Begin();
    ASSERT_EQ(Selector()->GetPageCount(), 20);
    world->logicSolveRecount = 1;
    Solve({97});
    world->LogicMenu_UpdatePages();
    world->logicSolveRecount = 0;
    EXPECT_EQ(Selector()->GetPageCount(), 20);
    EXPECT_EQ(Player().logicNewPage, 0) << "no page is new: the flag would never be cleared";
}

TEST_F(LogicMenu, TheButtonsShowThePagesPuzzlesAndStopAtADamagedFile)
{
    SolveRange(0, 4);
    Solve({6});
    Begin();
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 1, 1, 1}));
    // The third puzzle of page 2 cut short, of another mode, or with a crystal
    // type no picture has: it and the buttons after it keep page 1's marks.
    std::string otherMode = LogicLevel(1);
    otherMode[0] = static_cast<char>(KVR_MODE_QUEST);
    std::string badType = LogicLevel(1);
    // Offset 104 is the first layout cell, so the crystal type becomes 9, outside the 0 to 7 used
    // by the good files.
    badType.replace(4 + 100, 4, Int32(9));
    for (const std::string& damaged : {LogicLevel(1).substr(0, 300), otherMode, badType, std::string()})
    {
        WriteFile("Levels/logic_7.lvl", damaged);
        // Loading page 0 again sets all five marks to 1, so a button the damaged page leaves alone
        // can be told from one it filled with 0.
        Selector()->SetPage(0);
        world->LogicMenu_LoadPage();
        Selector()->SetPage(1);
        world->LogicMenu_LoadPage();
        // Puzzle 5 is unsolved and 6 is solved, giving 0 and 1. Puzzle 7 belongs to the third
        // button, where filling stops, so the last three 1s are left over from page 0.
        EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1, 1, 1})) << damaged.size();
    }
    WriteFile("Levels/logic_7.lvl", LogicLevel(1));
    world->LogicMenu_LoadPage();
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(LogicMenu, APuzzleButtonLoadsItsPuzzleOfThePage)
{
    SolveRange(0, 9);
    Begin();
    Selector()->SetPage(2);
    world->Dialog_LogicSolved_Show();
    // Button 3 on page 2 is puzzle 5 * 2 + 2 = 12. It is unsolved, so the dialog shown before
    // closes and none opens for the new puzzle.
    EXPECT_EQ(OnLogicSmallButton3(nullptr, 0, 0), 1);
    EXPECT_EQ(world->field->levelIndex, 12);
    EXPECT_FALSE(SolvedOpen());
    // The loaded puzzle's button is framed.
    EXPECT_EQ(Button(3)->GetCurrent(), 1);
    EXPECT_EQ(Button(1)->GetCurrent(), 0);
}

TEST_F(LogicMenu, LoadingASolvedPuzzleOpensTheSolvedDialogAtOnce)
{
    Solve({7});
    Begin();
    ASSERT_TRUE(world->field->LoadLevelNumber(6));
    EXPECT_FALSE(SolvedOpen());
    ASSERT_TRUE(world->field->LoadLevelNumber(7));
    EXPECT_TRUE(SolvedOpen());
    GVGUIWindow* dialog = gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED");
    EXPECT_EQ(dialog->GetPos(nullptr).x, 165);
    EXPECT_EQ(dialog->GetPos(nullptr).y, 190);
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED_AGAIN")->GetCaption(), "AGAIN");

    // AGAIN plays it once more, with the dialog closed.
    EXPECT_EQ(OnLogicSolvedAgain(nullptr, 0, 0), 1);
    EXPECT_EQ(world->field->levelIndex, 7);
    EXPECT_FALSE(SolvedOpen());
}

TEST_F(LogicMenu, NextIsOffOnlyWithEveryPuzzleSolved)
{
    Begin();
    // Puzzle 99 alone is left, and that is enough to keep NEXT enabled. The dialog is closed and
    // shown again after the last mark, so its button is set up from the new state.
    SolveRange(0, 98);
    world->Dialog_LogicSolved_Show();
    EXPECT_NE(gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED_NEXT")->IsEnabled(), 0);
    world->Dialog_LogicSolved_Close();
    Solve({99});
    world->Dialog_LogicSolved_Show();
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED_NEXT")->IsEnabled(), 0);
}

TEST_F(LogicMenu, NextAfterTheLastOfAPageTurnsToTheNextPage)
{
    Begin();
    for (int puzzle = 0; puzzle < 5; ++puzzle)
    {
        world->field->LoadLevelNumber(puzzle);
        // Completing the level marks it solved and opens the dialog, so no test call to Solve is
        // needed here.
        world->field->LevelComplete();
        ASSERT_TRUE(SolvedOpen()) << puzzle;
        if (puzzle < 4)
        {
            OnLogicSolvedNext(nullptr, 0, 0);
            EXPECT_EQ(world->field->levelIndex, puzzle + 1);
            EXPECT_EQ(Selector()->IsTurningForward(), 0);
        }
    }
    EXPECT_EQ(Player().logicNewPage, 1);
    // Puzzles 0 to 4 are done, so the next unsolved one is 5, the first of the following page. It
    // is loaded at once, while the selector is still turning.
    OnLogicSolvedNext(nullptr, 0, 0);
    EXPECT_FALSE(SolvedOpen());
    EXPECT_EQ(world->field->levelIndex, 5);
    EXPECT_EQ(Selector()->IsTurningForward(), 1);

    // The turn ends on page 2, the newest: its buttons are filled and the
    // new-page flag is cleared.
    world->frameTimer.Start();
    // The limit of 20 steps of 50 ms gives the turn one second; a turn that never ended would fail
    // the checks below instead of hanging the test.
    for (int i = 0; i < 20 && Selector()->IsTurningForward(); ++i)
    {
        clock.AdvanceMs(50);
        world->frameTimer.Update();
        Selector()->UpdateTurn();
    }
    EXPECT_EQ(Selector()->GetPage(), 1);
    EXPECT_EQ(Player().logicNewPage, 0);
    EXPECT_EQ(world->field->levelIndex, 5);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0}));
}

// The search starts at the first puzzle of the shown page and does not wrap round. From puzzle 6
// on page 1 it starts at 5, so unsolved puzzle 0 is passed over and 17 is found on page 17 / 5 =
// 3. With nothing found, the dialog still closes while puzzle and page stay as they were.
TEST_F(LogicMenu, NextFindsTheFirstUnsolvedPuzzleFromThisPageOn)
{
    struct Case
    {
        const char* what;
        int current;
        std::vector<int> unsolved;
        int loaded;
        int page;
    };
    const Case cases[] = {
        {"on this page", 6, {8, 20}, 8, 1},
        {"pages ahead: set at once", 6, {0, 17}, 17, 3},
        {"only before this page: nothing", 26, {3}, 26, 5},
    };
    for (const Case& c : cases)
    {
        Player() = KVRProfile{};
        SolveRange(0, 99);
        for (int puzzle : c.unsolved)
            Player().logicSolved[puzzle] = 0;
        // The panel is rebuilt for each case. Closing stores the page of the case before, and
        // Begin opens on it, so the page has to be set by hand afterwards.
        world->Dialog_GameMenuLogic_Close();
        Begin();
        world->field->LoadLevelNumber(c.current);
        Selector()->SetPage(c.current / 5);
        world->Dialog_LogicSolved_Show();
        OnLogicSolvedNext(nullptr, 0, 0);
        EXPECT_FALSE(SolvedOpen()) << c.what;
        EXPECT_EQ(world->field->levelIndex, c.loaded) << c.what;
        EXPECT_EQ(Selector()->GetPage(), c.page) << c.what;
        EXPECT_EQ(Selector()->IsTurningForward(), 0) << c.what;
    }
}

TEST_F(LogicMenu, TurningToAnOlderPageKeepsTheNewPageFlag)
{
    // Two full pages open a third, so the newest page has index 2. Turning to page 1 loads its
    // first puzzle, 5, but leaves the flag; arriving at page 2 loads puzzle 10 and clears it.
    SolveRange(0, 9);
    Begin();
    Player().logicNewPage = 1;
    Selector()->SetPage(1);
    world->Dialog_LogicSolved_Show();
    EXPECT_EQ(KVRGameWorld::OnLogicPageChanged(nullptr, 0, 0), 1);
    EXPECT_EQ(world->field->levelIndex, 5);
    // The dialog of the old puzzle went; the page's first is solved, so its own opened.
    EXPECT_TRUE(SolvedOpen());
    EXPECT_EQ(Player().logicNewPage, 1);
    Selector()->SetPage(2);
    KVRGameWorld::OnLogicPageChanged(nullptr, 0, 0);
    EXPECT_EQ(world->field->levelIndex, 10);
    EXPECT_EQ(Player().logicNewPage, 0);
}

TEST_F(LogicMenu, ClosingKeepsThePageAndThePuzzleInTheProfile)
{
    SolveRange(0, 9);
    Begin();
    Selector()->SetPage(2);
    world->field->LoadLevelNumber(11);
    world->Dialog_LogicSolved_Show();
    // In another mode the close call must leave the panel standing.
    world->gameMode = KVR_MODE_QUEST;
    world->Dialog_GameMenuLogic_Close();
    EXPECT_NE(gui.GetWindow("DLG_GAMEMENULOGIC"), nullptr) << "only a Logic game closes it";
    world->gameMode = KVR_MODE_LOGIC;
    world->Dialog_GameMenuLogic_Close();
    // The solved dialog was open as well, so closing the panel has to take both windows down.
    EXPECT_TRUE(gui.GetTopLevelWindows().empty());
    EXPECT_EQ(Player().logicPage, 2);
    EXPECT_EQ(Player().logicLevel, 11);
}
}
