// A long run of the real program: the executable's services and hooks on
// SDL's dummy video and audio drivers and the software Direct3D 8 device, the
// generated data in a temporary folder, and a bot playing through the window's
// event queue as a player does (KelvaraPlayer): it starts a new Quest game from
// the main menu and plays the moves the board's search offers, through the
// world map, won and lost levels, penguins sent away, game overs and their
// high-score table and trophy pop-ups with the room, until half the round's
// game time has passed; then MAIN MENU and OK, and the same with Relax. The
// clock moves a fixed step a frame (1 ms: 1000 frames a second of game time).
// At every return to the main menu it prints the resident memory and the live
// textures of the device, particle systems and GUI windows. The target: at the
// end of every round the three counts are back at their values at the end of
// the first, and the memory has grown less than 1 MB from there to the last.
//
// The window is small by default (the bot plays the same screens, windows,
// effects and loads; a 1024 x 768 frame would cost the software device
// milliseconds, and a round is 1.8 million frames).
//
// Usage: kv_soak_bench [--rounds N] [--minutes M] [--frame-ms F] [--width W --height H]
#include "engine/core/GVClock.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVParticleSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8Device.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/board/KVRMeltingMove.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Settings
{
    int Rounds = 20;
    double Minutes = 30.0;
    uint32_t FrameMs = 1;
    int Width = 256;
    int Height = 192;
};

// What the program holds at a return to the main menu.
struct Figures
{
    long ResidentKb = 0;
    size_t Textures = 0;
    int Systems = 0;
    size_t Windows = 0;
};

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

Figures Measure()
{
    Figures f;
    f.ResidentKb = ResidentKb();
    if (auto* rs = dynamic_cast<GVD3D8RenderSystem*>(GetRenderSystem()); rs && rs->GetDevice())
        f.Textures = rs->GetDevice()->GetLiveTextureCount();
    f.Systems = GVParticleSystem::LiveCount();
    if (GVGUIManager* gui = GetGUIManager())
        f.Windows = gui->GetTopLevelWindows().size() + gui->GetChildWindows().size();
    return f;
}

bool Shows(const std::string& id)
{
    return KelvaraPlayer::Shows(id);
}

// Game time from the player's clock.
uint64_t g_GameMs = 0;
uint32_t g_LastTick = 0;

void TickGameTime()
{
    const uint32_t now = GVGetTickCount();
    g_GameMs += now - g_LastTick;
    g_LastTick = now;
}

// The bot: plays a leg (one mode for a span of game time) from the main menu
// and back, handling whatever the screen shows.
class Bot
{
public:
    Bot(KelvaraPlayer& player, const Settings& settings) : m_Player(player), m_Settings(settings) {}

    bool Start()
    {
        KelvaraPlayer& p = m_Player;
        p.SetFrameMs(m_Settings.FrameMs);
        g_LastTick = GVGetTickCount();
        if (auto* rs = dynamic_cast<GVD3D8RenderSystem*>(GetRenderSystem()); rs && rs->GetDevice())
            rs->GetDevice()->SetWorkerCount(1); // a small frame: more raster threads would only wait
        return p.ToMainMenu("Bot");
    }

    // One mode (Quest or Relax) for the game time, then back to the main
    // menu; false when the bot got stuck or the program ended.
    bool PlayLeg(int mode, uint64_t legMs)
    {
        m_Mode = mode;
        m_Games = 0;
        TickGameTime();
        const uint64_t end = g_GameMs + legMs;
        for (;;)
        {
            TickGameTime();
            const bool over = g_GameMs >= end;
            if (g_World->fadeActive)
            {
                if (!m_Player.WaitUntil([] { return !g_World->fadeActive; }, 10.0f))
                    return Stuck("a fade");
            }
            else if (g_World->screenState == KVR_SCREEN_MAIN_MENU)
            {
                if (Shows("DLG_SCORES"))
                {
                    if (!m_Player.Click("DLG_SCORES_BTN_OK"))
                        return Stuck("the high scores' OK");
                }
                else if (over)
                    return true;
                else if (!StartGame())
                    return false;
            }
            else if (g_World->screenState == KVR_SCREEN_ACHIEVEMENTS)
            {
                if (!m_Player.Click("DLG_ACHIEVEMENTS_BTN_CLOSE"))
                    return Stuck("the room's CLOSE");
            }
            else if (g_World->screenState == KVR_SCREEN_GAME)
            {
                if (!GameStep(over))
                    return false;
            }
            else if (!m_Player.Frames(10))
                return Stuck("the screen");
        }
    }

