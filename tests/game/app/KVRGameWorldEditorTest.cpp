// The level editor's window, tools and callbacks on the real GUI manager, with
// a real world and board, the mouse scripted through the input and the level
// files written and read through the files manager in a temporary game folder.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVIInput.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "game/app/KVRGameWorldEditor.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/GuiTest.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <set>
#include <utility>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Ids of the three tool boxes, which loops below walk together. The set-item box is not built in
// Relax, so a loop that can run in that mode has to allow for a null from Box.
const char* const kNewDel = "EDITOR_LEVELNEWDEL";
const char* const kBreaked = "EDITOR_LEVELBREAKED";
const char* const kSetItem = "EDITOR_LEVELSETITEM";

// One cell copied by value, so a snapshot stays readable after its KVRFieldItem has been deleted.
// The defaults describe a hole: not present, ice 0 and type -1, which on a present cell means no
// crystal.
struct CellState
{
    bool present = false;
    int ice = 0;
    int type = -1;
    // Compares the three members even when present is false, so an expected hole must be written
    // {false, 0, -1} or it will not equal the one State() gives.
    bool operator==(const CellState&) const = default;
};
using BoardState = std::array<CellState, 100>;

using XY = std::pair<int, int>;

// Turns the point into a pair, which EXPECT_EQ can compare and print with both coordinates in one
// check.
XY ScreenPos(GVGUIWindow* window)
{
    const GVPoint at = window->GetScreenPos(nullptr);
    return {at.x, at.y};
}

XY Size(GVGUIWindow* window)
{
    const GVPoint size = window->GetSize(nullptr);
    return {size.x, size.y};
}

// A real world as g_World in an editor run, over a 1024 x 768 window.
class EditorTest : public GuiTest
{
protected:
    // Both globals are saved before they are replaced, since the tests of one program share them.
    // The window size is set here too, ahead of any Dialog_Editor_Show in a test body.
    EditorTest()
    {
        settings.Width = 1024;
        settings.Height = 768;
        m_SavedWorld = g_World;
        m_SavedEditorMode = g_LevelEditorMode;
        g_World = &world;
        g_LevelEditorMode = 1;
    }
    // Release runs first, while g_World still points at this world and the GuiTest base is still
    // whole. The member itself is destroyed after this body, and the base after that.
    ~EditorTest() override
    {
        world.Release();
        g_World = m_SavedWorld;
        g_LevelEditorMode = m_SavedEditorMode;
    }

    // As the game begins an editor run: the window first, then the board with
    // the mode's editing rules, here already settled in its place (a Quest or
    // Relax board would otherwise still be sliding in).
    void Begin(int mode)
    {
        // Set before the window is shown, because Dialog_Editor_Show picks its controls by the
        // mode.
        world.gameMode = mode;
        world.Dialog_Editor_Show();
        KVRField& board = *world.field;
        board.StartGame(0, KVRGameRules::ForMode(mode, 1));
        board.entering = 0;
        // CellX and CellY read the origin back from the board, so clicks on cells follow this
        // value and need no change when it does.
        board.originY = KVRGameWorld::ScreenScaleY(34);
    }

    KVRField& Board() { return *world.field; }

