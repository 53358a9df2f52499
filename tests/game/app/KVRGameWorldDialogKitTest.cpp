#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonSmall.h"
#include "tests/fakes/GuiTest.h"
#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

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

const Window kWindows[] = {{800, 600}, {1024, 768}, {1280, 1024}};

// Position, size and caption height in pixels.
struct Shape
{
    int x;
    int y;
    int width;
    int height;
    int caption;

    bool operator==(const Shape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shape& s)
{
    return out << "(" << s.x << ", " << s.y << ") " << s.width << " x " << s.height << ", caption " << s.caption;
}

std::vector<std::string> g_Clicks;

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
        saved = g_World;
        g_World = &world;
    }
    ~KVRGameWorldDialogKit() override
    {
        gui.Release();
        g_World = saved;
    }

    // The window size and the interface factors the start-up derives from it.
    void UseWindow(Window window)
    {
        settings.Width = window.width;
        settings.Height = window.height;
        const bool narrow = window.width < 1024;
        world.uiScaleX = narrow ? static_cast<float>(window.width) / 1024.0f : 1.0f;
        world.uiScaleY = narrow ? static_cast<float>(window.height) / 768.0f : 1.0f;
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
    ButtonFactory make;
    // At design (100, 200) in the 800 x 600, 1024 x 768 and 1280 x 1024 windows.
    std::array<Shape, 3> expected;
};

const ButtonCase kButtonCases[] = {
    {"Small",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonSmall(p, id, "OK", 100, 200, RecordClick);
     },
     {{{78, 156, 107, 49, 21}, {100, 200, 137, 63, 28}, {100, 200, 137, 63, 28}}}},
    {"SmallStretched",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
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
         return w.Control_CreateButtonGameLogicMenu(p, id, "MENU", 100, 200, RecordClick);
     },
     {{{78, 156, 164, 50, 12}, {100, 200, 211, 64, 16}, {125, 266, 263, 85, 16}}}},
    {"GameMenuHint",
     [](KVRGameWorld& w, GVGUIWindow* p, const std::string& id) {
         return w.Control_CreateButtonGameMenuHint(p, id, "HINT", 100, 200, RecordClick, 0);
     },
     {{{78, 156, 99, 49, 12}, {100, 200, 127, 63, 16}, {125, 266, 158, 84, 16}}}},
};
}

TEST_F(KVRGameWorldDialogKit, ButtonsTakeTheirScaledPlaceSizeAndCaptionHeight)
{
    for (const ButtonCase& c : kButtonCases)
        for (size_t w = 0; w < 3; ++w)
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(kWindows[w].width));
            UseWindow(kWindows[w]);
            GVGUIWindow* frame = gui.CreateWindow(GV_GUI_WINDOW, "DLG_KIT", "KIT", 0, 0, 600, 500, nullptr, 0);
            GVGUIButton* button = c.make(world, frame, "DLG_KIT_BTN");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(ShapeOf(*button), c.expected[w]);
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
    MoveTo(200 + 65 + 20, 100 + 100 + 20);
    Click();
    EXPECT_EQ(g_Clicks, std::vector<std::string>{"DLG_KIT_BTN_YES 0 0"});
}

TEST_F(KVRGameWorldDialogKit, StyledButtonsShowThePictureTheyWereGiven)
{
    UseWindow({1024, 768});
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
    EXPECT_EQ(world.Control_CreateButtonArrow(nullptr, "DLG_KIT_BTN", "", 30, 40, RecordClick, 1), nullptr);
    EXPECT_EQ(world.Control_CreateText(nullptr, "DLG_KIT_BTN", "TEXT", 30, 40, 26), nullptr);
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 1u);
    EXPECT_EQ(gui.GetWindow("DLG_KIT_BTN"), first);
    EXPECT_EQ(first->GetCaption(), "FIRST");
    EXPECT_TRUE(log.Contains("Can't attach GUI window: ID-DLG_KIT_BTN, Caption-SECOND. It is already exist with this ID"));
    EXPECT_TRUE(log.Contains("Can't create GUI window: ID-DLG_KIT_BTN, Caption-TEXT. It is already exist with this ID"));

    GVServices().GUIManager = nullptr;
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
    const Case cases[] = {
        {{1024, 768}, 408, 255, 308, 257},
        {{800, 600}, 318, 199, 241, 201},
        {{1280, 1024}, 511, 511, 385, 257},
    };
    for (const Case& c : cases)
    {
        UseWindow(c.window);
        GVGUIWindow* frame = gui.CreateWindow(GV_GUI_WINDOW, "DLG_KIT", "KIT", 400, 120, c.width, c.height, nullptr, 0);
        world.Dialog_Center(frame);
        const GVPoint at = frame->GetPos(nullptr);
        EXPECT_EQ(at.x, c.x) << c.window.width;
        EXPECT_EQ(at.y, c.y) << c.window.width;
        gui.DestroyWindow("DLG_KIT");
    }
    world.Dialog_Center(nullptr);
}