    int Games() const { return m_Games; }
    const std::string& Failure() const { return m_Failure; }

private:
    bool Stuck(const std::string& what)
    {
        m_Failure = what + " (screen " + std::to_string(g_World ? g_World->screenState : -1) + ")";
        return false;
    }

    const char* ModeName() const { return m_Mode == KVR_MODE_QUEST ? "QUEST" : "RELAX"; }

    bool StartGame()
    {
        ++m_Games;
        if (!m_Player.Click("DLG_MAINMENU_BTN_START") ||
            !m_Player.Click(std::string("DLG_GAMETYPE_BTN_") + ModeName()))
            return Stuck("the game-type choice");
        if (Shows("DLG_CONTINUE") && !m_Player.Click("DLG_CONTINUE_BTN_NEW"))
            return Stuck("NEW GAME");
        return m_Player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; },
                                  10.0f) ||
               Stuck("the game screen");
    }

    // Nothing moves on the board for a few frames, the level ended or a dialog came.
    bool WaitForBoard()
    {
        int still = 0;
        return m_Player.WaitUntil(
            [&still] {
                const KVRField* board = g_World->field;
                if (!board || g_World->screenState != KVR_SCREEN_GAME || g_World->fadeActive ||
                    g_World->Trophy_IsShown() || Shows("DLG_GAMEMAP") || Shows("DLG_HELP") ||
                    Shows("DLG_INFORMATION"))
                    return true;
                still = KelvaraPlayer::BoardAtRest(*board) ? still + 1 : 0;
                return still > 3;
            },
            60.0f);
    }

    bool GameStep(bool over)
    {
        KelvaraPlayer& p = m_Player;
        if (Shows("DLG_GAMESAVED"))
            return p.Click("DLG_GAMESAVED_BTN_OK") || Stuck("the saved-game notice");
        if (Shows("DLG_INGAMEMENU"))
            return p.Click(over ? "DLG_INGAMEMENU_BTN_MAINMENU" : "DLG_INGAMEMENU_BTN_RETURN") ||
                   Stuck("the in-game menu");
        if (g_World->Trophy_IsShown())
            return (p.WaitUntil([] { return g_World->trophyTimer > 1.05f; }, 5.0f) &&
                    p.ClickAt(GVPoint{KVRGameWorld::ScreenWidth() / 2, KVRGameWorld::ScreenHeight() / 2}) &&
                    p.WaitUntil(
                        [] { return g_World->screenState == KVR_SCREEN_ACHIEVEMENTS || !g_World->Trophy_IsShown(); },
                        10.0f)) ||
                   Stuck("the trophy pop-up");
        if (Shows("DLG_HELP"))
            return p.Click("DLG_HELP_BTN_OK") || Stuck("the help page");
        if (Shows("DLG_INFORMATION"))
            return p.Click("DLG_INFORMATION_BTN_OK") || Stuck("the notice");
        if (Shows("DLG_GAMEMAP"))
        {
            // The newest location reached, then PLAY.
            for (int location = 10; location >= 1; --location)
            {
                const std::string id = "DLG_GAMEMAP_BTN_BTN" + std::to_string(location);
                if (Shows(id))
                {
                    if (!p.Click(id))
                        return Stuck("a location on the map");
                    break;
                }
            }
            return !Shows("DLG_GAMEMAP") || p.Click("DLG_GAMEMAP_BTN_CONTINUE") || Stuck("the map's PLAY");
        }
        // Escape opens no menu over the map or a help page: those are left
        // first, and the game is played on until the menu can open.
        if (over)
            // Past the Escape key's quarter second between presses.
            return (p.Key(SDL_SCANCODE_ESCAPE) && p.WaitUntil([] { return Shows("DLG_INGAMEMENU"); }, 1.0f)) ||
                   p.Frames(1);
        if (!WaitForBoard())
            return Stuck("the board");
        KVRField* board = g_World->field;
        KVRFieldMove move;
        if (g_World->screenState != KVR_SCREEN_GAME || !board || !KelvaraPlayer::BoardAtRest(*board) ||
            Shows("DLG_GAMEMAP") || Shows("DLG_HELP") || g_World->Trophy_IsShown())
            return true;
        // A board without a move sends a penguin away or shuffles by itself.
        if (!KVRMeltingMove(*board, move))
            return p.Frames(50);
        return p.Drag(KelvaraPlayer::CellCentre(*board, move.startX, move.startY), KelvaraPlayer::CellCentre(*board, move.targetX, move.targetY)) ||
               Stuck("a move");
    }

    KelvaraPlayer& m_Player;
    const Settings& m_Settings;
    int m_Mode = KVR_MODE_QUEST;
    int m_Games = 0;
    std::string m_Failure;
};

