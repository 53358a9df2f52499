// The real program on SDL's dummy drivers and the software device with the
// generated data, a player's keys arriving in the window's queue from another
// thread: it goes from the logo through the load to the main menu.
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "platform/window/GVWindow.h"
#include "tests/apps/kelvara/KelvaraRun.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/SDLQuitWatchdog.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
void PushKey(Uint32 type)
{
    SDL_Event key{};
    key.type = type;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
}
}

TEST(KelvaraStart, KeysLeadFromTheLogoThroughTheLoadToTheMainMenu)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    GVScopedServices scope;

    // A player pressing the space bar about five times a second.
    std::atomic<bool> stop{false};
    std::thread player([&stop] {
        while (!stop)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PushKey(SDL_KEYDOWN);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PushKey(SDL_KEYUP);
        }
    });
    SDLQuitWatchdog watchdog(30000);

    bool loadedBeforeMenu = false;
    int menuFrames = 0;
    bool logoFreed = false;
    const int result = RunKelvara("", [&] {
        if (!g_World)
            return;
        if (g_World->screenState == KVR_SCREEN_LOADING)
            loadedBeforeMenu = g_World->loaded == 1;
        if (g_World->screenState != KVR_SCREEN_MAIN_MENU)
            return;
        logoFreed = g_World->logoTexture == nullptr;
        // A few frames of the menu, then the window is closed.
        if (++menuFrames == 3)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    stop = true;
    player.join();

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(watchdog.Fired()) << "the main menu was not reached within 30 s";
    EXPECT_GE(menuFrames, 3);
    EXPECT_TRUE(loadedBeforeMenu) << "the load ran on the loading screen";
    EXPECT_TRUE(logoFreed);

    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_NE(page.find("engine shutdown"), std::string::npos);
    // A first start has no profiles or high scores yet; those are made, not missing.
    const std::string open = "Can't open file ";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1))
    {
        const size_t from = at + open.size();
        const std::string name = page.substr(from, page.find("</b>", from) - from);
        EXPECT_TRUE(name == "profiles.dat." || name == "Data\\Scores.dat." || name == "options.ini.") << name;
    }
    for (const char* text : {"Can't make", "Can't load", "Can't get font", "Can't select font"})
        EXPECT_EQ(page.find(text), std::string::npos) << text;
    delete GetLog();
}

namespace
{
void QuitAfterFrames(int* frames, int count)
{
    if (++*frames == count)
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

int CountIn(const std::string& page, const std::string& text)
{
    int n = 0;
    for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1))
        ++n;
    return n;
}
}

// An options file holding a window no display takes used to end every start
// with an error; the game now starts at the default size and stores it.
TEST(KelvaraStart, AnImpossibleStoredWindowStartsAtTheDefaultAndIsMendedInTheFile)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    dir.WriteFile("options.ini", "MUSIC VOLUME : 30\nSOUND VOLUME : 40\nWIDTH : 100000\nHEIGHT : 768\nBPP : 32\n"
                                 "RENDER : DX8\nFULLSCREEN : 1\n");
    GVScopedServices scope;
    SDLQuitWatchdog watchdog(30000);
    int frames = 0;
    const int result = RunKelvara("", [&frames] { QuitAfterFrames(&frames, 3); });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_GE(frames, 3);
    EXPECT_EQ(dir.ReadFile("options.ini"), "MUSIC VOLUME : 30\nSOUND VOLUME : 40\nWIDTH : 1024\nHEIGHT : 768\n"
                                           "BPP : 32\nRENDER : DX8\nFULLSCREEN : 0\n");
    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_EQ(CountIn(page, "CreateWindowEx failed."), 1);
    EXPECT_EQ(CountIn(page, "The window can't be made at 100000 x 768, full screen; trying 1024 x 768, windowed."), 1);
    delete GetLog();
}

// Started while the display cannot be reached, SDL takes a driver that shows
// nothing; the start ends with an error instead of running unseen.
TEST(KelvaraStart, ADriverThatShowsNothingEndsTheStartWithOne)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    GVScopedServices scope;
    const std::string user = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    GVWindow::SetDisplayWait(100);
    int updates = 0;
    const int result = RunKelvara("", [&updates] { ++updates; });
    GVWindow::SetDisplayWait(2000);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!user.empty())
        setenv("SDL_VIDEODRIVER", user.c_str(), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(updates, 0);
    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_EQ(CountIn(page, "No display could be reached: SDL chose its offscreen video driver"), 1);
    EXPECT_EQ(page.find("engine started"), std::string::npos);
    delete GetLog();
}
