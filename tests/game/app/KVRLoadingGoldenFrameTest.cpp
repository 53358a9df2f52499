// The start as the player sees it, drawn through the Direct3D 8 render system
// on the software device from the generated data, at 1024 x 768 and 800 x 600:
// the logo fading in, the loading frame, the prompt with the snow, the menu
// backdrop and title with the cursor, and a background wipe one second in.
// Each frame is compared with its golden picture in tests/golden/app.
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite them with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/image/GVImage.h"
#include "engine/media/GVParticleManager.h"
#include "game/app/KVRGameWorldCursor.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/game/app/KVRDataWorldTestKit.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// A pixel matches when each channel is within 3 of the golden one (JPEG
// decoding and bilinear sampling may round a unit apart); at most 16 of the
// frame's pixels may differ beyond that. The smallest fault the frames are
// there to catch, the cursor one animation frame off, changes some 25 to 40
// (see the last test).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 16;

// Two made-up scenes for the wipe, so that it does not hang on the
// generator's background art: a clear day and a dusk, each with a snow field.
std::unique_ptr<GVImage> ScenePicture(bool dusk)
{
    auto image = std::make_unique<GVImage>();
    image->Allocate(GV_IMAGE_FORMAT_RGB, 256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const float t = static_cast<float>(y) / 255.0f; // 0 at the bottom
            GVColor sky = dusk ? GVColor(static_cast<uint8_t>(235 - 190 * t), static_cast<uint8_t>(130 - 100 * t),
                                         static_cast<uint8_t>(90 + 20 * t))
                               : GVColor(static_cast<uint8_t>(215 - 150 * t), static_cast<uint8_t>(235 - 105 * t),
                                         static_cast<uint8_t>(250 - 30 * t));
            const float hill = 70.0f + 18.0f * std::sin(static_cast<float>(x) * 0.035f + (dusk ? 2.0f : 0.0f));
            if (static_cast<float>(y) < hill)
                sky = dusk ? GVColor(150, 150, 190) : GVColor(240, 246, 255);
            const float sunX = dusk ? 70.0f : 190.0f, sunY = dusk ? 110.0f : 200.0f;
            const float d = std::hypot(static_cast<float>(x) - sunX, static_cast<float>(y) - sunY);
            if (d < 18.0f && static_cast<float>(y) >= hill)
                sky = dusk ? GVColor(255, 190, 90) : GVColor(255, 250, 210);
            image->SetPixel(x, y, sky);
        }
    return image;
}

class LoadingGoldenFrame : public KVRGoldenWorldTest, public ::testing::WithParamInterface<KVRWindowSize>
{
protected:
    LoadingGoldenFrame() : KVRGoldenWorldTest(GetParam()) {}

    void SetUp() override
    {
        KVRGoldenWorldTest::SetUp();
        if (IsSkipped())
            return;
        world->Startup();
    }

    void RunTo(float seconds, uint32_t stepMs = 250)
    {
        while (world->logoTime < seconds)
        {
            clock.AdvanceMs(stepMs);
            world->Update();
            world->Render();
        }
    }

    // What the last presented frame shows.
    std::unique_ptr<GVImage> ReadFrame() { return scene.ReadFrame(); }

    // Draws a frame of the menu's scenery as the main menu lays it out.
    std::unique_ptr<GVImage> MenuFrame()
    {
        scene.Begin(GVColor(0, 0, 0, 255));
        scene.RS().EnableTexturing();
        scene.RS().SetColor(GVColor(255, 255, 255, 255));
        world->Menu_RenderBack();
        world->Menu_RenderTitle();
        particles.RenderAll();
        Cursor_Draw();
        scene.End();
        return ReadFrame();
    }

    std::unique_ptr<GVImage> BackgroundFrame()
    {
        scene.Begin(GVColor(0, 0, 0, 255));
        scene.RS().EnableTexturing();
        scene.RS().SetColor(GVColor(255, 255, 255, 255));
        world->Background_Render();
        scene.End();
        return ReadFrame();
    }

