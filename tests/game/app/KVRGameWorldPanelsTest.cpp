// The side panel of Quest and Relax: its windows, the countdown's limit, the
// Relax rating, and what HINT and the bonus buttons charge and when they refuse.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldPanels.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRMoneyCoins.h"
#include "game/controls/KVRWindowById.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Tests drive a KVRGameWorld through its dialog and button handlers and read the outcome from the
// window tree and the world's public fields. The Panels fixture gives the world one profile and
// looks windows up by id. A typical test sets the mode and the board fields first, then shows the
// panel, then calls a handler or an update, because the panel is built from the state at the time
// of showing. Handlers such as OnGameMenuHint are called directly, without a mouse click, so the
// refusals seen here are the handlers' own.
struct Rect
{
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

class Panels : public KVRWorldTest
{
protected:
    // The handlers charge and read a profile, so one must exist and be current before a test
    // touches the panel. The other tests reach it through Player(), which returns a reference into
    // the profiles vector; replacing that vector would leave the reference dangling.
    Panels()
    {
        world->profiles = {KVRProfile{}};
        world->currentProfile = 0;
    }

    KVRProfile& Player() { return world->profiles[0]; }

    // Gives a window's place and size, or four times -1 when the id is unknown, so comparing with
    // that value asserts that a window was not built. Positions of controls are relative to their
    // panel: HINT is at x 3 although the panel stands at x 770.
    Rect At(const std::string& id)
    {
        GVGUIWindow* window = gui.GetWindow(id);
        if (!window)
            return Rect{-1, -1, -1, -1};
        const GVPoint at = window->GetPos(nullptr);
        const GVPoint size = window->GetSize(nullptr);
        return Rect{at.x, at.y, size.x, size.y};
    }

    std::string Caption(const std::string& id)
    {
        GVGUIWindow* window = gui.GetWindow(id);
        return window ? window->GetCaption() : "<none>";
    }

    // A crystal on the board, so a bonus has something to wait for.
    KVRFieldItem* PutCrystal()
    {
        // The item and its grid slot get the same pair of coordinates. Its state is left to the
        // test, which uses 2 for a crystal in motion and 0 for one at rest.
        auto* item = new KVRFieldItem(2, 3);
        item->type = 1;
        world->field->grid[KVRField::GridIndex(2, 3)] = item;
        return item;
    }
};

TEST_F(Panels, QuestBuildsTheMenuAndTheCountdownForTheLevel)
{
    world->gameMode = KVR_MODE_QUEST;
    world->field->levelIndex = 10;
    world->questPlayTime = 12.5f;
    world->Dialog_GameMenu_Show();
    world->Dialog_GameMenu_Show();
    EXPECT_EQ(At("DLG_GAMEMENU"), (Rect{770, 340, 255, 255}));
    EXPECT_EQ(Caption("DLG_GAMEMENU"), "GAME MENU");
    EXPECT_EQ(At("DLG_GAMEMENU_TIMER"), (Rect{770, 0, 255, 63}));
    EXPECT_EQ(At("DLG_GAMEMENU_RELAXRATING"), (Rect{-1, -1, -1, -1}));
    auto* timer = KVRWindowById<KVRDlgTimer>("DLG_GAMEMENU_TIMER");
    ASSERT_NE(timer, nullptr);
    // Level 10 gives 270 + 3.3 * 10 = 303 seconds, and the elapsed time starts at the quest's play
    // time instead of zero.
    EXPECT_FLOAT_EQ(timer->timeLimit, 303.0f);
    EXPECT_FLOAT_EQ(timer->timeElapsed, 12.5f);
    // Two panels, one each: showing again built nothing.
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 2u);

    EXPECT_EQ(Caption("DLG_GAMEMENU_BTN_MENU"), "MENU");
    EXPECT_EQ(At("DLG_GAMEMENU_BTN_HINT").x, 3);
    for (int i = 0; i < 5; ++i)
    {
        // Window ids count from 1 while bonus numbers and bonusCounts count from 0, so the button
        // ending in 3 stands for bonus 2.
        const std::string n = std::to_string(i + 1);
        auto* bonus = KVRWindowById<KVRButtonBonus2>("DLG_GAMEMENU_BTN_BONUS" + n);
        ASSERT_NE(bonus, nullptr) << n;
        EXPECT_EQ(bonus->GetBonus(), i);
        EXPECT_EQ(At("DLG_GAMEMENU_BTN_BONUS" + n).y, 106);
        EXPECT_EQ(At("DLG_GAMEMENU_STATIC_BONUSCOUNT" + n).y, 115);
    }
}

