// The engine's entry point with the real window, input and OpenGL render
// system under an X display: the program opens its window, draws frames,
// follows the focus and ends through the window's close.

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVClassFactory.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineMain.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVIWindow.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/serialize/GVFilesManager.h"
#include "platform/input/GVInputCreator.h"
#include "platform/render_gl/GVGLRenderCreator.h"
#include "platform/window/GVSDLWindow.h"
#include "platform/window/GVWindowCreator.h"
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fakes/SDLQuitWatchdog.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Carries what the hooks see out of the loop: AppFrame and AppShutdown fill it, and the test reads
// it once WinMain has returned.
struct Observed
{
    int frames = 0;
    bool shutdown = false;
    GVColor inside;
    GVColor outside;
    // Neither 0 nor 1, so a run that never reaches its second frame shows up in the check.
    int activeAfterFocus = -1;
    int width = 0;
    int height = 0;
};
Observed g_Seen;

GVColor BackBufferPixel(int x, int y)
{
    GVColor color;
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color.R);
    return color;
}

// Marks the focus events of this test. Other tests share the X display and
// take the focus from this window; without a window manager it would never get
// it back and the loop would wait for ever, as an inactive program does.
constexpr Sint32 kScripted = 0x4B56;

// SDL asks this before it queues an event, pushed ones included, and drops the event on 0. Only
// focus events without the mark are dropped; a close or a resize passes.
int KeepScriptedFocusEvents(void*, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    const Uint8 what = event->window.event;
    if (what != SDL_WINDOWEVENT_FOCUS_LOST && what != SDL_WINDOWEVENT_FOCUS_GAINED)
        return 1;
    return event->window.data1 == kScripted ? 1 : 0;
}

void PushWindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // The event must carry the id of the program's own window, which exists only while WinMain
    // runs.
    event.window.windowID = SDL_GetWindowID(GVGetSDLWindow());
    event.window.event = what;
    event.window.data1 = kScripted;
    SDL_PushEvent(&event);
}

std::string Text(GVColor c)
{
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
}
}

void AppConfigure(GVEngineCore*, GVEngineSettings* settings, GVString)
{
    settings->Caption = "Kelvara";
    settings->Width = 1024;
    settings->Height = 768;
    settings->FullScreen = 0;
    settings->RenderClassId = GV_CLASS_RENDER_GL;
}

void AppInit(GVEngineCore*) {}

// Plays the script by frame number: the first draws and moves the focus, the second looks at the
// outcome and asks for the close. GLTestWindow.cpp defines the same function, so the two cannot be
// linked into one program.
int AppFrame(GVEngineCore*, GVIRenderSystem* render)
{
    ++g_Seen.frames;
    if (g_Seen.frames == 1)
    {
        render->ClearColorBuffer();
        render->ClearDepthBuffer();
        render->BeginScene();
        render->SetRenderMode(GV_RENDER_MODE_2D);
        render->SetColor(GVColor(255, 0, 0, 255));
        render->DrawRect(100, 100, 300, 200, 1, 0.0f);
        // Read before EndScene, as a swap leaves the back buffer undefined. (200, 150) lies within
        // the rectangle from (100, 100) to (300, 200), (50, 50) outside it.
        g_Seen.inside = BackBufferPixel(200, 150);
        g_Seen.outside = BackBufferPixel(50, 50);
        render->SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
        render->EndScene();
        // Another program takes the focus, then the player comes back.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        // Queued right behind the loss, so the program is active again by frame 2 and does not
        // wait.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    else if (g_Seen.frames == 2)
    {
        g_Seen.activeAfterFocus = GetWindow()->IsActive();
        g_Seen.width = GetEngineSettings()->Width;
        g_Seen.height = GetEngineSettings()->Height;
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
    // A fallback should the close not end the loop: the tenth frame returns 0.
    return g_Seen.frames < 10 ? 1 : 0;
}

void AppShutdown() { g_Seen.shutdown = true; }

TEST(GVGLEngineMain, OpensTheWindowDrawsFollowsTheFocusAndEndsThroughClose)
{
    // Tries the display first, so that a machine without one skips the test rather than failing in
    // WinMain.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display can be opened (SDL_VIDEODRIVER="
                     << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "") << "): " << SDL_GetError();
    // SDL counts the starts of a subsystem; without this the probe's would keep video running past
    // the program's end.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    LogCapture log;
    ServiceOverride scope;
    GVEngineSettings settings;
    GVFilesManager files;
    GVImageCodecManager images;
    auto backend = std::make_unique<FakeSoundBackend>();
    // The manager takes the backend over below; this plain pointer still reaches its record of
    // pauses and is good only while the manager keeps it.
    FakeSoundBackend* sound = backend.get();
    GVSoundManager soundManager(std::move(backend));
    ASSERT_NE(0, soundManager.Init());
    scope.Set(&settings, &files, &images, &soundManager);
    GVClassFactory::RegisterClass(GV_CLASS_WINDOW, GVCreateWindow);
    GVClassFactory::RegisterClass(GV_CLASS_INPUT, GVCreateInput);
    GVClassFactory::RegisterClass(GV_CLASS_RENDER_GL, GVCreateGLRenderSystem);
    // The record is global, so a repeated run would otherwise count on from the last one and miss
    // frame 1.
    g_Seen = Observed{};

    SDL_SetEventFilter(KeepScriptedFocusEvents, nullptr);
    int result = -1;
    bool stuck = false;
    {
        // Ends a loop that hangs, and Fired then tells that from a loop that ended by itself. It
        // must be asked inside the block, before the watchdog is gone.
        SDLQuitWatchdog watchdog(30000);
        result = WinMain(GVEngineStartup{});
        stuck = watchdog.Fired();
    }
    SDL_SetEventFilter(nullptr, nullptr);
    EXPECT_FALSE(stuck) << "the loop did not end by itself";

    // The factory's table outlives this test, so the creators are taken out again.
    for (int id : {GV_CLASS_WINDOW, GV_CLASS_INPUT, GV_CLASS_RENDER_GL})
        GVClassFactory::RegisterClass(id, nullptr);
    EXPECT_EQ(0, result) << log.Page();
    EXPECT_EQ(2, g_Seen.frames) << "no frame after the close";
    EXPECT_TRUE(g_Seen.shutdown);
    EXPECT_EQ(GVColor(255, 0, 0, 255), g_Seen.inside) << Text(g_Seen.inside);
    // The test sets no clear colour, so this is what the render system starts with.
    EXPECT_EQ(GVColor(96, 128, 128, 255), g_Seen.outside) << "the default clear colour: " << Text(g_Seen.outside);
    EXPECT_EQ(1, g_Seen.activeAfterFocus);
    EXPECT_EQ(1024, g_Seen.width);
    EXPECT_EQ(768, g_Seen.height);
    // Shown (resume), focus lost (pause), back (resume), destroyed while focused (pause).
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), sound->Pauses);
    EXPECT_EQ(nullptr, GVGetSDLWindow());
    EXPECT_TRUE(log.Contains("GPU info"));
    EXPECT_TRUE(log.Contains("-------------------------- engine started --------------------------"));
    EXPECT_TRUE(log.Contains("------------------------- engine shutdown -------------------------"));
}
