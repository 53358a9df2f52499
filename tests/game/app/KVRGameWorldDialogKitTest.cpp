/*
 * Checks the world's factories for buttons, labels and other controls, and the opening, centring
 * and closing of dialogs. Tests pick a window size with UseWindow, which also sets the interface
 * factors, create controls through the world and compare place, size and caption height with whole
 * pixels worked out from a 1024 x 768 design. Simulated clicks end in RecordClick, which writes
 * them to the shared list g_Clicks. An id can be in use only once in the GUI manager, so loops
 * destroy their windows before using an id again. ShowTestDialog builds the modal test dialog, and
 * Dialog_Close takes it away together with its blocker and skin.
 */
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVTextureParams.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonBonus.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonGameType.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgDummy.h"
#include "game/controls/KVRDlgQuit.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVREditProfileName.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRStaticNumber.h"
#include "game/controls/KVRTrackBar.h"
#include "tests/fakes/GuiTest.h"
#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Window
{
    int width;
    int height;
};

// The order matches the three shapes of a ButtonCase; one index picks from both.
const Window kWindows[] = {{800, 600}, {1024, 768}, {1280, 1024}};

// Position, size and caption height in pixels.
struct Shape
{
    int x;
    int y;
    int width;
    int height;
    int caption;

    // Compares all five fields, so a test that leaves the caption height out puts 0 there on both
    // sides.
    bool operator==(const Shape&) const = default;
};

// Lets googletest print both shapes in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Shape& s)
{
    return out << "(" << s.x << ", " << s.y << ") " << s.width << " x " << s.height << ", caption " << s.caption;
}

// Lives longer than a fixture, so the fixture's constructor clears it; clicks of an earlier test
// would be counted otherwise.
std::vector<std::string> g_Clicks;

// Joins the window's id and both arguments, for example "DLG_KIT_BTN_YES 0 0", so one comparison
// covers who called and with what.
int RecordClick(GVGUIWindow* window, int a, int b)
{
    g_Clicks.push_back(window->GetName() + " " + std::to_string(a) + " " + std::to_string(b));
    return 1;
}

class KVRGameWorldDialogKit : public GuiTest
{
protected:
    KVRGameWorldDialogKit()
    {
        g_Clicks.clear();
        // Put back in the destructor, because the world that g_World is about to point to lives
        // only as long as this fixture.
        saved = g_World;
        g_World = &world;
    }
    ~KVRGameWorldDialogKit() override
    {
        // The windows go while g_World still points at a living world; the world member is
        // destroyed after this body.
        gui.Release();
        g_World = saved;
    }

    // The window size and the interface factors the start-up derives from it.
    void UseWindow(Window window)
    {
        settings.Width = window.width;
        settings.Height = window.height;
        // Only the width decides. Below 1024 both factors shrink, each by its own ratio: 800 x 600
        // gives 0.78125 twice. From 1024 up they stay 1, which is why plain controls do not grow
        // in the 1280 x 1024 window.
        const bool narrow = window.width < 1024;
        world.uiScaleX = narrow ? static_cast<float>(window.width) / 1024.0f : 1.0f;
        world.uiScaleY = narrow ? static_cast<float>(window.height) / 768.0f : 1.0f;
        // Captions follow the horizontal factor.
        world.uiScaleFont = world.uiScaleX;
    }

    static Shape ShapeOf(GVGUIButton& button)
    {
        const GVPoint at = button.GetPos(nullptr);
        const GVPoint size = button.GetSize(nullptr);
        return {at.x, at.y, size.x, size.y, button.GetFontHeight()};
    }

    KVRGameWorld world;
    KVRGameWorld* saved = nullptr;
};

using ButtonFactory = std::function<GVGUIButton*(KVRGameWorld&, GVGUIWindow*, const std::string& id)>;

struct ButtonCase
{
    const char* name;
    // The makers share one signature, so extra arguments such as a style, a bonus or a mode are
    // fixed inside the lambdas.
    ButtonFactory make;
    // At design (100, 200) in the 800 x 600, 1024 x 768 and 1280 x 1024 windows.
    std::array<Shape, 3> expected;
};

