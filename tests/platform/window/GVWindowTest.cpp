/*
 * Runs a real SDL window through GVWindow and checks its event loop, activation, sizing, lifetime
 * and failed starts. Tests push SDL events into the queue; from there they reach the window either
 * through Run, started by RunLoop, or one at a time through DeliverWindowEvent. TraceSink and the
 * frame hook append to the same m_Trace, so one vector shows how input, focus changes and frames
 * interleave. Events for the window need Open or Create first, because they carry the live
 * window's ID. The start tests bend the environment, SDL hints or settings before Create, then
 * read the outcome from its result, the log and the changed settings.
 */
#include "platform/window/GVWindow.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "platform/window/GVSDLEventSink.h"
#include "platform/window/GVSDLWindow.h"
#include "engine/media/GVSoundManager.h"
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fakes/SDLQuitWatchdog.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// RunLoop stores a lambda here that refers to its own locals, so it is valid only while that
// RunLoop is on the stack. The next RunLoop replaces it and TearDown empties it.
std::function<int()> g_Frame;
}

// Without a script the result is 0, which ends a running loop after one frame instead of leaving
// it to spin.
int AppFrame(GVEngineCore*, GVIRenderSystem*) { return g_Frame ? g_Frame() : 0; }

namespace
{
// PushKey fills in only the scancode, so the name has to come from that and not from the key
// symbol.
std::string KeyName(const SDL_Event& event) { return SDL_GetScancodeName(event.key.keysym.scancode); }

// Records the input events the loop hands on, in the one trace of the test.
class TraceSink final : public GVISDLEventSink
{
public:
    explicit TraceSink(std::vector<std::string>& trace) : m_Trace(trace) {}
    void OnSDLEvent(const SDL_Event& event) override
    {
        // Anything but a key press is traced as "input", so a stray event handed to the sink
        // breaks the exact trace comparisons instead of passing unseen.
        m_Trace.push_back(event.type == SDL_KEYDOWN ? "key " + KeyName(event) : "input");
    }
    void OnFocusChange(int active) override { m_Trace.push_back(active ? "focus" : "blur"); }

private:
    std::vector<std::string>& m_Trace;
};

// SetUp registers the settings and the window as services but leaves the window uncreated, so a
// test can still alter settings, hints or services before it calls Open or Create.
class GVWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_Settings.Caption = "Window test";
        m_Settings.Width = 320;
        m_Settings.Height = 200;
        m_Settings.FullScreen = 0;
        // This render class gives a window without the OpenGL flag, which
        // PublishesItsHandleWhileItExists checks.
        m_Settings.RenderClassId = GV_CLASS_RENDER_D3D8;
        m_Scope.Set(&m_Settings, &m_Window);
        GVSetSDLEventSink(&m_Sink);
    }

    void TearDown() override
    {
        // The global sink points into this fixture and must be detached before the fixture is
        // destroyed. Doing it ahead of Release also keeps a focus change during the release out of
        // the trace.
        GVSetSDLEventSink(nullptr);
        m_Window.Release();
        g_Frame = nullptr;
    }

    // Creates and shows the window and empties the queue of what showing queued.
    void Open()
    {
        ASSERT_EQ(1, m_Window.Create(&m_Settings.Caption, &m_Settings));
        m_Window.Show();
        // Pumping first moves what the system still holds into SDL's queue; otherwise the flush
        // would miss it and it would turn up later in a test's loop. The trace is cleared last
        // because Show itself records a "focus".
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_Trace.clear();
    }

    void PushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // Taken from the live window, so the window must have been created before this is called.
        event.window.windowID = SDL_GetWindowID(m_Window.GetHandle());
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    // Hands the window procedure the next pushed window event, as the loop would.
    void DeliverWindowEvent()
    {
        SDL_Event event;
        // SDL_PeepEvents does not pump, so the event must already be queued. Equal lower and upper
        // types take the oldest window event and leave keys and other events waiting.
        ASSERT_EQ(1, SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT));
        m_Window.HandleEvent(event);
    }

    void PushKey(SDL_Scancode code)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }

    // Runs the loop under the watchdog; each frame is traced, then scripted.
    void RunLoop(std::function<int(int)> frame)
    {
        int frames = 0;
        // The count rises before the script runs, so scripts see 1 for the first frame, and
        // "frame" is traced ahead of anything the script causes. The script's result goes back to
        // the loop: 0 ends it.
        g_Frame = [&] {
            ++frames;
            m_Trace.push_back("frame");
            return frame(frames);
        };
        // Has to exist before Run, which blocks until the loop ends. If the watchdog had to step
        // in, the check below fails the test.
        SDLQuitWatchdog watchdog(5000);
        m_Window.Run();
        EXPECT_FALSE(watchdog.Fired()) << "the loop did not end by itself";
    }

    // Declared first and therefore destroyed last, so the scope outlives both the settings and the
    // window it was given.
    ServiceOverride m_Scope;
    GVEngineSettings m_Settings;
    GVWindow m_Window;
    std::vector<std::string> m_Trace;
    // Holds a reference to m_Trace, so it must stay declared after it.
    TraceSink m_Sink{m_Trace};
};
}

