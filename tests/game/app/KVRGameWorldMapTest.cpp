// The Quest world map (which locations it offers, where PLAY and a location
// lead), the stage banner's slides and the ice cube's break.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleSystem.h"
#include "game/app/KVRGameWorldMap.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRWindowById.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{
// The fixture runs in Quest mode with a single player profile selected, so a test only has to set
// questProgress and open the map. Time moves only through Step, on the test clock.
class Map : public KVRWorldTest
{
protected:
    Map()
    {
        world->gameMode = KVR_MODE_QUEST;
        world->profiles = {KVRProfile{}};
        world->currentProfile = 0;
        world->frameTimer.Start();
    }

    KVRProfile& Player() { return world->profiles[0]; }

    // Location -> style of every location button on the map.
    std::map<int, int> Buttons()
    {
        // Locations without a button are left out, so comparing the whole map checks both which
        // buttons exist and their style. The scan goes past the ten locations expected at most, so
        // a surplus button 11 or 12 would show.
        std::map<int, int> buttons;
        for (int location = 1; location <= 12; ++location)
            if (auto* button = KVRWindowById<KVRButtonMap>("DLG_GAMEMAP_BTN_BTN" + std::to_string(location)))
                buttons[location] = button->GetPictureStyle();
        return buttons;
    }

    void Step(uint32_t ms)
    {
        // The clock has to move before the timer takes its reading, and the banner comes last so
        // that it sees the new frame's length.
        clock.AdvanceMs(ms);
        world->frameTimer.Update();
        world->QuestBanner_Update();
    }
};

TEST_F(Map, OffersEveryLocationReachedWithTheNewestBlinking)
{
    struct Case
    {
        int progress;
        std::map<int, int> buttons;
    };
    // Every five levels of progress open one location: 4 / 5 + 1 = 1, while 5 / 5 + 1 = 2.
    // Progress 50 would give 11 and is held at 10. Style 1 marks the newest location, style 0 the
    // ones before it.
    const Case cases[] = {
        {0, {{1, 1}}},
        {4, {{1, 1}}},
        {5, {{1, 0}, {2, 1}}},
        {50, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 1}}},
    };
    for (const Case& c : cases)
    {
        Player().questProgress = c.progress;
        world->Dialog_GameMap_Show();
        EXPECT_EQ(Buttons(), c.buttons) << c.progress;
        world->Dialog_GameMap_Close();
        EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP"), nullptr);
    }
}

TEST_F(Map, CoversTheWindowWithItsTitleAndButtonsInPlace)
{
    SetWindow(800, 600);
    Player().questProgress = 5;
    world->Dialog_GameMap_Show();
    // Showing the map while it is open must not stack a second window, hence the single top-level
    // window below.
    world->Dialog_GameMap_Show();
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 1u);
    GVGUIWindow* map = gui.GetWindow("DLG_GAMEMAP");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCaption(), "GAME MAP");
    EXPECT_EQ(map->GetSize(nullptr).x, 800);
    EXPECT_EQ(map->GetSize(nullptr).y, 600);
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP_TITLE")->GetCaption(), "WORLD MAP - SELECT LOCATION");
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP_BTN_CONTINUE")->GetCaption(), "PLAY");
    // Location 2 at design (145, 120); buttons grow with the window.
    GVGUIWindow* second = gui.GetWindow("DLG_GAMEMAP_BTN_BTN2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCaption(), "2");
    // The scale is 800 / 1024 = 0.78125 and fractions are cut off: 145 becomes 113.28 and so 113,
    // 120 becomes 93.75 and so 93.
    EXPECT_EQ(second->GetPos(nullptr).x, 113);
    EXPECT_EQ(second->GetPos(nullptr).y, 93);
    EXPECT_EQ(second->GetSize(nullptr).x, 50);
}

