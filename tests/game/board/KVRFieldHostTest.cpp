/*
 * Runs the board with its default host and a real GUI manager, so that window ids, the cursor
 * position and window moves are tested through both. The fixture puts the two in place before each
 * test body. A test then creates the windows it needs, if any, drives the board by mouse calls or
 * frames, and reads board fields or the window itself.
 */
#include "tests/game/board/BoardTestKit.h"

#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"

namespace
{
// The board's default host against the engine's GUI manager: dialogs found by
// id block presses, the GUI cursor hovers crystals, the flying button is moved.
class KVRFieldHostDefaults : public BoardTest
{
protected:
    KVRFieldHostDefaults()
    {
        FieldHost() = DefaultFieldHost();
        services.Set(&gui);
    }

    GVGUIManager gui;
};

TEST_F(KVRFieldHostDefaults, AnOpenDialogBlocksPressesOnTheBoard)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    for (const char* id : {"DLG_HELP", "DLG_INGAMEMENU", "DLG_OPTIONS", "DLG_INFORMATION", "DLG_GAMESAVED",
                           "DLG_GAMEMAP", "DLG_GAMEMENULOGIC_SOLVED"})
    {
        SCOPED_TRACE(id);
        ASSERT_NE(gui.CreateWindow(0, id, "DIALOG", 0, 0, 100, 100, nullptr, 0), nullptr);
        board->OnMouseDown(CenterX(1), CenterY(0));
        EXPECT_EQ(board->dragActive, 0);
        gui.DestroyWindow(id);
        board->OnMouseDown(CenterX(1), CenterY(0));
        EXPECT_EQ(board->dragActive, 1);
        board->OnMouseUp(CenterX(1), CenterY(0));
        // The release and this half second let the drag end, so the next dialog's check starts
        // from an idle board.
        Frame(500);
    }
}

TEST_F(KVRFieldHostDefaults, TheGuiCursorHoversACrystal)
{
    SetBoard({"0123"});
    gui.SetMousePos(CenterX(2), CenterY(0));
    Frame(16);
    EXPECT_EQ(Item(2, 0)->animation, 0);
    EXPECT_EQ(Item(1, 0)->animation, -1);
}

TEST_F(KVRFieldHostDefaults, TheFlyingBonusButtonFollowsTheFlight)
{
    GVGUIWindow* menu = gui.CreateWindow(0, "DLG_GAMEMENU", "", 700, 100, 255, 255, nullptr, 0);
    ASSERT_NE(menu, nullptr);
    GVGUIWindow* fly = gui.CreateWindow(1, "DLG_GAMEMENU_BTN_BONUS_FLY", "", 0, 0, 48, 48, menu, 4);
    ASSERT_NE(gui.CreateWindow(1, "DLG_GAMEMENU_BTN_BONUS3", "", 100, 60, 48, 48, menu, 4), nullptr);
    fly->Hide();
    board->StartBonusFly(2, 200, 300);
    EXPECT_TRUE(fly->IsVisible());
    // The target is the left edge of the BONUS3 button, 700 + 100, and its vertical middle, 100 +
    // 60 plus half of 48.
    EXPECT_EQ(board->flyTargetX, 800);
    EXPECT_EQ(board->flyTargetY, 160 + 24);
    const GVPoint start = fly->GetScreenPos(nullptr);
    EXPECT_EQ(start.x, 200);
    EXPECT_EQ(start.y, 300);
    // 70 frames of 16 ms make 1120 ms, enough for the flight to end and the bonus to be counted.
    for (int i = 0; i < 70; ++i)
        Frame(16);
    EXPECT_FALSE(fly->IsVisible());
    EXPECT_EQ(Profile().bonusCounts[2], 1);
}
}