TEST_F(Panels, TheQuestLimitGrowsWithTheLevelAndIs270OutsideOneToAHundred)
{
    struct Case
    {
        int level;
        float limit;
    };
    // The expected values follow 270 + 3.3 * level, for example 270 + 3.3 * 49 = 431.7. Levels 1
    // and 100 are the ends of the range; 0, 101 and -1 fall outside and get the bare 270.
    for (const Case& c : {Case{0, 270.0f}, Case{1, 273.3f}, Case{10, 303.0f}, Case{49, 431.7f}, Case{100, 600.0f},
                          Case{101, 270.0f}, Case{-1, 270.0f}})
        EXPECT_FLOAT_EQ(KVRGameWorld::QuestTimeLimit(c.level), c.limit) << c.level;
}

TEST_F(Panels, TheCountdownFollowsTheLevelOnTheBoard)
{
    world->gameMode = KVR_MODE_QUEST;
    world->field->levelIndex = 3;
    world->Dialog_GameMenu_Show();
    // The level changes after the timer was built with the limit of level 3, so the new limit can
    // only arrive through QuestBanner_Update, which has to reach the existing timer window.
    world->field->levelIndex = 49;
    world->QuestBanner_Update();
    EXPECT_FLOAT_EQ(KVRWindowById<KVRDlgTimer>("DLG_GAMEMENU_TIMER")->timeLimit, 431.7f);
}

TEST_F(Panels, RelaxBuildsTheRatingWithItsCoinsAndLines)
{
    world->gameMode = KVR_MODE_RELAX;
    world->Dialog_GameMenu_Show();
    EXPECT_EQ(At("DLG_GAMEMENU_RELAXRATING"), (Rect{770, 0, 256, 352}));
    EXPECT_EQ(At("DLG_GAMEMENU_TIMER"), (Rect{-1, -1, -1, -1}));
    // The order matters: the index in this array is the coin kind the control must hold, 0 for
    // gold, 1 for silver and 2 for bronze.
    const char* coins[] = {"DLG_GAMEMENU_RELAXRATING_COINGOLD", "DLG_GAMEMENU_RELAXRATING_COINSILVER",
                           "DLG_GAMEMENU_RELAXRATING_COINBRONZE"};
    for (int kind = 0; kind < 3; ++kind)
    {
        auto* coin = KVRWindowById<KVRMoneyCoins>(coins[kind]);
        ASSERT_NE(coin, nullptr) << coins[kind];
        EXPECT_EQ(coin->coin, kind);
        EXPECT_EQ(At(coins[kind]).height, 32);
    }
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC1"), "YOUR RATING:");
    EXPECT_EQ(At("DLG_GAMEMENU_RELAXRATING_STATIC12").y, 55);
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC9"), "PLAYTIME");
}

TEST_F(Panels, ThePanelsScaleWithTheWindow)
{
    // The size is set before the panels are shown, so they are built at the new scale. 800 / 1024
    // is 0.78125 and fractions are cut: 770 becomes 601.56 and then 601, 255 becomes 199.2 and
    // then 199.
    SetWindow(800, 600);
    world->gameMode = KVR_MODE_RELAX;
    world->Dialog_GameMenu_Show();
    EXPECT_EQ(At("DLG_GAMEMENU"), (Rect{601, 265, 199, 199}));
    EXPECT_EQ(At("DLG_GAMEMENU_RELAXRATING"), (Rect{601, 0, 200, 275}));
}