    // Every cell present but for a few holes, with ice and crystals of every
    // level and kind.
    void FillBoard()
    {
        // Must come first: the loop below uses GetItem's result without a null check, so the 100
        // cells have to exist.
        KVRField::EditCreateAllCells();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                KVRFieldItem* item = Board().GetItem(x, y);
                // Ice runs 0 to 3 and crystals 0 to 7. Cell (2, 3) gets ice (6 + 3) % 4 = 1 and
                // crystal (2 + 6) % 8 = 0; cell (5, 5) gets ice 20 % 4 = 0 and crystal 15 % 8 = 7.
                // Several tests count on these values.
                item->ice = (x * 3 + y) % 4;
                item->type = (x + 2 * y) % 8;
            }
        // Two opposite corners and one inner cell. Tests use (4, 4) as their hole, while (2, 3),
        // (5, 5) and (6, 2) must stay present.
        for (const auto& hole : {std::array{0, 0}, std::array{4, 4}, std::array{9, 9}})
            RemoveCell(hole[0], hole[1]);
        // The holes were cut straight into the grid, so the borders are rebuilt once after the
        // last of them.
        Board().RebuildBorders();
    }

    // Holds the grid slot by reference, so that setting it to null empties the board's own slot
    // and leaves no dangling pointer. An empty slot is harmless, as deleting null does nothing.
    // Borders are left to the caller.
    void RemoveCell(int x, int y)
    {
        KVRFieldItem*& item = Board().grid[KVRField::GridIndex(x, y)];
        delete item;
        item = nullptr;
    }

    // Indexed by GridIndex like the board's grid, so a test can look up or replace one cell. Cells
    // without an item keep the default, which makes BoardState{} equal to an empty board.
    BoardState State()
    {
        BoardState state;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (const KVRFieldItem* item = Board().GetItem(x, y))
                    state[static_cast<size_t>(KVRField::GridIndex(x, y))] = CellState{true, item->ice, item->type};
        return state;
    }

    // Centre of cell (x, y) in screen pixels.
    int CellX(int x) { return Board().originX + x * Board().cellWidth + Board().cellWidth / 2; }
    // Halving in whole pixels may land half a pixel off the true centre, which is still well
    // inside the cell.
    int CellY(int y) { return Board().originY + y * Board().cellHeight + Board().cellHeight / 2; }

    // Null when the control does not exist or is not a check box, as dynamic_cast passes a null
    // pointer through.
    GVGUICheckBox* Box(const char* id) { return dynamic_cast<GVGUICheckBox*>(gui.GetWindow(id)); }

    // A box the mode does not have counts as unchecked, so the same expected sets serve Relax as
    // well as Logic and Quest.
    std::set<std::string> CheckedBoxes()
    {
        std::set<std::string> checked;
        for (const char* id : {kNewDel, kBreaked, kSetItem})
            if (GVGUICheckBox* box = Box(id); box && box->IsChecked())
                checked.insert(id);
        return checked;
    }

    // Moves the mouse over the middle of a control and clicks it, as a player.
    void ClickControl(const std::string& id, int button = 1)
    {
        // A missing control fails the test here, but ASSERT_NE returns from this helper only: the
        // test body carries on after the call.
        GVGUIWindow* window = gui.GetWindow(id);
        ASSERT_NE(window, nullptr) << id;
        const GVPoint at = window->GetScreenPos(nullptr);
        const GVPoint size = window->GetSize(nullptr);
        // From elsewhere: a control rebuilt under a resting cursor is not
        // hovered until the mouse moves.
        MoveTo(0, 0);
        // Position and size are read at each click, since the window is rebuilt between modes.
        // EDITOR_LEVELBREAKED at (780, 584), 230 by 20, is clicked at (895, 594).
        MoveTo(at.x + size.x / 2, at.y + size.y / 2);
        Click(button);
    }

    // Replaces the text in the name field that SAVE and LOAD work from. The editor window must be
    // open, as the lookup is not checked for null.
    void SetName(const std::string& name) { gui.GetWindow("EDITOR_EDITFILE")->SetCaption(name); }

    // One release of the frame, with the GUI cursor where the frame found it.
    void ReleaseAt(int button, int x, int y)
    {
        // The event carries no position, so the cursor has to be placed before the tool runs.
        // Calling Editor_ApplyTool directly tests the tool without a click passing through the
        // controls.
        gui.SetMousePos(x, y);
        world.Editor_ApplyTool(GVInputEvent{GV_INPUT_MOUSE_UP, button, 0});
    }

    // g_World points at this member for the whole test. Being in the derived class, it is
    // destroyed before the GuiTest base.
    KVRGameWorld world;

private:
    KVRGameWorld* m_SavedWorld = nullptr;
    int m_SavedEditorMode = 0;
};

// Keeps the order of the child list, so comparing the result checks the order of the controls as
// well as their presence.
std::vector<std::string> ChildIds(GVGUIWindow& window)
{
    std::vector<std::string> ids;
    for (GVGUIWindow* child : *window.GetChildren())
        ids.push_back(child->GetName());
    return ids;
}

// The 13 controls that the three modes share, in the order they are built. The comparison is by
// position, so a new common control must be inserted here at its place in the window.
const std::vector<std::string> kCommonIds = {
    "EDITOR_STATICFILE",     "EDITOR_EDITFILE",        "EDITOR_SAVEFILE",    "EDITOR_LOADFILE",
    "EDITOR_STATICDIV1",     "EDITOR_STATICLEVEL",     "EDITOR_LEVELCLEAR",  "EDITOR_LEVELFILL",
    "EDITOR_LEVELALLBREAKE", "EDITOR_LEVELALLUNBREAK", "EDITOR_LEVELNEWDEL", "EDITOR_LEVELBREAKED",
    "EDITOR_STATICDIV2"};

