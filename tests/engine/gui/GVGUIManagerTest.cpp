/*
 * Checks the GUI manager's own duties: creating windows by type number, keeping ids unique, owning
 * the window tree, ordering and finding windows, and looking up colours and key characters.
 * Top-level windows are held from back to front, so the last one is on top; creation appends and
 * activation moves a window to the end. Controls hang below their parent but share one set of ids
 * with the top-level windows. Failures are checked through the returned null or 0 and the text on
 * the log page.
 */
#include "engine/gui/GVGUIManager.h"

#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIEditBox.h"
#include "engine/gui/GVGUIHyperlink.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIProgressBar.h"
#include "engine/gui/GVGUIScrollBar.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIStatic.h"
#include "tests/fakes/GuiTest.h"
#include "tests/fakes/LogCapture.h"

#include <typeinfo>

using GVGUIManagerTest = GuiTest;

TEST_F(GVGUIManagerTest, CreatesEveryTypeWithItsOwnDefaults)
{
    struct Case { int type; const std::type_info& kind; int width, height; };
    // Passing -1 asks for the default: position 50 and the size in this table. Type 2 is left out
    // because the manager refuses it, as the next test shows.
    const Case cases[] = {
        {0, typeid(GVGUIWindow), 300, 150},     {1, typeid(GVGUIButton), 80, 20},
        {3, typeid(GVGUIEditBox), 160, 20},     {4, typeid(GVGUIListBox), 200, 200},
        {5, typeid(GVGUIStatic), 0, 0},         {6, typeid(GVGUIHyperlink), 0, 0},
        {7, typeid(GVGUIProgressBar), 250, 20}, {8, typeid(GVGUISlider), 250, 20},
        {9, typeid(GVGUIScrollBar), 250, 20},   {10, typeid(GVGUICheckBox), 100, 20},
    };
    for (const Case& c : cases)
    {
        // The windows of earlier cases are still alive, so each needs an id of its own or its
        // creation would be refused.
        const std::string id = "W" + std::to_string(c.type);
        GVGUIWindow* window = gui.CreateWindow(c.type, id, "caption", -1, -1, -1, -1, nullptr, 0);
        ASSERT_NE(nullptr, window) << c.type;
        // On a dereferenced pointer typeid gives the object's real class, so a base or derived
        // class would not pass.
        EXPECT_EQ(c.kind, typeid(*window)) << c.type;
        EXPECT_EQ(50, window->X()) << c.type;
        EXPECT_EQ(c.width, window->Width()) << c.type;
        EXPECT_EQ(c.height, window->Height()) << c.type;
        EXPECT_EQ("caption", window->GetCaption());
        EXPECT_EQ(c.type == 0 ? 10 : 15, window->GetStyle()) << c.type;
    }
}

TEST_F(GVGUIManagerTest, RefusesUnknownTypesAndIdsInUse)
{
    LogCapture log;
    EXPECT_EQ(nullptr, gui.CreateWindow(2, "A", "cap", 0, 0, 10, 10, nullptr, 0));
    EXPECT_EQ(nullptr, gui.CreateWindow(11, "A", "cap", 0, 0, 10, 10, nullptr, 0));
    EXPECT_TRUE(log.Contains("Error: Can't create GUI window: ID-A, Caption-cap</b>"));

    GVGUIWindow* dialog = gui.CreateWindow(0, "DLG", "", 0, 0, 100, 100, nullptr, 0);
    gui.CreateWindow(1, "BTN", "", 0, 0, 10, 10, dialog, 0);
    // The existing BTN is a child of the dialog and the new one would be top-level; the id is
    // refused all the same, since it must be unique in the whole tree.
    EXPECT_EQ(nullptr, gui.CreateWindow(1, "BTN", "again", 0, 0, 10, 10, nullptr, 0));
    EXPECT_TRUE(log.Contains("Can't create GUI window: ID-BTN, Caption-again. It is already exist with this ID"));

    GVGUIButton* button = new GVGUIButton;
    EXPECT_EQ(0, gui.AttachWindow("DLG", "x", 0, 0, 10, 10, nullptr, 0, button));
    EXPECT_TRUE(log.Contains("Can't attach GUI window: ID-DLG, Caption-x. It is already exist with this ID"));
    delete button; // refused: still the caller's
    // A null window is refused as well, but with the message for a failed creation.
    EXPECT_EQ(0, gui.AttachWindow("NEW", "y", 0, 0, 10, 10, nullptr, 0, nullptr));
    EXPECT_TRUE(log.Contains("Can't create GUI window: ID-NEW, Caption-y</b>"));
}