TEST_F(Map, PlayGoesOnWithTheNewestLocation)
{
    struct Case
    {
        int progress;
        int level;
        int location;
    };
    // The level is the first one of the newest location, counted from 0. Progress 12 lies in
    // location 3, which starts at level (3 - 1) * 5 = 10, so PLAY goes back to 10 and not to 12.
    // Progress 50 still leads to location 10 and level 45.
    for (const Case& c : {Case{0, 0, 1}, Case{12, 10, 3}, Case{49, 45, 10}, Case{50, 45, 10}})
    {
        Player().questProgress = c.progress;
        // The hint, the stage and the hiding flag get values a fresh start must not have, so the
        // checks below prove that PLAY resets them.
        Player().questSave.hintUsed = 1;
        world->questStage = 6;
        world->bannerHiding = 1;
        world->Dialog_GameMap_Show();
        EXPECT_EQ(OnGameMapPlay(nullptr, 0, 0), 1);
        EXPECT_EQ(world->field->levelIndex, c.level) << c.progress;
        EXPECT_EQ(world->questLocation, c.location) << c.progress;
        EXPECT_EQ(world->questStage, 1);
        EXPECT_EQ(world->bannerState, 1);
        EXPECT_EQ(world->bannerHiding, 0);
        EXPECT_EQ(Player().questSave.hintUsed, 0);
        EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP"), nullptr);
        EXPECT_EQ(Player().questProgress, c.progress);
    }
}

TEST_F(Map, ALocationButtonStartsThatLocation)
{
    // Progress 20 makes location 5 the newest, so locations 1 and 4, chosen below, are both
    // replays.
    Player().questProgress = 20;
    world->Dialog_GameMap_Show();
    GVGUIWindow* first = gui.GetWindow("DLG_GAMEMAP_BTN_BTN1");
    ASSERT_NE(first, nullptr);
    // The handler learns the location from the button it is given, unlike PLAY, which works with a
    // null window.
    EXPECT_EQ(OnGameMapLocation(first, 0, 0), 1);
    EXPECT_EQ(world->field->levelIndex, 0);
    EXPECT_EQ(world->questLocation, 1);
    EXPECT_EQ(world->questStage, 1);
    EXPECT_EQ(Player().questProgress, 20) << "replaying does not move the progress";
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP"), nullptr);

    // Choosing a location closed the map, so it has to be opened again before button 4 can be
    // looked up. Location 4 starts at level (4 - 1) * 5 = 15.
    world->Dialog_GameMap_Show();
    Player().questSave.hintUsed = 0;
    OnGameMapLocation(gui.GetWindow("DLG_GAMEMAP_BTN_BTN4"), 0, 0);
    EXPECT_EQ(world->field->levelIndex, 15);
    EXPECT_EQ(world->questLocation, 4);
    EXPECT_EQ(Player().questSave.hintUsed, 0);
}

TEST_F(Map, TheBannerSlidesInToItsPlaceAndOutAgainInASecond)
{
    struct Case
    {
        int width, height;
        // At 800 x 600 the design values shrink by 0.78125 and are cut: 897 gives 700, 770 gives
        // 601, 1024 gives 800 and y 60 gives 46.
        int halfway, rest, out, y;
    };
    // Design x 1024 - 127 = 897 halfway in, 770 at rest; 770 + 127 = 897 halfway out.
    for (const Case& c : {Case{1024, 768, 897, 770, 1024, 60}, Case{800, 600, 700, 601, 800, 46}})
    {
        SetWindow(c.width, c.height);
        world->bannerState = 1;
        // The slide starts from zero again for each window size, since the case before it has
        // already run a full slide.
        world->bannerSlide = 0.0f;
        Step(500);
        EXPECT_EQ(world->bannerX, c.halfway) << c.width;
        EXPECT_EQ(world->bannerY, c.y) << c.width;
        // This makes 1100 ms in all, past the one second a slide takes, so the banner must stop at
        // its place instead of overshooting, and its state goes back to 0.
        Step(600);
        EXPECT_EQ(world->bannerX, c.rest) << c.width;
        EXPECT_EQ(world->bannerState, 0);
        Step(500);
        EXPECT_EQ(world->bannerX, c.rest) << "at rest it stays";

        world->QuestBanner_Hide();
        Step(500);
        EXPECT_EQ(world->bannerX, c.halfway) << c.width;
        // The second half ends exactly on the full second, and that step must already clear the
        // hiding flag.
        Step(500);
        EXPECT_EQ(world->bannerX, c.out) << c.width;
        EXPECT_EQ(world->bannerHiding, 0);
    }
}