// Takes the first list by value and appends to that copy, so kCommonIds stays unchanged for the
// next case. Logic ends up with 13 + 3 + 4 = 20 ids and Quest with 13 + 3 + 3 = 19.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EditorTest, EachModeBuildsItsControlsInOrderAtTheirPixelPositions)
{
    struct Case
    {
        int mode;
        const char* name;
        std::vector<std::string> ids;
    };
    const std::vector<std::string> crystalTools = {"EDITOR_LEVELSETITEM", "EDITOR_LISTBOXITEMS", "EDITOR_STATICDIV3"};
    const Case cases[] = {
        {KVR_MODE_LOGIC, "logic_00",
         Concat(Concat(kCommonIds, crystalTools),
                {"EDITOR_LOGIC_SAVELAY", "EDITOR_LOGIC_LOADLAY", "EDITOR_LOGIC_SAVESHU", "EDITOR_LOGIC_LOADSHU"})},
        {KVR_MODE_QUEST, "quest_00",
         Concat(Concat(kCommonIds, crystalTools),
                {"EDITOR_QUEST_SETRANDOM", "EDITOR_STATICQ1", "EDITOR_QUEST_LOCKSLIDER"})},
        {KVR_MODE_RELAX, "relax_00", kCommonIds},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        world.gameMode = c.mode;
        world.Dialog_Editor_Show();
        GVGUIWindow* main = gui.GetWindow("EDITOR_MAINWND");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(gui.GetTopLevelWindows(), std::vector<GVGUIWindow*>{main});
        EXPECT_EQ(main->GetCaption(), "EDITOR | GOVANDRA STUDIO. 2K5");
        // At 250 by 350 the window ends at (1020, 763), just inside the 1024 x 768 screen.
        EXPECT_EQ(ScreenPos(main), XY(770, 413));
        EXPECT_EQ(Size(main), XY(250, 350));
        EXPECT_TRUE(main->HasStyle(GV_WSTYLE_FRAMED));
        EXPECT_FALSE(main->HasStyle(GV_WSTYLE_CLOSE_BOX));
        EXPECT_EQ(ChildIds(*main), c.ids);
        EXPECT_EQ(gui.GetWindow("EDITOR_EDITFILE")->GetCaption(), c.name);
        EXPECT_EQ(gui.GetWindow("EDITOR_STATICDIV2")->GetCaption(), std::string(32, '_'));
        // Children stand where the table puts them, relative to the window.
        EXPECT_EQ(ScreenPos(gui.GetWindow("EDITOR_SAVEFILE")), XY(930, 693));
        // The window stands at (770, 413), so this control's own offset is (10, 171). Its width of
        // 230 leaves the same 10 pixels free on the right.
        EXPECT_EQ(ScreenPos(gui.GetWindow("EDITOR_LEVELBREAKED")), XY(780, 584));
        EXPECT_EQ(Size(gui.GetWindow("EDITOR_LEVELBREAKED")), XY(230, 20));
        // A new window starts with the create and delete tool chosen. Later tests rely on this
        // when they release over a cell without checking a box first.
        EXPECT_EQ(CheckedBoxes(), std::set<std::string>{kNewDel});
        // Closing is needed before the next case, because showing the editor again would keep the
        // open window with the controls of the previous mode.
        world.Dialog_Editor_Close();
        EXPECT_TRUE(gui.GetTopLevelWindows().empty());
        EXPECT_TRUE(gui.GetChildWindows().empty());
    }
}

TEST_F(EditorTest, TheCrystalListAndTheLockSliderStartAsTheDesignerExpects)
{
    world.gameMode = KVR_MODE_QUEST;
    world.Dialog_Editor_Show();
    auto* list = dynamic_cast<GVGUIListBox*>(gui.GetWindow("EDITOR_LISTBOXITEMS"));
    ASSERT_NE(list, nullptr);
    // Labels count from 1 but row indices from 0: choosing row 5, " 6 - RED QUAD", makes the
    // set-item tool write crystal type 5. The text is compared exactly, leading space included.
    const std::vector<std::string> rows = {" 1 - BLUE STAR",   " 2 - BROWN RAINDROP", " 3 - BLACK ROMB",
                                           " 4 - GREEN SPHERE", " 5 - ORANGE QUAD",    " 6 - RED QUAD",
                                           " 7 - VILOET RAINDROP", " 8 - WHITE STAR"};
    // An ASSERT, so that the loop below does not ask for rows the list lacks.
    ASSERT_EQ(list->GetItemCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list->GetItem(i), rows[static_cast<size_t>(i)]);
    EXPECT_EQ(ScreenPos(list), XY(780, 490));
    EXPECT_EQ(Size(list), XY(230, 70));

    auto* slider = dynamic_cast<GVGUISlider*>(gui.GetWindow("EDITOR_QUEST_LOCKSLIDER"));
    ASSERT_NE(slider, nullptr);
    // Exact comparison of floats is sound here, as 0 and 10 are represented without rounding.
    EXPECT_EQ(slider->GetMin(), 0.0f);
    EXPECT_EQ(slider->GetMax(), 10.0f);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(ScreenPos(slider), XY(780, 423));
}

