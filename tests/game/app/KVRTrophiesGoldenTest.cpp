// The trophy pop-up over a Quest board, the achievements room just after a
// trophy landed with the pointer on another's place, and the three help pages
// with their demonstrations, as a player sees them: the real world over the
// generated data (loaded as the loading screen loads it), drawn through the
// Direct3D 8 render system on the software device at 1024 x 768 and compared
// with the golden pictures in tests/golden/app. Time runs at 60 frames a
// second on the fake clock; the effects draw from the C library's generator
// from its start.
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite them with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "tests/game/app/KVRDataWorldTestKit.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each channel within 3 of the golden one (JPEG decoding and bilinear sampling
// may round a unit apart); at most 24 pixels beyond it, for the edges of the
// turned backdrop and the particles' blending. The smallest fault each picture
// must catch changes far more (see the fault checks).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 24;

class TrophiesGolden : public KVRGoldenWorldTest
{
protected:
    void SetUp() override
    {
        KVRGoldenWorldTest::SetUp();
        if (IsSkipped())
            return;
        world->Startup();
        world->Resources_Load();
        // The menu's windows (without a profiles file, the question for a
        // player's name) are not part of these screens.
        const std::vector<GVGUIWindow*> menu = gui.GetTopLevelWindows();
        for (GVGUIWindow* window : menu)
            gui.DestroyWindow(window);
        // Only what these screens add is on show.
        particles.ClearInstances();
        world->profiles.resize(1);
        world->profiles[0].name = "ANNA";
        // No opening hint over the board.
        world->profiles[0].questHintShown = 1;
        world->currentProfile = 0;
        clock.SetLocalTime(MarchFifth());
    }

    static GVSystemTime MarchFifth()
    {
        GVSystemTime time;
        time.Year = 2006;
        time.Month = 3;
        time.Day = 5;
        time.Hour = 14;
        return time;
    }

    // Frames at 60 a second until the time has passed, each running step.
    void Run(uint32_t ms, const std::function<void()>& step)
    {
        static constexpr uint32_t kPattern[3] = {17, 17, 16};
        for (uint32_t done = 0, k = 0; done < ms; ++k)
        {
            const uint32_t frame = std::min(kPattern[k % 3], ms - done);
            clock.AdvanceMs(frame);
            step();
            done += frame;
        }
    }

    // A Quest level of the generated data, entered and settled.
    void QuestBoard()
    {
        world->gameMode = KVR_MODE_QUEST;
        world->gameRunning = 1;
        world->screenState = KVR_SCREEN_GAME;
        KVRField& board = *world->field;
        world->Penguin_Create(3);
        world->Dialog_GameMenu_Show();
        board.StartGame(0, KVRGameRules::ForMode(KVR_MODE_QUEST, 0));
        ASSERT_TRUE(board.LoadLevelNumber(7));
        Run(4000, [this] {
            world->frameTimer.Update();
            world->field->Update();
        });
        ASSERT_EQ(board.entering, 0);
    }

    std::unique_ptr<GVImage> GameFrame()
    {
        world->Render_Game();
        return scene.ReadFrame();
    }

    // The demonstrations move on only while they are drawn.
    void DrawHelp()
    {
        scene.Begin();
        gui.Render();
        scene.End();
    }

    std::unique_ptr<GVImage> HelpFrame()
    {
        DrawHelp();
        return scene.ReadFrame();
    }

    std::unique_ptr<GVImage> RoomFrame()
    {
        world->Render_Achievements();
        return scene.ReadFrame();
    }

    // Compares with the golden picture, or writes it when asked to; then each
    // fault must fail the comparison and the frame be whole again after it.
    struct Fault
    {
        const char* name;
        std::function<std::function<void()>()> apply;
    };
    // The picture compared is drawn without time passing (the frame timer
    // ticked on a clock that stands still), so a drawing that moves things on
    // would show.
    void ExpectGolden(const std::function<std::unique_ptr<GVImage>()>& drawFrame, const std::string& name,
                      const std::vector<Fault>& faults)
    {
        const auto draw = [this, &drawFrame] {
            world->frameTimer.Update();
            return drawFrame();
        };
        const GoldenCheck check = ExpectGoldenPicture(*draw(), name, kChannelTolerance, kMaxDifferingPixels);
        if (!check.failure.empty() || check.written)
            return;
        const std::unique_ptr<GVImage> golden = ReadTestPng(AppGoldenPath(name));
        ASSERT_NE(golden, nullptr);
        for (const Fault& fault : faults)
        {
            const std::function<void()> undo = fault.apply();
            EXPECT_GT(DiffTestImages(*draw(), *golden, kChannelTolerance).differing, kMaxDifferingPixels)
                << fault.name;
            undo();
        }
        EXPECT_LE(DiffTestImages(*draw(), *golden, kChannelTolerance).differing, kMaxDifferingPixels)
            << "the frame is whole again after the faults";
    }
};
}

TEST_F(TrophiesGolden, ThePopUpOverAQuestBoard)
{
    QuestBoard();
    world->field->levelTime = 10.0f;
    world->Trophy_GetStart(KVR_TROPHY_THREE_GROUPS);
    ASSERT_EQ(world->trophyShowing, 1);
    ASSERT_NE(world->trophyEffect, nullptr);
    // 1.3 s after the award: 0.8 s on show, the trophy swelling.
    Run(1300, [this] {
        world->frameTimer.Update();
        world->Trophy_Update();
    });
    gui.SetMousePos(700, 300);
    cursorFrame = 3;
    cursorClock = 0.0f;
    ExpectGolden([this] { return GameFrame(); }, "trophy_popup",
                 {{"the backdrop a turn behind", [this] {
                       world->trophyTimer -= 1.0f;
                       return [this] { world->trophyTimer += 1.0f; };
                   }}});
}

