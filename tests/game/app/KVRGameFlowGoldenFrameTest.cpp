// The screens of a game as the player sees them, drawn by the world's own
// render functions through the Direct3D 8 render system on the software device
// at 1024 x 768 from the generated data: the game-type choice under the
// continue question, a Quest and a Relax game, the in-game menu, the
// game-saved notice and the notice that the game was not saved. Each frame is compared with its golden picture in
// tests/golden/app.
//
// The snow and the credits ticker are left out: they move on their own clocks
// and have their own golden pictures. The boards are continued games whose
// crystals come from the level file (Quest) or from the slot (Relax), so no
// random crystal shows. When the generator's art changes, rewrite the pictures
// with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "engine/media/GVParticleManager.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/app/KVRGameWorldGameType.h"
#include "game/app/KVRGameWorldInGameMenu.h"
#include "game/board/KVRField.h"
#include "tests/game/app/KVRDataWorldTestKit.h"
#include "tests/support/image/TestImageDiff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each channel within 3 of the golden one (JPEG decoding and bilinear sampling
// may round a unit apart); at most 16 pixels beyond it. The smallest fault the
// pictures are there to catch, a dialog line missing, changes hundreds (see the
// last test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 16;

class GameFlowGolden : public KVRGoldenWorldTest
{
protected:
    void SetUp() override
    {
        KVRGoldenWorldTest::SetUp();
        if (IsSkipped())
            return;
        // The Relax rating shows the wall clock.
        GVSystemTime noon;
        noon.Year = 2026;
        noon.Month = 3;
        noon.Day = 5;
        noon.Hour = 12;
        noon.Minute = 34;
        noon.Second = 56;
        clock.SetLocalTime(noon);
        world->Startup();
        world->Resources_Load();
        // The first run asks for a name; the player has one here.
        world->Dialog_ProfileNew_Close();
        world->Profile_Add("ANNA");
        world->currentProfile = 0;
        KVRProfile& profile = world->profiles[0];
        profile.logicShowHelp = profile.questShowHelp = profile.relaxShowHelp = 0;
        world->Dialog_MainMenu_Show();
        world->screenState = KVR_SCREEN_MAIN_MENU;
        world->frameTimer.Start();
    }

    KVRProfile& Profile() { return world->profiles[0]; }

    // A Quest game continued at level 12 (location 3, stage 3) with two
    // penguins and a score, or a Relax game continued at level 2 over a board
    // of the slot's crystals; the board settles for half a second.
    void ContinueGame(int mode)
    {
        world->gameMode = mode;
        KVRField& board = *world->field;
        ASSERT_EQ(board.LoadLevelNumber(mode == KVR_MODE_QUEST ? 12 : 2), 1);
        world->penguins.assign(2, KVRPenguin{});
        world->questPlayTime = 120.0f;
        world->Game_SaveToProfile();
        KVRSavedGame& slot = mode == KVR_MODE_QUEST ? Profile().questSave : Profile().relaxSave;
        // Relax drops the level's crystals for new ones; the slot holds a
        // board without a group instead.
        if (mode == KVR_MODE_RELAX)
            for (int i = 0; i < 100; ++i)
                if (board.grid[i])
                    slot.cells[i].type = (i % 10 + 3 * (i / 10)) % 8;
        slot.bonusCounts[0] = 2;
        slot.bonusCounts[4] = 1;
        Profile().questScore = 12345;
        Profile().relaxScore = 1234567;
        world->Dialog_Continue_Show();
        KVRGameWorld::Game_Begin();
        ASSERT_EQ(world->screenState, KVR_SCREEN_GAME);
        for (int i = 0; i < 10; ++i)
            Frame(50);
    }

    void Frame(uint32_t ms)
    {
        clock.AdvanceMs(ms);
        world->Update();
        world->Render();
    }

    // The world's own drawing of the current screen, without the snow and
    // the ticker.
    std::unique_ptr<GVImage> Draw()
    {
        // The cursor's animation runs for the whole program; every picture
        // shows its first frame.
        cursorFrame = 0;
        cursorClock = 0.0f;
        particles.ClearInstances();
        world->tickerLines.clear();
        world->Render();
        return scene.ReadFrame();
    }