TEST_F(EditorTest, ShowingTwiceKeepsOneWindowAndAnEditorRunInANarrowWindowStillStandsAt770)
{
    // Set before the window is shown. At x = 770 and 250 wide it would reach 1020, far past an 800
    // pixel screen, and the test fixes that it is not moved to fit.
    settings.Width = 800;
    settings.Height = 600;
    world.gameMode = KVR_MODE_LOGIC;
    world.Dialog_Editor_Show();
    // A text the editor would not fill in by itself. If the second call rebuilt the window, the
    // caption would be back to the default name.
    gui.GetWindow("EDITOR_EDITFILE")->SetCaption("typed");
    world.Dialog_Editor_Show();
    ASSERT_EQ(gui.GetTopLevelWindows().size(), 1u);
    EXPECT_EQ(gui.GetWindow("EDITOR_EDITFILE")->GetCaption(), "typed");
    EXPECT_EQ(ScreenPos(gui.GetWindow("EDITOR_MAINWND")), XY(770, 413));
    world.Dialog_Editor_Close();
    // The second close finds no window and must do nothing.
    world.Dialog_Editor_Close();
    EXPECT_EQ(gui.GetWindow("EDITOR_MAINWND"), nullptr);
}

TEST_F(EditorTest, AtMostOneToolBoxIsCheckedAndClickingTheCheckedOneLeavesNone)
{
    struct Case
    {
        int mode;
        std::set<std::string> before;
        const char* clicked;
        std::set<std::string> after;
    };
    // The rows cover a switch from one tool to another, a first choice with none checked, and a
    // click on the checked box, which clears it and checks nothing in its place.
    const Case cases[] = {
        {KVR_MODE_LOGIC, {kNewDel}, kBreaked, {kBreaked}},
        {KVR_MODE_LOGIC, {kNewDel}, kSetItem, {kSetItem}},
        {KVR_MODE_QUEST, {kSetItem}, kNewDel, {kNewDel}},
        {KVR_MODE_QUEST, {kBreaked}, kSetItem, {kSetItem}},
        {KVR_MODE_QUEST, {}, kBreaked, {kBreaked}},
        // Relax has no set-item box: only CREATE/DELETE is unchecked.
        {KVR_MODE_RELAX, {kNewDel}, kBreaked, {kBreaked}},
        {KVR_MODE_RELAX, {kBreaked}, kNewDel, {kNewDel}},
        {KVR_MODE_LOGIC, {kNewDel}, kNewDel, {}},
        {KVR_MODE_QUEST, {kSetItem}, kSetItem, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.clicked);
        world.gameMode = c.mode;
        world.Dialog_Editor_Show();
        // The starting state is set box by box, including unchecking the one that a new window has
        // checked. The null check is for Relax, which lacks the set-item box.
        for (const char* id : {kNewDel, kBreaked, kSetItem})
            if (GVGUICheckBox* box = Box(id))
                box->SetChecked(c.before.count(id) ? 1 : 0);
        // A real click, so the box toggles itself and its callback then has to clear the others.
        ClickControl(c.clicked);
        EXPECT_EQ(CheckedBoxes(), c.after);
        world.Dialog_Editor_Close();
    }
}

TEST_F(EditorTest, AReleaseRunsTheToolOfTheCheckedBoxOnTheCellUnderTheCursor)
{
    struct Case
    {
        const char* name;
        const char* box; // null: no box checked
        int button;
        int cellX, cellY;
        int row; // list row chosen, -1 for none
        // State of the target cell after the release. For the two rows that must do nothing to the
        // hole it is simply the hole again.
        CellState expected;
    };
    // (2, 3) holds ice 1 and crystal 0; (4, 4) is a hole.
    const Case cases[] = {
        {"create on a hole", kNewDel, 1, 4, 4, -1, {true, 0, -1}},
        {"create on a cell", kNewDel, 1, 2, 3, -1, {true, 1, 0}},
        {"delete a cell", kNewDel, 2, 2, 3, -1, {false, 0, -1}},
        {"ice down", kBreaked, 1, 2, 3, -1, {true, 0, 0}},
        {"ice up", kBreaked, 2, 2, 3, -1, {true, 2, 0}},
        {"set the chosen crystal", kSetItem, 1, 2, 3, 5, {true, 1, 5}},
        {"set with no row chosen", kSetItem, 1, 2, 3, -1, {true, 1, 0}},
        {"remove the crystal", kSetItem, 2, 2, 3, -1, {true, 1, -1}},
        {"no tool", nullptr, 1, 4, 4, -1, {false, 0, -1}},
        {"middle button", kNewDel, 3, 4, 4, -1, {false, 0, -1}},
    };
    // Board and window are built anew for each row, so a deleted cell or a chosen list row cannot
    // carry over into the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Begin(KVR_MODE_LOGIC);
        FillBoard();
        // FillBoard's pattern gives the same two values, but setting them here keeps the table
        // true if the pattern changes.
        Board().GetItem(2, 3)->type = 0;
        Board().GetItem(2, 3)->ice = 1;
        // c.box is tested first because comparing a string with a null pointer is undefined. Box
        // needs no check here, since Logic has the three tool boxes.
        for (const char* id : {kNewDel, kBreaked, kSetItem})
            Box(id)->SetChecked(c.box && std::string(id) == c.box);
        if (c.row >= 0)
            dynamic_cast<GVGUIListBox*>(gui.GetWindow("EDITOR_LISTBOXITEMS"))->SetSelected(c.row);
        // The whole board is expected, with only the target cell replaced, so a tool that also
        // touches a neighbour fails.
        BoardState expected = State();
        expected[static_cast<size_t>(KVRField::GridIndex(c.cellX, c.cellY))] = c.expected;

        ReleaseAt(c.button, CellX(c.cellX), CellY(c.cellY));
        EXPECT_EQ(State(), expected);
        world.Dialog_Editor_Close();
    }
}