// Products are cut to whole pixels, not rounded: at 800 wide Small's width is 137 x 0.78125 =
// 107.03, giving 107, and its caption 28 x 0.78125 = 21.875, giving 21. At 1280 x 1024 plain
// controls keep their design numbers, while stretched ones take 1.25 across and 1.333 down, so
// (100, 200) becomes (125, 266).
const ButtonCase kButtonCases[] = {
    {"Small",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonSmall(p, id, "OK", 100, 200, RecordClick);
     },
     {{{78, 156, 107, 49, 21}, {100, 200, 137, 63, 28}, {100, 200, 137, 63, 28}}}},
    {"SmallStretched",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // Place and size stretch at 1280 x 1024, 137 x 63 to 171 x 84, but the caption stays at
         // 28.
         return w.Control_CreateButtonSmallStretched(p, id, "OK", 100, 200, RecordClick);
     },
     {{{78, 156, 107, 49, 21}, {100, 200, 137, 63, 28}, {125, 266, 171, 84, 28}}}},
    {"Big",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonBig(p, id, "PLAY", 100, 200, RecordClick);
     },
     {{{78, 156, 199, 49, 21}, {100, 200, 255, 63, 28}, {100, 200, 255, 63, 28}}}},
    {"BigStretched",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // Unlike the small stretched button, this one stretches its caption too: 28 x 1.25 = 35.
         return w.Control_CreateButtonBigStretched(p, id, "PLAY", 100, 200, RecordClick);
     },
     {{{78, 156, 199, 49, 21}, {100, 200, 255, 63, 28}, {125, 266, 318, 84, 35}}}},
    {"Arrow",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonArrow(p, id, "", 100, 200, RecordClick, 3);
     },
     {{{78, 156, 24, 24, 12}, {100, 200, 31, 31, 16}, {100, 200, 31, 31, 16}}}},
    {"GameLogicMenu",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // Stretches although its name does not say so. The caption of 16 shrinks to 12 at 800
         // wide but does not grow at 1280.
         return w.Control_CreateButtonGameLogicMenu(p, id, "MENU", 100, 200, RecordClick);
     },
     {{{78, 156, 164, 50, 12}, {100, 200, 211, 64, 16}, {125, 266, 263, 85, 16}}}},
    {"GameMenuHint",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonGameMenuHint(p, id, "HINT", 100, 200, RecordClick, 0);
     },
     {{{78, 156, 99, 49, 12}, {100, 200, 127, 63, 16}, {125, 266, 158, 84, 16}}}},
    // One pixel more on x and y at 800 wide; the caption stays.
    {"LogicSmall",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonLogicSmall(p, id, "", 100, 200, RecordClick);
     },
     {{{79, 157, 28, 28, 16}, {100, 200, 37, 37, 16}, {125, 266, 46, 49, 16}}}},
    {"Bonus",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // The caption grows here as well, from 16 to 20. Width and height use their own ratios,
         // so the square 48 x 48 becomes 60 x 64.
         return w.Control_CreateButtonBonus(p, id, "", 100, 200, RecordClick, 2);
     },
     {{{78, 156, 37, 37, 12}, {100, 200, 48, 48, 16}, {125, 266, 60, 64, 20}}}},
    {"Bonus2",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonBonus2(p, id, "", 100, 200, RecordClick, 2);
     },
     {{{78, 156, 35, 62, 12}, {100, 200, 45, 80, 16}, {125, 266, 56, 106, 20}}}},
    {"Map",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // The design caption is 40: 31.25 is cut to 31 at 800 wide, and 1280 gives 50.
         return w.Control_CreateButtonMap(p, id, "3", 100, 200, RecordClick, 0);
     },
     {{{78, 156, 50, 50, 31}, {100, 200, 64, 64, 40}, {125, 266, 80, 85, 50}}}},
    {"GameType",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonGameType(p, id, "QUEST", 100, 200, RecordClick, KVR_MODE_QUEST);
     },
     {{{78, 156, 199, 399, 12}, {100, 200, 255, 511, 16}, {125, 266, 318, 681, 16}}}},
    {"CheckBox",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         // The check box and the name field below do not stretch; at 1280 x 1024 they keep their
         // design place and size.
         return w.Control_CreateCheckBox(p, id, "FULL SCREEN", 100, 200, RecordClick, 1);
     },
     {{{78, 156, 148, 25, 21}, {100, 200, 190, 32, 28}, {100, 200, 190, 32, 28}}}},
    {"EditProfileName",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateEditProfileName(p, id, "ANNA", 100, 200);
     },
     {{{78, 156, 218, 31, 21}, {100, 200, 280, 40, 28}, {100, 200, 280, 40, 28}}}},
};
}

