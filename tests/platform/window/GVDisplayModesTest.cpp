#include "platform/window/GVDisplayModes.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/platform/window/ScriptedDisplayDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<GVDisplayMode> ListOf(std::vector<GVDisplayMode> offered)
{
    ScriptedDisplayDriver driver;
    driver.offered = std::move(offered);
    GVDisplayModes modes(&driver);
    return modes.GetModes();
}
}

TEST(GVDisplayModes, KeepsOneEntryPerShapeWithItsHighestRateInFirstSeenOrder)
{
    const std::vector<GVDisplayMode> listed = ListOf({
        {1024, 768, 32, 60},
        {800, 600, 32, 75},
        {1024, 768, 32, 85},
        {1024, 768, 16, 60},
        {1024, 768, 32, 75},
        {800, 600, 32, 60},
    });
    const std::vector<GVDisplayMode> expected = {{1024, 768, 32, 85}, {800, 600, 32, 75}, {1024, 768, 16, 60}};
    EXPECT_EQ(expected, listed);
}

TEST(GVDisplayModes, DropsModesBelowTheUsableLimits)
{
    struct Case
    {
        GVDisplayMode mode;
        bool listed;
    };
    const Case cases[] = {
        {{640, 480, 16, 60}, true},   {{800, 600, 32, 56}, false}, {{1024, 768, 8, 60}, false},
        {{639, 480, 32, 60}, false},  {{640, 479, 32, 60}, false}, {{1280, 1024, 15, 75}, false},
        {{-640, 480, 32, 60}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode.Width) + "x" + std::to_string(c.mode.Height) + "x" +
                     std::to_string(c.mode.BitsPerPixel) + " " + std::to_string(c.mode.RefreshRate));
        EXPECT_EQ(c.listed ? 1u : 0u, ListOf({c.mode}).size());
    }
}

TEST(GVDisplayModes, FindsOnlyTheExactShapeWhateverTheRate)
{
    ScriptedDisplayDriver driver;
    driver.offered = {{1024, 768, 32, 60}, {1024, 768, 32, 75}};
    GVDisplayModes modes(&driver);
    EXPECT_EQ(1, modes.FindDisplayMode(1024, 768, 32));
    EXPECT_EQ(0, modes.FindDisplayMode(1024, 768, 16));
    EXPECT_EQ(0, modes.FindDisplayMode(1024, 600, 32));
    modes.Release();
    EXPECT_EQ(0, modes.FindDisplayMode(1024, 768, 32));
}

TEST(GVDisplayModes, AnEmptyOrMissingDisplayListsNothingAndSwitchesNothing)
{
    ServiceOverride scope;
    GVEngineSettings settings;
    settings.RenderClassId = GV_CLASS_RENDER_GL;
    settings.FullScreen = 1;
    scope.Set(&settings);
    ScriptedDisplayDriver driver;
    GVDisplayModes modes(&driver);
    GVDisplayModes detached;
    EXPECT_TRUE(modes.GetModes().empty());
    EXPECT_EQ(0, detached.FindDisplayMode(1024, 768, 32));
    modes.SetDisplayMode(1024, 768, 32);
    detached.SetDisplayMode(1024, 768, 32);
    detached.RestoreDesktopMode();
    EXPECT_TRUE(driver.calls.empty());
}

TEST(GVDisplayModes, SwitchesOnlyForOpenGLInFullScreen)
{
    struct Case
    {
        int renderClass;
        int fullScreen;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {GV_CLASS_RENDER_GL, 1, {"apply 1024x768x32 85", "restore"}},
        {GV_CLASS_RENDER_GL, 0, {}},
        {GV_CLASS_RENDER_D3D8, 1, {}},
        {GV_CLASS_RENDER_D3D8, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.renderClass) + " full screen " + std::to_string(c.fullScreen));
        ServiceOverride scope;
        GVEngineSettings settings;
        settings.RenderClassId = c.renderClass;
        settings.FullScreen = c.fullScreen;
        scope.Set(&settings);
        ScriptedDisplayDriver driver;
        driver.offered = {{1024, 768, 32, 60}, {1024, 768, 32, 85}};
        GVDisplayModes modes(&driver);
        modes.SetDisplayMode(1024, 768, 32);
        modes.SetDisplayMode(800, 600, 32); // not listed: nothing at all
        modes.RestoreDesktopMode();
        EXPECT_EQ(c.calls, driver.calls);
    }
}

TEST(GVDisplayModes, LogsTheOutcomeOfASwitch)
{
    TempWorkingDirectory dir;
    std::string page;
    {
        ServiceOverride scope;
        GVLog log;
        ASSERT_EQ(1, log.Open("syslog.html"));
        scope.Set(&log);
        GVEngineSettings settings;
        settings.RenderClassId = GV_CLASS_RENDER_GL;
        settings.FullScreen = 1;
        scope.Set(&settings);
        ScriptedDisplayDriver driver;
        driver.offered = {{1024, 768, 32, 75}, {800, 600, 16, 60}};
        GVDisplayModes modes(&driver);
        modes.SetDisplayMode(1024, 768, 32);
        driver.accept = false;
        modes.SetDisplayMode(800, 600, 16);
        page = dir.ReadFile("syslog.html");
    }
    EXPECT_NE(std::string::npos, page.find("SetDisplayMode(1024x768x32 75Hz) - Ok"));
    EXPECT_NE(std::string::npos, page.find("SetDisplayMode(800x600x16 60Hz) - Failed"));
}

TEST(GVDisplayModes, PassesTheCursorToTheSystem)
{
    ScriptedDisplayDriver driver;
    GVDisplayModes modes(&driver);
    modes.ShowCursor(0);
    modes.ShowCursor(1);
    EXPECT_EQ((std::vector<std::string>{"cursor off", "cursor on"}), driver.calls);
}
