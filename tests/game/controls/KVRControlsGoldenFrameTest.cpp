// The skinned controls drawn through the Direct3D 8 render system on the
// software device, with their real pictures and font from the generated game
// data, against their golden picture: the options dialog (check boxes, track
// bars, arrows), big and small buttons in each of their four states, the side
// panel of a game (hint and menu buttons, bonus buttons with one spent, the
// score, the flashing Quest timer, the Relax coins), a lit game-type card with
// its description and both kinds of map button.
//
// KELVARA_UPDATE_GOLDEN=1 writes the golden picture instead of comparing.
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonGameType.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgGameMenu.h"
#include "game/controls/KVRDlgOptions.h"
#include "game/controls/KVRDlgRelaxRating.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRMoneyCoins.h"
#include "game/controls/KVRStaticNumber.h"
#include "game/controls/KVRTrackBar.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/game/controls/ControlsTestKit.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/support/image/TestGolden.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// A pixel matches when each channel is within 3 of the golden one (JPEG
// decoders may round a unit or two differently, bilinear sampling in the last
// bit); at most 64 of the 786,432 pixels may differ beyond that, for glyph and
// cell edges that hang on the last bit. A button one state off changes
// thousands (see the second test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 64;

std::string GoldenPath()
{
    return std::string(KELVARA_GOLDEN_DIR) + "/controls/controls_frame.png";
}

class ControlsGoldenFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        if (!data.Ok())
            GTEST_SKIP() << "no generated data in " << data.Folder() << " (build the default preset first)";
        services.Set(&fonts, &gui);
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        gui.SetFontName("FONT_BASE_1");
        ASSERT_TRUE(data.LoadPicture(1, "back3.jpg", "TEST_BACKGROUND"));
        world->field = board.get();
        world->frameTimer.Start();
        world->profiles.resize(1);
        world->currentProfile = 0;
        const int bonuses[5] = {2, 0, 1, 3, 1};
        for (int k = 0; k < 5; ++k)
            world->profiles[0].bonusCounts[k] = bonuses[k];
        BuildScreen();
        AdvanceAnimations();
    }

    ~ControlsGoldenFrame() override
    {
        gui.Release();
        fonts.Release();
        ReleaseWorldCaches(world.World());
        world->field = nullptr;
    }

    template <typename T>
    T* Attach(const std::string& id, const std::string& caption, int x, int y, GVGUIWindow* parent = nullptr)
    {
        return AttachControl<T>(gui, id, caption, x, y, parent);
    }

    GVGUIStatic* Label(const std::string& id, const std::string& text, int x, int y, GVGUIWindow* parent)
    {
        auto* label = static_cast<GVGUIStatic*>(gui.CreateWindow(GV_GUI_STATIC, id, text, x, y, 0, 0, parent, 0));
        label->SetFontHeight(26);
        label->SetTextColor(GVColor(184, 240, 253, 255));
        return label;
    }

    void BuildScreen()
    {
        // The options dialog, its controls in the looks a player may catch them in.
        auto* options = Attach<KVRDlgOptions>("DLG_OPTIONS", "OPTIONS", 4, 254);
        Label("DLG_OPTIONS_STATIC_MUSIC", "MUSIC", 48, 378, options);
        Label("DLG_OPTIONS_STATIC_SOUND", "SOUND", 48, 326, options);
        Label("DLG_OPTIONS_STATIC_RES", "SCREEN", 48, 274, options);
        auto* music = Attach<KVRTrackBar>("DLG_OPTIONS_TRACK_MUSIC", "MUSIC", 254, 374, options);
        music->SetValue(80.0f);
        auto* soundBar = Attach<KVRTrackBar>("DLG_OPTIONS_TRACK_SOUND", "SOUND", 254, 322, options);
        soundBar->SetValue(35.0f);
        soundBar->OnMouseEnter(0, 0);
        auto* left = Attach<KVRButtonArrow>("DLG_OPTIONS_BTN_ARROWLEFT", "LEFT", 254, 272, options);
        left->SetStyle(0);
        auto* right = Attach<KVRButtonArrow>("DLG_OPTIONS_BTN_ARROWRIGHT", "RIGHT", 433, 272, options);
        right->SetStyle(1);
        SetButtonLook(*right, true, false, true);
        auto* resolution = Label("DLG_OPTIONS_STATIC_RESOLUTION", "1024 X 768", 285, 272, options);
        resolution->SetSize(148, 31);
        resolution->SetCentered(1);
        resolution->SetTextColor(GVColor(255, 255, 255, 255));
        auto* bits = Attach<KVRCheckBox>("DLG_OPTIONS_CHECKBOX_32BIT", "32 BIT", 60, 200, options);
        bits->SetChecked(1);
        SetButtonLook(*bits, true, false, true);
        directx = Attach<KVRCheckBox>("DLG_OPTIONS_CHECKBOX_DIRECTX", "DIRECTX", 60, 150, options);
        directx->SetChecked(1);
        Attach<KVRCheckBox>("DLG_OPTIONS_CHECKBOX_OPENGL", "OPENGL", 270, 150, options);
        Attach<KVRButtonSmall>("DLG_OPTIONS_BTN_OK", "OK", 96, 22, options);
        Attach<KVRButtonSmall>("DLG_OPTIONS_BTN_CANCEL", "CANCEL", 278, 22, options);

        // The Logic card under the pointer: lit, its description on the line below.
        auto* logic = Attach<KVRButtonGameType>("DLG_GAMETYPE_BTN_LOGIC", "LOGIC", 514, 254);
        logic->SetGameType(0);
        SetButtonLook(*logic, true, false, true);

        // The side panel of a game.
        auto* menu = Attach<KVRDlgGameMenu>("DLG_GAMEMENU", "GAME MENU", 769, 513);
        auto* hint = Attach<KVRButtonGameMenuHint>("DLG_GAMEMENU_BTN_HINT", "HINT", 1, 8, menu);
        hint->SetStyle(0);
        auto* menuButton = Attach<KVRButtonGameMenuHint>("DLG_GAMEMENU_BTN_MENU", "MENU", 127, 8, menu);
        menuButton->SetStyle(1);
        SetButtonLook(*menuButton, true, false, true);
        for (int k = 0; k < 5; ++k)
        {
            auto* bonus = Attach<KVRButtonBonus2>("DLG_GAMEMENU_BTN_BONUS" + std::to_string(k + 1), "", 11 + 47 * k,
                                                  100, menu);
            bonus->SetBonus(k);
            if (k == 3)
                SetButtonLook(*bonus, true, false, true);
            // The count on the plate under the icon.
            auto* count = Attach<KVRStaticNumber>("DLG_GAMEMENU_STATIC_BONUS" + std::to_string(k + 1), "",
                                                  11 + 47 * k + 29, 108, menu);
            count->SetFontHeight(18);
            count->BindValue(&world->profiles[0].bonusCounts[k]);
        }
        auto* scoreLabel = Attach<KVRStaticNumber>("DLG_GAMEMENU_STATIC_SCORE", "SCORE", 234, 198, menu);
        scoreLabel->SetFontHeight(26);
        scoreLabel->BindValue(&score);

        auto* rating = Attach<KVRDlgRelaxRating>("DLG_GAMEMENU_RELAXRATING", "RELAX RATING", 769, 161);
        auto* title = Label("DLG_GAMEMENU_RELAXRATING_STATIC_TITLE", "RELAX RATING", 0, 262, rating);
        title->SetSize(256, 40);
        title->SetCentered(1);
        title->SetFontHeight(30);
        title->SetTextColor(GVColor(255, 225, 120, 255));
        const char* coinIds[3] = {"DLG_GAMEMENU_RELAXRATING_COINGOLD", "DLG_GAMEMENU_RELAXRATING_COINSILVER",
                                  "DLG_GAMEMENU_RELAXRATING_COINBRONZE"};
        for (int c = 0; c < 3; ++c)
        {
            auto* coin = Attach<KVRMoneyCoins>(coinIds[c], "COIN", 20 + 75 * c, 154, rating);
            coin->coin = c;
            auto* count = Attach<KVRStaticNumber>(std::string(coinIds[c]) + "_COUNT", "", 86 + 75 * c, 158, rating);
            count->SetFontHeight(26);
            count->BindValue(&coinCounts[c]);
        }
        Label("DLG_GAMEMENU_RELAXRATING_STATIC_TOTAL", "TOTAL", 30, 72, rating);
        auto* total = Attach<KVRStaticNumber>("DLG_GAMEMENU_RELAXRATING_TOTAL", "", 226, 72, rating);
        total->SetFontHeight(26);
        total->BindValue(&score);

        timer = Attach<KVRDlgTimer>("DLG_GAMEMENU_TIMER", "QUEST TIMER", 770, 0);
        timer->timeLimit = 300.0f;
        timer->timeElapsed = 280.0f;

        // Big and small buttons: normal, under the pointer, held and disabled.
        const char* bigCaptions[4] = {"NEW GAME", "OPTIONS", "SCORES", "QUIT"};
        const int bigAt[4][2] = {{0, 63}, {257, 63}, {0, 0}, {257, 0}};
        const char* smallCaptions[4] = {"BACK", "HELP", "PLAY", "NEXT"};
        for (int state = 0; state < 4; ++state)
        {
            bigButtons[state] = Attach<KVRButtonBig>("DLG_BIG" + std::to_string(state), bigCaptions[state],
                                                     bigAt[state][0], bigAt[state][1]);
            smallButtons[state] = Attach<KVRButtonSmall>("DLG_SMALL" + std::to_string(state), smallCaptions[state],
                                                         8 + 145 * state, 180);
            for (GVGUIButton* button : {static_cast<GVGUIButton*>(bigButtons[state]),
                                        static_cast<GVGUIButton*>(smallButtons[state])})
                SetButtonLook(*button, state == 1 || state == 2, state == 2, state != 3);
        }

        // The newest location in red, one reached before in yellow.
        auto* red = Attach<KVRButtonMap>("DLG_GAMEMAP_BTN_LOCATION10", "10", 560, 34);
        red->SetStyle(1);
        auto* yellow = Attach<KVRButtonMap>("DLG_GAMEMAP_BTN_LOCATION9", "9", 660, 34);
        yellow->SetStyle(0);
    }

    // Frames drawn before the one compared, short enough that no animation
    // keeps a backlog (a backlog would move on at every further draw): the
    // timer ticks into its flash at the ninth, the red marker turns bright at
    // the thirteenth, the coins turn a few frames.
    void AdvanceAnimations()
    {
        for (int i = 0; i < 14; ++i)
        {
            clock.AdvanceMs(120);
            world->frameTimer.Update();
            DrawFrame();
        }
        // The compared frame takes no time, so it changes no animation.
        world->frameTimer.Update();
    }

    std::unique_ptr<GVImage> DrawFrame()
    {
        scene.Begin(GVColor(0, 0, 0));
        GVIRenderSystem& render = scene.RS();
        render.EnableTexturing();
        render.SetColor(GVColor(255, 255, 255, 255));
        render.DrawTexturedRect(world->texturesKept["TEST_BACKGROUND"], 0, 0, 1024, 768, 0.0f);
        gui.Render();
        scene.End();
        return scene.ReadFrame();
    }

    D3D8TestScene scene{1024, 768};
    FakeClock clock;
    FakeGameWorldScope world;
    GameDataFiles data{KELVARA_DATA_DIR};
    GVFontManager fonts;
    GVGUIManager gui;
    std::unique_ptr<KVRField> board = std::make_unique<KVRField>();
    int score = 128450;
    int coinCounts[3] = {12, 84, 0};
    KVRButtonBig* bigButtons[4] = {};
    KVRButtonSmall* smallButtons[4] = {};
    KVRCheckBox* directx = nullptr;
    KVRDlgTimer* timer = nullptr;
    // Declared last: puts the services back before the objects above go.
    ServiceOverride services;
};

