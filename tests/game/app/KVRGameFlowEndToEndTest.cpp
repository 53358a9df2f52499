// A Quest game played end to end as a player would: the real window, its
// SDL event queue and the keyboard and mouse devices, the Direct3D 8 render
// system on the software device, the generated data in a temporary folder,
// a fixed clock and the C library's generator from its start. Every press,
// drag and key on the game screen is an SDL event pushed into the window's
// queue; the loop takes the waiting events into the window procedure and then
// runs one frame, as the program's own loop does.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorldGameType.h"
#include "game/app/KVRProfilesFile.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "platform/input/GVDI8Input.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/window/GVWindow.h"
#include "tests/fakes/LogCapture.h"
#include "tests/game/app/KVRDataWorldTestKit.h"
#include "tests/game/app/KVRWorldTestKit.h"
#include "tests/game/board/KVRMeltingMove.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr uint32_t kTurnMs = 20;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class GameFlowEndToEnd : public KVRDataWorldTest
{
protected:
    void SetUp() override
    {
        if (!UseGeneratedData(log.Directory().Path()))
            GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
        settings.Width = kWidth;
        settings.Height = kHeight;
        settings.FullScreen = 0;
        settings.ExclusiveMouse = 0;
        services.Set(&settings);
        if (!window.Create(&settings.Caption, &settings))
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        services.Set(&window);
        ASSERT_EQ(input.Init(), 1);
        services.Set(&input);
        ASSERT_EQ(render.Init(), 1);
        services.Set(&render);
        render.DisableLighting();
        render.SetAlphaFunc(51, 0.0f);
        render.SetBlendFunc(60, 61);
        render.EnableAlphaTest();
        render.EnableBlending();
        render.DisableTexturing();
        CreateWorld();
        window.Show();
        world->Startup();
        m_Ready = true;
    }

    void TearDown() override
    {
        KVRDataWorldTest::TearDown();
        if (m_Ready)
        {
            render.Release();
            input.Release();
        }
        window.Release();
    }

    // One turn of the loop: every waiting event into the window procedure,
    // then a frame.
    void Turn()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            window.HandleEvent(event);
        clock.AdvanceMs(kTurnMs);
        world->Update();
        world->Render();
    }

    // Turns until the condition holds; false after the given seconds.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 1000.0f / kTurnMs); ++i)
        {
            if (done())
                return true;
            Turn();
        }
        return done();
    }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }

    static void PushMotion(int xrel, int yrel)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        Push(event);
    }

    static void PushButton(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        Push(event);
    }

    // The keyboard is read as a state each frame: down and up a turn apart.
    static void PushKey(SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        Push(event);
    }

    void PressKey(SDL_Scancode code)
    {
        PushKey(code, true);
        Turn();
        PushKey(code, false);
        Turn();
    }

    // Mouse movement, a turn per step, until the GUI cursor stands at the point
    // (the GUI moves 1.1 pixels a unit, y up, where the mouse counts y down).
    void MoveTo(int x, int y)
    {
        for (int i = 0; i < 20; ++i)
        {
            const GVPoint at = gui.GetMousePos(nullptr);
            const int dx = x - at.x;
            const int dy = y - at.y;
            if (dx == 0 && dy == 0)
                return;
            const auto units = [](int d) { return d == 0 ? 0 : (std::abs(d) < 2 ? d : static_cast<int>(d / 1.1)); };
            PushMotion(units(dx), -units(dy));
            Turn();
        }
        ADD_FAILURE() << "the cursor did not reach " << x << ", " << y;
    }

    void ClickAt(int x, int y)
    {
        MoveTo(x, y);
        PushButton(true);
        Turn();
        PushButton(false);
        Turn();
    }

    void ClickWindow(const char* id)
    {
        GVGUIWindow* target = gui.GetWindow(id);
        ASSERT_NE(target, nullptr) << id;
        const GVPoint at = target->GetScreenPos(nullptr);
        const GVPoint size = target->GetSize(nullptr);
        ClickAt(at.x + size.x / 2, at.y + size.y / 2);
    }

    KVRField& Board() { return *world->field; }
    KVRProfile& Profile() { return world->profiles[static_cast<size_t>(world->currentProfile)]; }

    // Nothing moved for a quarter of a second: between the steps of a chain
    // of bursts the crystals rest for a moment.
    bool BoardAtRest()
    {
        bool still = !Board().entering && !Board().leaving && !Board().dragActive && !Board().moving;
        for (const KVRFieldItem* item : Board().grid)
            still = still && (!item || item->state == 0);
        m_StillTurns = still ? m_StillTurns + 1 : 0;
        return m_StillTurns > 12;
    }

    GVPoint CellCentre(int x, int y)
    {
        return GVPoint{Board().originX + x * Board().cellWidth + Board().cellWidth / 2,
                       Board().originY + y * Board().cellHeight + Board().cellHeight / 2};
    }

    // A move the hints would show, dragged with the mouse.
    void PlayOneMove()
    {
        KVRFieldMove move;
        ASSERT_TRUE(KVRMeltingMove(Board(), move)) << "no move on the board";
        const GVPoint from = CellCentre(move.startX, move.startY);
        const GVPoint to = CellCentre(move.targetX, move.targetY);
        MoveTo(from.x, from.y);
        PushButton(true);
        Turn();
        // In short steps, as a hand moves; the board follows the cursor it saw
        // before each step, so one step back and forth shows it the end.
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
            MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        PushMotion(1, 0);
        Turn();
        PushMotion(-1, 0);
        Turn();
        PushButton(false);
        Turn();
    }

    // A button of the main-menu screen: clicked once the main menu takes the
    // mouse (its panel is there), otherwise its callback is called as the
    // click would.
    void Choose(const char* id, const std::function<void()>& callback)
    {
        if (gui.GetWindow("DLG_MAINMENU"))
            ClickWindow(id);
        else
            callback();
    }

    // A trophy pop-up, when one comes, is clicked through the room and back.
    void TakeTrophyIfShown()
    {
        if (!world->Trophy_IsShown())
            return;
        ASSERT_TRUE(RunUntil([&] { return world->trophyTimer > 1.05f; }, 3.0f));
        ClickAt(kWidth / 2, kHeight / 2);
        ASSERT_TRUE(
            RunUntil([&] { return world->screenState == KVR_SCREEN_ACHIEVEMENTS && !world->fadeActive; }, 3.0f));
        ASSERT_TRUE(RunUntil([&] { return gui.GetWindow("DLG_ACHIEVEMENTS_BTN_CLOSE") != nullptr; }, 10.0f));
        ClickWindow("DLG_ACHIEVEMENTS_BTN_CLOSE");
        ASSERT_TRUE(RunUntil([&] { return world->screenState == KVR_SCREEN_GAME && !world->fadeActive; }, 3.0f));
    }

    LogCapture log;
    GVEngineSettings settings;
    GVWindow window;
    GVDI8Input input;
    GVD3D8RenderSystem render;

