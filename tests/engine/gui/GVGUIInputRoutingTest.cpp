/*
 * Checks how the GUI manager turns queued input into cursor movement, hovering, dragging,
 * activation and key presses. Tests place the cursor, push events and call Process(); window
 * callbacks then write lines to a shared journal, whose order shows who was called and when.
 * Screen y grows upwards while mouse input counts downwards, so a positive dy lowers the cursor.
 * Where keys go also depends on the game world's screen state and on a global editor mode, which
 * tests set for themselves.
 */
#include "engine/gui/GVGUIManager.h"

#include "engine/core/GVAppHooks.h"
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIEditBox.h"
#include "game/app/KVRGameWorld.h"
#include "tests/fakes/GuiTest.h"
#include "tests/fakes/FakeGameWorld.h"

#include <string>

namespace
{
std::vector<std::string> g_Journal;

int Record(GVGUIWindow* window, const char* what)
{
    g_Journal.push_back(window->GetName() + " " + what);
    return 0;
}
int OnEnter(GVGUIWindow* w, int, int) { return Record(w, "enter"); }
int OnLeave(GVGUIWindow* w, int, int) { return Record(w, "leave"); }
int OnDown(GVGUIWindow* w, int x, int y) { return Record(w, ("down " + std::to_string(x) + "," + std::to_string(y)).c_str()); }
// Writes both the translated character and the key code, so code 30 on window A reads "A key a
// 30".
int OnKey(GVGUIWindow* w, int c, int k) { return Record(w, ("key " + std::string(1, static_cast<char>(c)) + " " + std::to_string(k)).c_str()); }
int OnCloseBox(GVGUIWindow* w, int, int) { return Record(w, "close"); }

// Closes the button's dialog from the button's own click, as the game's dialogs do.
int CloseDialog(GVGUIWindow*, int, int)
{
    GetGUIManager()->DestroyWindow("DLG");
    // Written after DestroyWindow() has returned, so the entry shows that the callback ran to its
    // end although its own dialog was closed meanwhile.
    g_Journal.push_back("closed");
    return 1;
}
}

class GVGUIInputRoutingTest : public GuiTest
{
protected:
    // The journal is a global and would otherwise still hold the lines of the test before.
    GVGUIInputRoutingTest() { g_Journal.clear(); }
};

TEST_F(GVGUIInputRoutingTest, ConsumingTakesEveryEventNewestFirst)
{
    gui.SetMousePos(100, 100);
    input.Push(GV_INPUT_MOUSE_MOVE, 5, 0);
    input.Push(GV_INPUT_MOUSE_MOVE, 0, -3);
    input.Push(GV_INPUT_MOUSE_MOVE, 2, 0);
    // With 0 the events are applied but stay queued: x goes 100 + 5 + 2 = 107 and y goes 100 + 3 =
    // 103. With 1 the same three are applied again, giving 114, and the queue is emptied.
    gui.ProcessInput(0);
    EXPECT_EQ(3u, input.GetEventCount());
    EXPECT_EQ(107, gui.GetMousePos().x);
    EXPECT_EQ(103, gui.GetMousePos().y);
    gui.ProcessInput(1);
    EXPECT_EQ(0u, input.GetEventCount());
    EXPECT_EQ(114, gui.GetMousePos().x);
}

TEST_F(GVGUIInputRoutingTest, CursorMovementIsScaledAndClamped)
{
    struct Case { int startX, startY, dx, dy, endX, endY; };
    // The numbers fit a factor of 1.1 with the fraction dropped: 9 moves by 9, 10 by 11 and 20 by
    // 22. The cursor stops at 0 and at 800 across or 600 up, both ends included, so 795 + 11 ends
    // at 800.
    const Case cases[] = {
        {100, 100, 10, 0, 111, 100}, {100, 100, -1, 0, 99, 100},  {100, 100, 0, 10, 100, 89},
        {100, 100, 9, 0, 109, 100},  {795, 100, 10, 0, 800, 100}, {3, 100, -10, 0, 0, 100},
        {100, 598, 0, -10, 100, 600}, {100, 2, 0, 10, 100, 0},    {100, 100, 20, 0, 122, 100},
    };
    for (const Case& c : cases)
    {
        gui.SetMousePos(c.startX, c.startY);
        input.Push(GV_INPUT_MOUSE_MOVE, c.dx, c.dy);
        Process();
        EXPECT_EQ(c.endX, gui.GetMousePos().x) << c.dx << "," << c.dy;
        EXPECT_EQ(c.endY, gui.GetMousePos().y) << c.dx << "," << c.dy;
    }
}

