// The profile dialogs, the Logic side panel and the counting dots as a player
// sees them, drawn through the Direct3D 8 render system on the software
// device from the generated data at 1024 x 768 and compared with the golden
// picture tests/golden/controls/profiles_logic_1024x768.png: the profile list
// of seven names scrolled by one with a chosen row and the pointer on the
// scroll bar's lower arrow; over it the new-profile dialog with a typed name
// and its caret; the Logic panel with the loaded level's target picture, five
// level buttons (miniatures of the first five levels, two solved, the loaded
// one framed, one under the pointer's glow) and the page selector at rest; a second selector a quarter
// second into a forward turn; the dots with their "2".
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite the picture with KELVARA_UPDATE_GOLDEN=1 and look at it.
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgGameMenuLogic.h"
#include "game/controls/KVRDlgNewProfile.h"
#include "game/controls/KVRDlgProfile.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVREditProfileName.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRLogicItemsPreview.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/fakes/GuiCursor.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/game/controls/ControlsTestKit.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/support/image/TestGolden.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace
{
// A pixel matches when each channel is within 3 of the golden one (JPEG
// decoding and bilinear sampling may round a unit apart); at most 24 pixels
// may differ beyond that. The smallest fault the picture must catch, the caret
// not drawn, changes some 80 pixels; the chosen row one line off some 16 000
// (see the last test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 24;

constexpr int kShift = 0x2A;
constexpr int kM = 0x32, kA = 0x1E, kX = 0x2D;

std::string GoldenPath()
{
    return std::string(KELVARA_GOLDEN_DIR) + "/controls/profiles_logic_1024x768.png";
}

// What a fault changes in the scene before it is drawn.
struct Scene
{
    int chosenRow = 2;
    bool arrowHovered = true;
    bool caret = true;
    int solvedButtons = 2;
    float dotsTime = 4.5f;
};

class ProfileLogicGoldenFrame : public ::testing::Test
{
protected:
    ProfileLogicGoldenFrame() : data(KELVARA_DATA_DIR) {}

    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        if (!data.Ok())
            GTEST_SKIP() << "no generated data in " << data.Folder() << " (build the default preset first)";
        services.Set(&fonts, &gui, &input);
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        fonts.SelectFont("FONT_BASE_1");
        gui.SetFontName("FONT_BASE_1");
        // What the loading screen would have put in the caches.
        ASSERT_TRUE(data.LoadSkin(1, "gui\\btn_logic1", "KVRBTN_LOGICSMALL_TEX", GV_TEXTURE_PARAMS_CLAMP));
        ASSERT_TRUE(data.LoadSkin(1, "gui\\logic_items", "KVR_LOGICITEMSPREVIEW_TEX"));
        ASSERT_TRUE(data.LoadPicture(1, "back3.jpg", "SCENE_BACK"));
        world->field = board.get();
        world->gameMode = KVR_MODE_LOGIC;
        board->rules = KVRGameRules::ForMode(KVR_MODE_LOGIC, 0);
        world->frameTimer.Start();
        world->profiles.push_back(KVRProfile{});
        world->currentProfile = 0;
        for (int i = 1; i <= 100; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "logic_%03d", i);
            world->levelLists[KVR_MODE_LOGIC].push_back(name);
        }
    }

    void TearDown() override
    {
        // Windows and textures go while the render system that made them lives.
        gui.Release();
        ReleaseWorldCaches(world.World());
        fonts.Release();
        world->field = nullptr;
    }

    template <typename T>
    T* Attach(const std::string& id, const std::string& caption, int x, int y, GVGUIWindow* parent = nullptr)
    {
        return AttachControl<T>(gui, id, caption, x, y, parent);
    }

    void Text(const std::string& id, const std::string& caption, int x, int y, GVGUIWindow* parent)
    {
        auto* text = static_cast<GVGUIStatic*>(gui.CreateWindow(GV_GUI_STATIC, id, caption, x, y, -1, -1, parent, 0));
        text->SetFontHeight(26);
        text->SetTextColor(GVColor(255, 255, 255, 255));
    }

    void Key(int scanCode)
    {
        input.Push(GV_INPUT_KEY_DOWN, scanCode);
        gui.ProcessInput(1);
    }

    void Build(const Scene& s)
    {
        gui.Release();
        gui.SetFontName("FONT_BASE_1");
        // The game draws its own cursor; none here.
        gui.SetCursorVisible(0);

        // The profile choice with seven players.
        auto* profile = Attach<KVRDlgProfile>("DLG_PROFILE", "PROFILE", 30, 268);
        Attach<KVRButtonSmall>("DLG_PROFILE_BTN_OK", "ACCEPT", 85, 105, profile);
        Attach<KVRButtonSmall>("DLG_PROFILE_BTN_CANCEL", "CANCEL", 220, 105, profile);
        Attach<KVRButtonSmall>("DLG_PROFILE_BTN_NEW", "NEW", 85, 165, profile);
        Attach<KVRButtonSmall>("DLG_PROFILE_BTN_DELETE", "DELETE", 220, 165, profile);
        list = Attach<KVRListBox>("DLG_PROFILE_LISTBOX", "PLAYERS LIST", 50, 240, profile);
        for (const char* name : {"ANNA", "BORIS", "CLARA", "DMITRI", "ELENA 100%", "FELIX", "GRETA"})
            list->AddItem(name);

        // The new-profile dialog opened over it.
        auto* fresh = Attach<KVRDlgNewProfile>("DLG_PROFILE_NEW", "PROFILE_NEW", 250, 12);
        Text("DLG_PROFILE_NEW_STR1", "ENTER YOUR NAME TO", 65, 245, fresh);
        Text("DLG_PROFILE_NEW_STR2", "CREATE A NEW PROFILE", 55, 222, fresh);
        Attach<KVREditProfileName>("DLG_PROFILE_NEW_EDIT", "", 55, 173, fresh);
        Attach<KVRButtonSmall>("DLG_PROFILE_NEW_BTN_OK", "ACCEPT", 65, 95, fresh)->SetEnabled(0);
        Attach<KVRButtonSmall>("DLG_PROFILE_NEW_BTN_CANCEL", "CANCEL", 200, 95, fresh);

        // The Logic panel where a Logic game puts it, and a second selector.
        auto* panel = Attach<KVRDlgGameMenuLogic>("DLG_GAMEMENULOGIC", "GAME MENU LOGIC", 770, 87);
        Attach<KVRLogicItemsPreview>("DLG_GAMEMENULOGIC_PREVIEW", "GAME MENU LOGIC PREVIEW", 44, 302, panel);
        for (int i = 0; i < 5; ++i)
            levelButtons[i] = Attach<KVRButtonLogicSmall>("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(i + 1), "",
                                                          22 + 44 * i, 237, panel);
        auto* selector = Attach<KVRButtonLogicTri>("DLG_GAMEMENULOGIC2_BUTTONTRI", "TRI BUTTON", 27, 120, panel);
        selector->SetPageMax(20);
        Attach<KVRButtonGameLogicMenu>("DLG_GAMEMENU_BTN_MENU", "MENU", 26, 57, panel);
        turning = Attach<KVRButtonLogicTri>("SECOND_BUTTONTRI", "TRI BUTTON", 797, 640);
        turning->SetPageMax(20);
        turning->SetPageCount(5);
        turning->SetPage(1);

        dots = Attach<KVRDotsIndicator>("DLG_HELP_LOGIC_ANI_OK", "CAPTION NOT EXISTS", 40, 168);
        dots->SetSize(10, 10);

        // The first five levels' miniatures; loading the third frames its
        // button, and the panel's picture shows its target.
        for (int i = 0; i < 5; ++i)
        {
            ASSERT_EQ(1, board->LoadLevelNumber(i));
            levelButtons[i]->SetPreview(board->layoutPattern);
            levelButtons[i]->SetSolved(i < s.solvedButtons);
        }
        ASSERT_EQ(1, board->LoadLevelNumber(2));

        // Typed with shift, over the new-profile dialog.
        MoveGuiCursorTo(gui, input, 300, 60);
        input.SetKey(kShift, true);
        for (int key : {kM, kA, kX})
            Key(key);
        input.SetKey(kShift, false);

        // One step down the list by its arrow; the pointer stays on the arrow.
        const GVPoint arrow{80 + 310 + 16, 508 + 12};
        MoveGuiCursorTo(gui, input, arrow.x, arrow.y);
        ClickGuiButton(gui, input);
        list->SetSelected(s.chosenRow);
        if (!s.arrowHovered)
            MoveGuiCursorTo(gui, input, 200, 560);
        // The press brought the profile dialog to the front; the new-profile
        // dialog belongs on top of it.
        gui.ActivateWindow(gui.GetWindow("DLG_PROFILE_NEW"));

        // A first frame loads the skins and starts the caret.
        clock.AdvanceMs(500);
        world->frameTimer.Update();
        Draw();
        if (!s.caret)
        {
            clock.AdvanceMs(500);
            world->frameTimer.Update();
            Draw();
        }
        turning->NextPage();
        dots->SetCycleTime(s.dotsTime);
        levelButtons[3]->OnMouseEnter(0, 0);
        clock.AdvanceMs(250);
        world->frameTimer.Update();
    }

    std::unique_ptr<GVImage> Draw()
    {
        scene.Begin(GVColor(0, 0, 0, 255));
        scene.RS().EnableTexturing();
        scene.RS().SetColor(GVColor(255, 255, 255, 255));
        GVIRenderTexture* back = world->texturesKept["SCENE_BACK"];
        back->Bind();
        scene.RS().DrawTexturedRect(back, 0, 0, 1024, 768, 0.0f);
        gui.Render();
        scene.End();
        return scene.ReadFrame();
    }

    std::unique_ptr<GVImage> DrawScene(const Scene& s)
    {
        Build(s);
        return Draw();
    }

    // Declared first: its window, settings and render system outlive the rest.
    D3D8TestScene scene{1024, 768};
    FakeClock clock{1000};
    FakeGameWorldScope world;
    GameDataFiles data;
    GVFontManager fonts;
    GVGUIManager gui;
    ScriptedInput input;
    std::unique_ptr<KVRField> board = std::make_unique<KVRField>();
    KVRListBox* list = nullptr;
    KVRButtonLogicSmall* levelButtons[5] = {};
    KVRButtonLogicTri* turning = nullptr;
    KVRDotsIndicator* dots = nullptr;
    // Declared last: puts the services back before the objects above go.
    ServiceOverride services;
};