TEST_F(EditorTest, NoToolActsOffTheBoardOnAPressOrUnderADialogThatHoldsTheBoard)
{
    Begin(KVR_MODE_QUEST);
    FillBoard();
    // The new window has the create and delete tool checked, so button 2 over a cell would delete
    // it. A release that should have been ignored therefore shows up as a difference from this
    // snapshot.
    const BoardState before = State();
    // The right edge line of the board and a point over the editor window.
    ReleaseAt(2, Board().originX + 10 * Board().cellWidth, CellY(5));
    ReleaseAt(2, 900, 600);
    // A press is not a release.
    gui.SetMousePos(CellX(5), CellY(5));
    world.Editor_ApplyTool(GVInputEvent{GV_INPUT_MOUSE_DOWN, 2, 0});
    // The in-game menu and the help over the board take the release.
    for (const char* dialog : {"DLG_INGAMEMENU", "DLG_HELP"})
    {
        // Each dialog is destroyed at the end of its pass, so the two are tested one at a time and
        // the last release below meets a free board.
        GVGUIWindow* window = gui.CreateWindow(0, dialog, "", 100, 100, 400, 400, nullptr, 0);
        ASSERT_NE(window, nullptr);
        ReleaseAt(2, CellX(5), CellY(5));
        gui.DestroyWindow(dialog);
    }
    EXPECT_EQ(State(), before);
    // The counterpart of the checks above: with nothing over the board the same release does
    // delete the cell, so the earlier ones were stopped by the dialogs and not by a wrong
    // position.
    ReleaseAt(2, CellX(5), CellY(5));
    EXPECT_FALSE(State()[static_cast<size_t>(KVRField::GridIndex(5, 5))].present);
}

TEST_F(EditorTest, WithoutTheEditorWindowAReleaseEditsNothing)
{
    world.gameMode = KVR_MODE_LOGIC;
    // Started by hand because Begin would open the editor window. The editor mode flag is still 1
    // from the fixture.
    world.field->StartGame(0, KVRGameRules::ForMode(KVR_MODE_LOGIC, 0));
    FillBoard();
    const BoardState before = State();
    ReleaseAt(2, CellX(5), CellY(5));
    EXPECT_EQ(State(), before);
}

TEST_F(EditorTest, TheWholeBoardButtonsRunTheirCommands)
{
    Begin(KVR_MODE_LOGIC);
    FillBoard();
    // The fill pattern gives this cell ice (3 + 1) % 4 = 0, so it is raised to the top level to
    // have something to count down.
    Board().GetItem(1, 1)->ice = 3;
    const BoardState filled = State();

    // Three BREAKE ALL presses take ice 3 to 0; a fourth changes nothing.
    for (int press = 1; press <= 4; ++press)
    {
        ClickControl("EDITOR_LEVELALLBREAKE");
        // Expected ice after the four presses is 2, 1, 0 and 0; the maximum stands for the floor
        // at zero.
        EXPECT_EQ(Board().GetItem(1, 1)->ice, std::max(3 - press, 0)) << press;
    }
    ClickControl("EDITOR_LEVELALLUNBREAK");
    EXPECT_EQ(Board().GetItem(1, 1)->ice, 1);
    EXPECT_EQ(Board().GetItem(1, 1)->type, filled[static_cast<size_t>(KVRField::GridIndex(1, 1))].type);

    ClickControl("EDITOR_LEVELFILL");
    BoardState empty;
    // FILL also closes the three holes and removes ice and crystals, so the 100 cells are alike
    // afterwards.
    empty.fill(CellState{true, 0, -1});
    EXPECT_EQ(State(), empty);

    ClickControl("EDITOR_LEVELCLEAR");
    EXPECT_EQ(State(), BoardState{});
    // Borders belong to cells, so clearing the board must also drop the pieces drawn around them.
    EXPECT_TRUE(Board().borderPieces.empty());
}