TEST_F(GVWindowTest, TakesOneWaitingEventPerTurnAndRunsAFrameWhenNoneWaits)
{
    Open();
    PushKey(SDL_SCANCODE_A);
    PushKey(SDL_SCANCODE_B);
    RunLoop([&](int frame) {
        // C is queued during frame 1, which returns 1, so the next turn must take the key before
        // frame 2 runs. Frame 2 returns 0 and ends the loop.
        if (frame == 1)
            PushKey(SDL_SCANCODE_C);
        return frame < 2 ? 1 : 0;
    });
    EXPECT_EQ((std::vector<std::string>{"key A", "key B", "frame", "key C", "frame"}), m_Trace);
}

TEST_F(GVWindowTest, EndsAfterTheTurnThatAskedForIt)
{
    struct Case
    {
        const char* name;
        std::function<void(GVWindowTest&)> ask;
    };
    // Each request is made in frame 1, which still returns 1, so only the request can end the
    // loop. A second "frame" in the trace would mean it was noticed a turn late.
    const Case cases[] = {
        {"close box", [](GVWindowTest& t) { t.PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"quit request of the system",
         [](GVWindowTest&) {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
        {"Quit from a frame", [](GVWindowTest& t) { t.m_Window.Quit(); }},
    };
    // One window serves all the cases, so they also show that Run can start again after it has
    // ended: a request left over from the previous case would leave the trace without its frame.
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Trace.clear();
        RunLoop([&](int frame) {
            if (frame == 1)
                c.ask(*this);
            return 1;
        });
        EXPECT_EQ((std::vector<std::string>{"frame"}), m_Trace);
    }
}

TEST_F(GVWindowTest, AFrameResultOfZeroEndsTheLoopAfterThatFrame)
{
    Open();
    RunLoop([](int frame) { return frame < 3 ? 1 : 0; });
    EXPECT_EQ((std::vector<std::string>{"frame", "frame", "frame"}), m_Trace);
}

TEST_F(GVWindowTest, LogsTheStartAndEndOfTheLoop)
{
    // Declared before the log so that the relative file name lands in this directory, and so that
    // the directory outlives the open log.
    TempWorkingDirectory dir;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    ServiceOverride logged(&log);
    Open();
    RunLoop([](int) { return 0; });
    const std::string page = dir.ReadFile("syslog.html");
    const size_t started = page.find("-------------------------- engine started --------------------------");
    const size_t ended = page.find("------------------------- engine shutdown -------------------------");
    ASSERT_NE(std::string::npos, started);
    ASSERT_NE(std::string::npos, ended);
    EXPECT_LT(started, ended);
}

TEST_F(GVWindowTest, RunsNoFrameWhileInactiveAndTheWorldTimerDoesNotJump)
{
    FakeClock clock(1000);
    FakeGameWorldScope world;
    world->frameTimer.Start();
    Open();
    RunLoop([&](int frame) {
        EXPECT_EQ(0, world->inactive);
        if (frame == 1)
        {
            // All three events are queued inside frame 1. The loop then takes blur, key X and
            // focus in that order, and a frame between blur and focus would show in the trace.
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            PushKey(SDL_SCANCODE_X);
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            // The clock moves on 60000 ms before the queued focus events are taken. The delta of 0
            // in frame 2 shows that reactivation dropped this gap instead of passing it to the
            // world as one huge step.
            clock.AdvanceMs(60000);
            return 1;
        }
        world->frameTimer.Update();
        EXPECT_EQ(0u, world->frameTimer.GetDeltaMs());
        return 0;
    });
    EXPECT_EQ((std::vector<std::string>{"frame", "blur", "key X", "focus", "frame"}), m_Trace);
}

TEST_F(GVWindowTest, DeactivationPausesTheSoundAndTellsTheWorldAndActivationUndoesIt)
{
    FakeGameWorldScope world;
    auto backend = std::make_unique<FakeSoundBackend>();
    // The sound manager takes ownership of the backend below, so this pointer is good only as long
    // as soundManager lives.
    FakeSoundBackend* sound = backend.get();
    GVSoundManager soundManager(std::move(backend));
    ASSERT_NE(0, soundManager.Init());
    ServiceOverride sounding(&soundManager);
    Open();
    // Showing the window activates it, so whatever that recorded is dropped before the pauses are
    // counted.
    sound->Pauses.clear();
    EXPECT_EQ(1, m_Window.IsActive());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    DeliverWindowEvent();
    EXPECT_EQ(0, m_Window.IsActive());
    EXPECT_EQ(1, world->inactive);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    DeliverWindowEvent();
    EXPECT_EQ(1, m_Window.IsActive());
    EXPECT_EQ(0, world->inactive);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // repeated by a window manager
    DeliverWindowEvent();
    // One pause and one resume: the second FOCUS_GAINED finds the window active already and must
    // not add another 0.
    EXPECT_EQ((std::vector<int>{1, 0}), sound->Pauses);
    // The world and the sound manager are locals that are gone before TearDown runs, so the window
    // is released while they still exist.
    m_Window.Release();
}

TEST_F(GVWindowTest, ShowingActivatesAtOnce)
{
    FakeGameWorldScope world;
    // Set beforehand so that the 0 checked below can only come from Show. Open is not used here,
    // as it would clear the "focus" from the trace.
    world->inactive = 1;
    ASSERT_EQ(1, m_Window.Create(&m_Settings.Caption, &m_Settings));
    m_Window.Show();
    EXPECT_EQ(1, m_Window.IsActive());
    EXPECT_EQ(0, world->inactive);
    EXPECT_EQ((std::vector<std::string>{"focus"}), m_Trace);
}

TEST_F(GVWindowTest, MinimisedRunsNoFrameUntilRestored)
{
    Open();
    RunLoop([&](int frame) {
        if (frame == 1)
        {
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            PushKey(SDL_SCANCODE_Y);
            PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            return 1;
        }
        return 0;
    });
    // Key Y is still taken while minimised, and neither "blur" nor "focus" appears: minimising
    // stops the frames without reporting a focus change to the sink.
    EXPECT_EQ((std::vector<std::string>{"frame", "key Y", "frame"}), m_Trace);
}

TEST_F(GVWindowTest, KeepsTheSettingsSizeEqualToTheClientSizeAndResizesTheRenderSystem)
{
    RecordingRenderSystem renderSystem;
    Open();
    // Registered after Open, so the single resize counted below belongs to the pushed event and
    // not to creating or showing the window.
    ServiceOverride rendering(&renderSystem);
    EXPECT_EQ(320, m_Settings.Width);
    EXPECT_EQ(200, m_Settings.Height);
    // The event only claims the new size, as the SDL window itself is not resized, so the settings
    // must follow the event's data.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    DeliverWindowEvent();
    EXPECT_EQ(640, m_Settings.Width);
    EXPECT_EQ(480, m_Settings.Height);
    EXPECT_EQ(1, renderSystem.CountOf(GV_RS_ON_WND_RESIZE));
    m_Window.Release();
}

TEST_F(GVWindowTest, PublishesItsHandleWhileItExists)
{
    // SetUp creates no window, so a null handle here also shows that no earlier test left one
    // published.
    EXPECT_EQ(nullptr, GVGetSDLWindow());
    ASSERT_EQ(1, m_Window.Create(&m_Settings.Caption, &m_Settings));
    SDL_Window* handle = m_Window.GetHandle();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(handle, GVGetSDLWindow());
    const Uint32 flags = SDL_GetWindowFlags(handle);
    EXPECT_EQ(0u, flags & SDL_WINDOW_OPENGL) << "the software device presents without GL";
    EXPECT_NE(0u, flags & SDL_WINDOW_HIDDEN) << "Show makes it visible";
    EXPECT_STREQ("Window test", SDL_GetWindowTitle(handle));
    EXPECT_EQ(SDL_FALSE, SDL_IsScreenSaverEnabled());
    m_Window.Release();
    EXPECT_EQ(nullptr, GVGetSDLWindow());
    EXPECT_EQ(nullptr, m_Window.GetHandle());
}

// The SDL window goes with the object on each way out; SDL's video is kept
// up meanwhile, as the window stopping it would hide a window left behind.
TEST_F(GVWindowTest, TheSDLWindowGoesWithReleaseAndWithTheObject)
{
    const struct
    {
        const char* name;
        bool destroyObject;
    } cases[] = {
        {"Release", false},
        {"destructor", true},
    };
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A window of its own is used because the fixture's m_Window cannot be destroyed in the
        // middle of a test.
        auto window = std::make_unique<GVWindow>();
        ASSERT_EQ(1, window->Create(&m_Settings.Caption, &m_Settings));
        // The ID is kept because the handle dangles once the window is destroyed, whereas
        // SDL_GetWindowFromID can still be asked and answers null.
        const Uint32 id = SDL_GetWindowID(window->GetHandle());
        ASSERT_NE(nullptr, SDL_GetWindowFromID(id));
        if (c.destroyObject)
            window.reset();
        else
            window->Release();
        EXPECT_EQ(nullptr, SDL_GetWindowFromID(id));
        EXPECT_EQ(nullptr, GVGetSDLWindow());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(GVWindowTest, AFailedStartLogsItsStepAndCreatesNothing)
{
    TempWorkingDirectory dir;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    ServiceOverride logged(&log);
    // Override priority makes the hint win over an SDL_VIDEODRIVER in the environment, so SDL's
    // video start fails on any machine.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    const int created = m_Window.Create(&m_Settings.Caption, &m_Settings);
    // Reset before the checks, so that no later test inherits the impossible driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(0, created);
    EXPECT_EQ(nullptr, GVGetSDLWindow());
    EXPECT_NE(std::string::npos, dir.ReadFile("syslog.html").find("RegisterClassEx failed."));
}

namespace
{
int CountIn(const std::string& page, const std::string& text)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too.
    for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1))
        ++n;
    return n;
}

// SDL_VIDEODRIVER as the user left it, restored when the test ends; the
// driver SDL takes is given as a hint, as SDL's own fallback would choose it.
class VideoDriverChoice
{
public:
    VideoDriverChoice()
    {
        if (const char* value = SDL_getenv("SDL_VIDEODRIVER"))
            m_Saved = value;
    }
    ~VideoDriverChoice()
    {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (m_Saved.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", m_Saved.c_str(), 1);
    }
    // The environment variable carries the user's wish and the hint decides which driver SDL
    // really takes. Setting them apart imitates SDL falling back to a driver nobody asked for. A
    // null userChoice removes the variable.
    void Set(const char* userChoice, const char* sdlChoice)
    {
        if (userChoice)
            setenv("SDL_VIDEODRIVER", userChoice, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, sdlChoice, SDL_HINT_OVERRIDE);
    }

private:
    std::string m_Saved;
};
}

// Under a virtual display whose server was not ready, SDL took a driver that
// shows nothing and the program ran with no window and no error.
TEST_F(GVWindowTest, AHeadlessDriverTheUserDidNotAskForEndsTheStart)
{
    const struct
    {
        const char* user;
        const char* sdl;
        int created;
    } cases[] = {
        {nullptr, "dummy", 0},
        {"", "dummy", 0},
        {nullptr, "offscreen", 0},
        {"dummy", "dummy", 1},
    };
    // The display is asked twice more before the start gives up.
    GVWindow::SetDisplayWait(200);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.user ? c.user : "(unset)") + " / " + c.sdl);
        LogCapture log;
        VideoDriverChoice choice;
        choice.Set(c.user, c.sdl);
        EXPECT_EQ(c.created, m_Window.Create(&m_Settings.Caption, &m_Settings));
        // A refused start logs the waiting notice once, however often the display is asked during
        // the 200 ms. With "dummy" asked for by the user, neither the notice nor the refusal may
        // appear.
        EXPECT_EQ(c.created ? 0 : 1, CountIn(log.Page(), std::string("the display does not answer yet (SDL chose its ") +
                                                              c.sdl + " driver); waiting up to 200 ms for it."));
        const std::string refusal = std::string("Error: No display could be reached: SDL chose its ") + c.sdl +
                                    " video driver, which shows no window. Set SDL_VIDEODRIVER=" + c.sdl +
                                    " to run without a display.";
        EXPECT_EQ(c.created ? 0 : 1, CountIn(log.Page(), refusal));
        EXPECT_EQ(c.created == 1, m_Window.GetHandle() != nullptr);
        m_Window.Release();
    }
    // The wait is static and outlives the test, so it is set back to 2000 here and at the end of
    // the other test that changes it.
    GVWindow::SetDisplayWait(2000);
}