TEST_F(ControlsGoldenFrame, MatchesTheGoldenPicture)
{
    const std::unique_ptr<GVImage> frame = DrawFrame();
    const GoldenCheck check =
        CheckGolden(*frame, GoldenPath(), kChannelTolerance, kMaxDifferingPixels, "controls_frame");
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    KELVARA_SKIP_IF_GOLDEN_WRITTEN(check);
}

// Each of these small faults must fail the comparison: the tolerance is no
// wider than the smallest thing the golden picture is there to catch.
TEST_F(ControlsGoldenFrame, ToleranceStillCatchesOneControlOneStateOff)
{
    if (GoldenUpdateRequested())
        GTEST_SKIP() << "the golden picture is being written";
    const std::unique_ptr<GVImage> golden = ReadTestPng(GoldenPath());
    ASSERT_NE(golden, nullptr) << "no golden picture at " << GoldenPath();
    struct Fault
    {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Fault faults[] = {
        {"hovered big button drawn normal", [&] { SetButtonLook(*bigButtons[1], false, false, true); },
         [&] { SetButtonLook(*bigButtons[1], true, false, true); }},
        {"disabled big button drawn enabled", [&] { SetButtonLook(*bigButtons[3], false, false, true); },
         [&] { SetButtonLook(*bigButtons[3], false, false, false); }},
        {"spent bonus still available",
         [&] { world->profiles[0].bonusCounts[1] = 1; }, [&] { world->profiles[0].bonusCounts[1] = 0; }},
        {"check box unchecked", [&] { directx->SetChecked(0); }, [&] { directx->SetChecked(1); }},
        {"held small button only hovered", [&] { SetButtonLook(*smallButtons[2], true, false, true); },
         [&] { SetButtonLook(*smallButtons[2], true, true, true); }},
        {"score one more", [&] { ++score; }, [&] { --score; }},
    };
    for (const Fault& fault : faults)
    {
        fault.apply();
        const TestImageDiff diff = DiffTestImages(*DrawFrame(), *golden, kChannelTolerance);
        EXPECT_GT(diff.differing, kMaxDifferingPixels) << fault.name;
        fault.undo();
    }
    const std::string failure = CompareWithGolden(*DrawFrame(), GoldenPath(), kChannelTolerance,
                                                  kMaxDifferingPixels, "controls_frame_after_faults");
    EXPECT_TRUE(failure.empty()) << failure;
}
}
