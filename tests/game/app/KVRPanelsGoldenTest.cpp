// The game screen's panels as a player sees them, built by the world's own
// show operations over the generated data and drawn by the Direct3D 8 render
// system on the software device at 1024 x 768: the Quest world map at progress
// 12, the Quest screen with its side panel, countdown, penguins and the frozen
// creature, the Logic panel with its miniatures and solved marks under the
// solved dialog, and the high scores with a new entry in yellow. Each is
// compared with its golden picture, and a small fault must still fail it.
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite them with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRWindowById.h"
#include "tests/game/app/KVRDataWorldTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{
// Each channel within 3 of the golden one (JPEG decoding and bilinear
// sampling may round a unit apart), at most 16 pixels beyond it. Every scene's
// fault below changes hundreds.
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 16;

class PanelsGolden : public KVRCachedWorldGoldenTest
{
protected:
    void SetUp() override
    {
        KVRCachedWorldGoldenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // What the loading screen puts in the caches for these screens.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(data.LoadSkin(1, "gui\\penguin_0" + std::to_string(i), "KVR_PENGUIN" + std::to_string(i) + "_TEX"));
        ASSERT_TRUE(data.LoadSkin(0, "items\\Personages\\animal_02", "KVR_ICECUBEPERS2_TEX"));
        for (int stage = 3; stage <= 4; ++stage)
            ASSERT_TRUE(
                data.LoadSkin(0, "items\\icecube\\icecube_" + std::to_string(stage), "KVR_ICECUBE" + std::to_string(stage) + "_TEX"));
        ASSERT_TRUE(data.LoadSkin(1, "gui\\btn_logic1", "KVRBTN_LOGICSMALL_TEX", GV_TEXTURE_PARAMS_CLAMP));
        ASSERT_TRUE(data.LoadSkin(1, "gui\\logic_items", "KVR_LOGICITEMSPREVIEW_TEX"));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(
                data.LoadSkin(1, "items\\bonuses\\bonus_0" + std::to_string(i), "KVR_BONUS_0" + std::to_string(i)));
        world.LevelList_Load(&world.levelLists[KVR_MODE_LOGIC], "Levels\\Logic.lst");
        world.LevelList_Load(&world.levelLists[KVR_MODE_QUEST], "Levels\\Quest.lst");
        ASSERT_EQ(world.levelLists[KVR_MODE_LOGIC].size(), 100u);
        world.profiles = {KVRProfile{}};
        world.profiles[0].name = "ANNA";
        world.currentProfile = 0;
        // The high scores are written in the working folder, the scene's.
        std::filesystem::create_directories(scene.Log().Directory().Path() / "Data");
    }

    KVRProfile& Player() { return world.profiles[0]; }

    // A game of the mode on the board as it stands once it has slid in.
    void StartBoard(int mode, int level)
    {
        world.gameMode = mode;
        KVRField& board = *world.field;
        board.StartGame(0, KVRGameRules::ForMode(mode, 1));
        board.entering = 0;
        board.originY = KVRGameWorld::ScreenScaleY(34);
        ASSERT_EQ(board.LoadLevelNumber(level), 1) << level;
    }

    void DrawBoard() override
    {
        if (world.screenState == KVR_SCREEN_GAME)
        {
            world.field->Render();
            world.Penguins_Render();
            world.Personages_Render();
        }
    }

    void Check(const char* name, const std::function<void()>& fault)
    {
        ExpectGoldenAndFault(name, kChannelTolerance, kMaxDifferingPixels, fault);
    }
};

TEST_F(PanelsGolden, TheWorldMapAtProgressTwelve)
{
    Player().questProgress = 12;
    world.gameMode = KVR_MODE_QUEST;
    world.screenState = KVR_SCREEN_GAME;
    world.Dialog_GameMenu_Show();
    world.Dialog_GameMap_Show();
    ASSERT_NE(gui.GetWindow("DLG_GAMEMAP_BTN_BTN3"), nullptr);
    // Progress 5: the third location is not reached yet.
    Check("world_map_progress12", [&] {
        world.Dialog_GameMap_Close();
        Player().questProgress = 5;
        world.Dialog_GameMap_Show();
    });
}

TEST_F(PanelsGolden, TheQuestScreenWithItsPanelCountdownPenguinsAndCreature)
{
    Player().questScore = 12840;
    Player().bonusCounts[0] = 2;
    Player().bonusCounts[3] = 1;
    world.questPlayTime = 95.0f;
    world.screenState = KVR_SCREEN_GAME;
    world.gameMode = KVR_MODE_QUEST;
    world.field->levelIndex = 7;
    world.Dialog_GameMenu_Show();
    world.Penguin_Create(3);
    StartBoard(KVR_MODE_QUEST, 7);
    world.QuestBanner_Set(3, 2);
    world.bannerX = KVRGameWorld::ScreenScaleX(770);
    world.bannerY = KVRGameWorld::ScreenScaleY(60);
    // A stage further the cube shows more cracks.
    Check("quest_screen", [&] { world.questStage = 4; });
}

TEST_F(PanelsGolden, TheLogicPanelWithMiniaturesSolvedMarksAndTheSolvedDialog)
{
    for (int puzzle : {0, 1, 3})
        Player().logicSolved[puzzle] = 1;
    world.screenState = KVR_SCREEN_GAME;
    world.gameMode = KVR_MODE_LOGIC;
    world.Penguin_Create(3);
    world.Dialog_GameMenuLogic_Show();
    // Loading a solved puzzle opens its dialog.
    StartBoard(KVR_MODE_LOGIC, 3);
    ASSERT_NE(gui.GetWindow("DLG_GAMEMENULOGIC_SOLVED"), nullptr);
    auto* second = KVRWindowById<KVRButtonLogicSmall>("DLG_GAMEMENULOGIC_SMALLBTN2");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetPreview(), nullptr);
    // The second puzzle without its solved mark.
    Check("logic_panel_solved", [&] { second->SetSolved(0); });
}

TEST_F(PanelsGolden, TheHighScoresWithTheNewEntryInYellow)
{
    world.screenState = KVR_SCREEN_MAIN_MENU;
    world.Scores_Load();
    ASSERT_EQ(world.Scores_Add(5500), 1);
    world.Dialog_Scores_Show();
    // The yellow row one line lower.
    Check("scores_new_entry", [&] {
        world.Dialog_Scores_Close();
        world.scores.lastPlace = 5;
        world.Dialog_Scores_Show();
    });
}
}