TEST_F(GVGUIManagerTest, ChildrenAreFoundThroughTheirParentAndDieWithIt)
{
    GVGUIWindow* dialog = gui.CreateWindow(0, "DLG", "", 0, 0, 100, 100, nullptr, 0);
    GVGUIWindow* button = gui.CreateWindow(1, "BTN", "", 0, 0, 10, 10, dialog, 0);
    EXPECT_EQ(button, gui.GetWindow("BTN"));
    EXPECT_EQ((std::vector<GVGUIWindow*>{dialog}), gui.GetTopLevelWindows());
    EXPECT_EQ((std::vector<GVGUIWindow*>{button}), *dialog->GetChildren());
    EXPECT_EQ(nullptr, gui.GetWindow("btn")) << "ids compare with case";

    EXPECT_EQ(1, gui.DestroyWindow("DLG"));
    EXPECT_EQ(nullptr, gui.GetWindow("BTN"));
    EXPECT_TRUE(gui.GetChildWindows().empty());
    // The id is no longer known, so a second destruction finds nothing and returns 0.
    EXPECT_EQ(0, gui.DestroyWindow("DLG"));
    EXPECT_NE(nullptr, gui.CreateWindow(1, "BTN", "", 0, 0, 10, 10, nullptr, 0)) << "the id is free again";
}

TEST_F(GVGUIManagerTest, ActivationBringsToFrontAndMovesTheFocus)
{
    GVGUIWindow* a = gui.CreateWindow(0, "A", "", 0, 0, 10, 10, nullptr, 0);
    GVGUIWindow* b = gui.CreateWindow(0, "B", "", 0, 0, 10, 10, nullptr, 0);
    GVGUIWindow* c = gui.CreateWindow(0, "C", "", 0, 0, 10, 10, nullptr, 0);
    GVGUIWindow* control = gui.CreateWindow(1, "CTRL", "", 0, 0, 10, 10, b, 0);
    // Adds the focus bit by hand and keeps the other state bits, so that the loss of focus below
    // has something to take away.
    control->SetState(control->GetState() | GV_WS_FOCUSED);
    gui.ActivateWindow(b);
    gui.ActivateWindow(a);
    // The order starts as A, B, C. Activating B gives A, C, B, and activating A then gives C, B,
    // A. The focus leaves B together with the control inside it.
    EXPECT_EQ((std::vector<GVGUIWindow*>{c, b, a}), gui.GetTopLevelWindows());
    EXPECT_TRUE(a->HasFocus());
    EXPECT_FALSE(b->HasFocus());
    EXPECT_FALSE(control->HasFocus());
    // Activating a control directly does nothing: it gets no focus and its dialog isn't raised.
    gui.ActivateWindow(control);
    EXPECT_FALSE(control->HasFocus());
    EXPECT_EQ((std::vector<GVGUIWindow*>{c, b, a}), gui.GetTopLevelWindows());
}

TEST_F(GVGUIManagerTest, FindWindowAtStopsAtADisabledWindow)
{
    GVGUIWindow* below = gui.CreateWindow(0, "BELOW", "", 0, 0, 100, 100, nullptr, 0);
    GVGUIWindow* above = gui.CreateWindow(0, "ABOVE", "", 50, 50, 100, 100, nullptr, 0);
    // Both windows cover (60, 60), and the newer one is on top; only the lower one covers (20,
    // 20).
    EXPECT_EQ(above, gui.GetWindowAt(60, 60, 0, 0));
    EXPECT_EQ(below, gui.GetWindowAt(20, 20, 0, 0));
    above->SetEnabled(0);
    // A disabled window still blocks the point, so the search doesn't go on to the window below. A
    // 1 as the last argument lets it be found, whereas a hidden window is passed over.
    EXPECT_EQ(nullptr, gui.GetWindowAt(60, 60, 0, 0));
    EXPECT_EQ(above, gui.GetWindowAt(60, 60, 0, 1));
    above->Hide();
    EXPECT_EQ(below, gui.GetWindowAt(60, 60, 0, 0));

    // A disabled control yields the window that holds it.
    GVGUIWindow* button = gui.CreateWindow(1, "BTN", "", 10, 10, 20, 20, below, 0);
    EXPECT_EQ(button, gui.GetWindowAt(15, 15, 0, 0));
    button->SetEnabled(0);
    EXPECT_EQ(below, gui.GetWindowAt(15, 15, 0, 0));
}

