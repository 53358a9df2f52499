// The main menu and its dialogs as the player sees them, drawn by the real
// world's frames through the Direct3D 8 render system on the software device
// from the generated data, at 1024 x 768 and 800 x 600: the menu with its
// greeting, link, ticker and snow; the quit question; the profile chooser with
// three players; the new-profile dialog of a first start with a typed name; the
// delete question; the options dialog; the notice. Each frame is compared with
// its golden picture in tests/golden/app.
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite them with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/media/GVParticleManager.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRWindowById.h"
#include "platform/window/GVDisplayModes.h"
#include "tests/game/app/KVRDataWorldTestKit.h"
#include "tests/game/app/KVRMenuTestKit.h"
#include "tests/platform/window/ScriptedDisplayDriver.h"
#include "tests/support/image/TestImageDiff.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each channel within 3 of the golden one (JPEG decoding and bilinear
// sampling may round a unit apart), at most 16 pixels beyond it. The smallest
// faults these frames are there to catch (the chooser's bar on the next row,
// one letter of a name) change hundreds (see the last test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 16;

class MenusGoldenFrame : public KVRGoldenWorldTest, public ::testing::WithParamInterface<KVRWindowSize>
{
protected:
    MenusGoldenFrame() : KVRGoldenWorldTest(GetParam()) {}

    void SetUp() override
    {
        KVRGoldenWorldTest::SetUp();
        if (IsSkipped())
            return;
        driver.offered = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
        displayModes = std::make_unique<GVDisplayModes>(&driver);
        services.Set(displayModes.get());
        g_ResolutionIndex = 2;
        cursorFrame = 0;
        cursorClock = 0.0f;
    }

    // The world started and loaded as the loading screen does, over the
    // players given (none: a first start, which opens the new-profile dialog),
    // then on the main-menu screen.
    void Start(const std::vector<std::string>& players, int current)
    {
        for (const std::string& name : players)
            world->Profile_Add(name);
        world->currentProfile = current;
        if (!players.empty())
        {
            // Loading reads them back from the file, as a later start does.
            files.SetSearchPath("Data", true);
            ASSERT_EQ(world->Profiles_Save("profiles.dat"), 1);
            world->profiles.clear();
            world->currentProfile = -1;
        }
        world->Startup();
        world->Resources_Load();
        world->loaded = 1;
        world->screenState = KVR_SCREEN_MAIN_MENU;
    }

    // Seconds of menu frames, updated every 100 ms and drawn only at the end,
    // so the ticker has travelled and the snow has fallen.
    void Run(float seconds)
    {
        const int steps = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < steps; ++i)
        {
            clock.AdvanceMs(100);
            world->Update();
        }
    }

    // One drawn frame with the cursor at the design point, its animation on
    // a fixed frame.
    std::unique_ptr<GVImage> Draw(int designX, int designY)
    {
        gui.SetMousePos(KVRGameWorld::ScreenScaleX(designX), KVRGameWorld::ScreenScaleY(designY));
        input.Move(1, 0);
        input.Move(-1, 0);
        clock.AdvanceMs(20);
        world->Update();
        cursorFrame = 3;
        cursorClock = 0.0f;
        world->Render();
        return scene.ReadFrame();
    }

    void Type(const std::string& text)
    {
        for (const char c : text)
        {
            input.SetKey(kScanLeftShift, std::isupper(static_cast<unsigned char>(c)) != 0);
            input.Push(GV_INPUT_KEY_DOWN, ScanCodeOf(c));
            clock.AdvanceMs(50);
            world->Update();
            input.Push(GV_INPUT_KEY_UP, ScanCodeOf(c));
            clock.AdvanceMs(50);
            world->Update();
        }
        input.SetKey(kScanLeftShift, false);
    }

    void Compare(const GVImage& frame, const std::string& name)
    {
        ExpectGoldenPicture(frame, name + "_" + GetParam().Tag(), kChannelTolerance, kMaxDifferingPixels);
    }

    ScriptedDisplayDriver driver;
    std::unique_ptr<GVDisplayModes> displayModes;
};
}