TEST_F(KVRGameWorldDialogKit, ButtonsTakeTheirScaledPlaceSizeAndCaptionHeight)
{
    for (const ButtonCase& c : kButtonCases)
        for (size_t w = 0; w < 3; ++w)
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(kWindows[w].width));
            UseWindow(kWindows[w]);
            // Each round gets a new frame. Destroying it below takes the button along, which frees
            // DLG_KIT_BTN for the next case.
            GVGUIWindow* frame = gui.CreateWindow(GV_GUI_WINDOW, "DLG_KIT", "KIT", 0, 0, 600, 500, nullptr, 0);
            GVGUIButton* button = c.make(world, frame, "DLG_KIT_BTN");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(ShapeOf(*button), c.expected[w]);
            // The control must be found under its id and hang on the frame it was given, not at
            // the top level.
            EXPECT_EQ(gui.GetWindow("DLG_KIT_BTN"), button);
            EXPECT_EQ(button->GetParent(), frame);
            gui.DestroyWindow("DLG_KIT");
        }
}

TEST_F(KVRGameWorldDialogKit, AButtonCallsItsCallbackWhenClicked)
{
    UseWindow({1024, 768});
    GVGUIWindow* frame = gui.CreateWindow(GV_GUI_WINDOW, "DLG_KIT", "KIT", 200, 100, 600, 500, nullptr, 0);
    world.Control_CreateButtonSmall(frame, "DLG_KIT_BTN_YES", "YES", 65, 100, RecordClick);
    // A child's place counts from its parent: the button covers 137 x 63 pixels from (265, 200),
    // and (285, 220) lies inside it.
    MoveTo(200 + 65 + 20, 100 + 100 + 20);
    Click();
    EXPECT_EQ(g_Clicks, std::vector<std::string>{"DLG_KIT_BTN_YES 0 0"});
}

TEST_F(KVRGameWorldDialogKit, StyledButtonsShowThePictureTheyWereGiven)
{
    UseWindow({1024, 768});
    // Going through several styles tells a style that is passed on from a fixed default.
    for (int style = 0; style < 4; ++style)
    {
        const std::string id = "DLG_KIT_ARROW" + std::to_string(style);
        KVRButtonArrow* arrow = world.Control_CreateButtonArrow(nullptr, id, "", 0, 0, RecordClick, style);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetPictureStyle(), style);
    }
    for (int style = 0; style < 2; ++style)
    {
        const std::string id = "DLG_KIT_HINT" + std::to_string(style);
        KVRButtonGameMenuHint* hint = world.Control_CreateButtonGameMenuHint(nullptr, id, "", 0, 0, RecordClick, style);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetPictureStyle(), style);
    }
}

TEST_F(KVRGameWorldDialogKit, TheSmallLogicButtonGainsAPixelAt640And800Wide)
{
    struct Case
    {
        Window window;
        Shape expected;
    };
    // At 640 wide 62.5 is cut to 62 and gains one, while at 960 wide 93.75 gives a plain 93. The
    // extra pixel goes to the place alone; the side of 37 becomes 23, 28 and 34 with nothing
    // added. The caption stays 16 in all five windows.
    const Case cases[] = {
        {{640, 480}, {63, 63, 23, 23, 16}},
        {{800, 600}, {79, 79, 28, 28, 16}},
        {{960, 720}, {93, 93, 34, 34, 16}},
        {{1024, 768}, {100, 100, 37, 37, 16}},
        {{1280, 1024}, {125, 133, 46, 49, 16}},
    };
    for (const Case& c : cases)
    {
        UseWindow(c.window);
        KVRButtonLogicSmall* button = world.Control_CreateButtonLogicSmall(nullptr, "DLG_KIT_SMALLBTN1", "", 100, 100,
                                                                           RecordClick);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ShapeOf(*button), c.expected) << c.window.width;
        gui.DestroyWindow("DLG_KIT_SMALLBTN1");
    }
}

TEST_F(KVRGameWorldDialogKit, PictureButtonsShowTheBonusMapLookAndModeTheyWereGiven)
{
    UseWindow({1024, 768});
    // Nothing is destroyed in this test, so the ids carry k; the factory returns null for an id in
    // use.
    for (int k = 0; k < 5; ++k)
    {
        const std::string n = std::to_string(k);
        KVRButtonBonus* bonus = world.Control_CreateButtonBonus(nullptr, "DLG_KIT_BONUS" + n, "", 0, 0, nullptr, k);
        KVRButtonBonus2* panel = world.Control_CreateButtonBonus2(nullptr, "DLG_KIT_BONUS2_" + n, "", 0, 0, nullptr, k);
        ASSERT_NE(bonus, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(bonus->GetBonus(), k);
        EXPECT_EQ(panel->GetBonus(), k);
    }
    for (int style = 0; style < 2; ++style)
    {
        KVRButtonMap* map =
            world.Control_CreateButtonMap(nullptr, "DLG_KIT_MAP" + std::to_string(style), "1", 0, 0, nullptr, style);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetPictureStyle(), style);
    }
    // Counts through the modes as integers, so it relies on their values running without gaps from
    // KVR_MODE_LOGIC to KVR_MODE_RELAX.
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
    {
        KVRButtonGameType* type = world.Control_CreateButtonGameType(nullptr, "DLG_KIT_TYPE" + std::to_string(mode),
                                                                     "", 0, 0, nullptr, mode);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetGameType(), mode);
    }
}

