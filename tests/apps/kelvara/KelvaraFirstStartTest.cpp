// The real program's first start in an empty folder with the generated data,
// on SDL's dummy drivers and the software device: a player's keys and mouse,
// pushed into the window's queue one event a frame, skip the logo, leave the
// loading screen, type a name into the new-profile dialog, confirm it with
// Enter, then press QUIT and YES; the program ends by itself with the name in
// "profiles.dat".
#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorld.h"
#include "tests/apps/kelvara/KelvaraRun.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/SDLQuitWatchdog.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A player who acts on what the screen shows, one SDL event a frame: an event
// is pushed only after the frame that handed the previous one to the GUI.
class ScriptedPlayer
{
public:
    // A step pushes at most one event and answers whether it is done.
    using Step = std::function<bool(ScriptedPlayer&)>;

    explicit ScriptedPlayer(std::vector<Step> steps) : m_Steps(std::move(steps)) {}

    // Called by the run after every input update and every event it hands on.
    void Look()
    {
        GVIInput* input = GetInput();
        if (!g_World || !input)
            return;
        if (m_Awaiting)
        {
            // Only a frame's update queues events; the GUI takes them in this
            // same frame, so the next look sees their outcome.
            if (input->GetEventCount() > 0)
                m_Awaiting = false;
            return;
        }
        if (m_Next < m_Steps.size() && m_Steps[m_Next](*this))
            ++m_Next;
    }

    void Push(SDL_Event event)
    {
        SDL_PushEvent(&event);
        m_Awaiting = true;
    }
    void Key(SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        Push(event);
    }
    void Button(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        Push(event);
    }
    // Moves the GUI cursor toward the middle of the window; done once it is
    // within two pixels.
    bool MoveToMiddleOf(const char* id)
    {
        GVGUIManager* gui = GetGUIManager();
        GVGUIWindow* window = gui->GetWindow(id);
        if (!window)
            return false;
        const GVPoint at = window->GetScreenPos(nullptr);
        const GVPoint cursor = gui->GetMousePos();
        const int dx = at.x + window->Width() / 2 - cursor.x;
        const int dy = at.y + window->Height() / 2 - cursor.y;
        if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
            return true;
        // The GUI moves 1.1 pixels a unit; y grows downward in SDL.
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = static_cast<int>(std::lround(dx / 1.1));
        event.motion.yrel = static_cast<int>(std::lround(-dy / 1.1));
        Push(event);
        return false;
    }

    size_t StepsDone() const { return m_Next; }
    size_t StepCount() const { return m_Steps.size(); }

private:
    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    bool m_Awaiting = false;
};

ScriptedPlayer::Step Until(std::function<bool()> condition)
{
    return [condition](ScriptedPlayer&) { return condition(); };
}

ScriptedPlayer::Step KeyEvent(SDL_Scancode code, bool down)
{
    return [code, down](ScriptedPlayer& p) {
        p.Key(code, down);
        return true;
    };
}

void AddKeyPress(std::vector<ScriptedPlayer::Step>& steps, SDL_Scancode code)
{
    steps.push_back(KeyEvent(code, true));
    steps.push_back(KeyEvent(code, false));
}

void AddClickOn(std::vector<ScriptedPlayer::Step>& steps, const char* id)
{
    steps.push_back([id](ScriptedPlayer& p) { return p.MoveToMiddleOf(id); });
    steps.push_back([](ScriptedPlayer& p) {
        p.Button(true);
        return true;
    });
    steps.push_back([](ScriptedPlayer& p) {
        p.Button(false);
        return true;
    });
}

bool Open(const char* id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui && gui->GetWindow(id);
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
}

TEST(KelvaraFirstStart, ANameTypedAtTheFirstStartIsGreetedAndKeptAfterQuitAndYes)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    GVScopedServices scope;

    std::string greeted;
    std::vector<ScriptedPlayer::Step> steps;
    // Past the first half second a key skips the logo; once loaded, another
    // leaves the loading screen.
    steps.push_back(Until([] { return g_World->screenState == KVR_SCREEN_LOADING && g_World->logoTime > 0.6f; }));
    AddKeyPress(steps, SDL_SCANCODE_SPACE);
    steps.push_back(Until([] { return g_World->loaded == 1; }));
    AddKeyPress(steps, SDL_SCANCODE_SPACE);
    steps.push_back(Until([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && Open("DLG_PROFILE_NEW"); }));
    steps.push_back(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    AddKeyPress(steps, SDL_SCANCODE_L);
    steps.push_back(KeyEvent(SDL_SCANCODE_LSHIFT, false));
    AddKeyPress(steps, SDL_SCANCODE_I);
    AddKeyPress(steps, SDL_SCANCODE_V);
    AddKeyPress(steps, SDL_SCANCODE_RETURN);
    steps.push_back(Until([&greeted] {
        if (Open("DLG_PROFILE_NEW") || !Open("DLG_MAINMENU") || g_World->currentProfile < 0)
            return false;
        greeted = g_World->profiles[static_cast<size_t>(g_World->currentProfile)].name;
        return true;
    }));
    AddClickOn(steps, "DLG_MAINMENU_BTN_QUIT");
    steps.push_back(Until([] { return Open("DLG_QUIT"); }));
    AddClickOn(steps, "DLG_QUIT_BTN_YES");
    ScriptedPlayer player(std::move(steps));

    SDLQuitWatchdog watchdog(60000);
    const int result = RunKelvara("", [&player] { player.Look(); });

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(watchdog.Fired()) << "the program did not end by itself; the player got to step "
                                   << player.StepsDone() << " of " << player.StepCount();
    EXPECT_EQ(player.StepsDone(), player.StepCount());
    EXPECT_EQ(greeted, "Liv");

    const std::string bytes = dir.ReadFile("Data/profiles.dat");
    ASSERT_GE(bytes.size(), 8u + 4u + 3u) << "profiles.dat holds the profile";
    EXPECT_EQ(Int32At(bytes, 0), 1) << "one profile";
    EXPECT_EQ(Int32At(bytes, 4), 0) << "and it is the current one";
    EXPECT_EQ(Int32At(bytes, 8), 3);
    EXPECT_EQ(bytes.substr(12, 3), "Liv");

    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_NE(page.find("engine shutdown"), std::string::npos);
    EXPECT_EQ(page.find("The main menu draws without the font"), std::string::npos);
    delete GetLog();
}
