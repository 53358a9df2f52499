/*
 * Takes a KVRGameWorld through construction, single frames, activation, startup and release on a
 * recording render system, so no real screen is needed. The fixture puts its settings, renderer,
 * font manager and window manager in place before a test body builds its world. Results are then
 * read from the world's public fields, the recorded calls and the number of live textures. Each
 * world is a local of its test, so it is gone before the fixture releases windows and fonts.
 */
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVTextureParams.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class KVRGameWorldTest : public ::testing::Test
{
protected:
    KVRGameWorldTest()
    {
        services.Set(&settings, &render, &fonts, &gui);
    }
    ~KVRGameWorldTest() override
    {
        // Runs before the member destructors, while the render system that made the font textures
        // still exists.
        gui.Release();
        fonts.Release();
    }

    GVIRenderTexture* MakeTexture()
    {
        GVImage image;
        image.Allocate(29, 4, 4);
        const GVTextureParams params{41, 41, 44, 44, 0};
        return render.CreateTexture(&image, &params);
    }

    // Returns void because ASSERT_EQ needs it; a failure leaves this helper only, and the calling
    // test goes on.
    void MakeFont(const char* name)
    {
        GVImage sheet;
        sheet.Allocate(29, 256, 256);
        ASSERT_EQ(fonts.CreateFont(name, &sheet), 1);
    }

    // Declared first and so destroyed last: the services stay overridden while the members below
    // are torn down.
    ServiceOverride services;
    GVEngineSettings settings;
    RecordingRenderSystem render;
    GVFontManager fonts;
    GVGUIManager gui;
};
}

TEST_F(KVRGameWorldTest, ConstructorGivesTheStartValuesAndABoard)
{
    KVRGameWorld world;
    EXPECT_NE(world.field, nullptr);
    EXPECT_EQ(world.screenState, KVR_SCREEN_LOADING);
    EXPECT_EQ(world.gameMode, KVR_MODE_QUEST);
    EXPECT_EQ(world.currentProfile, -1);
    EXPECT_EQ(world.renderClassId, 6);
    EXPECT_EQ(world.scores.lastPlace, -1);
    EXPECT_FALSE(world.frameTimer.IsRunning());
}

TEST_F(KVRGameWorldTest, ReleasingTwiceFreesEveryTextureOnceAndEveryFontOnce)
{
    MakeFont("FONT_BASE_1");
    MakeFont("FONT_BASE_2");
    MakeFont("FONT_OTHER");
    gui.CreateWindow(0, "DLG_TEST", "", 0, 0, 10, 10, nullptr, 0);
    {
        KVRGameWorld world;
        world.texturesKept["A"] = MakeTexture();
        // An entry without a texture, which Release has to pass over.
        world.texturesKept["NULL"] = nullptr;
        world.texturesDialog["B"] = MakeTexture();
        world.menuBackTexture = MakeTexture();
        world.logoTexture = MakeTexture();
        world.backgroundTexture = MakeTexture();
        world.backgroundNames = {"a.jpg"};
        world.backgroundIndex = 3;
        world.frameTimer.Start();
        // Five textures made above, the null entry adding none, and one glyph sheet for each of
        // the three fonts. Release must free the five and the two FONT_BASE sheets: 8 - 7 leaves
        // 1.
        ASSERT_EQ(render.LiveTextureCount(), 5 + 3);

        world.Release();
        EXPECT_EQ(render.LiveTextureCount(), 1); // FONT_OTHER's glyphs
        EXPECT_EQ(world.field, nullptr);
        EXPECT_TRUE(world.texturesKept.empty());
        EXPECT_TRUE(world.texturesDialog.empty());
        EXPECT_EQ(world.menuBackTexture, nullptr);
        EXPECT_EQ(world.backgroundIndex, 0);
        EXPECT_TRUE(world.backgroundNames.empty());
        EXPECT_FALSE(world.frameTimer.IsRunning());
        EXPECT_EQ(gui.GetWindow("DLG_TEST"), nullptr);
        EXPECT_FALSE(fonts.HasFont("FONT_BASE_1"));
        EXPECT_FALSE(fonts.HasFont("FONT_BASE_2"));
        EXPECT_TRUE(fonts.HasFont("FONT_OTHER"));
        world.Release();
    }
    EXPECT_EQ(render.LiveTextureCount(), 1);
    EXPECT_TRUE(fonts.HasFont("FONT_OTHER"));
}

// The first Release takes the board away, so the second one meets a null field.
TEST_F(KVRGameWorldTest, WorldWithoutABoardReleasesWithoutTouchingIt)
{
    KVRGameWorld world;
    world.Release();
    ASSERT_EQ(world.field, nullptr);
    world.Release();
    EXPECT_EQ(world.field, nullptr);
}

TEST_F(KVRGameWorldTest, ScreenStateOutsideTheFourScreensDrawsNothing)
{
    for (int state : {-1, 4, 99})
    {
        KVRGameWorld world;
        world.screenState = state;
        render.ClearCalls();
        world.Update();
        world.Render();
        EXPECT_TRUE(render.Calls().empty()) << state;
    }
}

TEST_F(KVRGameWorldTest, LoadingScreenPresentsAFrame)
{
    KVRGameWorld world;
    render.ClearCalls();
    world.Render();
    EXPECT_EQ(render.CountOf(GV_RS_BEGIN_SCENE), 1);
    EXPECT_EQ(render.CountOf(GV_RS_END_SCENE), 1);
}

TEST_F(KVRGameWorldTest, ActivationTogglesInactiveAndRestartsTheFrameClock)
{
    KVRGameWorld world;
    world.App_Deactivate();
    EXPECT_EQ(world.inactive, 1);
    world.App_Activate();
    EXPECT_EQ(world.inactive, 0);
    EXPECT_EQ(world.frameTimer.GetTimeMs(), 0u);
}

TEST_F(KVRGameWorldTest, StartupScalesTheInterfaceOnlyForNarrowWindows)
{
    struct Case
    {
        int width, height;
        float x, y, font;
    };
    // Width alone decides: below 1024 the factors are width / 1024 and height / 768, the font
    // following the width, so 800 x 600 gives 0.78125 for all three. 1024 x 600 stays at 1.0
    // although its height is under 768.
    for (const Case& c : {Case{800, 600, 0.78125f, 600.0f / 768.0f, 0.78125f}, Case{1024, 600, 1.0f, 1.0f, 1.0f},
                          Case{1280, 1024, 1.0f, 1.0f, 1.0f}, Case{640, 480, 0.625f, 0.625f, 0.625f}})
    {
        settings.Width = c.width;
        settings.Height = c.height;
        KVRGameWorld world;
        // Non-zero beforehand, so the 0 expected below can only come from Startup.
        world.logicSolveRecount = 1;
        world.Startup();
        EXPECT_FLOAT_EQ(world.uiScaleX, c.x) << c.width;
        EXPECT_FLOAT_EQ(world.uiScaleY, c.y) << c.width;
        EXPECT_FLOAT_EQ(world.uiScaleFont, c.font) << c.width;
        EXPECT_EQ(world.screenState, KVR_SCREEN_LOADING);
        EXPECT_EQ(world.logicSolveRecount, 0);
        EXPECT_TRUE(world.frameTimer.IsRunning());
        world.Release();
    }
}