TEST_F(KVRGameWorldDialogKit, TheCheckBoxStartsAsAskedAndReportsAClickAfterToggling)
{
    UseWindow({1024, 768});
    KVRCheckBox* on = world.Control_CreateCheckBox(nullptr, "DLG_KIT_CHECK1", "MUSIC", 100, 100, RecordClick, 1);
    KVRCheckBox* off = world.Control_CreateCheckBox(nullptr, "DLG_KIT_CHECK2", "SOUND", 100, 300, RecordClick, 0);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(on->IsChecked(), 1);
    EXPECT_EQ(off->IsChecked(), 0);
    // Setting the first state, even to checked, must not call the callback.
    EXPECT_TRUE(g_Clicks.empty());
    // Inside the first box, which covers 190 x 32 pixels from (100, 100); the second lies 200
    // pixels further along y.
    MoveTo(150, 110);
    Click();
    EXPECT_EQ(on->IsChecked(), 0);
    EXPECT_EQ(g_Clicks, std::vector<std::string>{"DLG_KIT_CHECK1 0 0"});
}

TEST_F(KVRGameWorldDialogKit, TheListBoxRowsAndTheTrackBarRangeFollowTheWindow)
{
    struct Case
    {
        Window window;
        Shape list;
        int fit;
        Shape bar;
    };
    // Rows 28 high scaled like captions: five fit in 800 x 600 (21 of 117),
    // four would at 28.
    const Case cases[] = {
        {{800, 600}, {78, 156, 265, 117, 0}, 5, {78, 156, 164, 25, 0}},
        {{1024, 768}, {100, 200, 340, 150, 0}, 5, {100, 200, 210, 32, 0}},
        {{1280, 1024}, {100, 200, 340, 150, 0}, 5, {100, 200, 210, 32, 0}},
    };
    // Neither control stretches, so 1280 x 1024 repeats the 1024 x 768 numbers, and 150 / 28 gives
    // five rows in both.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.window.width);
        UseWindow(c.window);
        KVRListBox* list = world.Control_CreateListBox(nullptr, "DLG_KIT_LISTBOX", "", 100, 200);
        KVRTrackBar* bar = world.Control_CreateTrackBar(nullptr, "DLG_KIT_MUSIC", "", 100, 200, RecordClick);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(bar, nullptr);
        const GVPoint at = list->GetPos(nullptr);
        const GVPoint size = list->GetSize(nullptr);
        EXPECT_EQ((Shape{at.x, at.y, size.x, size.y, 0}), c.list);
        EXPECT_EQ(list->Fit(), c.fit);
        const GVPoint barAt = bar->GetPos(nullptr);
        const GVPoint barSize = bar->GetSize(nullptr);
        EXPECT_EQ((Shape{barAt.x, barAt.y, barSize.x, barSize.y, 0}), c.bar);
        // The range is 0 to 100 however many pixels wide the bar is.
        EXPECT_EQ(bar->GetMin(), 0.0f);
        EXPECT_EQ(bar->GetMax(), 100.0f);
        gui.DestroyWindow("DLG_KIT_LISTBOX");
        gui.DestroyWindow("DLG_KIT_MUSIC");
    }
}

TEST_F(KVRGameWorldDialogKit, TheTrackBarReportsADrag)
{
    UseWindow({1024, 768});
    KVRTrackBar* bar = world.Control_CreateTrackBar(nullptr, "DLG_KIT_MUSIC", "", 100, 100, RecordClick);
    ASSERT_NE(bar, nullptr);
    // The bar runs from x = 100 to 310, so 205 is its middle and 300 lies near the right end,
    // hence a final value above 50.
    MoveTo(100 + 105, 116);
    input.Press(1);
    // The press is processed before the pointer moves on, so the move counts as a drag and not as
    // a press at the new place.
    Process();
    MoveTo(100 + 200, 116);
    input.ReleaseButton(1);
    Process();
    // Only the last report is compared; how many reports a drag sends is left open.
    ASSERT_FALSE(g_Clicks.empty());
    EXPECT_EQ(g_Clicks.back(), "DLG_KIT_MUSIC 0 0");
    EXPECT_GT(bar->GetValue(), 50.0f);
    EXPECT_LE(bar->GetValue(), 100.0f);
}