// A display server under load refused a connection for a moment, and the
// start ended at once: the server is asked again for as long as one that has
// only just started.
TEST_F(GVWindowTest, ADisplayThatAcceptsOnlyAfterAMomentIsAskedAgain)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Xvfb to start";
    // A display number no server holds now.
    int number = 150 + static_cast<int>(getpid() % 80);
    // An X server holds a lock file named after its display number, so numbers with such a file
    // are passed over. Starting from the process ID makes it less likely that parallel runs pick
    // the same one.
    while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string display = ":" + std::to_string(number);
    const char* savedDisplay = std::getenv("DISPLAY");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = savedDisplay ? savedDisplay : "";
    setenv("DISPLAY", display.c_str(), 1);
    VideoDriverChoice choice;
    choice.Set("x11", "x11");

    pid_t server = -1;
    // The server starts about 300 ms later on another thread, while Create is already asking for
    // the display on this one. Create must keep asking within its 10000 ms wait.
    std::thread later([&server, &display] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // posix_spawnp wants pointers to writable characters, so the arguments live in named
        // strings that last until the call is done.
        std::string name = "Xvfb";
        std::string screen = "-screen";
        std::string zero = "0";
        std::string size = "320x200x24";
        std::string noTcp = "-nolisten";
        std::string tcp = "tcp";
        std::string at = display;
        char* argv[] = {name.data(), at.data(), screen.data(), zero.data(), size.data(), noTcp.data(), tcp.data(),
                        nullptr};
        posix_spawnp(&server, "Xvfb", nullptr, nullptr, argv, environ);
    });
    GVWindow::SetDisplayWait(10000);
    LogCapture log;
    const int created = m_Window.Create(&m_Settings.Caption, &m_Settings);
    // The join must come before server is read, since the thread writes it without a lock. It is
    // also required before the thread object is destroyed.
    later.join();
    EXPECT_EQ(1, created) << log.Page();
    EXPECT_NE(nullptr, m_Window.GetHandle());
    // The window lets go of the display before its server is stopped below.
    m_Window.Release();
    GVWindow::SetDisplayWait(2000);
    // Still -1 if nothing was started, and kill with -1 would signal every process this user may
    // signal.
    if (server > 0)
    {
        kill(server, SIGTERM);
        // Reaps the child, so no zombie stays behind for the rest of the test run.
        waitpid(server, nullptr, 0);
    }
    if (saved.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", saved.c_str(), 1);
}