TEST_F(EditorTest, TheLogicPatternButtonsStoreAndRestoreTheCrystals)
{
    Begin(KVR_MODE_LOGIC);
    FillBoard();
    const BoardState target = State();
    ClickControl("EDITOR_LOGIC_SAVELAY");
    // A hole is stored as -1, the same value as a cell without a crystal.
    EXPECT_EQ(Board().layoutPattern[KVRField::GridIndex(4, 4)], -1);
    EXPECT_EQ(Board().layoutPattern[KVRField::GridIndex(3, 1)], (3 + 2) % 8);

    // Gives the board an arrangement unlike the stored layout. Without it, mixing up the two
    // patterns would go unnoticed.
    for (KVRFieldItem* item : Board().grid)
        if (item)
            item->type = 7;
    ClickControl("EDITOR_LOGIC_SAVESHU");
    ClickControl("EDITOR_LOGIC_LOADLAY");
    // Compares ice and holes too: loading a pattern brings back the crystals and must not create a
    // cell at (4, 4), where the pattern holds -1.
    EXPECT_EQ(State(), target);
    ClickControl("EDITOR_LOGIC_LOADSHU");
    EXPECT_EQ(Board().GetItem(3, 1)->type, 7);
}

TEST_F(EditorTest, SetRandomItemsGivesEveryCellACrystal)
{
    Begin(KVR_MODE_QUEST);
    FillBoard();
    // Crystals are removed first, so a type from 0 to 7 afterwards can only come from the button.
    // Holes are null in the grid and are skipped.
    for (KVRFieldItem* item : Board().grid)
        if (item)
            item->type = -1;
    ClickControl("EDITOR_QUEST_SETRANDOM");
    std::set<int> kinds;
    for (const KVRFieldItem* item : Board().grid)
        if (item)
        {
            EXPECT_GE(item->type, 0);
            EXPECT_LE(item->type, 7);
            kinds.insert(item->type);
        }
    // The exact crystals are random, so the test asks only for more than one kind, which a
    // constant fill would fail.
    EXPECT_GT(kinds.size(), 1u);
}

TEST_F(EditorTest, TheLockSliderSetsTheLocksSensitivityTruncated)
{
    Begin(KVR_MODE_QUEST);
    auto* slider = dynamic_cast<GVGUISlider*>(gui.GetWindow("EDITOR_QUEST_LOCKSLIDER"));
    ASSERT_NE(slider, nullptr);
    // Dragged by the player: 169 of the track's 214 pixels is 7.897.
    const GVPoint at = slider->GetScreenPos(nullptr);
    // The track starts 8 pixels inside the control. 169 / 214 of the range 0 to 10 is 7.897,
    // chosen because truncating gives 7 where rounding would give 8.
    MoveTo(at.x + 8 + 169, at.y + 10);
    Click();
    EXPECT_NEAR(slider->GetValue(), 7.897f, 0.001f);
    EXPECT_EQ(Board().locksSensitivity, 7);

    const struct
    {
        float value;
        int expected;
    } cases[] = {{7.9f, 7}, {0.0f, 0}, {0.99f, 0}, {10.0f, 10}, {4.0f, 4}};
    for (const auto& c : cases)
    {
        // The callback is called by hand after the value is set, so these rows do not depend on
        // whether SetValue notifies anyone.
        slider->SetValue(c.value);
        EXPECT_EQ(OnEditorQuestLockSlider(slider, 0, 0), 1);
        EXPECT_EQ(Board().locksSensitivity, c.expected) << c.value;
    }
    // A callback without its slider changes nothing.
    EXPECT_EQ(OnEditorQuestLockSlider(nullptr, 0, 0), 1);
    // The 4 is left over from the last row of the table, so changing that row means changing this
    // line.
    EXPECT_EQ(Board().locksSensitivity, 4);
}

// A game folder of its own: Data/Levels on disk and, where the generated data
// exists, its archive linked into Data, so that levels come from the archive
// unless a file on disk shadows them.
class EditorFilesTest : public EditorTest
{
protected:
    // The members are constructed before this body runs, so the temporary folder is already the
    // working folder when the relative path "Data" is given to the files manager.
    EditorFilesTest()
    {
        namespace fs = std::filesystem;
        fs::create_directories(dir.Path() / "Data" / "Levels");
        const fs::path archive = fs::path(KELVARA_DATA_DIR) / "kelvara.zip";
        // Remembered so that a test which needs the generated levels can skip itself; the others
        // work from files they write.
        archiveLinked = fs::exists(archive);
        if (archiveLinked)
            fs::create_symlink(archive, dir.Path() / "Data" / "kelvara.zip");
        files.RegisterArchiveCodec(&zip);
        files.SetSearchPath("Data", true);
        filesService.Set(&files);
    }

    // Reads the file straight from disk, past the files manager, so an archived level of the same
    // name cannot be mistaken for a saved one. Tests take an empty result to mean that nothing was
    // written.
    std::string LevelFile(const std::string& name) { return dir.ReadFile("Data/Levels/" + name + ".lvl"); }