TEST_F(KVRGameWorldDialogKit, TheDotsTheBoardViewAndTheNumberScaleWithTheScreen)
{
    struct Case
    {
        Window window;
        Shape dots;
        Shape number;
    };
    // Places stretch with the window while the controls' own sizes stay fixed at 10 x 10 and 0 x
    // 0. Caption heights go both ways: the dots' 42 gives 32, 42 and 52, and the 20 asked for the
    // number gives 15, 20 and 25.
    const Case cases[] = {
        {{800, 600}, {78, 156, 10, 10, 32}, {78, 156, 0, 0, 15}},
        {{1024, 768}, {100, 200, 10, 10, 42}, {100, 200, 0, 0, 20}},
        {{1280, 1024}, {125, 266, 10, 10, 52}, {125, 266, 0, 0, 25}},
    };
    // Declared outside the loop because the number control is bound to its address and must not
    // outlive it.
    int score = 1234;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.window.width);
        UseWindow(c.window);
        KVRDotsIndicator* dots = world.Control_CreateDotsIndicator(nullptr, "DLG_KIT_DOTS", 100, 200);
        KVRStaticNumber* number = world.Control_CreateStaticNumber(nullptr, "DLG_KIT_SCORE", &score, 100, 200, 20);
        ASSERT_NE(dots, nullptr);
        ASSERT_NE(number, nullptr);
        const GVPoint dotsAt = dots->GetPos(nullptr);
        const GVPoint dotsSize = dots->GetSize(nullptr);
        EXPECT_EQ((Shape{dotsAt.x, dotsAt.y, dotsSize.x, dotsSize.y, dots->GetFontHeight()}), c.dots);
        // The factory takes no caption, and this is the text such a control reports.
        EXPECT_EQ(dots->GetCaption(), "CAPTION NOT EXISTS");
        const GVPoint numberAt = number->GetPos(nullptr);
        const GVPoint numberSize = number->GetSize(nullptr);
        EXPECT_EQ((Shape{numberAt.x, numberAt.y, numberSize.x, numberSize.y, number->GetFontHeight()}), c.number);
        EXPECT_EQ(number->GetFontName(), "FONT_BASE_1");
        KVRFieldView* view = world.Control_CreateFieldView(nullptr, "DLG_KIT_FIELDEMUL1", 100, 200);
        ASSERT_NE(view, nullptr);
        const GVPoint viewAt = view->GetPos(nullptr);
        const GVPoint viewSize = view->GetSize(nullptr);
        // The board view is created at the same design place as the dots and is 10 x 10 too, so it
        // borrows their expected position.
        EXPECT_EQ((Shape{viewAt.x, viewAt.y, viewSize.x, viewSize.y, 0}), (Shape{c.dots.x, c.dots.y, 10, 10, 0}));
        EXPECT_EQ(view->GetCaption(), "CAPTION NOT EXISTS");
        gui.DestroyWindow("DLG_KIT_FIELDEMUL1");
        gui.DestroyWindow("DLG_KIT_DOTS");
        gui.DestroyWindow("DLG_KIT_SCORE");
    }
}

TEST_F(KVRGameWorldDialogKit, TheNumberShowsItsBoundValueOrItsCaption)
{
    // Registers a font under the name the number controls use, so that their texts turn up among
    // the drawn ones.
    GVImage sheet;
    sheet.Allocate(29, 256, 256);
    ASSERT_EQ(fonts.CreateFont("FONT_BASE_1", &sheet), 1);
    UseWindow({1024, 768});
    int score = 1234;
    KVRStaticNumber* bound = world.Control_CreateStaticNumber(nullptr, "DLG_KIT_SCORE", &score, 500, 100, 20);
    KVRStaticNumber* unbound = world.Control_CreateStaticNumber(nullptr, "DLG_KIT_LABEL", nullptr, 500, 200, 20);
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(unbound, nullptr);
    // With a null pointer there is no value to show, and the number falls back to this caption.
    unbound->SetCaption("LABEL");
    // Changed after the control was made: finding 4321 shows that the number reads through its
    // pointer when drawn, where a copy would still show 1234.
    score = 4321;
    render.ClearCalls();
    gui.Render();
    const std::vector<std::string> texts = DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "4321"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "LABEL"), texts.end());
}