TEST_F(GVGUIInputRoutingTest, EnterComesBeforeLeave)
{
    GVGUIWindow* a = gui.CreateWindow(0, "A", "", 0, 0, 100, 100, nullptr, 0);
    GVGUIWindow* b = gui.CreateWindow(0, "B", "", 200, 0, 100, 100, nullptr, 0);
    for (GVGUIWindow* w : {a, b})
    {
        w->SetUserCallback(GV_CB_MOUSE_ENTER, OnEnter);
        w->SetUserCallback(GV_CB_MOUSE_LEAVE, OnLeave);
    }
    gui.SetMousePos(50, 50);
    input.Move(1, 0);
    Process();
    EXPECT_EQ(a, gui.GetHoveredWindow());
    // Drops the "A enter" line of the first hover, so that only the change from A to B is
    // compared.
    g_Journal.clear();
    gui.SetMousePos(250, 50);
    input.Move(1, 0);
    Process();
    EXPECT_EQ((std::vector<std::string>{"B enter", "A leave"}), g_Journal);
    EXPECT_EQ(b, gui.GetHoveredWindow());
}

TEST_F(GVGUIInputRoutingTest, DraggingAFramedWindowByItsCaptionFollowsTheCursor)
{
    GVGUIWindow* window = gui.CreateWindow(0, "W", "", 100, 100, 300, 150, nullptr, 0);
    // The window reaches from 100 to 250 in height, so 240 is 10 below its top edge.
    gui.SetMousePos(200, 240); // in the caption strip
    input.Press();
    Process();
    EXPECT_EQ(window, gui.GetDraggedWindow());
    input.Move(5, 0);
    input.Move(0, 5);
    Process();
    EXPECT_EQ(105, window->X());
    // A mouse movement of 5 downwards lowers the window from 100 to 95.
    EXPECT_EQ(95, window->Y());

    // The dragged window moves by the cursor's actual movement after clamping.
    gui.SetMousePos(795, 240);
    input.Move(10, 0);
    Process();
    EXPECT_EQ(110, window->X());

    input.ReleaseButton();
    Process();
    EXPECT_EQ(nullptr, gui.GetDraggedWindow());
    input.Move(5, 0);
    Process();
    EXPECT_EQ(110, window->X());
}

TEST_F(GVGUIInputRoutingTest, APressOnAControlActivatesItsDialog)
{
    GVGUIWindow* dialog = gui.CreateWindow(0, "DLG", "", 100, 100, 300, 150, nullptr, 0);
    // Created last, this window lies on top until the press brings the dialog to the front.
    gui.CreateWindow(0, "OTHER", "", 600, 100, 100, 100, nullptr, 0);
    GVGUIWindow* button = gui.CreateWindow(1, "BTN", "", 10, 20, 80, 20, dialog, 0);
    button->SetUserCallback(GV_CB_LBUTTON_DOWN, OnDown);
    gui.SetMousePos(115, 125);
    input.Press();
    Process();
    EXPECT_EQ(dialog, gui.GetTopLevelWindows().back());
    EXPECT_TRUE(dialog->HasFocus());
    // Callbacks get the point relative to their own window: (115, 125) less the button's corner at
    // (110, 120) gives 5,5.
    EXPECT_EQ((std::vector<std::string>{"BTN down 5,5"}), g_Journal);
}

TEST_F(GVGUIInputRoutingTest, AReleaseOnTheCloseBoxClosesAndDestroysTheWindow)
{
    GVGUIWindow* window = gui.CreateWindow(0, "W", "", 100, 100, 300, 150, nullptr, 0);
    window->SetUserCallback(GV_CB_CLOSE, OnCloseBox);
    // The close box is at the top right; this point is 12 pixels from the right edge and 10 from
    // the top.
    gui.SetMousePos(100 + 288, 100 + 140);
    input.Move(0, 0);
    // The release alone is enough, with no press before it. The close callback runs while the
    // window still exists, and only then is the window destroyed.
    input.ReleaseButton();
    Process();
    EXPECT_EQ((std::vector<std::string>{"W close"}), g_Journal);
    EXPECT_EQ(nullptr, gui.GetWindow("W"));
}