    static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

    // Every file under the game folder.
    std::set<std::string> Files()
    {
        // Folders are listed as well as files, so a refused save that merely created a folder
        // would also be noticed.
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            found.insert(std::filesystem::relative(entry.path(), dir.Path()).string());
        return found;
    }

    LogCapture log;
    TempWorkingDirectory dir;
    // Declared before the files manager, which is given a pointer to it: members are destroyed in
    // reverse order, so the codec outlives its user.
    SERIALIZE::GVZipArchiveCodec zip;
    GVFilesManager files;
    // Declared after the files manager: takes it out of the table before it goes.
    ServiceOverride filesService;
    bool archiveLinked = false;
};

TEST_F(EditorFilesTest, SaveThenLoadGivesBackTheLevelInEveryMode)
{
    // Relies on the mode constants being consecutive, with LOGIC first and RELAX last.
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
    {
        SCOPED_TRACE(mode);
        Begin(mode);
        FillBoard();
        if (mode == KVR_MODE_LOGIC)
        {
            // A Logic board shows its start arrangement.
            ClickControl("EDITOR_LOGIC_SAVESHU");
            Board().GetItem(1, 1)->type = 3;
            ClickControl("EDITOR_LOGIC_SAVELAY");
            ClickControl("EDITOR_LOGIC_LOADSHU");
        }
        if (mode == KVR_MODE_QUEST)
            Board().locksSensitivity = 6;
        if (mode == KVR_MODE_RELAX)
            for (KVRFieldItem* item : Board().grid)
                if (item)
                    item->type = -1;
        // Taken before the save, so the file can be compared byte for byte with what the board
        // held at that moment.
        const std::vector<uint8_t> written = KVRField::WriteLevelData();
        SetName("round trip");
        ClickControl("EDITOR_SAVEFILE");
        EXPECT_EQ(LevelFile("round trip"), Bytes(written));

        ClickControl("EDITOR_LEVELCLEAR");
        // Clearing the cells does not count as clearing the patterns and the lock value, so they
        // are wiped by hand. Otherwise leftovers could make the comparison pass without a load.
        std::fill(std::begin(Board().layoutPattern), std::end(Board().layoutPattern), 0);
        std::fill(std::begin(Board().shufflePattern), std::end(Board().shufflePattern), 0);
        Board().locksSensitivity = 0;
        ClickControl("EDITOR_LOADFILE");
        // Comparing the written bytes rather than State() also covers the patterns and the lock
        // value where the mode saves them.
        EXPECT_EQ(Bytes(KVRField::WriteLevelData()), Bytes(written));
        world.Dialog_Editor_Close();
    }
    EXPECT_FALSE(log.Contains("Can't")) << log.Page();
}

TEST_F(EditorFilesTest, LoadingAQuestLevelMovesTheSliderToItsLockSensitivity)
{
    Begin(KVR_MODE_QUEST);
    FillBoard();
    Board().locksSensitivity = 4;
    dir.WriteFile("Data/Levels/locks.lvl", Bytes(KVRField::WriteLevelData()));
    // Put back to 0 after the file was written with 4, so both the board and the slider can reach
    // 4 only through the load.
    Board().locksSensitivity = 0;
    SetName("locks");
    ClickControl("EDITOR_LOADFILE");
    EXPECT_EQ(Board().locksSensitivity, 4);
    EXPECT_EQ(dynamic_cast<GVGUISlider*>(gui.GetWindow("EDITOR_QUEST_LOCKSLIDER"))->GetValue(), 4.0f);
}

TEST_F(EditorFilesTest, ASavedLevelShadowsTheArchivesLevelOfTheSameName)
{
    if (!archiveLinked)
        GTEST_SKIP() << "no generated data at " << KELVARA_DATA_DIR;
    Begin(KVR_MODE_LOGIC);
    SetName("logic_001");
    ClickControl("EDITOR_LOADFILE");
    const BoardState fromArchive = State();
    // An empty board would mean that the archived level did not load, and the comparisons below
    // would prove nothing.
    ASSERT_NE(fromArchive, BoardState{});

    ClickControl("EDITOR_LEVELCLEAR");
    // Creates a single cell without ice or crystal on the cleared board, an arrangement easily
    // told from the archived level.
    ReleaseAt(1, CellX(6), CellY(2));
    const BoardState edited = State();
    ClickControl("EDITOR_SAVEFILE");
    ASSERT_FALSE(LevelFile("logic_001").empty());

    // Changes the board once more, so that a load which did nothing could not pass for one that
    // found the saved file.
    ClickControl("EDITOR_LEVELFILL");
    ClickControl("EDITOR_LOADFILE");
    EXPECT_EQ(State(), edited);
    EXPECT_NE(State(), fromArchive);
}