TEST_F(KVRGameWorldDialogKit, TheBlockerCoversTheWholeWindowAndDrawsNothing)
{
    for (const Window& window : kWindows)
    {
        SCOPED_TRACE(window.width);
        UseWindow(window);
        KVRDlgDummy* dummy = world.Control_CreateDummy("DLG_KIT_DUMMY", "KIT_DUMMY");
        ASSERT_NE(dummy, nullptr);
        EXPECT_EQ(dummy->GetParent(), nullptr);
        const GVPoint at = dummy->GetPos(nullptr);
        const GVPoint size = dummy->GetSize(nullptr);
        // The blocker takes the real window size, not design units, so 1280 x 1024 is covered
        // whole although the interface factors stay 1 there.
        EXPECT_EQ((Shape{at.x, at.y, size.x, size.y, 0}), (Shape{0, 0, window.width, window.height, 0}));
        EXPECT_EQ(dummy->GetColor().A, 0);
        render.ClearCalls();
        gui.Render();
        EXPECT_TRUE(render.DrawCalls().empty());
        gui.DestroyWindow("DLG_KIT_DUMMY");
    }
}

namespace
{
// Puts a 4 x 4 texture straight into the dialog cache, with no file involved. The key must be free
// beforehand: the assignment replaces an old pointer without releasing its texture.
GVIRenderTexture* AddSkin(KVRGameWorld& world, RecordingRenderSystem& render, const std::string& key)
{
    GVImage image;
    image.Allocate(29, 4, 4);
    const GVTextureParams params{43, 41, 44, 44, 1};
    GVIRenderTexture* texture = render.CreateTexture(&image, &params);
    world.texturesDialog[key] = texture;
    return texture;
}

// A modal test dialog built as every dialog is: one button at design (65, 100).
KVRDlgQuit* ShowTestDialog(KVRGameWorld& world)
{
    // Null here also means that the dialog is already open. Stopping then keeps a second button
    // and a second centring away from it.
    KVRDlgQuit* frame = world.Dialog_Open<KVRDlgQuit>("DLG_KIT", "KIT", 1);
    if (!frame)
        return nullptr;
    world.Control_CreateButtonSmall(frame, "DLG_KIT_BTN_YES", "YES", 65, 100, RecordClick);
    // Children keep their place relative to the frame, so the button can be put in at its design
    // position before the frame moves.
    world.Dialog_Center(frame);
    return frame;
}

// Lists the windows from back to front as id and quoted caption, so one comparison covers
// presence, order and duplicates.
std::vector<std::string> TopLevelIds(GVGUIManager& gui)
{
    std::vector<std::string> ids;
    for (GVGUIWindow* window : gui.GetTopLevelWindows())
        ids.push_back(window->GetName() + " \"" + window->GetCaption() + "\"");
    return ids;
}
}

TEST_F(KVRGameWorldDialogKit, ADialogShownTwiceIsThereOnceAboveOneBlocker)
{
    for (const Window& window : kWindows)
    {
        SCOPED_TRACE(window.width);
        UseWindow(window);
        gui.CreateWindow(GV_GUI_WINDOW, "DLG_BEHIND", "BEHIND", 0, 0, 100, 100, nullptr, 0);
        KVRDlgQuit* frame = ShowTestDialog(world);
        ASSERT_NE(frame, nullptr);
        // The second call must add neither a dialog nor a blocker; the list below would show
        // either one.
        EXPECT_EQ(ShowTestDialog(world), nullptr);
        EXPECT_EQ(TopLevelIds(gui),
                  (std::vector<std::string>{"DLG_BEHIND \"BEHIND\"", "DLG_KIT_DUMMY \"KIT_DUMMY\"", "DLG_KIT \"KIT\""}));
        // Sized by the interface factors, then centred.
        const GVPoint size = frame->GetSize(nullptr);
        const GVPoint at = frame->GetPos(nullptr);
        EXPECT_EQ(size.x, world.ScaleX(408));
        EXPECT_EQ(size.y, world.ScaleY(255));
        // Worked for 800 x 600: ScaleX(408) is 318, so x is 400 - 159 = 241.
        EXPECT_EQ(at.x, window.width / 2 - size.x / 2);
        EXPECT_EQ(at.y, window.height / 2 - size.y / 2);
        // Takes the blocker away as well, so the next window size can open the dialog afresh.
        world.Dialog_Close("DLG_KIT", KVRDlgQuit::ReleaseSkin);
        gui.DestroyWindow("DLG_BEHIND");
    }
}