TEST_F(Panels, CloseTakesThePanelTheMapAndTheWindowBelow)
{
    // The mode decides which second window accompanies the menu, the timer or the rating, so
    // closing is tried in both. An empty top level after each round also means the next one starts
    // without leftovers.
    for (int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
    {
        world->gameMode = mode;
        world->Dialog_GameMenu_Show();
        world->Dialog_GameMap_Show();
        world->Dialog_GameMenu_Close();
        EXPECT_TRUE(gui.GetTopLevelWindows().empty()) << mode;
    }
    // Without the panel nothing is closed, not even the map.
    world->Dialog_GameMap_Show();
    world->Dialog_GameMenu_Close();
    EXPECT_NE(gui.GetWindow("DLG_GAMEMAP"), nullptr);
}

TEST_F(Panels, TheRatingShowsCoinsCountersAndClocks)
{
    world->gameMode = KVR_MODE_RELAX;
    world->Dialog_GameMenu_Show();
    // The score is split in pairs of digits from the right: 1234567 gives 67 bronze, 45 silver and
    // the remaining 123 gold.
    Player().relaxScore = 1234567;
    Player().relaxGroups = 17;
    Player().relaxCrystals = 58;
    Player().relaxTime = 100.0f;
    // The fraction is dropped: 3725.9 s is 1 h, 2 min and 5 s. TOTAL adds the 100 s already stored
    // in the profile, which makes 3825.9 s, shown as 01:03:45.
    world->questPlayTime = 3725.9f;
    world->RelaxRating_Update();
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC3"), "GROUPS: 17");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC4"), "CRYSTALS: 58");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC6"), "123");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC7"), "45");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC8"), "67");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC11"), "THIS GAME: 01:02:05");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC10"), "  TOTAL: 01:03:45");
    // The system clock is not under the test's control, so only the form is checked. The pattern
    // lets the seconds reach 60, as a leap second may.
    EXPECT_TRUE(std::regex_match(Caption("DLG_GAMEMENU_RELAXRATING_STATIC12"),
                                 std::regex("SYSTEM TIME: [0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
        << Caption("DLG_GAMEMENU_RELAXRATING_STATIC12");
    EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC5"), "SCORE");
}

TEST_F(Panels, HintChargesPointsAndQuestTimeUpToTheCeiling)
{
    struct Case
    {
        int mode;
        int score;
        float time;
        int scoreAfter;
        float timeAfter;
        int hintUsedAfter;
    };
    // A hint costs 100 points, but the score stops at zero, so 50 becomes 0. In Quest it also adds
    // 30 s if the sum stays below the ceiling: 235 becomes 265, while 240 would reach 270 and
    // stays as it is. Relax pays points only and leaves the time and hintUsed alone.
    const Case cases[] = {
        {KVR_MODE_QUEST, 50, 0.0f, 0, 30.0f, 1},      {KVR_MODE_QUEST, 500, 235.0f, 400, 265.0f, 1},
        {KVR_MODE_QUEST, 500, 240.0f, 400, 240.0f, 1}, {KVR_MODE_RELAX, 150, 100.0f, 50, 100.0f, 0},
        {KVR_MODE_RELAX, 20, 0.0f, 0, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        world->gameMode = c.mode;
        // Both scores get the same start value, so the case table needs one column, and the check
        // below reads the score that belongs to the mode.
        Player().questScore = c.score;
        Player().relaxScore = c.score;
        Player().questSave.hintUsed = 0;
        world->questPlayTime = c.time;
        EXPECT_EQ(OnGameMenuHint(nullptr, 0, 0), 1);
        EXPECT_EQ(c.mode == KVR_MODE_QUEST ? Player().questScore : Player().relaxScore, c.scoreAfter)
            << c.mode << " " << c.score;
        EXPECT_FLOAT_EQ(world->questPlayTime, c.timeAfter) << c.mode << " " << c.time;
        EXPECT_EQ(Player().questSave.hintUsed, c.hintUsedAfter) << c.mode;
    }
}

// Each gate alone keeps HINT and the bonuses from doing anything.
struct Gate
{
    const char* what;
    // The world comes in as an argument because the list is static and outlives the fixture of a
    // single test; a captured world would dangle.
    std::function<void(KVRGameWorld&)> close;
};

const std::vector<Gate>& Gates()
{
    static const std::vector<Gate> gates = {
        {"sliding in", [](KVRGameWorld& w) { w.field->entering = 1; }},
        {"sliding out", [](KVRGameWorld& w) { w.field->leaving = 1; }},
        {"map open", [](KVRGameWorld& w) { w.Dialog_GameMap_Show(); }},
        {"trophy on show",
         [](KVRGameWorld& w) {
             // The flag alone does not close this gate. The timer must have passed zero too, as
             // the end of the test that walks the gates shows with -0.3.
             w.trophyShowing = 1;
             w.trophyTimer = 0.2f;
         }},
        {"no moves", [](KVRGameWorld& w) { w.field->noMoves = 1; }},
        {"level complete", [](KVRGameWorld& w) { w.field->levelComplete = 1; }},
        {"game over", [](KVRGameWorld& w) { w.field->gameOver = 1; }},
        {"time out", [](KVRGameWorld& w) { w.field->timeOut = 1; }},
    };
    return gates;
}

TEST_F(Panels, HintAndBonusesDoNothingBehindAnyGate)
{
    world->gameMode = KVR_MODE_QUEST;
    world->Dialog_GameMenu_Show();
    auto* bonus = KVRWindowById<KVRButtonBonus2>("DLG_GAMEMENU_BTN_BONUS3");
    ASSERT_NE(bonus, nullptr);
    Player().bonusCounts[2] = 4;
    for (const Gate& gate : Gates())
    {
        KVRField& board = *world->field;
        // The previous gate is opened again before the next one closes, so a refusal can be put
        // down to one cause. The map is closed as well, and this must leave the panel standing,
        // since the bonus pointer is used in all rounds.
        board.entering = board.leaving = board.noMoves = board.levelComplete = board.gameOver = board.timeOut = 0;
        world->trophyShowing = 0;
        world->Dialog_GameMap_Close();
        gate.close(*world);
        // The start values make a leak visible: a hint that got through would leave 400 points and
        // 40 s, and the bonus button would move armedBonus from 0 to 2.
        Player().questScore = 500;
        Player().questSave.hintUsed = 0;
        world->questPlayTime = 10.0f;
        world->armedBonus = 0;
        world->bonusArmed = 0;
        OnGameMenuHint(nullptr, 0, 0);
        OnGameMenuBonus(bonus, 0, 0);
        EXPECT_EQ(Player().questScore, 500) << gate.what;
        EXPECT_FLOAT_EQ(world->questPlayTime, 10.0f) << gate.what;
        EXPECT_EQ(Player().questSave.hintUsed, 0) << gate.what;
        EXPECT_EQ(world->armedBonus, 0) << gate.what;
        EXPECT_EQ(world->bonusArmed, 0) << gate.what;
    }
    // A trophy pop-up still waiting for its first half second does not count.
    world->Dialog_GameMap_Close();
    // Time out was the last gate in the list, so it is the one board flag still set after the
    // loop.
    world->field->timeOut = 0;
    world->trophyShowing = 1;
    world->trophyTimer = -0.3f;
    OnGameMenuBonus(bonus, 0, 0);
    EXPECT_EQ(world->bonusArmed, 1);
}

TEST_F(Panels, ABonusIsArmedOnlyWhenThePlayerHasOneAndTheCrystalsRest)
{
    world->gameMode = KVR_MODE_RELAX;
    world->Dialog_GameMenu_Show();
    auto* second = KVRWindowById<KVRButtonBonus2>("DLG_GAMEMENU_BTN_BONUS2");
    auto* fifth = KVRWindowById<KVRButtonBonus2>("DLG_GAMEMENU_BTN_BONUS5");
    ASSERT_TRUE(second && fifth);
    Player().bonusCounts[1] = 0;
    Player().bonusCounts[4] = 2;
    // The cursor is shown first, so that its hiding can be told apart from a cursor that was
    // hidden all along.
    gui.SetCursorVisible(1);

    // None left: the choice moves to it all the same.
    OnGameMenuBonus(second, 0, 0);
    EXPECT_EQ(world->armedBonus, 1);
    EXPECT_EQ(world->bonusArmed, 0);

    KVRFieldItem* crystal = PutCrystal();
    // One crystal that is not at rest is enough to refuse the bonus even though two are left. The
    // choice still moves to 4, and the cursor stays because nothing was armed.
    crystal->state = 2;
    OnGameMenuBonus(fifth, 0, 0);
    EXPECT_EQ(world->armedBonus, 4);
    EXPECT_EQ(world->bonusArmed, 0);
    EXPECT_EQ(gui.IsCursorVisible(), 1);

    // Only the crystal's state differs from the refused press, so resting is what lets the bonus
    // arm. Arming hides the cursor and leaves the count at 2.
    crystal->state = 0;
    OnGameMenuBonus(fifth, 0, 0);
    EXPECT_EQ(world->bonusArmed, 1);
    EXPECT_EQ(gui.IsCursorVisible(), 0);
    EXPECT_EQ(Player().bonusCounts[4], 2) << "the bonus is taken when it is used";
}
}

namespace
{
TEST_F(Panels, MenuOpensTheInGameMenuUnlessTheBoardSlidesOffTheMap)
{
    struct Case
    {
        const char* what;
        int entering;
        int leaving;
        bool map;
        bool trophy;
        bool opens;
    };
    // Two rules meet here. A slide blocks the menu when no map is open, and a trophy on show
    // blocks it even over the map.
    const Case cases[] = {
        {"at rest", 0, 0, false, false, true},
        {"sliding in", 1, 0, false, false, false},
        {"sliding out", 0, 1, false, false, false},
        {"sliding out under the map", 0, 1, true, false, true},
        {"a trophy on show", 0, 0, false, true, false},
        {"a trophy over the map", 0, 1, true, true, false},
    };
    world->gameMode = KVR_MODE_QUEST;
    for (const Case& c : cases)
    {
        world->field->entering = c.entering;
        world->field->leaving = c.leaving;
        world->trophyShowing = c.trophy ? 1 : 0;
        // The positive timer makes the trophy count as on show. In cases without a trophy it has
        // no effect, because trophyShowing is 0.
        world->trophyTimer = 0.5f;
        if (c.map)
            world->Dialog_GameMap_Show();
        // The handler returns 1 whether or not the menu opens, so the result has to be read from
        // the window instead.
        EXPECT_EQ(OnGameMenuMenu(nullptr, 0, 0), 1);
        EXPECT_EQ(gui.GetWindow("DLG_INGAMEMENU") != nullptr, c.opens) << c.what;
        // Both windows are closed after each case; a menu left open would make the next case look
        // as if it had opened one.
        world->Dialog_InGameMenu_Close();
        world->Dialog_GameMap_Close();
    }
}
}
