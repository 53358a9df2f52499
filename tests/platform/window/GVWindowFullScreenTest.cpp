// An OpenGL window in full screen switches the display mode when it is
// activated and restores the desktop mode when it is deactivated or destroyed;
// the display's modes come from a scripted list (a virtual display has one).

#include "platform/window/GVWindow.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "platform/window/GVDisplayModes.h"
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