TEST_F(KVRGameWorldDialogKit, WhileAModalDialogIsUpOnlyItTakesClicks)
{
    UseWindow({1024, 768});
    world.Control_CreateButtonSmall(nullptr, "DLG_BEHIND_BTN", "BEHIND", 20, 20, RecordClick);
    KVRDlgQuit* frame = ShowTestDialog(world);
    ASSERT_NE(frame, nullptr);
    // (40, 40) lies on the button behind, which covers 137 x 63 pixels from (20, 20), but the
    // blocker is above it and takes the click.
    MoveTo(40, 40);
    Click();
    EXPECT_TRUE(g_Clicks.empty());
    // At 1024 x 768 the centred frame stands at (308, 257), so the click below goes to (393, 377),
    // inside the dialog's button.
    const GVPoint at = frame->GetScreenPos(nullptr);
    MoveTo(at.x + 65 + 20, at.y + 100 + 20);
    Click();
    EXPECT_EQ(g_Clicks, std::vector<std::string>{"DLG_KIT_BTN_YES 0 0"});

    world.Dialog_Close("DLG_KIT", KVRDlgQuit::ReleaseSkin);
    // The same point as before: with the dialog and its blocker gone, the click reaches the button
    // behind.
    MoveTo(40, 40);
    Click();
    EXPECT_EQ(g_Clicks.back(), "DLG_BEHIND_BTN 0 0");
}

TEST_F(KVRGameWorldDialogKit, TheCloserReleasesTheSkinAndDestroysDialogAndBlocker)
{
    UseWindow({1024, 768});
    ASSERT_NE(ShowTestDialog(world), nullptr);
    // Two skins in the cache, of which ReleaseSkin may drop just its own: KVRDLG_QUIT_TEX goes and
    // KVRDLG_OPTIONS_TEX stays.
    AddSkin(world, render, "KVRDLG_QUIT_TEX");
    AddSkin(world, render, "KVRDLG_OPTIONS_TEX");
    const int live = render.LiveTextureCount();
    world.Dialog_Close("DLG_KIT", KVRDlgQuit::ReleaseSkin);
    EXPECT_EQ(world.texturesDialog.count("KVRDLG_QUIT_TEX"), 0u);
    EXPECT_EQ(world.texturesDialog.count("KVRDLG_OPTIONS_TEX"), 1u);
    EXPECT_EQ(render.LiveTextureCount(), live - 1);
    EXPECT_EQ(gui.GetWindow("DLG_KIT"), nullptr);
    EXPECT_EQ(gui.GetWindow("DLG_KIT_BTN_YES"), nullptr);
    EXPECT_EQ(gui.GetWindow("DLG_KIT_DUMMY"), nullptr);
    EXPECT_TRUE(gui.GetTopLevelWindows().empty());

    // Closing a dialog that is not open touches nothing.
    AddSkin(world, render, "KVRDLG_QUIT_TEX");
    // The release function must not run when there is no such dialog, so the skin just added has
    // to survive.
    world.Dialog_Close("DLG_KIT", KVRDlgQuit::ReleaseSkin);
    EXPECT_EQ(world.texturesDialog.count("KVRDLG_QUIT_TEX"), 1u);
}

TEST_F(KVRGameWorldDialogKit, APanelThatIsNotModalHasNoBlocker)
{
    UseWindow({800, 600});
    KVRDlgQuit* frame = world.Dialog_Open<KVRDlgQuit>("DLG_PANEL", "PANEL", 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TopLevelIds(gui), std::vector<std::string>{"DLG_PANEL \"PANEL\""});
    // The design position before any centring, by the interface factors.
    const GVPoint at = frame->GetPos(nullptr);
    // 400 x 0.78125 = 312.5 and 120 x 0.78125 = 93.75, both cut to whole pixels.
    EXPECT_EQ(at.x, 312);
    EXPECT_EQ(at.y, 93);
    // A null release function is accepted; the window is destroyed and no skin is touched.
    world.Dialog_Close("DLG_PANEL", nullptr);
    EXPECT_TRUE(gui.GetTopLevelWindows().empty());
}