// The figures at every return to the main menu, and at the rounds' ends.
class Report
{
public:
    void Row(int round, const char* mode, int games)
    {
        const Figures f = Measure();
        const double wall = std::chrono::duration<double>(Clock::now() - m_Start).count();
        std::printf("%5d  %-5s  %9.1f  %8.0f  %11ld  %8zu  %9d  %7zu  %5d\n", round, mode,
                    static_cast<double>(g_GameMs) / 60000.0, wall, f.ResidentKb, f.Textures, f.Systems, f.Windows,
                    games);
        std::fflush(stdout);
        if (std::strcmp(mode, "RELAX") == 0)
            m_RoundEnds.push_back(f);
    }

    bool Summary() const
    {
        if (m_RoundEnds.empty())
            return false;
        const Figures& first = m_RoundEnds.front();
        bool countsBack = true;
        for (const Figures& f : m_RoundEnds)
            countsBack = countsBack && f.Textures == first.Textures && f.Systems == first.Systems &&
                         f.Windows == first.Windows;
        const long growth = m_RoundEnds.back().ResidentKb - first.ResidentKb;
        std::printf("\ncounts at every round's end back at the first round's (%zu textures, %d particle systems, "
                    "%zu windows): %s\n",
                    first.Textures, first.Systems, first.Windows, countsBack ? "yes" : "NO");
        std::printf("resident memory from the first round's end to the last: %+ld KB (target under 1024 KB: %s)\n",
                    growth, growth < 1024 ? "met" : "missed");
        return countsBack && growth < 1024;
    }

private:
    Clock::time_point m_Start = Clock::now();
    std::vector<Figures> m_RoundEnds;
};
}

int main(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--rounds") == 0)
            settings.Rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--minutes") == 0)
            settings.Minutes = std::max(0.1, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--frame-ms") == 0)
            settings.FrameMs = static_cast<uint32_t>(std::max(1, std::atoi(argv[i + 1])));
        else if (std::strcmp(argv[i], "--width") == 0)
            settings.Width = std::max(64, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--height") == 0)
            settings.Height = std::max(48, std::atoi(argv[i + 1]));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
    {
        std::printf("no generated data in %s: build the default preset first\n", KELVARA_DATA_DIR);
        return 1;
    }
    std::printf("%d rounds of %.1f minutes of game time (Quest, then Relax), %u ms a frame, %dx%d window\n",
                settings.Rounds, settings.Minutes, settings.FrameMs, settings.Width, settings.Height);
    std::printf("\n%5s  %-5s  %9s  %8s  %11s  %8s  %9s  %7s  %5s\n", "round", "mode", "game min", "wall s",
                "resident KB", "textures", "particles", "windows", "games");

    KelvaraPlayer player;
    // A round takes hours of real time at the full settings.
    player.SetRealTimeLimit(48 * 3600);
    Report report;
    bool finished = false;
    std::string failure;
    const std::string commandLine =
        "-windowed -width " + std::to_string(settings.Width) + " -height " + std::to_string(settings.Height);
    const int result = player.Play(commandLine, [&](KelvaraPlayer& p) {
        Bot bot(p, settings);
        if (!bot.Start())
        {
            failure = "the way to the main menu";
            return;
        }
        const auto legMs = static_cast<uint64_t>(settings.Minutes * 60000.0 / 2.0);
        for (int round = 1; round <= settings.Rounds; ++round)
            for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
            {
                if (!bot.PlayLeg(mode, legMs))
                {
                    failure = bot.Failure();
                    return;
                }
                report.Row(round, mode == KVR_MODE_QUEST ? "QUEST" : "RELAX", bot.Games());
            }
        finished = p.Click("DLG_MAINMENU_BTN_QUIT") && p.Click("DLG_QUIT_BTN_YES") && p.WaitForEnd(10.0f);
        if (!finished)
            failure = "QUIT and YES";
    });
    const bool met = report.Summary();
    std::printf("program result %d%s%s\n", result, failure.empty() ? "" : "; the bot got stuck at ",
                failure.c_str());
    delete GetLog();
    return result == 0 && finished && met ? 0 : 1;
}