TEST_F(GVGUIManagerTest, ColoursByNameAndAfterRelease)
{
    EXPECT_EQ(GVColor(224, 223, 227, 230), *gui.GetColor("COLOR_WND_BACK"));
    // An unknown name gives opaque black, and asking again gives the same object. A write through
    // this pointer would therefore change the colour for later lookups too.
    GVColor* missing = gui.GetColor("COLOR_NONE");
    EXPECT_EQ(GVColor(0, 0, 0, 255), *missing);
    EXPECT_EQ(missing, gui.GetColor("COLOR_NONE"));
    // Adding a name that exists keeps the first colour.
    gui.AddColor("COLOR_WND_BACK", GVColor(1, 2, 3, 4));
    EXPECT_EQ(GVColor(224, 223, 227, 230), *gui.GetColor("COLOR_WND_BACK"));

    gui.CreateWindow(0, "A", "", 0, 0, 10, 10, nullptr, 0);
    gui.SetMousePos(40, 40);
    gui.Release();
    // The colour table is gone as well, so even a built-in name now falls back to opaque black.
    EXPECT_EQ(GVColor(0, 0, 0, 255), *gui.GetColor("COLOR_WND_BACK"));
    EXPECT_TRUE(gui.IsCursorVisible());
    EXPECT_EQ(0, gui.GetMousePos().x);
    EXPECT_EQ(nullptr, gui.GetWindow("A"));
    EXPECT_EQ("", gui.GetFontName());
}

TEST_F(GVGUIManagerTest, KeysBecomeCharactersWithShiftAndCaps)
{
    EXPECT_EQ('a', gui.KeyToChar(30));
    EXPECT_EQ('1', gui.KeyToChar(2));
    EXPECT_EQ('/', gui.KeyToChar(53));
    EXPECT_EQ(' ', gui.KeyToChar(57));
    EXPECT_EQ('*', gui.KeyToChar(1));
    EXPECT_EQ('.', gui.KeyToChar(83));
    // Codes 54 and 42 both act as shift while held. Shift picks the second sign of a key, so 3
    // gives "@" instead of its digit.
    input.SetKey(54, true);
    EXPECT_EQ('A', gui.KeyToChar(30));
    EXPECT_EQ('@', gui.KeyToChar(3));
    EXPECT_EQ('"', gui.KeyToChar(40));
    EXPECT_EQ('-', gui.KeyToChar(74)) << "the keypad has no shifted sign";
    input.SetKey(54, false);

    // The GUI's caps toggle flips on each release of caps lock.
    input.Push(GV_INPUT_KEY_UP, 58);
    Process();
    EXPECT_EQ('A', gui.KeyToChar(30));
    // The caps toggle works like shift on digits too, so key 2 gives "!". Shift held together with
    // it cancels it, and key 30 gives "a" again.
    EXPECT_EQ('!', gui.KeyToChar(2));
    input.SetKey(42, true);
    EXPECT_EQ('a', gui.KeyToChar(30));

    int printable = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code)
        printable += gui.IsPrintableKey(static_cast<unsigned char>(code));
    EXPECT_EQ(52, printable);
}

TEST_F(GVGUIManagerTest, DrawsOnlyVisibleTopLevelWindowsAndTheBuiltInCursor)
{
    gui.CreateWindow(5, "SHOWN", "shown", 10, 10, -1, -1, nullptr, 0);
    gui.CreateWindow(5, "HIDDEN", "hidden", 10, 10, -1, -1, nullptr, 0)->Hide();
    gui.SetCursorVisible(1);
    gui.SetMousePos(100, 100);
    // Forgets what was drawn before, so that the texts and polygons below come from this one
    // Render() alone.
    render.ClearCalls();
    gui.Render();
    EXPECT_EQ((std::vector<std::string>{"shown"}), DrawnTexts());
    const auto polygons = render.CallsOf(GV_RS_DRAW_POLYGON);
    ASSERT_EQ(1u, polygons.size());
    // Four corners follow the first two numbers. The first corner is the cursor's own position,
    // (100, 100), and the others lie to the right of it and below.
    EXPECT_EQ((std::vector<int>{4, 1, 100, 100, 115, 89, 109, 89, 107, 84}), polygons[0].Ints);
}