    void Compare(const GVImage& frame, const std::string& name)
    {
        ExpectGoldenPicture(frame, name + "_" + GetParam().Tag(), kChannelTolerance, kMaxDifferingPixels);
    }

    void WriteScenes()
    {
        const std::filesystem::path data = scene.Log().Directory().Path() / "Data";
        ASSERT_TRUE(WriteTestJpeg(*ScenePicture(false), (data / "golden_day.jpg").string(), 95));
        ASSERT_TRUE(WriteTestJpeg(*ScenePicture(true), (data / "golden_dusk.jpg").string(), 95));
        world->backgroundNames = {"golden_day.jpg", "golden_dusk.jpg"};
    }
};
}

TEST_P(LoadingGoldenFrame, TheStartFromTheLogoToTheMenu)
{
    RunTo(3.0f);
    Compare(*ReadFrame(), "logo_3s");
    RunTo(4.25f);
    ASSERT_EQ(world->loadRequested, 1);
    Compare(*ReadFrame(), "loading");
    RunTo(4.5f);
    ASSERT_EQ(world->loaded, 1);
    // Five seconds of snow.
    RunTo(9.5f, 50);
    Compare(*ReadFrame(), "prompt_snow");

    input.Push(GV_INPUT_KEY_DOWN, 0x39);
    RunTo(9.55f, 50);
    ASSERT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
    world->menuCloudsOffset = 0.3f;
    cursorFrame = 5;
    cursorClock = 0.0f;
    gui.SetMousePos(GetParam().width * 3 / 5, GetParam().height / 3);
    Compare(*MenuFrame(), "menu");
}

TEST_P(LoadingGoldenFrame, ABackgroundWipeOneSecondIn)
{
    WriteScenes();
    world->frameTimer.Start();
    ASSERT_EQ(BackgroundFrame()->GetLevel(0)->Width, GetParam().width);
    // Left to right at 1024 x 768, bottom to top at 800 x 600.
    FixedRandom random({GetParam().width == 1024 ? 0.5f : 0.9f});
    world->Background_Change();
    ASSERT_EQ(world->backgroundChanging, 1);
    clock.AdvanceMs(1000);
    world->frameTimer.Update();
    world->Background_Update();
    Compare(*BackgroundFrame(), "wipe_1s");
}

// Each of these small faults changes more pixels than the comparison lets
// through: the tolerance is no wider than the smallest thing the golden
// pictures are there to catch.
TEST_P(LoadingGoldenFrame, ToleranceStillCatchesSmallFaults)
{
    RunTo(9.5f);
    input.Push(GV_INPUT_KEY_DOWN, 0x39);
    RunTo(9.75f);
    ASSERT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
    struct Fault
    {
        const char* name;
        int cursorFrame;
        float clouds;
        int cursorDx;
    };
    for (const Fault& fault : {Fault{"cursor one frame on", 6, 0.3f, 0}, Fault{"clouds drifted on", 5, 0.31f, 0},
                               Fault{"cursor a pixel right", 5, 0.3f, 1}})
    {
        // The snow of this run differs from the golden run's; only the
        // scenery without it is compared here.
        particles.ClearInstances();
        world->menuCloudsOffset = fault.clouds;
        cursorFrame = fault.cursorFrame;
        cursorClock = 0.0f;
        gui.SetMousePos(GetParam().width * 3 / 5 + fault.cursorDx, GetParam().height / 3);
        const std::unique_ptr<GVImage> faulty = MenuFrame();
        world->menuCloudsOffset = 0.3f;
        cursorFrame = 5;
        cursorClock = 0.0f;
        gui.SetMousePos(GetParam().width * 3 / 5, GetParam().height / 3);
        const std::unique_ptr<GVImage> right = MenuFrame();
        const TestImageDiff diff = DiffTestImages(*faulty, *right, kChannelTolerance);
        EXPECT_GT(diff.differing, kMaxDifferingPixels) << fault.name << ": " << diff.differing;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LoadingGoldenFrame,
                         ::testing::Values(KVRWindowSize{1024, 768}, KVRWindowSize{800, 600}),
                         [](const ::testing::TestParamInfo<KVRWindowSize>& p) { return p.param.Tag(); });
