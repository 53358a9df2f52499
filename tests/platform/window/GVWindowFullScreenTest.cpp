// An OpenGL window in full screen switches the display mode when it is
// activated and restores the desktop mode when it is deactivated or destroyed;
// on a display without the game's mode the window covers it. The display's
// modes come from a scripted list (a virtual display has one).

#include "platform/window/GVWindow.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "platform/window/GVDisplayModes.h"
#include "platform/window/GVSDLDisplayDriver.h"
#include "platform/window/GVSDLWindow.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/platform/window/ScriptedDisplayDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

int AppFrame(GVEngineCore*, GVIRenderSystem*) { return 0; }

namespace
{
void Deliver(SDL_Window* handle, GVWindow& window, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(handle);
    event.window.event = what;
    window.HandleEvent(event);
}
}

TEST(GVWindowFullScreen, OpenGLSwitchesTheModeWhileActiveAndDirect3DNever)
{
    struct Case
    {
        int renderClass;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // Destroying a focused window deactivates it first, then Release restores once more.
        {GV_CLASS_RENDER_GL, {"apply 640x480x32 75", "restore", "apply 640x480x32 75", "restore", "restore"}},
        {GV_CLASS_RENDER_D3D8, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renderClass);
        ServiceOverride scope;
        GVEngineSettings settings;
        settings.Width = 640;
        settings.Height = 480;
        settings.FullScreen = 1;
        settings.RenderClassId = c.renderClass;
        scope.Set(&settings);
        ScriptedDisplayDriver driver;
        driver.offered = {{640, 480, 32, 60}, {640, 480, 32, 75}, {800, 600, 32, 60}};
        GVDisplayModes modes(&driver);
        scope.Set(&modes);

        GVWindow window;
        if (!window.Create(&settings.Caption, &settings))
            GTEST_SKIP() << "no window can be opened (SDL_VIDEODRIVER="
                         << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "") << ")";
        EXPECT_TRUE(driver.calls.empty()) << "creating switches nothing";
        window.Show();
        Deliver(window.GetHandle(), window, SDL_WINDOWEVENT_FOCUS_LOST);
        Deliver(window.GetHandle(), window, SDL_WINDOWEVENT_FOCUS_GAINED);
        window.Release();
        EXPECT_EQ(c.calls, driver.calls);
    }
}

// Full screen on a display that has no mode of the game's size, the window
// covers the display and the game keeps its size, which the renderers show at
// the window's centre; with such a mode, or a game larger than the display,
// the window is the game's size.
TEST(GVWindowFullScreen, ADisplayWithoutTheGamesModeIsCoveredAndTheGameKeepsItsSize)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Rect display{};
    const bool bounds = SDL_GetDisplayBounds(0, &display) == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!bounds || display.w <= 640 || display.h <= 480)
        GTEST_SKIP() << "the display is no larger than 640 x 480";
    struct Case
    {
        const char* name;
        int renderClass;
        int width, height;
        std::vector<GVDisplayMode> offered;
        bool covers;
    };
    const Case cases[] = {
        {"OpenGL, no such mode", GV_CLASS_RENDER_GL, 640, 480, {{800, 600, 32, 60}}, true},
        {"Direct3D 8, no such mode", GV_CLASS_RENDER_D3D8, 640, 480, {{800, 600, 32, 60}}, true},
        // OpenGL would switch to the settings' depth, which the display lacks.
        {"OpenGL, the mode at another depth", GV_CLASS_RENDER_GL, 640, 480, {{640, 480, 16, 60}}, true},
        {"OpenGL, the mode", GV_CLASS_RENDER_GL, 640, 480, {{640, 480, 32, 60}}, false},
        {"Direct3D 8, the mode", GV_CLASS_RENDER_D3D8, 640, 480, {{640, 480, 32, 75}}, false},
        {"larger than the display", GV_CLASS_RENDER_D3D8, display.w + 16, display.h, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceOverride scope;
        GVEngineSettings settings;
        settings.Width = c.width;
        settings.Height = c.height;
        settings.FullScreen = 1;
        settings.RenderClassId = c.renderClass;
        ScriptedDisplayDriver driver;
        driver.offered = c.offered;
        GVDisplayModes modes(&driver);
        scope.Set(&settings, &modes);

        GVWindow window;
        if (!window.Create(&settings.Caption, &settings))
            GTEST_SKIP() << "no window can be opened";
        EXPECT_EQ(c.covers, window.CoversTheDisplay());
        window.Show();
        // What a window manager reports of a window that covers the display.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window.GetHandle());
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = display.w;
        event.window.data2 = display.h;
        if (c.covers)
            window.HandleEvent(event);
        int width = 0, height = 0;
        SDL_GetWindowSize(window.GetHandle(), &width, &height);
        EXPECT_EQ(c.covers ? display.w : c.width, width);
        EXPECT_EQ(c.covers ? display.h : c.height, height);
        EXPECT_EQ(c.width, settings.Width);
        EXPECT_EQ(c.height, settings.Height);
        window.Release();
    }
}

// The window that covers the display in its own mode stays full screen when
// the desktop mode is restored: only a mode the driver switched to is left.
TEST(GVWindowFullScreen, RestoringTheDesktopModeLeavesOnlyAModeTheDriverSwitchedTo)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_DisplayMode desktop{};
    SDL_Window* handle = SDL_GetDesktopDisplayMode(0, &desktop) == 0
                             ? SDL_CreateWindow("covers", 0, 0, desktop.w, desktop.h,
                                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP)
                             : nullptr;
    if (!handle)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window can be opened: " << SDL_GetError();
    }
    GVSetSDLWindow(handle);
    GVSDLDisplayDriver driver;
    driver.RestoreDesktopMode();
    EXPECT_EQ(SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN_DESKTOP);

    const GVDisplayMode own{desktop.w, desktop.h, 32, desktop.refresh_rate};
    if (driver.ApplyMode(own))
    {
        EXPECT_NE(0u, SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN);
        driver.RestoreDesktopMode();
        EXPECT_EQ(0u, SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN);
    }
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(handle);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
