// The main menu as a player meets it: the panel's place at two window sizes,
// the greeting and the link to the profile chooser, the credits ticker's pace
// and length, and the quit question.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorldMainMenu.h"
#include "game/controls/KVRButtonBig.h"
#include "tests/game/app/KVRMenuTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace
{
// Shared by the checks that the link is drawn and those that it is not. A misspelled copy in one
// of the latter would pass without testing anything.
const std::string kLink = "(if this is not you, click here)";

// Expected places in pixels for one window size, written out rather than calculated so that a
// change in scaling or rounding shows. Y grows upwards, so a lower button has a smaller y. Sizes
// scale with the window and drop the fraction: the panel's 390 becomes 390 * 800 / 1024 = 304 at
// 800 wide.
struct PanelCase
{
    int width, height;
    Rect panel;
    // The START button's rectangle on the screen; the others follow it down.
    Rect start;
    int captionHeight;
};

class MainMenuPanel : public KVRMenuTest, public ::testing::WithParamInterface<PanelCase>
{
};
}

TEST_P(MainMenuPanel, StandsALittleRightOfTheMiddleAboveTheBottomWithItsSixButtons)
{
    const PanelCase& c = GetParam();
    UseWindow(c.width, c.height);
    world->Dialog_MainMenu_Show();
    // Showing the menu twice must leave a single panel, not a second one on top.
    world->Dialog_MainMenu_Show();

    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"}) << "one panel, no blocker";
    EXPECT_EQ(Caption("DLG_MAINMENU"), "MAIN MENU");
    EXPECT_EQ(ScreenRect("DLG_MAINMENU"), c.panel);

    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"DLG_MAINMENU_BTN_START", "START GAME"}, {"DLG_MAINMENU_BTN_ACHIEVEMENTS", "ACHIEVEMENTS"},
        {"DLG_MAINMENU_BTN_SCORES", "HIGH SCORES"}, {"DLG_MAINMENU_BTN_HELP", "HELP"},
        {"DLG_MAINMENU_BTN_OPTIONS", "OPTIONS"},    {"DLG_MAINMENU_BTN_QUIT", "QUIT"}};
    GVGUIWindow* panel = gui.GetWindow("DLG_MAINMENU");
    ASSERT_NE(panel, nullptr);
    // Checked before the loop, which indexes the children by the length of the button list.
    ASSERT_EQ(panel->GetChildren()->size(), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        GVGUIWindow* child = (*panel->GetChildren())[i];
        EXPECT_EQ(child->GetName(), buttons[i].first);
        EXPECT_EQ(child->GetCaption(), buttons[i].second);
        // A plain window with the right name and caption would not do: the caption's font height
        // can be read only from this button type.
        auto* button = dynamic_cast<KVRButtonBig*>(child);
        ASSERT_NE(button, nullptr) << buttons[i].first;
        EXPECT_EQ(button->GetFontHeight(), c.captionHeight);
        const Rect r = ScreenRect(buttons[i].first);
        // 60 design units between the buttons.
        const int step = world->ScaleY(410) - world->ScaleY(410 - 60 * static_cast<int>(i));
        // The step is a difference of two scaled heights because each button's place is rounded by
        // itself. At 800 x 600 the second button lies 320 - 273 = 47 lower, while 60 units scaled
        // alone would round down to 46.
        EXPECT_EQ(r, (Rect{c.start.x, c.start.y - step, c.start.width, c.start.height})) << buttons[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MainMenuPanel,
                         ::testing::Values(PanelCase{1024, 768, {327, 50, 390, 511}, {389, 460, 255, 63}, 28},
                                           PanelCase{800, 600, {255, 39, 304, 399}, {303, 359, 199, 49}, 21}),
                         [](const auto& p) {
                             // Gives test names such as 800x600. GoogleTest needs each name to be
                             // unique within the suite and takes letters, digits and underscores.
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

namespace
{
// Expected text places for one window size. The heights drop their fraction: the link's 24 becomes
// 24 * 600 / 768 = 18.75, so 18, while the greeting's 32 gives exactly 25.
struct GreetingCase
{
    int width, height;
    // Greeting: left edge, baseline, height; link: the same.
    int greetingX, greetingY, greetingHeight;
    int linkX, linkY, linkHeight;
};

class MainMenuGreeting : public KVRMenuTest, public ::testing::WithParamInterface<GreetingCase>
{
};
}

TEST_P(MainMenuGreeting, GreetsTheCurrentPlayerInYellowWithTheOutlinedLinkBelow)
{
    const GreetingCase& c = GetParam();
    UseWindow(c.width, c.height);
    MakeFonts();
    AddProfiles({"PLAYER", "MAGNUS"}, 0);
    // Starts the font at a height the menu does not use, so the link's height below can come only
    // from the menu setting it.
    fonts.GetFont("FONT_BASE_1")->SetHeight(16);
    Step();

    const auto greeting = TextsOf("Welcome, PLAYER!");
    // A single draw means that the greeting, unlike the link, has no outline.
    ASSERT_EQ(greeting.size(), 1u);
    EXPECT_EQ(greeting[0].Font, "FONT_BASE_2");
    EXPECT_EQ(greeting[0].Height, c.greetingHeight);
    EXPECT_EQ(greeting[0].X, static_cast<float>(c.greetingX));
    EXPECT_EQ(greeting[0].Y, static_cast<float>(c.greetingY));
    EXPECT_EQ(greeting[0].Color, GVColor(255, 255, 0, 255));

    const auto link = TextsOf(kLink);
    // The outline is made of four black copies, each one pixel off along a diagonal, followed by
    // the yellow text. The order matters: the coloured copy has to be drawn last to lie on top.
    ASSERT_EQ(link.size(), 5u);
    const float x = static_cast<float>(c.linkX), y = static_cast<float>(c.linkY);
    const float at[5][2] = {{x + 1, y - 1}, {x + 1, y + 1}, {x - 1, y + 1}, {x - 1, y - 1}, {x, y}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(link[i].Font, "FONT_BASE_1");
        EXPECT_EQ(link[i].Height, c.linkHeight);
        EXPECT_EQ(link[i].X, at[i][0]) << i;
        EXPECT_EQ(link[i].Y, at[i][1]) << i;
        EXPECT_EQ(link[i].Color, i < 4 ? GVColor(0, 0, 0, 255) : GVColor(255, 255, 0, 255)) << i;
    }

    // Another player chosen: the next frame greets them.
    world->currentProfile = 1;
    // Without this the greeting recorded in the first frame would still be found and the check for
    // its absence would fail.
    render.ClearCalls();
    Step();
    EXPECT_TRUE(TextsOf("Welcome, PLAYER!").empty());
    EXPECT_EQ(TextsOf("Welcome, MAGNUS!").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Windows, MainMenuGreeting,
                         ::testing::Values(GreetingCase{1024, 768, 354, 600, 32, 274, 570, 24},
                                           GreetingCase{800, 600, 277, 468, 25, 222, 445, 18}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

TEST_F(KVRMenuTest, WithoutAPlayerOrOverTheGameTypeChoiceThereIsNoGreeting)
{
    MakeFonts();
    GVImage picture;
    picture.Allocate(GV_IMAGE_FORMAT_RGB, 4, 4);
    // The title needs a texture of its own so that its draws can be told from the others by
    // comparing the texture pointer.
    world->menuTitleTexture = render.CreateTexture(&picture, &GV_TEXTURE_PARAMS_REPEAT);
    const auto titleDraws = [&] {
        int n = 0;
        for (const auto& call : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
            n += call.Texture == world->menuTitleTexture ? 1 : 0;
        return n;
    };

    // No profile has been added yet. That takes away the greeting and the link but not the title.
    Step();
    EXPECT_TRUE(TextsOf(kLink).empty()) << "no player, no link text";
    EXPECT_EQ(titleDraws(), 2) << "the title's two pieces";

    AddProfiles({"PLAYER"}, 0);
    // A bare window is enough, since the menu goes by the id being present. With it open the title
    // disappears too, even though there is now a player.
    gui.CreateWindow(GV_GUI_WINDOW, "DLG_GAMETYPE", "GAMETYPE", 0, 0, 10, 10, nullptr, 0);
    render.ClearCalls();
    Step();
    EXPECT_TRUE(TextsOf("Welcome, PLAYER!").empty());
    EXPECT_TRUE(TextsOf(kLink).empty());
    EXPECT_EQ(titleDraws(), 0);
    EXPECT_FALSE(render.Texts().empty()) << "the ticker still runs";
}

TEST_F(KVRMenuTest, WithoutItsFontsTheMenuDrawsNoTextAndSaysSoOnce)
{
    AddProfiles({"PLAYER"}, 0);
    world->Dialog_MainMenu_Show();
    // Several frames are run because the missing fonts are met again in each one, yet the log may
    // name each font just once.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(render.Texts().empty());
    EXPECT_FALSE(world->tickerLines.empty()) << "the ticker moves on unseen";
    const std::string page = log.Page();
    for (const char* font : {"FONT_BASE_1", "FONT_BASE_2"})
    {
        const std::string line = std::string("The main menu draws without the font ") + font + ".";
        const size_t first = page.find(line);
        ASSERT_NE(first, std::string::npos) << line;
        // The second search starts one character after the first hit, so finding anything means
        // the line was logged again.
        EXPECT_EQ(page.find(line, first + 1), std::string::npos) << line << " logged more than once";
    }

    // A press where the link would be opens nothing: its size is the font's.
    PointAt(512, 580);
    input.Press(1);
    Step();
    EXPECT_FALSE(Exists("DLG_PROFILE"));
}

namespace
{
// One situation for the link: the windows opened beforehand, where the pointer goes, how the
// button is used, and whether the chooser should open. The cases show that the quit question and a
// missing player do not block the link, while the named dialogs and a window lying over it do.
struct LinkCase
{
    const char* name;
    // Windows the case opens first.
    std::function<void(KVRMenuTest&, KVRGameWorld&, GVGUIManager&)> setup;
    int x, y;
    // Pressed at (x, y), or pressed elsewhere first and held while moving there.
    enum
    {
        Press,
        HeldOnto,
        NoPress
    } how;
    bool opens;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is printed by
// its name instead of as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

// The test calls setup for every case, and calling an unset std::function throws, so cases without
// preparation need a function that does nothing.
void Nothing(KVRMenuTest&, KVRGameWorld&, GVGUIManager&) {}

// A plain window of the id in the bottom-left corner, away from the link.
std::function<void(KVRMenuTest&, KVRGameWorld&, GVGUIManager&)> Open(const char* id)
{
    // The lambda keeps just the pointer, which is fine for the string literals passed here because
    // they live as long as the program.
    return [id](KVRMenuTest&, KVRGameWorld&, GVGUIManager& gui) {
        gui.CreateWindow(GV_GUI_WINDOW, id, id, 0, 0, 10, 10, nullptr, 0);
    };
}

// The link at 1024 x 768: x 274 to 751, y above 570 up to 594.
const LinkCase kLinkCases[] = {
    {"PressOnIt", Nothing, 512, 580, LinkCase::Press, true},
    {"ButtonHeldMovedOntoIt", Nothing, 512, 580, LinkCase::HeldOnto, true},
    {"PointerWithoutPress", Nothing, 512, 580, LinkCase::NoPress, false},
    {"PressOnItsLeftEdge", Nothing, 274, 580, LinkCase::Press, true},
    {"PressLeftOfIt", Nothing, 273, 580, LinkCase::Press, false},
    {"PressOnItsTopEdge", Nothing, 512, 594, LinkCase::Press, true},
    {"PressOnItsBottomEdge", Nothing, 512, 570, LinkCase::Press, false},
    {"QuitQuestionOpen", [](KVRMenuTest&, KVRGameWorld& w, GVGUIManager&) { w.Dialog_Quit_Show(); }, 512, 580,
     LinkCase::Press, true},
    {"NoPlayer", [](KVRMenuTest&, KVRGameWorld& w, GVGUIManager&) { w.currentProfile = -1; }, 512, 580,
     LinkCase::Press, true},
    {"ContinueOpen", Open("DLG_CONTINUE"), 512, 580, LinkCase::Press, false},
    {"ScoresOpen", Open("DLG_SCORES"), 512, 580, LinkCase::Press, false},
    {"GameTypeOpen", Open("DLG_GAMETYPE"), 512, 580, LinkCase::Press, false},
    {"OptionsOpen", Open("DLG_OPTIONS"), 512, 580, LinkCase::Press, false},
    {"AWindowOverIt",
     [](KVRMenuTest&, KVRGameWorld&, GVGUIManager& gui) {
         // Covers x 500 to 540 and y 560 to 600, so the point (512, 580) lies inside both this
         // window and the link.
         gui.CreateWindow(GV_GUI_WINDOW, "OVER", "OVER", 500, 560, 40, 40, nullptr, 0);
     },
     512, 580, LinkCase::Press, false},
};

class MainMenuLink : public KVRMenuTest, public ::testing::WithParamInterface<LinkCase>
{
};
}

TEST_P(MainMenuLink, OpensTheChooserOnlyWhereAndWhenItShould)
{
    const LinkCase& c = GetParam();
    MakeFonts();
    AddProfiles({"PLAYER", "MAGNUS"}, 0);
    world->Dialog_MainMenu_Show();
    c.setup(*this, *world, gui);
    Step();
    // Counted after the setup and one frame, so that only sounds caused by the pointer and the
    // button enter the difference below.
    const size_t clicksBefore = sound->Plays.size();

    if (c.how == LinkCase::HeldOnto)
    {
        // This point is above the link, whose top edge is at 594. The button goes down here and is
        // not released, so the later move onto the link happens without a new press.
        PointAt(512, 700);
        input.Press(1);
        Step();
        // Stops the case if the press outside already opened the chooser; otherwise the check
        // after the move would prove nothing.
        ASSERT_FALSE(Exists("DLG_PROFILE"));
    }
    PointAt(c.x, c.y);
    // For HeldOnto the button is already down, and for NoPress it must stay up, so only the plain
    // case presses here.
    if (c.how == LinkCase::Press)
        input.Press(1);
    Step();

    EXPECT_EQ(Exists("DLG_PROFILE"), c.opens);
    EXPECT_EQ(sound->Plays.size() - clicksBefore, c.opens ? 1u : 0u) << "one click as it opens";
    if (c.opens)
    {
        EXPECT_EQ(sound->Plays.back().File, "click.ogg");
        // Held on, the button opens no second chooser.
        Step();
        // The button is still down in this second frame. A menu that reacted again would add
        // another DLG_PROFILE, so the entries are counted rather than merely looked for.
        const std::vector<std::string> windows = TopLevel();
        EXPECT_EQ(std::count(windows.begin(), windows.end(), "DLG_PROFILE"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KVRMenuTest, TheFirstCreditStartsInTheFirstFrameAtTheRightEdge)
{
    for (const auto& [width, height, y] : {std::tuple{1024, 768, 10}, std::tuple{800, 600, 7}})
    {
        UseWindow(width, height);
        // Lines, index and timer together make up the ticker's state. All three go back to the
        // start so that each window size begins with the first credit.
        world->tickerLines.clear();
        world->tickerIndex = 0;
        world->tickerTimer = 0.0f;
        Step();
        ASSERT_EQ(world->tickerLines.size(), 1u);
        EXPECT_EQ(world->tickerLines[0].text, g_CreditsLines[0]);
        EXPECT_EQ(world->tickerLines[0].x, static_cast<float>(width));
        // The height of 10 scales to 10 * 600 / 768 = 7.8 in the smaller window and is cut to 7.
        EXPECT_EQ(world->tickerLines[0].y, static_cast<float>(y));
        // The index already points at the credit that starts next, not at the one just started.
        EXPECT_EQ(world->tickerIndex, 1);
    }
}

TEST_F(KVRMenuTest, ALineOfTwentyCharactersIsFollowedTwentyEightSecondsLaterAtTwentyFivePixelsASecond)
{
    // The waiting times in the table hold for 20 characters, so a changed first credit stops the
    // test here instead of failing with puzzling positions.
    ASSERT_EQ(g_CreditsLines[0].size(), 20u);
    struct Pace
    {
        int width, height;
        int waitSeconds; // ScreenScaleX(36 * 20 / 25)
        int pixelsPerSecond;
    };
    // At 1024 wide the wait is 36 * 20 / 25 = 28 in whole numbers. Scaled from there, 800 gives
    // 21.9, cut to 21, and 1280 gives 35. The speed of 25 becomes 19.5, cut to 19, and 31.25, cut
    // to 31.
    for (const Pace& p : {Pace{1024, 768, 28, 25}, Pace{800, 600, 21, 19}, Pace{1280, 1024, 35, 31}})
    {
        UseWindow(p.width, p.height);
        world->tickerLines.clear();
        world->tickerIndex = 0;
        world->tickerTimer = 0.0f;
        Step();
        // Runs one second short of the wait, so the first line must still be alone. At 1024 it has
        // then moved 27 * 25 = 675 pixels and stands at x = 349.
        for (int s = 1; s < p.waitSeconds; ++s)
            Frame(1000);
        ASSERT_EQ(world->tickerLines.size(), 1u) << p.width << ": too early";
        EXPECT_FLOAT_EQ(world->tickerLines[0].x, static_cast<float>(p.width - (p.waitSeconds - 1) * p.pixelsPerSecond));
        // The last second completes the wait, and the second credit enters at the right edge.
        Frame(1000);
        ASSERT_EQ(world->tickerLines.size(), 2u) << p.width;
        EXPECT_EQ(world->tickerLines[1].text, g_CreditsLines[1]);
        EXPECT_EQ(world->tickerLines[1].x, static_cast<float>(p.width));
    }
}

TEST_F(KVRMenuTest, TheTickerHoldsAtMostThirteenLinesAndTheFourteenthIsTheFirstCreditAgain)
{
    // Frames longer than any line's wait: each starts the next line.
    std::vector<std::string> started;
    for (int i = 0; i < 30; ++i)
    {
        Frame(100000);
        ASSERT_LE(world->tickerLines.size(), 13u) << "frame " << i;
        // The newest line is at the back of the list, so this records which credit each frame
        // started.
        started.push_back(world->tickerLines.back().text);
    }
    for (size_t i = 0; i < started.size(); ++i)
        EXPECT_EQ(started[i], g_CreditsLines[i % 13]) << i;
    EXPECT_EQ(world->tickerLines.size(), 13u);
    // Starts 0 to 29 have happened and the last thirteen, 17 to 29, are kept. The oldest of them
    // shows credit 17 % 13 = 4.
    EXPECT_EQ(world->tickerLines.front().text, g_CreditsLines[(30 - 13) % 13]) << "the oldest went first";
}

TEST_F(KVRMenuTest, TickerLinesAreDrawnOutlinedAtTheirPlaceAndTheFontKeepsItsHeight)
{
    MakeFonts();
    fonts.GetFont("FONT_BASE_1")->SetHeight(16);
    // This frame starts the line at the right edge. Its draws are then cleared, so just those of
    // the next frame, two seconds later, are compared.
    Step();
    render.ClearCalls();
    Frame(2000);
    const KVRTickerLine line = world->tickerLines[0];
    const auto drawn = TextsOf(line.text);
    ASSERT_EQ(drawn.size(), 5u);
    const float at[5][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {0, 0}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(drawn[i].Font, "FONT_BASE_1");
        EXPECT_EQ(drawn[i].Height, 32);
        EXPECT_FLOAT_EQ(drawn[i].X, line.x + at[i][0]);
        EXPECT_FLOAT_EQ(drawn[i].Y, line.y + at[i][1]);
        EXPECT_EQ(drawn[i].Color, i < 4 ? GVColor(0, 0, 0, 255) : GVColor(255, 255, 255, 255));
    }
    EXPECT_FLOAT_EQ(line.x, 1024.0f - 50.0f) << "two seconds at 25 pixels a second";
    // The font was set to 16 and the ticker drew with 32, yet it ends at 24. No player was added
    // here, so the menu sets the link's height even when it draws no link text.
    EXPECT_EQ(fonts.GetFont("FONT_BASE_1")->GetHeight(), 24) << "the link's height, which stays set";
}

TEST_F(KVRMenuTest, TheCreditsAreThirteenUpperCaseLinesWithLongerPausesAfterTheSecondSeventhAndNinth)
{
    // Counts the blanks after the last other character: for a line of 4 ending in 2 blanks, that
    // character is at index 1 and 4 - 1 - 1 = 2.
    const auto trailing = [](const std::string& s) { return s.size() - s.find_last_not_of(' ') - 1; };
    for (size_t i = 0; i < g_CreditsLines.size(); ++i)
    {
        const std::string& line = g_CreditsLines[i];
        EXPECT_FALSE(line.empty()) << i;
        // The cast is needed because islower is undefined for negative values, which a plain char
        // may hold.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return std::islower(
                                                                          static_cast<unsigned char>(ch)); }))
            << line;
        // The indexes count from 0, so 1, 6 and 8 are the second, seventh and ninth lines.
        // Trailing blanks count as characters in the wait before the next line: at 1024 wide, 5 of
        // them add about 36 * 5 / 25 = 7 seconds.
        const size_t blanks = i == 1 ? 5 : i == 6 ? 3 : i == 8 ? 10 : 0;
        EXPECT_EQ(trailing(line), blanks) << i << ": \"" << line << "\"";
    }
    EXPECT_NE(g_CreditsLines[6].find("1.0"), std::string::npos);
    EXPECT_NE(g_CreditsLines[8].find(":)"), std::string::npos);
}

TEST_F(KVRMenuTest, QuitAsksFirstNoLeavesTheMenuAndYesEndsTheLoop)
{
    MakeFonts();
    AddProfiles({"PLAYER"}, 0);
    world->Dialog_MainMenu_Show();
    Step();

    ClickOn("DLG_MAINMENU_BTN_QUIT");
    // The dummy window comes between the menu and the question. It is what the click on OPTIONS
    // below runs into.
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_QUIT_DUMMY", "DLG_QUIT"}));
    EXPECT_EQ(Caption("DLG_QUIT"), "QUIT");
    EXPECT_EQ(ScreenRect("DLG_QUIT"), (Rect{308, 257, 408, 255}));
    EXPECT_EQ(Caption("DLG_QUIT_BTN_YES"), "YES");
    EXPECT_EQ(Caption("DLG_QUIT_BTN_NO"), "NO");
    // The buttons' places are relative to the dialog's corner, so YES stands at 308 + 65 = 373 and
    // 257 + 100 = 357 on the screen.
    EXPECT_EQ(ScreenRect("DLG_QUIT_BTN_YES"), (Rect{308 + 65, 257 + 100, 137, 63}));
    EXPECT_EQ(ScreenRect("DLG_QUIT_BTN_NO"), (Rect{308 + 200, 257 + 100, 137, 63}));

    // While it is up the menu's buttons are out of reach.
    ClickOn("DLG_MAINMENU_BTN_OPTIONS");
    EXPECT_FALSE(Exists("DLG_OPTIONS"));

    ClickOn("DLG_QUIT_BTN_NO");
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
    // Closing the question also has to take its texture out of the cache, not just remove the two
    // windows.
    EXPECT_EQ(world->Cache(0).count("KVRDLG_QUIT_TEX"), 0u);
    EXPECT_EQ(window.quits, 0);
    EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);

    // The question is opened a second time, which also shows that NO left the menu usable.
    ClickOn("DLG_MAINMENU_BTN_QUIT");
    ClickOn("DLG_QUIT_BTN_YES");
    // YES asks the window to quit exactly once, and the question and its dummy are closed as well.
    EXPECT_EQ(window.quits, 1);
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
}

TEST_F(KVRMenuTest, OptionsOpensTheOptionsDialog)
{
    world->Dialog_MainMenu_Show();
    ClickOn("DLG_MAINMENU_BTN_OPTIONS");
    // Like the quit question, the options dialog comes with a dummy window between it and the
    // menu, which stays open underneath.
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_OPTIONS_DUMMY", "DLG_OPTIONS"}));
}