    void PointAt(const char* id)
    {
        GVGUIWindow* window = gui.GetWindow(id);
        ASSERT_NE(window, nullptr) << id;
        const GVPoint at = window->GetScreenPos(nullptr);
        const GVPoint size = window->GetSize(nullptr);
        gui.SetMousePos(at.x + size.x / 2, at.y + size.y / 3);
    }

    void Compare(const GVImage& frame, const std::string& name)
    {
        ExpectGoldenPicture(frame, name, kChannelTolerance, kMaxDifferingPixels);
    }
};
}

TEST_F(GameFlowGolden, TheChoiceUnderTheContinueQuestion)
{
    Profile().questSave.valid = 1;
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    ASSERT_NE(gui.GetWindow("DLG_CONTINUE"), nullptr);
    PointAt("DLG_CONTINUE_BTN_CONTINUE");
    Compare(*Draw(), "gametype_continue");
}

TEST_F(GameFlowGolden, AQuestGame)
{
    ContinueGame(KVR_MODE_QUEST);
    gui.SetMousePos(700, 200);
    Compare(*Draw(), "game_quest");
}

TEST_F(GameFlowGolden, ARelaxGame)
{
    ContinueGame(KVR_MODE_RELAX);
    gui.SetMousePos(700, 200);
    Compare(*Draw(), "game_relax");
}

TEST_F(GameFlowGolden, TheInGameMenu)
{
    ContinueGame(KVR_MODE_QUEST);
    world->Dialog_InGameMenu_Show();
    PointAt("DLG_INGAMEMENU_BTN_RETURN");
    Compare(*Draw(), "ingame_menu");
}

TEST_F(GameFlowGolden, TheGameSavedNotice)
{
    ContinueGame(KVR_MODE_QUEST);
    world->Dialog_InGameMenu_Show();
    OnInGameMenuMainMenu(nullptr, 0, 0);
    ASSERT_NE(gui.GetWindow("DLG_GAMESAVED"), nullptr);
    PointAt("DLG_GAMESAVED_BTN_OK");
    Compare(*Draw(), "game_saved");
}

// The notice a save that did not land shows in place of GAME SAVED: its
// heading stands where the other notices have their title.
TEST_F(GameFlowGolden, TheNoticeThatTheGameWasNotSaved)
{
    ContinueGame(KVR_MODE_QUEST);
    world->Dialog_Information_Show("GAME NOT SAVED", "THE GAME COULD NOT BE SAVED:", "IT CAN BE CONTINUED ONLY",
                                   "UNTIL YOU QUIT.", OnGameSavedOk);
    PointAt("DLG_INFORMATION_BTN_OK");
    Compare(*Draw(), "game_not_saved");
}

// The tolerance is no wider than the smallest thing the pictures are there to
// catch: the notice without one of its lines, the in-game menu a few pixels
// off its centre.
TEST_F(GameFlowGolden, ToleranceStillCatchesSmallFaults)
{
    ContinueGame(KVR_MODE_QUEST);
    world->Dialog_GameSaved_Show();
    gui.SetMousePos(10, 10);
    const std::unique_ptr<GVImage> right = Draw();
    gui.GetWindow("DLG_GAMESAVED_STR2")->SetCaption("");
    const std::unique_ptr<GVImage> lineMissing = Draw();
    EXPECT_GT(DiffTestImages(*lineMissing, *right, kChannelTolerance).differing, kMaxDifferingPixels);
    world->Dialog_GameSaved_Close();

    world->Dialog_InGameMenu_Show();
    const std::unique_ptr<GVImage> centred = Draw();
    gui.GetWindow("DLG_INGAMEMENU")->Move(3, 0);
    const std::unique_ptr<GVImage> moved = Draw();
    EXPECT_GT(DiffTestImages(*moved, *centred, kChannelTolerance).differing, kMaxDifferingPixels);
}