TEST_F(ProfileLogicGoldenFrame, MatchesTheGoldenPicture)
{
    const std::unique_ptr<GVImage> frame = DrawScene(Scene{});
    // What the picture is there to show.
    EXPECT_EQ(1, list->GetScrollBar().GetPos());
    EXPECT_EQ("MAX", gui.GetWindow("DLG_PROFILE_NEW_EDIT")->GetCaption());
    EXPECT_TRUE(gui.GetWindow("DLG_PROFILE_NEW_BTN_OK")->IsEnabled());
    EXPECT_EQ(1, levelButtons[2]->GetCurrent());
    EXPECT_FLOAT_EQ(0.25f, turning->GetTurnTime());

    const GoldenCheck check =
        CheckGolden(*frame, GoldenPath(), kChannelTolerance, kMaxDifferingPixels, "profiles_logic_1024x768");
    KELVARA_SKIP_IF_GOLDEN_WRITTEN(check);
    EXPECT_TRUE(check.failure.empty()) << check.failure;
}

// Each of these small faults must fail the comparison: the tolerance is no
// wider than the smallest thing the picture is there to catch.
TEST_F(ProfileLogicGoldenFrame, ToleranceStillCatchesSmallFaults)
{
    if (GoldenUpdateRequested())
        GTEST_SKIP() << "the golden picture is being written";
    const std::unique_ptr<GVImage> golden = ReadTestPng(GoldenPath());
    ASSERT_NE(golden, nullptr) << "no golden picture at " << GoldenPath();
    struct Fault
    {
        const char* name;
        std::function<void(Scene&)> apply;
    };
    const Fault faults[] = {
        {"chosen row one line down", [](Scene& s) { s.chosenRow = 3; }},
        {"arrow not under the pointer", [](Scene& s) { s.arrowHovered = false; }},
        {"caret hidden", [](Scene& s) { s.caret = false; }},
        {"one solved badge fewer", [](Scene& s) { s.solvedButtons = 1; }},
        {"no label by the dots", [](Scene& s) { s.dotsTime = 3.5f; }},
    };
    for (const Fault& fault : faults)
    {
        Scene s;
        fault.apply(s);
        const TestImageDiff diff = DiffTestImages(*DrawScene(s), *golden, kChannelTolerance);
        EXPECT_GT(diff.differing, kMaxDifferingPixels) << fault.name;
    }
    EXPECT_LE(DiffTestImages(*DrawScene(Scene{}), *golden, kChannelTolerance).differing, kMaxDifferingPixels);
}
}
