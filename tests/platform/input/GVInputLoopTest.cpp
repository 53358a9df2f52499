/*
 * Checks the whole way of an event: pushed into SDL's queue, taken out by the window's loop,
 * passed to the input and read back in a frame. The loop reaches the test through AppFrame, which
 * forwards to g_Frame, so that function must be set before Run.
 */
#include "engine/core/GVAppHooks.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "platform/input/GVDI8Input.h"
#include "platform/window/GVWindow.h"
#include "tests/fakes/ServiceOverride.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
std::function<int()> g_Frame;
}

int AppFrame(GVEngineCore*, GVIRenderSystem*) { return g_Frame ? g_Frame() : 0; }

// Events pushed into SDL's queue reach the devices through the loop and come
// out of the next update of a frame.
TEST(GVInputLoop, EventsTakenByTheLoopReachTheNextUpdate)
{
    ServiceOverride scope;
    GVEngineSettings settings;
    settings.FullScreen = 0;
    settings.Width = 160;
    settings.Height = 120;
    scope.Set(&settings);
    GVWindow window;
    ASSERT_EQ(1, window.Create(&settings.Caption, &settings));
    GVDI8Input input;
    ASSERT_EQ(1, input.Init());
    window.Show();
    SDL_PumpEvents();
    // Creating and showing the window can leave events of its own, which would go through the loop
    // along with the two below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);

    std::vector<int> types;
    g_Frame = [&] {
        input.Update();
        GVInputEvent e;
        while (input.PopEvent(&e))
            types.push_back(e.Type);
        // Nothing else in the test tells Run to stop.
        return 0;
    };
    window.Run();
    // The lambda refers to locals of this test, so it must not outlive them.
    g_Frame = nullptr;
    EXPECT_EQ((std::vector<int>{GV_INPUT_MOUSE_DOWN, GV_INPUT_KEY_DOWN}), types) << "newest first";
    EXPECT_EQ(0x80, input.IsKeyDown(0x1C));
    input.Release();
    window.Release();
}