// A second control with an id in use is refused by the GUI manager; the
// factory must neither leave it on screen nor leak it (the sanitizer build
// reports a leak).
TEST_F(KVRGameWorldDialogKit, ARefusedControlLeavesNoWindowAndNoLeak)
{
    LogCapture log;
    UseWindow({1024, 768});
    KVRButtonSmall* first = world.Control_CreateButtonSmall(nullptr, "DLG_KIT_BTN", "FIRST", 10, 20, RecordClick);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.Control_CreateButtonSmall(nullptr, "DLG_KIT_BTN", "SECOND", 30, 40, RecordClick), nullptr);
    // Ids are shared by all kinds of controls, so an arrow or a label is refused just as a second
    // small button is.
    EXPECT_EQ(world.Control_CreateButtonArrow(nullptr, "DLG_KIT_BTN", "", 30, 40, RecordClick, 1), nullptr);
    EXPECT_EQ(world.Control_CreateText(nullptr, "DLG_KIT_BTN", "TEXT", 30, 40, 26), nullptr);
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 1u);
    EXPECT_EQ(gui.GetWindow("DLG_KIT_BTN"), first);
    EXPECT_EQ(first->GetCaption(), "FIRST");
    // The two messages mark two paths: a button object exists first and is refused when it is
    // attached, while a label is refused at creation.
    EXPECT_TRUE(log.Contains("Can't attach GUI window: ID-DLG_KIT_BTN, Caption-SECOND. It is already exist with this ID"));
    EXPECT_TRUE(log.Contains("Can't create GUI window: ID-DLG_KIT_BTN, Caption-TEXT. It is already exist with this ID"));

    // With no GUI manager registered the factories must return null. This comes last because no
    // control can be made after it.
    services.Clear<GVGUIManager>();
    EXPECT_EQ(world.Control_CreateButtonBig(nullptr, "DLG_KIT_OTHER", "", 0, 0, RecordClick), nullptr);
    EXPECT_EQ(world.Control_CreateText(nullptr, "DLG_KIT_OTHER", "", 0, 0, 26), nullptr);
}

TEST_F(KVRGameWorldDialogKit, TextLabelsScaleTheirPlaceAndHeight)
{
    struct Case
    {
        Window window;
        bool stretched;
        Shape expected;
    };
    // Design (100, 200), height 26; the label keeps its own size (0 x 0).
    const Case cases[] = {
        {{800, 600}, false, {78, 156, 0, 0, 20}},   {{1024, 768}, false, {100, 200, 0, 0, 26}},
        {{1280, 1024}, false, {100, 200, 0, 0, 26}}, {{800, 600}, true, {78, 156, 0, 0, 20}},
        {{1024, 768}, true, {100, 200, 0, 0, 26}},  {{1280, 1024}, true, {125, 266, 0, 0, 32}},
    };
    // Plain and stretched labels agree up to 1024 wide. At 1280 x 1024 only the stretched one
    // grows: its height is 26 x 1.25 = 32.5, cut to 32.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.window.width) + (c.stretched ? " stretched" : ""));
        UseWindow(c.window);
        GVGUIStatic* text = c.stretched ? world.Control_CreateTextStretched(nullptr, "DLG_KIT_STR1", "HELLO", 100, 200, 26)
                                        : world.Control_CreateText(nullptr, "DLG_KIT_STR1", "HELLO", 100, 200, 26);
        ASSERT_NE(text, nullptr);
        const GVPoint at = text->GetPos(nullptr);
        const GVPoint size = text->GetSize(nullptr);
        EXPECT_EQ((Shape{at.x, at.y, size.x, size.y, text->GetFontHeight()}), c.expected);
        EXPECT_EQ(text->GetFontName(), "FONT_BASE_1");
        EXPECT_EQ(text->GetCaption(), "HELLO");
        gui.DestroyWindow("DLG_KIT_STR1");
    }
}

TEST_F(KVRGameWorldDialogKit, CenterPutsTheWindowInTheMiddleOfTheScreen)
{
    struct Case
    {
        Window window;
        int width;
        int height;
        int x;
        int y;
    };
    // Screen and window are halved separately, each cut to a whole number: for 768 and 255 that is
    // 384 - 127 = 257, where halving the difference of 513 would give 256.
    const Case cases[] = {
        {{1024, 768}, 408, 255, 308, 257},
        {{800, 600}, 318, 199, 241, 201},
        {{1280, 1024}, 511, 511, 385, 257},
    };
    for (const Case& c : cases)
    {
        UseWindow(c.window);
        // The starting place (400, 120) plays no part in the result, and the size given here is in
        // pixels and not scaled again.
        GVGUIWindow* frame = gui.CreateWindow(GV_GUI_WINDOW, "DLG_KIT", "KIT", 400, 120, c.width, c.height, nullptr, 0);
        world.Dialog_Center(frame);
        const GVPoint at = frame->GetPos(nullptr);
        EXPECT_EQ(at.x, c.x) << c.window.width;
        EXPECT_EQ(at.y, c.y) << c.window.width;
        gui.DestroyWindow("DLG_KIT");
    }
    // A null window is to be ignored; the check is that the call returns.
    world.Dialog_Center(nullptr);
}