// An options file may hold a size no display takes; the start must not fail
// for good because of it.
TEST_F(GVWindowTest, AWindowThatCannotBeMadeIsTriedOnceAtTheDefaultSizeWindowed)
{
    // The last four columns are Create's result, WindowAtDefault afterwards, and how many failures
    // and retries are logged. With a default of 20000 x 768, a 100000 wide request fails, is
    // retried and fails again: 2 failures, 1 retry. A windowed request already at 20000 x 768
    // would only repeat itself, so it gives 1 and 0.
    const struct
    {
        const char* name;
        int width, height, fullScreen, defaultWidth, defaultHeight;
        int created, atDefault, failures, retries;
    } cases[] = {
        {"too wide, full screen", 100000, 768, 1, 1024, 768, 1, 1, 1, 1},
        {"too high", 640, 20000, 0, 800, 600, 1, 1, 1, 1},
        {"no default to try", 100000, 768, 0, 0, 0, 0, 0, 1, 0},
        {"the default fails too", 100000, 768, 0, 20000, 768, 0, 0, 2, 1},
        {"the default itself fails", 20000, 768, 0, 20000, 768, 0, 0, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Every field is set anew for each case, because a successful retry overwrites the size
        // and the full screen flag in these shared settings.
        m_Settings.Width = c.width;
        m_Settings.Height = c.height;
        m_Settings.FullScreen = c.fullScreen;
        m_Settings.DefaultWidth = c.defaultWidth;
        m_Settings.DefaultHeight = c.defaultHeight;
        m_Settings.WindowAtDefault = 0;
        EXPECT_EQ(c.created, m_Window.Create(&m_Settings.Caption, &m_Settings));
        EXPECT_EQ(c.atDefault, m_Settings.WindowAtDefault);
        const std::string page = log.Page();
        EXPECT_EQ(c.failures, CountIn(page, "Error: CreateWindowEx failed."));
        EXPECT_EQ(c.retries, CountIn(page, "Warning: The window can't be made at "));
        if (c.created)
        {
            EXPECT_EQ(1, CountIn(page, "The window can't be made at " + std::to_string(c.width) + " x " +
                                           std::to_string(c.height) + (c.fullScreen ? ", full screen" : "") +
                                           "; trying " + std::to_string(c.defaultWidth) + " x " +
                                           std::to_string(c.defaultHeight) + ", windowed."));
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(m_Window.GetHandle(), &width, &height);
            EXPECT_EQ(c.defaultWidth, width);
            EXPECT_EQ(c.defaultHeight, height);
            // The settings must describe the window that was really made, not the one asked for.
            EXPECT_EQ(c.defaultWidth, m_Settings.Width);
            EXPECT_EQ(c.defaultHeight, m_Settings.Height);
            EXPECT_EQ(0, m_Settings.FullScreen);
            EXPECT_EQ(0u, SDL_GetWindowFlags(m_Window.GetHandle()) & SDL_WINDOW_FULLSCREEN);
        }
        else
        {
            EXPECT_EQ(nullptr, m_Window.GetHandle());
        }
        m_Window.Release();
    }
}