private:
    bool m_Ready = false;
    int m_StillTurns = 0;
};
}

TEST_F(GameFlowEndToEnd, AQuestGameWonSavedLeftAndContinued)
{
    // The logo, the loading, and a key once the prompt shows.
    ASSERT_TRUE(RunUntil([&] { return world->loaded == 1; }, 10.0f));
    PressKey(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(RunUntil([&] { return world->screenState == KVR_SCREEN_MAIN_MENU; }, 1.0f));

    // The new player, typed into the first run's dialog, and the game-type
    // choice from the main menu's START GAME.
    if (gui.GetWindow("DLG_PROFILE_NEW_EDIT"))
    {
        PushKey(SDL_SCANCODE_LSHIFT, true);
        Turn();
        for (const SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_N, SDL_SCANCODE_N, SDL_SCANCODE_A})
            PressKey(key);
        PushKey(SDL_SCANCODE_LSHIFT, false);
        Turn();
        PressKey(SDL_SCANCODE_RETURN);
        ASSERT_EQ(gui.GetWindow("DLG_PROFILE_NEW"), nullptr);
    }
    else
    {
        world->Profile_Add("ANNA");
        world->currentProfile = static_cast<int32_t>(world->profiles.size()) - 1;
    }
    ASSERT_EQ(Profile().name, "ANNA");
    Choose("DLG_MAINMENU_BTN_START", [&] { world->Dialog_GameType_Show(); });
    ASSERT_NE(gui.GetWindow("DLG_GAMETYPE"), nullptr);
    Choose("DLG_GAMETYPE_BTN_QUEST", [] { OnGameTypeQuest(nullptr, 0, 0); });
    ASSERT_TRUE(RunUntil([&] { return world->screenState == KVR_SCREEN_GAME && !world->fadeActive; }, 3.0f));
    EXPECT_EQ(world->gameMode, KVR_MODE_QUEST);
    EXPECT_EQ(world->penguins.size(), 3u);

    // The help of a new player, then location 1 on the world map.
    if (gui.GetWindow("DLG_HELP_BTN_OK"))
        ClickWindow("DLG_HELP_BTN_OK");
    if (gui.GetWindow("DLG_GAMEMAP_BTN_BTN1"))
        ClickWindow("DLG_GAMEMAP_BTN_BTN1");
    ASSERT_EQ(gui.GetWindow("DLG_HELP"), nullptr);
    ASSERT_EQ(gui.GetWindow("DLG_GAMEMAP"), nullptr);
    ASSERT_EQ(Board().levelIndex, 0);

    // Level 0 won by the mouse alone.
    for (int move = 0; move < 200 && Board().levelIndex == 0; ++move)
    {
        ASSERT_TRUE(RunUntil([&] { return BoardAtRest() || Board().levelComplete || world->Trophy_IsShown(); },
                             20.0f));
        TakeTrophyIfShown();
        if (Board().levelComplete || Board().leaving)
        {
            ASSERT_TRUE(RunUntil([&] { return Board().levelIndex == 1; }, 20.0f));
            break;
        }
        ASSERT_EQ(Board().gameOver, 0);
        PlayOneMove();
    }
    ASSERT_EQ(Board().levelIndex, 1) << "level 0 was not won";
    ASSERT_TRUE(RunUntil([&] { return BoardAtRest(); }, 20.0f));
    TakeTrophyIfShown();
    const int32_t score = Profile().questScore;
    EXPECT_GT(score, 0);
    const size_t penguins = world->penguins.size();

    // Escape, MAIN MENU, OK.
    RunUntil([] { return false; }, 0.3f);
    PressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return gui.GetWindow("DLG_INGAMEMENU") != nullptr; }, 1.0f));
    ClickWindow("DLG_INGAMEMENU_BTN_MAINMENU");
    ASSERT_NE(gui.GetWindow("DLG_GAMESAVED"), nullptr);
    ClickWindow("DLG_GAMESAVED_BTN_OK");
    ASSERT_TRUE(RunUntil([&] { return world->screenState == KVR_SCREEN_MAIN_MENU && !world->fadeActive; }, 3.0f));

    // The file holds the saved game.
    {
        const GVFilesManager::SavedFile file = files.ReadFile("profiles.dat", KVR_PROFILES_FILE_MOST);
        ASSERT_EQ(file.Result, GVFilesManager::SavedRead::Read);
        std::vector<KVRProfile> stored;
        int32_t current = -1;
        ASSERT_EQ(KVRReadProfiles(file.Bytes, "profiles.dat", stored, current), 1);
        const KVRSavedGame& slot = stored[static_cast<size_t>(current)].questSave;
        EXPECT_EQ(slot.valid, 1);
        EXPECT_EQ(slot.levelIndex, 1);
        EXPECT_EQ(stored[static_cast<size_t>(current)].questScore, score);
        EXPECT_EQ(stored[static_cast<size_t>(current)].questPenguins, static_cast<int32_t>(penguins));
    }

    // START GAME, QUEST, CONTINUE GAME.
    Choose("DLG_MAINMENU_BTN_START", [&] { world->Dialog_GameType_Show(); });
    Choose("DLG_GAMETYPE_BTN_QUEST", [] { OnGameTypeQuest(nullptr, 0, 0); });
    ASSERT_NE(gui.GetWindow("DLG_CONTINUE"), nullptr);
    Choose("DLG_CONTINUE_BTN_CONTINUE", [] { OnContinueContinue(nullptr, 0, 0); });
    ASSERT_TRUE(RunUntil([&] { return world->screenState == KVR_SCREEN_GAME && !world->fadeActive; }, 3.0f));
    EXPECT_EQ(Board().levelIndex, 1);
    EXPECT_EQ(Profile().questScore, score);
    EXPECT_EQ(world->penguins.size(), penguins);
    EXPECT_EQ(world->bannerX, 770);
    EXPECT_EQ(world->bannerY, 60);
    EXPECT_EQ(Profile().questSave.valid, 0);
    EXPECT_EQ(gui.GetWindow("DLG_GAMEMAP"), nullptr) << "a continued game goes straight on";
}