TEST_F(EditorFilesTest, NamesThatLeaveTheLevelsFolderOrAreEmptyAreRefused)
{
    Begin(KVR_MODE_QUEST);
    FillBoard();
    // Where "Levels\..\escape" would have led.
    dir.WriteFile("Data/escape.lvl", Bytes(KVRField::WriteLevelData()));
    dir.WriteFile("Data/Levels/sub/name.lvl", Bytes(KVRField::WriteLevelData()));
    // The files above hold a filled board, so if one of them were loaded, cells would appear on
    // this empty one.
    KVRField::EditDeleteAllCells();
    const std::set<std::string> before = Files();
    // Covers the empty name, both kinds of separator, a separator alone and an absolute path. Each
    // is tried for saving and for loading.
    const char* const refused[] = {"", "..\\escape", "../escape", "sub\\name", "sub/name", "\\", "/tmp/x"};
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        SetName(name);
        ClickControl("EDITOR_SAVEFILE");
        ClickControl("EDITOR_LOADFILE");
        EXPECT_EQ(State(), BoardState{});
        EXPECT_EQ(Files(), before);
    }
    EXPECT_TRUE(log.Contains("Can't save level: the level name is empty.")) << log.Page();
    EXPECT_TRUE(log.Contains("Can't load level ..\\escape: a level name must not hold \\ or /.")) << log.Page();
    EXPECT_TRUE(log.Contains("Can't save level sub/name: a level name must not hold \\ or /.")) << log.Page();

    // Anything else is a name as typed.
    for (const char* name : {"my level", "level.v2", "..x"})
    {
        // Only separators are refused, so leading dots pass. The extension is added to the whole
        // name: "level.v2" is saved as level.v2.lvl.
        SetName(name);
        ClickControl("EDITOR_SAVEFILE");
        EXPECT_FALSE(LevelFile(name).empty()) << name;
    }
}

// Tests run as root, which writes anywhere: the second save runs as another
// user, for whom the data folder is read-only. It lands in the working
// folder, and the next load finds it there, not the older copy.
TEST_F(EditorFilesTest, ALevelSavedWhileTheDataFolderIsReadOnlyIsTheOneTheNextLoadFinds)
{
    Begin(KVR_MODE_QUEST);
    FillBoard();
    SetName("mine");
    ClickControl("EDITOR_SAVEFILE");
    const std::string first = LevelFile("mine");
    ASSERT_FALSE(first.empty());
    const BoardState saved = State();
    // Deletes cell (6, 2) with the tool checked by default, so the second save differs from the
    // first.
    ReleaseAt(2, CellX(6), CellY(2));
    const BoardState edited = State();
    ASSERT_NE(edited, saved);
    // The save and the next load by the same player, for whom the data
    // folder stays read-only.
    const int result = RunWithAReadOnlyFolder(dir.Path() / "Data", [&] {
        OnEditorSaveFile(nullptr, 0, 0);
        // Overwrites the edit on the board, so getting it back proves that the load read the new
        // file.
        ClickControl("EDITOR_LEVELFILL");
        ClickControl("EDITOR_LOADFILE");
        // The outcome is passed back as a number: 1 when the load restored the edited board, 0
        // when it gave anything else, such as the older copy.
        return State() == edited ? 1 : 0;
    });
    if (result == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    EXPECT_EQ(1, result) << "the next load finds the save";
    EXPECT_EQ(LevelFile("mine"), first) << "the older copy stays whole";
    // The save made while Data was read-only is under Levels in the working folder, beside Data
    // and not inside it.
    EXPECT_FALSE(dir.ReadFile("Levels/mine.lvl").empty());
    EXPECT_FALSE(log.Contains("Can't")) << log.Page();
}

TEST_F(EditorFilesTest, ASaveWhoseWriteFailsIsLoggedAndLeavesTheOldFileWhole)
{
    Begin(KVR_MODE_RELAX);
    FillBoard();
    // Deliberately not a real level: the test only needs to recognise the bytes afterwards.
    dir.WriteFile("Data/Levels/full.lvl", "previous level");
    // A folder where the writer's temporary file goes, which no save removes.
    std::filesystem::create_directories(dir.Path() / "Data/Levels/full.lvl.tmp");
    SetName("full");
    ClickControl("EDITOR_SAVEFILE");
    // The writer fills full.lvl.tmp before it touches full.lvl. Opening a folder for writing
    // fails, so the save ends before the old file is replaced.
    EXPECT_EQ(LevelFile("full"), "previous level");
    // The end of the message is the system's own text for that error, and the path is logged with
    // a backslash whatever the platform uses.
    EXPECT_TRUE(log.Contains("Can't save level file Levels\\full.lvl: Is a directory.")) << log.Page();
}
}