TEST_F(Map, ALocationChosenWhileTheBannerLeavesSlidesItBackAndKeepsItThere)
{
    world->bannerX = 770;
    world->QuestBanner_Hide();
    Step(300);
    world->Dialog_GameMap_Show();
    OnGameMapPlay(nullptr, 0, 0);
    // These 2400 ms are far longer than one slide. Had the hiding flag outlived the choice of a
    // location, the banner would have left again by now.
    for (int i = 0; i < 6; ++i)
        Step(400);
    EXPECT_EQ(world->bannerX, 770);
}

TEST_F(Map, TheBannerAndTheCubeStayStillOutsideQuest)
{
    world->gameMode = KVR_MODE_RELAX;
    // In Relax mode each of these calls has to leave the quest state alone, so questStage keeps
    // its starting 1. The same setter works once the mode is Quest, taking the stage first and the
    // location second.
    world->QuestBanner_Hide();
    EXPECT_EQ(world->bannerHiding, 0);
    world->QuestBanner_Set(3, 4);
    EXPECT_EQ(world->questStage, 1);
    EXPECT_EQ(world->IceCube_Break(), 0);
    EXPECT_EQ(world->questStage, 1);
    world->gameMode = KVR_MODE_QUEST;
    world->QuestBanner_Set(4, 3);
    EXPECT_EQ(world->questStage, 4);
    EXPECT_EQ(world->questLocation, 3);
}

class IceCube : public Map
{
protected:
    IceCube()
    {
        soundManager->Init();
        // The sample's file must exist before it is loaded. The load names it without its
        // extension.
        WriteFile("Data/Sounds/icebreak.ogg", "sound");
        world->Sample_Load("Data\\Sounds\\icebreak", "SND_ICEBREAK");
    }

    // The generated effect, where the particle manager looks for it.
    bool InstallEffect()
    {
        std::ifstream in(GeneratedDataSource() + "/ps/PS_ICECUBE_BREAK", std::ios::binary);
        // The effect comes from generated data that may be absent. False lets the caller skip its
        // test instead of failing it.
        if (!in)
            return false;
        WriteFile("Data/ps/PS_ICECUBE_BREAK",
                  std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        return true;
    }
};

TEST_F(IceCube, EachWinBreaksTheCubeFurtherUntilTheCreatureIsFree)
{
    world->questStage = 1;
    // Five breaks lead from stage 1 to 6. The first four return 1; the one that reaches 6 returns
    // 0, yet it plays its sound too, which makes five plays.
    for (int stage = 2; stage <= 6; ++stage)
        EXPECT_EQ(world->IceCube_Break(), stage < 6 ? 1 : 0) << stage;
    EXPECT_EQ(world->questStage, 6);
    EXPECT_EQ(sound->Plays.size(), 5u);
    // Without its effect the break is logged and goes on.
    EXPECT_EQ(world->iceCubeEffect, nullptr);
    EXPECT_TRUE(log.Contains("Can't load particle system for IceCube_Break"));
}

TEST_F(IceCube, TheEffectIsTheWorldsOwnAndANewBreakReplacesIt)
{
    if (!InstallEffect())
        GTEST_SKIP() << "no generated data at " << GeneratedDataSource();
    world->IceCube_Break();
    GVParticleSystem* first = world->iceCubeEffect;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(particles.Systems().empty()) << "taken out of the manager's list";
    world->IceCube_Break();
    ASSERT_NE(world->iceCubeEffect, nullptr);
    EXPECT_TRUE(particles.Systems().empty());
    EXPECT_FALSE(log.Contains("Can't load particle system"));

    // Once it has played out, the banner's update lets it go.
    for (int i = 0; i < 600 && world->iceCubeEffect; ++i)
        Step(100);
    // The loop gives up after 600 steps, a minute of game time, so an effect that never ends fails
    // here instead of hanging the test.
    EXPECT_EQ(world->iceCubeEffect, nullptr);
}
}