TEST_F(TrophiesGolden, TheRoomJustAfterALandingWithATooltip)
{
    KVRProfile& player = world->profiles[0];
    for (int trophy : {KVR_TROPHY_SAME_KIND_GROUPS, KVR_TROPHY_MILLION_CRYSTALS, KVR_TROPHY_COMBO_7,
                       KVR_TROPHY_CLEAN_LEVELS, KVR_TROPHY_LOGIC_HALF, KVR_TROPHY_10K_CRYSTALS,
                       KVR_TROPHY_ALL_CREATURES})
    {
        player.trophies[trophy].earned = 1;
        player.trophies[trophy].earnedAt = MarchFifth();
    }
    player.trophies[KVR_TROPHY_MILLION_CRYSTALS].earnedAt.Day = 17;
    player.trophies[KVR_TROPHY_MILLION_CRYSTALS].earnedAt.Month = 11;
    player.trophies[KVR_TROPHY_MILLION_CRYSTALS].earnedAt.Year = 2005;
    QuestBoard();
    world->field->levelTime = 10.0f;
    world->Trophy_GetStart(KVR_TROPHY_COMBO_8);
    ASSERT_EQ(world->trophyShowing, 1);
    world->trophyTimer = 1.5f;
    KVRGameWorld::Dialog_Achievements_Show();
    ASSERT_EQ(world->screenState, KVR_SCREEN_ACHIEVEMENTS);
    // The landing at 2.0 s, then the second effect's burst under way.
    Run(2300, [this] { world->Update(); });
    ASSERT_EQ(player.trophies[KVR_TROPHY_COMBO_8].earned, 1);
    gui.SetMousePos(240, 600);
    cursorFrame = 0;
    cursorClock = 0.0f;
    ExpectGolden([this] { return RoomFrame(); }, "achievements_room",
                 {{"the pointer off the place", [this] {
                       gui.SetMousePos(200, 560);
                       return [this] { gui.SetMousePos(240, 600); };
                   }},
                  {"the landed trophy missing", [&player] {
                       player.trophies[KVR_TROPHY_COMBO_8].earned = 0;
                       return [&player] { player.trophies[KVR_TROPHY_COMBO_8].earned = 1; };
                   }}});
}

TEST_F(TrophiesGolden, TheLogicHelpPageFromTheMainMenu)
{
    world->screenState = KVR_SCREEN_MAIN_MENU;
    world->Dialog_HelpLogic_Show();
    Run(2000, [this] {
        world->frameTimer.Update();
        DrawHelp();
    });
    ExpectGolden([this] { return HelpFrame(); }, "help_logic",
                 {{"PREV enabled", [this] {
                       gui.GetWindow("DLG_HELP_BTN_PREV")->SetEnabled(1);
                       return [this] { gui.GetWindow("DLG_HELP_BTN_PREV")->SetEnabled(0); };
                   }}});
}

TEST_F(TrophiesGolden, TheQuestAndRelaxHelpPagesDuringAGame)
{
    struct Page
    {
        const char* name;
        bool quest;
        // A group bursting on the Quest page, a row sliding on the Relax page.
        uint32_t ms;
    };
    for (const Page& page : {Page{"help_quest", true, 3700}, Page{"help_relax", false, 2200}})
    {
        const char* name = page.name;
        SCOPED_TRACE(name);
        world->screenState = KVR_SCREEN_GAME;
        if (page.quest)
            world->Dialog_HelpQuest_Show();
        else
            world->Dialog_HelpRelax_Show();
        Run(page.ms, [this] {
            world->frameTimer.Update();
            DrawHelp();
        });
        ExpectGolden([this] { return HelpFrame(); }, name,
                     {{"the box ticked", [this] {
                           auto* box = dynamic_cast<GVGUICheckBox*>(gui.GetWindow("DLG_HELP_CHECKBOX"));
                           box->SetChecked(1);
                           return [box] { box->SetChecked(0); };
                       }}});
        world->Dialog_Help_Close();
    }
}

// The darkening reaches every edge of the window: each pixel of the outermost
// eight rows and columns of a light frame comes out at 59/255 of its colour
// (the pop-up's black at alpha 196), at the three window sizes.
TEST(TrophyPopupDimming, CoversTheWholeWindowAtEverySize)
{
    const GVColor light(200, 160, 120, 255);
    for (const KVRWindowSize size : {KVRWindowSize{800, 600}, KVRWindowSize{1024, 768}, KVRWindowSize{1280, 1024}})
    {
        SCOPED_TRACE(size.Tag());
        D3D8TestScene scene(size.width, size.height);
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        KVRGameWorld world;
        world.trophyShowing = 1;
        world.trophyTimer = 0.5f;
        scene.Begin(light);
        world.TrophyPopup_Render();
        scene.End();
        const std::unique_ptr<GVImage> frame = scene.ReadFrame();
        const auto dimmed = [](int channel) { return channel * (255 - 196) / 255; };
        int undimmed = 0;
        std::string first;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
            {
                const bool edge = x < 8 || y < 8 || x >= size.width - 8 || y >= size.height - 8;
                if (!edge)
                    continue;
                const GVRGB seen = frame->GetPixel(x, y);
                if (std::abs(seen.R - dimmed(light.R)) > 2 || std::abs(seen.G - dimmed(light.G)) > 2 ||
                    std::abs(seen.B - dimmed(light.B)) > 2)
                {
                    if (undimmed++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        EXPECT_EQ(undimmed, 0) << "first undimmed pixel at " << first;
    }
}