TEST_P(MenusGoldenFrame, TheMainMenuGreetsThePlayerWithTickerAndSnow)
{
    Start({"ASTRID"}, 0);
    ASSERT_TRUE(gui.GetWindow("DLG_MAINMENU"));
    // The first credit has crossed a third of the way and the second is in.
    Run(30.0f);
    ASSERT_GE(world->tickerLines.size(), 2u);
    // The pointer on START GAME, which lights up.
    Compare(*Draw(580, 490), "menu_greeting");
}

TEST_P(MenusGoldenFrame, TheQuitQuestion)
{
    Start({"ASTRID"}, 0);
    Run(3.0f);
    world->Dialog_Quit_Show();
    Compare(*Draw(620, 330), "menu_quit");
}

TEST_P(MenusGoldenFrame, TheChooserWithThreePlayers)
{
    Start({"ASTRID", "BJORN", "CECILIE"}, 1);
    Run(3.0f);
    world->Dialog_Profile_Show();
    Compare(*Draw(300, 250), "menu_chooser");
}

TEST_P(MenusGoldenFrame, TheNewProfileDialogOfAFirstStartWithATypedName)
{
    Start({}, -1);
    ASSERT_TRUE(gui.GetWindow("DLG_PROFILE_NEW"));
    ASSERT_FALSE(gui.GetWindow("DLG_MAINMENU"));
    Run(2.0f);
    Type("Sunniva");
    ASSERT_EQ(gui.GetWindow("DLG_PROFILE_NEW_EDIT")->GetCaption(), "Sunniva");
    Compare(*Draw(760, 200), "menu_newprofile");
}

TEST_P(MenusGoldenFrame, TheDeleteQuestionOverTheChooser)
{
    Start({"ASTRID", "BJORN", "CECILIE"}, 0);
    Run(3.0f);
    world->Dialog_Profile_Show();
    world->Dialog_ProfileDelete_Show();
    Compare(*Draw(400, 330), "menu_delete");
}

TEST_P(MenusGoldenFrame, TheOptionsDialog)
{
    Start({"ASTRID"}, 0);
    Run(3.0f);
    world->Dialog_Options_Show();
    Compare(*Draw(700, 420), "menu_options");
}

TEST_P(MenusGoldenFrame, TheRestartNotice)
{
    Start({"ASTRID"}, 0);
    Run(3.0f);
    world->Dialog_Information_Show();
    Compare(*Draw(520, 220), "menu_notice");
}

// Each of these small faults changes more pixels than the comparison lets
// through: the tolerance is no wider than the smallest thing the golden
// pictures are there to catch.
TEST_P(MenusGoldenFrame, ToleranceStillCatchesSmallFaults)
{
    Start({"ASTRID", "ASTRIB", "CECILIE"}, 0);
    Run(3.0f);
    const auto expectCaught = [&](const char* name, const std::function<void(int)>& set) {
        // The snow of the two frames differs; only the scenery is compared.
        particles.ClearInstances();
        set(1);
        const std::unique_ptr<GVImage> faulty = Draw(300, 250);
        set(0);
        const std::unique_ptr<GVImage> right = Draw(300, 250);
        const TestImageDiff diff = DiffTestImages(*faulty, *right, kChannelTolerance);
        EXPECT_GT(diff.differing, kMaxDifferingPixels) << name << ": " << diff.differing;
    };
    expectCaught("another greeting's last letter", [&](int fault) { world->currentProfile = fault; });
    world->Dialog_Profile_Show();
    KVRListBox* list = KVRWindowById<KVRListBox>("DLG_PROFILE_LISTBOX");
    ASSERT_NE(list, nullptr);
    expectCaught("the chosen row one lower", [&](int fault) { list->SetSelected(fault); });
}

INSTANTIATE_TEST_SUITE_P(Windows, MenusGoldenFrame,
                         ::testing::Values(KVRWindowSize{1024, 768}, KVRWindowSize{800, 600}),
                         [](const ::testing::TestParamInfo<KVRWindowSize>& p) { return p.param.Tag(); });