TEST_F(GVGUIInputRoutingTest, KeysGoToTheTopmostWindowInTheMainMenu)
{
    FakeGameWorldScope world;
    world->screenState = KVR_SCREEN_GAME;
    GVGUIWindow* a = gui.CreateWindow(0, "A", "", 0, 0, 100, 100, nullptr, 0);
    a->SetUserCallback(GV_CB_KEY_DOWN, OnKey);
    gui.SetMousePos(50, 50);
    input.Move(1, 0);
    Process();

    // One top-level window: the key goes nowhere.
    input.Push(GV_INPUT_KEY_DOWN, 30);
    Process();
    EXPECT_TRUE(g_Journal.empty());

    // B is newer and so lies above A, but it is away from the cursor. Hovered and topmost window
    // now differ, which lets the two rules be told apart.
    GVGUIWindow* b = gui.CreateWindow(0, "B", "", 300, 300, 100, 100, nullptr, 0);
    b->SetUserCallback(GV_CB_KEY_DOWN, OnKey);
    // Any screen but the main menu: the hovered window.
    input.Push(GV_INPUT_KEY_DOWN, 30);
    Process();
    EXPECT_EQ((std::vector<std::string>{"A key a 30"}), g_Journal);

    // The main menu: the topmost window, wherever the cursor is.
    g_Journal.clear();
    world->screenState = KVR_SCREEN_MAIN_MENU;
    input.Push(GV_INPUT_KEY_DOWN, 31);
    Process();
    EXPECT_EQ((std::vector<std::string>{"B key s 31"}), g_Journal);
}

TEST_F(GVGUIInputRoutingTest, InTheParticleEditorCapsLockShiftsTheNextKey)
{
    // The mode is a global shared with the other tests, so it has to be restored at the end.
    const int savedMode = g_ParticleEditorMode;
    g_ParticleEditorMode = 1;
    GVGUIWindow* edit = gui.CreateWindow(3, "EDIT", "x", 10, 10, 160, 20, nullptr, 0);
    gui.SetMousePos(20, 20);
    input.Move(1, 0);
    Process();
    // Caps lock takes effect on its release, so both events are needed before the letter. Key 30
    // then types "A" instead of "a" after the "x" already there.
    input.Push(GV_INPUT_KEY_DOWN, 58);
    input.Push(GV_INPUT_KEY_UP, 58);
    Process();
    input.Push(GV_INPUT_KEY_DOWN, 30);
    Process();
    EXPECT_EQ("xA", edit->GetCaption());
    g_ParticleEditorMode = savedMode;
}

TEST_F(GVGUIInputRoutingTest, AButtonSurvivesItsCallbackClosingTheDialog)
{
    GVGUIWindow* dialog = gui.CreateWindow(0, "DLG", "", 100, 100, 300, 150, nullptr, 0);
    auto* button = static_cast<GVGUIButton*>(gui.CreateWindow(1, "BTN", "OK", 10, 20, 80, 20, dialog, 0));
    button->SetCallback(CloseDialog);
    gui.SetMousePos(115, 125);
    input.Move(1, 0);
    Process();
    // The release runs CloseDialog() from inside the button's own click handling, so the button's
    // dialog is destroyed while the button is still on the call stack.
    Click();
    EXPECT_EQ((std::vector<std::string>{"closed"}), g_Journal);
    EXPECT_EQ(nullptr, gui.GetWindow("DLG"));
    // The manager must drop its pointer to the hovered button as well, or the next mouse move
    // would use a destroyed window.
    EXPECT_EQ(nullptr, gui.GetHoveredWindow());
    // The cursor keeps working over the place where the dialog was.
    input.Move(3, 0);
    Process();
    EXPECT_EQ(nullptr, gui.GetHoveredWindow());
}
