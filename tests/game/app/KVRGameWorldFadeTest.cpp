#include "game/app/KVRGameWorld.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

namespace
{
// What the stored changes saw; plain functions cannot capture.
struct ChangeLog
{
    int first = 0;
    int second = 0;
    float alphaSeen = -1.0f;
    // How long the first change takes, as a level load would.
    uint32_t loadMs = 0;
    FakeClock* clock = nullptr;
    KVRGameWorld* world = nullptr;
};
ChangeLog g_Changes;

int FirstChange()
{
    ++g_Changes.first;
    g_Changes.alphaSeen = g_Changes.world->fadeAlpha;
    g_Changes.clock->AdvanceMs(g_Changes.loadMs);
    return 1;
}

int SecondChange()
{
    ++g_Changes.second;
    return 1;
}

class KVRGameWorldFadeTest : public ::testing::Test
{
protected:
    KVRGameWorldFadeTest()
    {
        g_Changes = ChangeLog{};
        g_Changes.clock = &clock;
        g_Changes.world = &world;
        world.frameTimer.Start();
    }

    // One frame as the game runs it: the fade uses the delta of the previous
    // screen update's tick, so the tick comes first here.
    void Frame(uint32_t ms)
    {
        clock.AdvanceMs(ms);
        world.frameTimer.Update();
        world.Fade_Update();
    }

    // Frames of the given length until the fade ends; their count.
    int RunToIdle(uint32_t ms)
    {
        int frames = 0;
        while (world.fadeActive && frames < 1000)
        {
            Frame(ms);
            ++frames;
        }
        return frames;
    }

    FakeClock clock{1000};
    KVRGameWorld world;
};
}

TEST_F(KVRGameWorldFadeTest, DarkensInAboutHalfASecondRunsTheChangeOnceAndClearsAsLong)
{
    EXPECT_EQ(world.Fade_Start(FirstChange), 1);
    int frames = 0;
    while (g_Changes.first == 0 && frames < 100)
    {
        Frame(16);
        ++frames;
    }
    // 500 a second at 16 ms a frame: 8 a frame, 255 passed in the 32nd frame.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(g_Changes.first, 1);
    EXPECT_FLOAT_EQ(g_Changes.alphaSeen, 255.0f);
    EXPECT_EQ(world.fadeDirection, 0);
    EXPECT_EQ(world.fadeActive, 1);

    EXPECT_EQ(RunToIdle(16), 32);
    EXPECT_EQ(g_Changes.first, 1);
    EXPECT_EQ(world.fadeAlpha, 0.0f);
    EXPECT_EQ(world.fadeDirection, 1);
    // The change stays stored; nothing runs it again.
    EXPECT_EQ(world.fadeCallback, &FirstChange);
}

TEST_F(KVRGameWorldFadeTest, TheTimeTheChangeTakesNeverReachesAFrame)
{
    g_Changes.loadMs = 3000;
    world.Fade_Start(FirstChange);
    Frame(1000);
    ASSERT_EQ(g_Changes.first, 1);

    // The next frame measures 16 ms, not the load, and the cover clears by one
    // frame's step instead of vanishing.
    Frame(16);
    EXPECT_FLOAT_EQ(world.frameTimer.GetDelta(), 0.016f);
    EXPECT_FLOAT_EQ(world.fadeAlpha, 255.0f - 8.0f);
    EXPECT_EQ(world.fadeActive, 1);
}

TEST_F(KVRGameWorldFadeTest, AWholeSecondReachesBlackInOneFrameWithOneChange)
{
    world.Fade_Start(FirstChange);
    Frame(1000);
    EXPECT_EQ(g_Changes.first, 1);
    EXPECT_FLOAT_EQ(world.fadeAlpha, 255.0f);
    EXPECT_EQ(world.fadeDirection, 0);
    Frame(1000);
    EXPECT_EQ(world.fadeActive, 0);
    EXPECT_EQ(world.fadeAlpha, 0.0f);
    EXPECT_EQ(g_Changes.first, 1);
}

TEST_F(KVRGameWorldFadeTest, ARequestDuringEitherHalfIsDropped)
{
    // Frames of 16 ms before the second request: darkening, at black, clearing.
    for (int before : {1, 20, 32, 40, 63})
    {
        g_Changes.first = g_Changes.second = 0;
        ASSERT_EQ(world.Fade_Start(FirstChange), 1);
        for (int i = 0; i < before; ++i)
            Frame(16);
        const float alpha = world.fadeAlpha;
        EXPECT_EQ(world.Fade_Start(SecondChange), 0) << before;
        EXPECT_EQ(world.fadeAlpha, alpha) << before;
        RunToIdle(16);
        EXPECT_EQ(g_Changes.first, 1) << before;
        EXPECT_EQ(g_Changes.second, 0) << before;
    }
    // Once idle, a new fade starts and runs its own change.
    EXPECT_EQ(world.Fade_Start(SecondChange), 1);
    RunToIdle(16);
    EXPECT_EQ(g_Changes.second, 1);
}

TEST_F(KVRGameWorldFadeTest, AFadeWithoutAChangeStillDarkensAndClears)
{
    EXPECT_EQ(world.Fade_Start(nullptr), 1);
    EXPECT_EQ(RunToIdle(16), 64);
    EXPECT_EQ(world.fadeActive, 0);
}

TEST_F(KVRGameWorldFadeTest, NothingMovesWithoutAFade)
{
    Frame(1000);
    EXPECT_EQ(world.fadeActive, 0);
    EXPECT_EQ(world.fadeAlpha, 0.0f);
}

TEST_F(KVRGameWorldFadeTest, TheCoverIsBlackAtTheFadesOpacityOverTheWholeWindow)
{
    ServiceOverride services;
    GVEngineSettings settings;
    settings.Width = 800;
    settings.Height = 600;
    RecordingRenderSystem render;
    services.Set(&settings, &render);
    render.EnableTexturing();

    world.Fade_Render();
    EXPECT_TRUE(render.DrawCalls().empty()) << "no fade, no cover";

    struct Case
    {
        float alpha;
        uint8_t drawn;
    };
    world.Fade_Start(FirstChange);
    for (const Case& c : {Case{0.0f, 0}, Case{127.9f, 127}, Case{254.99f, 254}, Case{255.0f, 255}})
    {
        world.fadeAlpha = c.alpha;
        render.ClearCalls();
        world.Fade_Render();
        const auto draws = render.DrawCalls();
        ASSERT_EQ(draws.size(), 1u) << c.alpha;
        EXPECT_EQ(draws[0].Slot, GV_RS_DRAW_RECT);
        EXPECT_EQ(draws[0].Ints, (std::vector<int>{0, 0, 800, 600, 1})) << c.alpha;
        EXPECT_EQ(draws[0].Floats, std::vector<float>{0.0f});
        EXPECT_EQ(draws[0].CurrentColor, GVColor(0, 0, 0, c.drawn)) << c.alpha;
        EXPECT_FALSE(draws[0].Texturing);
        // What the next drawing finds.
        EXPECT_EQ(render.GetState().CurrentColor, GVColor(255, 255, 255, 255));
        EXPECT_TRUE(render.GetState().Texturing);
    }
}
