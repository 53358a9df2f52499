// kv_data_faults: the real program over damaged data. For every file the data
// generator made (the loose files of its record and every member of the
// archive) and each of three damages (the file removed, cut to its first
// half, overwritten with garbage of the same length), a game folder with only
// that file damaged is played in a child process: a scripted player skips the
// logo, leaves the loading screen, makes a new profile, plays into a Logic, a
// Quest and a Relax game (a move each, a trophy taken through the room),
// leaves each through the in-game menu and quits with QUIT and YES. The clock
// moves a fixed step a frame. No case judges a picture, so the game plays in
// its smallest window and the device draws the first frame of each screen and
// set of windows and one frame in 32 besides: the game still makes every
// frame and its draws, and the run takes about as long as the frames drawn
// take.
//
// A case passes when the child ends by itself with exit code 0 and no
// sanitizer report, the player got through every step, every new log line
// (one the intact data does not give) appears at most a few times (a missing
// picture, sample or font is named once, not every frame), and a file that
// the game reads is named by the new lines. A case the rules of the game make
// unplayable (without the archive's fonts and skins there is nothing to
// click) is listed with its reason instead and does not fail the run.
//
// The player's files get the same three damages, one at a time, in a game
// folder that holds all four as an earlier sitting left them: profiles.dat
// (three profiles with saved games, made from the intact run's), the high
// scores, options.ini and a level saved by the level editor. More cases play
// that folder whole: with a read-only Data/ (as another user when the tests
// run as root), on a full disk (no file may grow: the file size limit is 0
// while the game runs; standard error reaches the table through a pipe), and
// with the profiles in the states that clocks and copies leave: a working
// folder's copy dated a day ahead, a read-only Data/ whose copy is dated
// ahead, the folder copied as cp -r copies it, equal times over a read-only
// Data/, another player's copy newer in the working folder, garbage newer
// there, garbage where saves land beside a whole copy in the other folder,
// both copies changed since the last save beside the other (those play the
// saved Relax game on, whose play time says which save is read); a profiles
// file another user left unreadable; the same damage before each of many
// starts; links in the places of the saves' temporary files; a read-only
// install (the game folder too) without a high score table, where a Quest
// game ends with a new high score; and runs of sittings whose folders' modes
// change between them (Data/ read-only, then writable, three times over,
// twice read-only in a row once; a run with sudo between the player's;
// another player's file found in the game folder before each of five, or
// before each of two beside a kept copy numbered 999999999; Data a link back
// to the game folder, relative, then absolute; the record beside a read-only
// sitting's save blocked by a folder, or deleted before the next sitting;
// that save replaced by another player's file while its record stays; a
// sitting killed between the record of its last save and the rename, then
// one as it left it, or with another player's file put there by hand; a kept
// copy numbered at the name limit beside a damaged copy where saves land),
// each of which must start from what the last save that landed left, or from
// the copy a notice said was read. Such a case passes also only when every
// record of those files that was whole before the sitting, in either copy, is
// still in a file: the copy the next start reads (read as the same user), a
// copy the game kept aside, or a copy it left as it was; when no two kept
// copies hold the same bytes and, beyond three of a kind, each holds a whole
// record; when the next start loads what the sitting saved, over the copy the
// rules say is read; when the player was told what the damage calls for and
// nothing else (a full disk: the two games and the profiles not saved; an
// unreadable file: the profiles not read; both copies changed, or two copies
// that no record orders: which was read and where the other is; a read-only
// install: the high score and the profiles not saved; a record that cannot be
// written: the game or the profiles not saved, or nothing where the save
// landed with a record all the same); and when nothing outside the game folder
// changed.
//
// Usage:
//   kv_data_faults [--data DIR] [--all] [--player] [--only TEXT] [--damage NAME[,...]] [--jobs N]
//                  [--keep DIR] [--starts N]
// Without --all it plays a sample: a file of every loose kind and a spread of
// archive members, or with --player the player's files and folder. --only
// names one file ("kelvara.zip", "kelvara.zip:back1.jpg",
// "player:Data/profiles.dat") or else every file whose name holds the text
// ("Sounds/"). --damage names damages (the usage line lists them); --starts
// gives the starts of the same damage (120). It prints a table (file, damage,
// outcome) and the counts, and exits 1 when a case failed.
//   kv_data_faults --play [--read-only|--another-user] [--full-disk] [--relax|--quest-end|--short]
//                             the child: plays the game in the working folder
//   kv_data_faults --play --starts N
//                             the child: N short sittings, the same damage before each
//   kv_data_faults --play --sittings ro,rw,root[+plant|+block|+forget|+abslink|+kill],...
//                             the child: a run of sittings, the modes set before each
#include "engine/core/GVLog.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/GVSavedCopies.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfilesFile.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"
#include "tests/fakes/WriterChild.h"
#include "tests/game/board/KVRMeltingMove.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr const char* kArchive = "kelvara.zip";
constexpr const char* kRecord = ".generated";
constexpr const char* kPlayerFile = "player.txt";
constexpr const char* kErrorFile = "stderr.txt";
// The note of a notice the player was given (its heading and where), and the
// report of a child that could not play its case at all.
constexpr const char* kToldNote = "told ";
constexpr const char* kNoticeLines = ": ";
constexpr const char* kNoticeLineBreak = " | ";
constexpr const char* kSkipped = "skipped ";
// A child still running after this long is killed; a sanitizer build draws slowly.
constexpr int kChildSeconds = 600;
// A new log line seen more often than this is a fault repeated every frame.
constexpr int kMostRepeats = 4;
// Besides the first frame of whatever the screen newly holds, the device
// draws one frame in this many; most of a sitting's time is the pixels of the
// frames drawn.
constexpr int kFramesDrawnOneIn = 32;

// ---------------------------------------------------------------------------
// The child: one game played in the working folder.

// What the script is doing, for the report when it stops short, and what it
// noticed on the way.
std::string g_Step;
std::vector<std::string> g_Notes;
// The current profile's Relax play time when the sitting reached the menu and
// when it quit, for a run of sittings that must each continue the last.
float g_LoadedRelaxTime = -1.0f;
float g_LeftRelaxTime = -1.0f;

// The sitting is killed at its last save of the profiles, once the record
// beside it is written and before the save takes its place.
bool g_KilledAtQuit = false;

float CurrentRelaxTime()
{
    const bool chosen = g_World && g_World->currentProfile >= 0 &&
                        g_World->currentProfile < static_cast<int32_t>(g_World->profiles.size());
    return chosen ? g_World->profiles[static_cast<size_t>(g_World->currentProfile)].relaxTime : -1.0f;
}

bool Do(std::string what, const std::function<bool()>& action)
{
    g_Step = std::move(what);
    return action();
}

bool Shows(const char* id)
{
    return KelvaraPlayer::Shows(id);
}

bool Settled()
{
    return KelvaraPlayer::Settled();
}

// Nothing moved for a quarter of a second (between the bursts of a chain the
// crystals rest for a moment), the level ended or a trophy came.
bool WaitForBoard(KelvaraPlayer& player)
{
    int stillFrames = 0;
    return player.WaitUntil(
        [&stillFrames] {
            const KVRField* board = g_World->field;
            if (!board || board->levelComplete || board->gameOver || g_World->Trophy_IsShown())
                return true;
            stillFrames = KelvaraPlayer::BoardAtRest(*board) ? stillFrames + 1 : 0;
            return stillFrames > 6;
        },
        30.0f);
}

// A shift by the mouse: in Quest and Relax one the move search offers, in
// Logic any crystal's row one cell along. A board without one is noted.
bool PlayAMove(KelvaraPlayer& player, const std::string& mode)
{
    KVRField* board = g_World->field;
    KVRFieldMove move;
    if (board && g_World->gameMode != KVR_MODE_LOGIC && KVRMeltingMove(*board, move))
        return player.Drag(KelvaraPlayer::CellCentre(*board, move.startX, move.startY),
                           KelvaraPlayer::CellCentre(*board, move.targetX, move.targetY));
    if (board && g_World->gameMode == KVR_MODE_LOGIC)
        for (int i = 0; i < 100; ++i)
            if (board->grid[i] && i % 10 < 9 && board->grid[i + 1])
                return player.Drag(KelvaraPlayer::CellCentre(*board, i % 10, i / 10), KelvaraPlayer::CellCentre(*board, i % 10 + 1, i / 10));
    g_Notes.push_back("no move on the " + mode + " board");
    return true;
}

// A trophy pop-up, when one came, is clicked through the room and back.
bool TakeTrophy(KelvaraPlayer& player)
{
    if (!g_World->Trophy_IsShown())
        return true;
    return Do("the trophy pop-up taking a click",
              [&] { return player.WaitUntil([] { return g_World->trophyTimer > 1.05f; }, 5.0f); }) &&
           Do("a click on the pop-up",
              [&] {
                  return player.ClickAt(GVPoint{KVRGameWorld::ScreenWidth() / 2, KVRGameWorld::ScreenHeight() / 2});
              }) &&
           Do("the achievements room", [&] {
               return player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_ACHIEVEMENTS && Settled(); },
                                       10.0f);
           }) &&
           Do("CLOSE in the room", [&] { return player.Click("DLG_ACHIEVEMENTS_BTN_CLOSE"); }) &&
           Do("the game after the room", [&] {
               return player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && Settled(); }, 10.0f);
           });
}

// The caption of a window, empty when there is none.
std::string CaptionOf(const char* id)
{
    GVGUIWindow* window = GetGUIManager() ? GetGUIManager()->GetWindow(id) : nullptr;
    return window ? window->GetCaption() : std::string();
}

// A notice over the screen (that something could not be saved or read),
// noted by its heading, where it came and its three lines ("told HEADING
// WHERE: LINE | LINE | LINE"), and left by its OK.
bool TakeNotice(KelvaraPlayer& player, const std::string& where)
{
    // A notice asked for while another was open comes as that one closes,
    // and is taken the same way.
    for (int taken = 0; taken < 4 && Shows("DLG_INFORMATION"); ++taken)
    {
        const std::string title = CaptionOf("DLG_INFORMATION_TITLE");
        const std::string heading = title.empty() ? std::string("?") : title;
        g_Notes.push_back(kToldNote + heading + " " + where + kNoticeLines + CaptionOf("DLG_INFORMATION_STR1") +
                          kNoticeLineBreak + CaptionOf("DLG_INFORMATION_STR2") + kNoticeLineBreak +
                          CaptionOf("DLG_INFORMATION_STR3"));
        const auto gone = [&title] {
            return !KelvaraPlayer::Shows("DLG_INFORMATION") || CaptionOf("DLG_INFORMATION_TITLE") != title;
        };
        if (!Do("OK on the notice " + heading + " " + where,
                [&] { return player.Click("DLG_INFORMATION_BTN_OK") && player.WaitUntil(gone, 5.0f); }))
            return false;
    }
    return true;
}

// The notice after MAIN MENU, left by its OK: that the game was saved, or
// that it could not be (noted).
bool TakeTheSaveNotice(KelvaraPlayer& player, const std::string& mode)
{
    if (Shows("DLG_GAMESAVED"))
        return Do("OK on the saved-game notice", [&] { return player.Click("DLG_GAMESAVED_BTN_OK"); });
    return TakeNotice(player, "at " + mode);
}

// A Quest game played to its end: the player waits while the clock sends the
// penguins away (a frame two seconds long), then the main menu shows the high
// scores with a new row, and any notice over them is noted and left.
bool LoseToTheClock(KelvaraPlayer& player)
{
    player.SetFrameMs(2000);
    const bool over = Do("the penguins lost to the clock", [&] {
        return player.WaitUntil([] { return g_World->field && g_World->field->gameOver == 1; }, 1200.0f);
    });
    player.SetFrameMs(40);
    if (!over || !Do("the high scores after the game", [&] {
            return player.WaitUntil(
                [] {
                    return g_World->screenState == KVR_SCREEN_MAIN_MENU && Settled() && Shows("DLG_SCORES");
                },
                20.0f);
        }))
        return false;
    if (g_World->scores.lastPlace < 0)
        return Do("a new high score (the game ended below the table)", [] { return false; });
    return TakeNotice(player, "at the game's end") &&
           Do("OK on the high scores", [&] {
               return player.Click("DLG_SCORES_BTN_OK") &&
                      player.WaitUntil([] { return !Shows("DLG_SCORES"); }, 5.0f);
           }) &&
           TakeNotice(player, "after the high scores") &&
           Do("the main menu after the high scores",
              [&] { return player.WaitUntil([] { return Shows("DLG_MAINMENU") && Settled(); }, 10.0f); });
}

// A saved game is continued (its play time goes on) or replaced by a new one;
// after a move it is left through the in-game menu, or played to its end.
bool PlayGame(KelvaraPlayer& player, const std::string& mode, bool continueSaved, bool toTheEnd = false)
{
    if (!Do("START GAME for " + mode, [&] { return player.Click("DLG_MAINMENU_BTN_START"); }) ||
        !Do("the game-type choice",
            [&] { return player.WaitUntil([] { return Shows("DLG_GAMETYPE") && Settled(); }, 10.0f); }) ||
        !Do(mode + " on the game-type choice", [&] { return player.Click("DLG_GAMETYPE_BTN_" + mode); }))
        return false;
    if (Shows("DLG_CONTINUE") && !Do(continueSaved ? "CONTINUE GAME" : "NEW GAME", [&] {
            return player.Click(continueSaved ? "DLG_CONTINUE_BTN_CONTINUE" : "DLG_CONTINUE_BTN_NEW");
        }))
        return false;
    if (!Do("the " + mode + " game screen", [&] {
            return player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && Settled(); }, 10.0f);
        }))
        return false;
    if (Shows("DLG_HELP") && !Do("OK on the help page", [&] {
            return player.Click("DLG_HELP_BTN_OK") &&
                   player.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_HELP"); }, 5.0f);
        }))
        return false;
    if (Shows("DLG_GAMEMAP") && !Do("location 1 on the world map", [&] {
            return player.Click("DLG_GAMEMAP_BTN_BTN1") &&
                   (!Shows("DLG_GAMEMAP") || player.Click("DLG_GAMEMAP_BTN_CONTINUE")) &&
                   player.WaitUntil([] { return !Shows("DLG_GAMEMAP") && Settled(); }, 10.0f);
        }))
        return false;
    if (!Do("the " + mode + " board at rest", [&] { return WaitForBoard(player); }) ||
        !Do("a move on the " + mode + " board", [&] { return PlayAMove(player, mode); }) ||
        !Do("the " + mode + " board after the move", [&] { return WaitForBoard(player); }) || !TakeTrophy(player))
        return false;
    if (toTheEnd)
        return LoseToTheClock(player);
    return Do("Escape", [&] { return player.Key(SDL_SCANCODE_ESCAPE); }) &&
           Do("the in-game menu",
              [&] { return player.WaitUntil([] { return Shows("DLG_INGAMEMENU"); }, 5.0f); }) &&
           Do("MAIN MENU in the in-game menu", [&] { return player.Click("DLG_INGAMEMENU_BTN_MAINMENU"); }) &&
           TakeTheSaveNotice(player, mode) &&
           Do("the main menu after " + mode, [&] {
               return player.WaitUntil(
                   [] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && Settled() && Shows("DLG_MAINMENU"); },
                   10.0f);
           }) &&
           TakeNotice(player, "after " + mode);
}

// The sitting's report: how it ended, what it noticed, and the Relax times.
void WriteReport(bool done, const std::string& stuck, bool closedByPlayer)
{
    std::ofstream out(kPlayerFile);
    if (done)
        out << "done\n";
    else
        out << "stuck " << stuck << "\n";
    if (closedByPlayer && done)
        out << "note the window had to be closed\n";
    for (const std::string& note : g_Notes)
        out << "note " << note << "\n";
    // Exact, for the comparison of one sitting's start with the last one's end.
    out << "relax " << std::hexfloat << g_LoadedRelaxTime << " " << g_LeftRelaxTime << "\n";
}

// A kill as a power switch or a task manager gives it: every step was
// reached, and the profiles' last save is left between its record and its
// rename.
void KillAtTheRecord(SERIALIZE::GVSavedCopies::Moment moment, const GVString& hostPath)
{
    if (moment != SERIALIZE::GVSavedCopies::Moment::RecordWritten || fs::path(hostPath).filename() != "profiles.dat")
        return;
    g_Notes.push_back("killed between the record and the rename of profiles.dat");
    WriteReport(true, std::string(), false);
    std::raise(SIGKILL);
}

// What a sitting plays: the three modes, the saved Relax game continued, the
// saved Quest game played to its end, or nothing (a start and a quit).
enum class Sitting
{
    Everything,
    Relax,
    QuestToTheEnd,
    Short,
};

bool PlayASitting(KelvaraPlayer& player, Sitting sitting)
{
    if (!Do("the logo", [&] {
            return player.WaitUntil(
                       [] {
                           return g_World && g_World->screenState == KVR_SCREEN_LOADING && g_World->logoTime > 0.6f;
                       },
                       10.0f) &&
                   player.Key(SDL_SCANCODE_SPACE);
        }) ||
        !Do("the load",
            [&] { return player.WaitUntil([] { return g_World->loaded == 1; }, 30.0f) && player.Key(SDL_SCANCODE_SPACE); }) ||
        !Do("the main-menu screen", [&] {
            return player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && Settled(); }, 10.0f);
        }) ||
        !TakeNotice(player, "at the start"))
        return false;
    if (Shows("DLG_PROFILE_NEW") && (!Do("a new player's name", [&] {
            return player.Type("Liv") && player.Key(SDL_SCANCODE_RETURN) &&
                   player.WaitUntil([] { return !Shows("DLG_PROFILE_NEW") && g_World->currentProfile >= 0; },
                                    5.0f);
        }) || !TakeNotice(player, "after the new player")))
        return false;
    g_LoadedRelaxTime = CurrentRelaxTime();
    std::vector<const char*> modes;
    if (sitting == Sitting::Everything)
        modes = {"LOGIC", "QUEST", "RELAX"};
    else if (sitting == Sitting::Relax)
        modes = {"RELAX"};
    else if (sitting == Sitting::QuestToTheEnd)
        modes = {"QUEST"};
    for (const char* mode : modes)
        if (!PlayGame(player, mode, sitting != Sitting::Everything, sitting == Sitting::QuestToTheEnd))
            return false;
    g_LeftRelaxTime = CurrentRelaxTime();
    if (g_KilledAtQuit)
        SERIALIZE::GVSavedCopies::SetHook(KillAtTheRecord);
    return Do("QUIT", [&] { return player.Click("DLG_MAINMENU_BTN_QUIT"); }) &&
           Do("YES on the quit question", [&] { return player.Click("DLG_QUIT_BTN_YES"); }) &&
           Do("the program's end", [&] { return player.WaitForEnd(10.0f); });
}

// The ids of the top-level windows open now.
std::string OpenWindows()
{
    std::string ids;
    if (GVGUIManager* gui = GetGUIManager())
        for (const GVGUIWindow* window : gui->GetTopLevelWindows())
            ids += (ids.empty() ? "" : " ") + window->GetName();
    return ids.empty() ? "none" : ids;
}

// The child's words: "--another-user" (under root the game runs as another
// user, for whom the parent set the modes), "--read-only" (the same, and the
// parent made Data/ read-only), "--full-disk" (no file may grow while the game
// runs), "--relax" (only the saved Relax game is played on), "--short" (a
// start and a quit), "--quest-end" (the saved Quest game is played on until
// the clock ends it), "--killed-at-quit" (the program is killed at its last
// save of the profiles, between the record and the rename).
int Play(const std::vector<std::string>& words)
{
    const auto has = [&words](const char* word) { return std::find(words.begin(), words.end(), word) != words.end(); };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if ((has("--read-only") || has("--another-user")) && !BecomeAnotherUser())
    {
        std::ofstream(kPlayerFile) << kSkipped << "no other user to play as\n";
        return 0;
    }
    rlimit limit{};
    const bool full = has("--full-disk") && getrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (full)
    {
        // Past the limit a write fails with EFBIG instead of the signal ending the game.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    g_KilledAtQuit = has("--killed-at-quit");
    Sitting sitting = Sitting::Everything;
    if (has("--short"))
        sitting = Sitting::Short;
    else if (has("--relax"))
        sitting = Sitting::Relax;
    else if (has("--quest-end"))
        sitting = Sitting::QuestToTheEnd;
    GVScopedServices scope;
    KelvaraPlayer player;
    player.SetRealTimeLimit(kChildSeconds);
    bool done = false;
    std::string stuck;
    // The smallest window the game offers, and only the frames that show
    // something new drawn, with a few besides: what a case tests is the
    // files, the log and what the player is told, and every picture a
    // sitting reaches is still drawn through the device.
    player.DrawWhatIsSeen(kFramesDrawnOneIn);
    const int result = player.Play("-width 640 -height 480", [&](KelvaraPlayer& p) {
        done = PlayASitting(p, sitting);
        if (!done && !p.Ended())
            stuck = g_Step + " (open: " + OpenWindows() + ", screen " +
                    std::to_string(g_World ? g_World->screenState : -1) + ")";
        else if (!done)
            stuck = g_Step + " (the program ended)";
    });

    // The disk is full for the game only; the report is the harness's.
    if (full)
        setrlimit(RLIMIT_FSIZE, &limit);
    WriteReport(done, stuck, player.ClosedByPlayer());
    delete GetLog();
    return result;
}

// Runs this program again with argv, in the current folder, and waits for it
// to end; false when it could not be started or waited for.
bool RunSelf(const std::string& self, char* const argv[], int& status)
{
    pid_t pid = -1;
    return posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) == 0 && WaitForChild(pid, status);
}

bool ReadAll(const fs::path& path, std::vector<unsigned char>& out);
bool WriteAll(const fs::path& path, const std::vector<unsigned char>& bytes);
std::string ReadText(const fs::path& path);

// The same damage before each of count starts: the profiles file as the
// parent left it is put back before every start, and each start is a short
// sitting of its own process. Every start must end by itself and save at its
// quit.
int Starts(int count)
{
    std::vector<unsigned char> damaged;
    if (!ReadAll("Data/profiles.dat", damaged))
        return 1;
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::string play = "--play", shortSitting = "--short";
    char* argv[] = {const_cast<char*>(self.c_str()), play.data(), shortSitting.data(), nullptr};
    for (int start = 1; start <= count; ++start)
    {
        WriteAll("Data/profiles.dat", damaged);
        int status = 0;
        const bool ended = RunSelf(self, argv, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const std::string report = ReadText(kPlayerFile);
        const std::string log = ReadText("syslog.html");
        std::string stuck;
        if (!ended)
            stuck = "the start did not end by itself (status " + std::to_string(status) + ")";
        else if (report.rfind("done", 0) != 0)
            stuck = report.substr(0, report.find('\n'));
        else if (log.find("Profiles_Save() - Can't") != std::string::npos ||
                 log.find("not written over") != std::string::npos)
            stuck = "the save at the quit did not land";
        if (!stuck.empty())
        {
            std::ofstream(kPlayerFile) << "stuck start " << start << " of " << count << ": " << stuck << "\n";
            return 0;
        }
    }
    std::ofstream(kPlayerFile) << "done\nnote " << count << " starts with the same damage\n";
    return 0;
}

// ---------------------------------------------------------------------------
// The parent: the list of files, the damaged folders, the children and the table.

// The three damages of a file, and those of the player's whole folder: Data/
// read-only, a full disk, the two copies of the profiles in the states an
// earlier sitting, a clock or a copy of the folder may leave them, a file
// another user left unreadable, the same damage at every start, and links in
// the places of the saves' temporary files.
enum class Damage
{
    Removed,
    Half,
    Garbage,
    ReadOnly,
    FullDisk,
    AheadInWorking,
    AheadReadOnly,
    Copied,
    EqualTimes,
    TwoPlayers,
    GarbageNewer,
    Unreadable,
    SameDamage,
    TemporaryLinks,
    ReadOnlyFlips,
    SudoBetween,
    FiveSetAside,
    DamagedWhereSavesLand,
    BothChanged,
    DataLinkHome,
    RecordBlocked,
    RecordDeleted,
    KeptAtTheBound,
    ReplacedByHand,
    UnlandedSave,
    UnlandedThenPlanted,
    KeptAtTheNameLimit,
    ReadOnlyNoScores,
};
constexpr Damage kDamages[] = {Damage::Removed, Damage::Half, Damage::Garbage};

// How a damage is played: its name on the command line, whether the child
// plays as another user (with Data/ read-only or with the modes the damage
// sets), the words of its sitting, and the sittings of a run of them (a
// child of root's that plays each, setting the modes between).
struct DamageKind
{
    Damage Kind;
    const char* Name;
    bool AnotherUser;
    bool ReadOnlyData;
    const char* Sitting;
    const char* Sittings = "";
};
constexpr DamageKind kDamageKinds[] = {
    {Damage::Removed, "removed", false, false, ""},
    {Damage::Half, "half", false, false, ""},
    {Damage::Garbage, "garbage", false, false, ""},
    {Damage::ReadOnly, "read-only", true, true, ""},
    {Damage::FullDisk, "full-disk", false, false, ""},
    // The table of the copies: a Relax game each, whose play time says which
    // save the next start reads.
    {Damage::AheadInWorking, "ahead-in-working", false, false, "--relax"},
    {Damage::AheadReadOnly, "ahead-read-only", true, true, "--relax"},
    {Damage::Copied, "copied", false, false, "--relax"},
    {Damage::EqualTimes, "equal-times", true, true, "--relax"},
    {Damage::TwoPlayers, "two-players", false, false, "--relax"},
    {Damage::GarbageNewer, "garbage-newer", false, false, "--relax"},
    {Damage::Unreadable, "unreadable", true, false, "--relax"},
    {Damage::SameDamage, "same-damage", false, false, "--starts"},
    {Damage::TemporaryLinks, "temporary-links", false, false, "--relax"},
    // The folders' modes changing between sittings: Data/ read-only for two
    // sittings, then writable, then read-only and writable by turns, three
    // flips in all; a run with sudo between the player's; five other players'
    // files found in the game folder.
    {Damage::ReadOnlyFlips, "read-only-flips", false, false, "", "ro,ro,rw,ro,rw,ro,rw"},
    {Damage::SudoBetween, "sudo-between", false, false, "", "ro,root,ro,root"},
    {Damage::FiveSetAside, "five-set-aside", false, false, "",
     "rw+plant,rw+plant,rw+plant,rw+plant,rw+plant"},
    // Garbage where saves land, the player's whole file in the other folder;
    // both copies changed since the record of the last save beside the other.
    {Damage::DamagedWhereSavesLand, "damaged-where-saves-land", false, false, "--relax"},
    {Damage::BothChanged, "both-changed", false, false, "--relax"},
    // The data folder a link back to the game folder ("Data -> .", made
    // absolute before the third sitting); a folder in the place of the record
    // a read-only sitting's save leaves beside it; that record deleted
    // between a read-only sitting and a writable one; a kept copy numbered
    // 999999999 where two more are kept; a read-only install without a high
    // score table, where a Quest game ends with a new high score.
    {Damage::DataLinkHome, "data-link-home", false, false, "", "rw,rw,rw+abslink"},
    {Damage::RecordBlocked, "record-blocked", false, false, "", "ro+block,rw"},
    {Damage::RecordDeleted, "record-deleted", false, false, "", "ro,rw+forget"},
    {Damage::KeptAtTheBound, "kept-999999999", false, false, "", "rw+plant,rw+plant"},
    // The save beside a read-only Data/ replaced by another player's file
    // while its record stays; a sitting killed between the record of its
    // last save and the rename, then a writable one, which must continue the
    // save that landed before, and the same with another player's file put
    // by hand in the place of that save; a kept copy numbered at the longest
    // name the folder takes, beside a damaged copy where saves land.
    {Damage::ReplacedByHand, "replaced-by-hand", false, false, "", "ro,rw+plant"},
    {Damage::UnlandedSave, "unlanded-save", false, false, "", "ro,ro+kill,rw"},
    {Damage::UnlandedThenPlanted, "unlanded-then-planted", false, false, "", "ro,ro+kill,rw+plant"},
    {Damage::KeptAtTheNameLimit, "kept-at-name-limit", false, false, "", "rw,rw"},
    {Damage::ReadOnlyNoScores, "read-only-no-scores", true, true, "--quest-end"},
};
constexpr Damage kFolderDamages[] = {
    Damage::ReadOnly,      Damage::FullDisk,       Damage::AheadInWorking, Damage::AheadReadOnly,
    Damage::Copied,        Damage::EqualTimes,     Damage::TwoPlayers,     Damage::GarbageNewer,
    Damage::Unreadable,    Damage::SameDamage,     Damage::TemporaryLinks, Damage::ReadOnlyFlips,
    Damage::SudoBetween,   Damage::FiveSetAside,   Damage::DamagedWhereSavesLand, Damage::BothChanged,
    Damage::DataLinkHome,  Damage::RecordBlocked,  Damage::RecordDeleted,  Damage::KeptAtTheBound,
    Damage::ReplacedByHand, Damage::UnlandedSave,  Damage::UnlandedThenPlanted, Damage::KeptAtTheNameLimit,
    Damage::ReadOnlyNoScores};

const DamageKind& KindOf(Damage damage)
{
    for (const DamageKind& kind : kDamageKinds)
        if (kind.Kind == damage)
            return kind;
    return kDamageKinds[0];
}

const char* DamageName(Damage damage)
{
    return KindOf(damage).Name;
}

// Whether another user plays in the case's folder: its child, or the
// sittings of its run.
bool AnotherUserPlays(Damage damage)
{
    return KindOf(damage).AnotherUser || *KindOf(damage).Sittings;
}

// A file the generator made: a path under Data ("/" between folders), or a
// member of the archive; or one of the player's files (a path in the game
// folder), or all of them for the folder's damages.
struct DataFile
{
    std::string Name;
    bool Archived = false;
    bool Player = false;

    std::string Label() const
    {
        return Archived ? std::string(kArchive) + ":" + Name : Player ? "player:" + Name : Name;
    }
};

// The player's files of an earlier sitting, by their path in the game folder.
constexpr const char* kProfiles = "Data/profiles.dat";
constexpr const char* kScores = "Data/Scores.dat";
constexpr const char* kOptions = "options.ini";
// The first Relax level, as the level editor saves it: on disk in Data/,
// where it hides the archive's.
constexpr const char* kSavedLevel = "Data/Levels/relax_01.lvl";
constexpr const char* kSavedLevelMember = "Levels/relax_01.lvl";
constexpr const char* kPlayerFiles[] = {kProfiles, kScores, kOptions, kSavedLevel};
constexpr const char* kAllPlayerFiles = "(all four)";

bool ReadAll(const fs::path& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // In one read where the size is known: every sitting reads the whole
    // game folder, the archive among it.
    std::error_code error;
    const uintmax_t size = fs::is_regular_file(path, error) ? fs::file_size(path, error) : 0;
    if (!error && size > 0)
    {
        out.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
        out.resize(static_cast<size_t>(in.gcount()));
        if (in.gcount() == static_cast<std::streamsize>(size))
            out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteAll(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadText(const fs::path& path)
{
    Bytes bytes;
    ReadAll(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The loose files of the generator's record, then the archive's members.
std::vector<DataFile> ListGeneratedFiles(const fs::path& data)
{
    std::vector<DataFile> files;
    std::istringstream record(ReadText(data / kRecord));
    std::string line;
    while (std::getline(record, line))
    {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && blank + 1 < line.size())
            files.push_back({line.substr(blank + 1), false});
    }
    unzFile zip = unzOpen((data / kArchive).string().c_str());
    if (zip == nullptr)
        return files;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip))
    {
        unz_file_info info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            files.push_back({name, true});
    }
    unzClose(zip);
    return files;
}

Bytes Damaged(const Bytes& bytes, Damage damage, const std::string& name)
{
    if (damage == Damage::Half)
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    // The same garbage for a name on every run: the classic generator seeded
    // from the name's FNV-1a hash.
    uint32_t state = 2166136261u;
    for (const char c : name)
        state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
    Bytes garbage(std::max<size_t>(bytes.size(), 16));
    for (unsigned char& b : garbage)
    {
        state = state * 214013u + 2531011u;
        b = static_cast<unsigned char>(state >> 16);
    }
    return garbage;
}

// ---------------------------------------------------------------------------
// The player's files.

int32_t Int32At(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t b = 0; b < 4; ++b)
        value |= static_cast<uint32_t>(bytes[at + b]) << (8 * b);
    return static_cast<int32_t>(value);
}

void PutInt32(Bytes& bytes, int32_t value)
{
    for (size_t b = 0; b < 4; ++b)
        bytes.push_back(static_cast<unsigned char>((static_cast<uint32_t>(value) >> (8 * b)) & 0xff));
}

// A profiles file as far as its records are whole: a record is its name and
// its body's bytes.
struct ProfileRecord
{
    std::string Name;
    Bytes Body;
};
struct ProfilesFile
{
    int32_t Current = -1;
    std::vector<ProfileRecord> Whole;
    // Every record the count names is whole.
    bool WellFormed = false;
};

constexpr size_t kProfileBody = 2996;
// The Relax play-time total in a body: it grows with every Relax game left.
constexpr size_t kRelaxTimeAt = 472;
// The flag of the free opening hint in Quest, cleared in every profile at
// loading: the one part of a body that changes without being played.
constexpr size_t kQuestHintShownAt = 352;

// Two bodies of one profile that nobody played in between.
bool SameRecord(const Bytes& a, const Bytes& b)
{
    const auto hint = static_cast<std::ptrdiff_t>(kQuestHintShownAt);
    return a.size() == b.size() && a.size() >= kQuestHintShownAt + 4 &&
           std::equal(a.begin(), a.begin() + hint, b.begin()) &&
           std::equal(a.begin() + hint + 4, a.end(), b.begin() + hint + 4);
}

ProfilesFile ParseProfiles(const Bytes& bytes)
{
    ProfilesFile file;
    if (bytes.size() < 8)
        return file;
    const int32_t count = Int32At(bytes, 0);
    file.Current = Int32At(bytes, 4);
    size_t at = 8;
    for (int32_t i = 0; i < count; ++i)
    {
        if (at + 4 > bytes.size())
            return file;
        const int32_t length = Int32At(bytes, at);
        if (length < 0 || length > 27 || at + 4 + static_cast<size_t>(length) + kProfileBody > bytes.size())
            return file;
        const auto name = bytes.begin() + static_cast<std::ptrdiff_t>(at + 4);
        const auto body = name + length;
        file.Whole.push_back({std::string(name, body), Bytes(body, body + static_cast<std::ptrdiff_t>(kProfileBody))});
        at += 4 + static_cast<size_t>(length) + kProfileBody;
    }
    file.WellFormed = count >= 1;
    return file;
}

float RelaxTime(const ProfileRecord& record)
{
    float time = 0.0f;
    std::memcpy(&time, record.Body.data() + kRelaxTimeAt, sizeof time);
    return time;
}

// The player's files as an earlier sitting left them: the intact run's
// profile with its saved games and two copies of it under other names before
// it (the third is the current one, so that a file cut in half still holds a
// whole first record), a table of ten scores, options other than the
// defaults and the first Relax level saved loose. Empty when the intact run
// left no profile of one player.
std::map<std::string, Bytes> MakePlayerSeed(const fs::path& intact, const fs::path& data)
{
    std::map<std::string, Bytes> seed;
    Bytes played;
    const ProfilesFile profiles = ReadAll(intact / kProfiles, played) ? ParseProfiles(played) : ProfilesFile{};
    if (!profiles.WellFormed || profiles.Whole.size() != 1)
        return seed;
    Bytes& file = seed[kProfiles];
    PutInt32(file, 3);
    PutInt32(file, 2);
    for (const char* name : {"Bo", "Cy", ""})
    {
        const std::string named = *name ? name : profiles.Whole[0].Name;
        PutInt32(file, static_cast<int32_t>(named.size()));
        file.insert(file.end(), named.begin(), named.end());
        file.insert(file.end(), profiles.Whole[0].Body.begin(), profiles.Whole[0].Body.end());
    }
    Bytes& scores = seed[kScores];
    for (int i = 0; i < 10; ++i)
    {
        PutInt32(scores, 500 * (i + 1));
        char name[20] = {};
        std::snprintf(name, sizeof name, "Seed %d", i + 1);
        scores.insert(scores.end(), name, name + sizeof name);
    }
    const std::string options = "MUSIC VOLUME : 40\nSOUND VOLUME : 60\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
                                "RENDER : DX8\nFULLSCREEN : 0\n";
    seed[kOptions] = Bytes(options.begin(), options.end());
    unzFile zip = unzOpen((data / kArchive).string().c_str());
    Bytes level;
    unz_file_info info{};
    if (zip && unzLocateFile(zip, kSavedLevelMember, 0) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK)
    {
        level.resize(info.uncompressed_size);
        if (unzReadCurrentFile(zip, level.data(), static_cast<unsigned>(level.size())) !=
            static_cast<int>(level.size()))
            level.clear();
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    if (level.empty())
        return {};
    seed[kSavedLevel] = level;
    return seed;
}

// The copy of a player's file in the working folder, where saves land while
// Data/ cannot be written ("Data/profiles.dat" is "profiles.dat"; the options
// are there alone).
std::string WorkingCopy(const std::string& path)
{
    return path.rfind("Data/", 0) == 0 ? path.substr(5) : path;
}

// The seed's profiles with the played profile's Relax time 1000 s longer: the
// later of two sittings of one player.
Bytes Later(const Bytes& profiles)
{
    Bytes later = profiles;
    const ProfilesFile file = ParseProfiles(profiles);
    size_t at = 8;
    for (int32_t i = 0; i < static_cast<int32_t>(file.Whole.size()); ++i)
    {
        at += 4 + file.Whole[static_cast<size_t>(i)].Name.size();
        if (i == file.Current)
        {
            const float time = RelaxTime(file.Whole[static_cast<size_t>(i)]) + 1000.0f;
            std::memcpy(later.data() + at + kRelaxTimeAt, &time, sizeof time);
        }
        at += kProfileBody;
    }
    return later;
}

// A profiles file of one player, BOB, with the played profile's record.
Bytes AnotherPlayer(const Bytes& profiles)
{
    const ProfilesFile file = ParseProfiles(profiles);
    Bytes bob;
    PutInt32(bob, 1);
    PutInt32(bob, 0);
    PutInt32(bob, 3);
    for (const char c : std::string("BOB"))
        bob.push_back(static_cast<unsigned char>(c));
    const Bytes& body = file.Whole[static_cast<size_t>(file.Current)].Body;
    bob.insert(bob.end(), body.begin(), body.end());
    return bob;
}

// The folders' modes of a sitting in a run of them: Data/ and every folder in
// it read-only (0555) or open to every user (0777); the game folder is open.
void SetDataModes(bool readOnly)
{
    std::error_code error;
    fs::permissions(".", fs::perms::all, error);
    std::vector<fs::path> folders{"Data"};
    for (fs::recursive_directory_iterator it("Data", error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.push_back(it->path());
    for (const fs::path& folder : folders)
        fs::permissions(folder, readOnly ? fs::perms(0555) : fs::perms::all, error);
}

// A sitting's Relax times, from its report: at the menu and at its quit
// (negative when it has none).
struct SittingRelax
{
    float Loaded = -1.0f;
    float Left = -1.0f;
};

// The Relax times a sitting's report gives; false, and none, when it gives
// no two numbers.
bool RelaxTimes(const std::string& report, SittingRelax& relax)
{
    relax = SittingRelax{};
    const size_t at = report.find("\nrelax ");
    if (at == std::string::npos)
        return false;
    std::istringstream in(report.substr(at + 7));
    std::string first, second;
    in >> first >> second;
    char* end = nullptr;
    const float loaded = std::strtof(first.c_str(), &end);
    if (first.empty() || !end || *end != '\0')
        return false;
    const float left = std::strtof(second.c_str(), &end);
    if (second.empty() || !end || *end != '\0')
        return false;
    relax = SittingRelax{loaded, left};
    return true;
}

// The heading of a notice the player was given, from its note ("told HEADING
// WHERE: LINES").
std::string NoticeHeading(const std::string& note)
{
    const std::string rest = note.substr(std::strlen(kToldNote));
    return rest.substr(0, std::min(rest.find(" at "), rest.find(" after ")));
}

// The three lines of a notice, from its note; empty for a note without them.
std::vector<std::string> NoticeLines(const std::string& note)
{
    std::vector<std::string> lines;
    size_t at = note.find(kNoticeLines);
    if (at == std::string::npos)
        return lines;
    at += std::strlen(kNoticeLines);
    for (size_t end; (end = note.find(kNoticeLineBreak, at)) != std::string::npos;
         at = end + std::strlen(kNoticeLineBreak))
        lines.push_back(note.substr(at, end - at));
    lines.push_back(note.substr(at));
    return lines;
}

// The Relax play time of the current profile in the profiles file at path;
// negative when it holds no whole current profile.
float SavedRelaxTime(const fs::path& path)
{
    Bytes bytes;
    const ProfilesFile file = ReadAll(path, bytes) ? ParseProfiles(bytes) : ProfilesFile{};
    if (!file.WellFormed || file.Current < 0 || file.Current >= static_cast<int32_t>(file.Whole.size()))
        return -1.0f;
    return RelaxTime(file.Whole[static_cast<size_t>(file.Current)]);
}

// The regular files of the working folder and of Data/ in it, by their path
// from the working folder ("x", "Data/x"); one folder under two names (Data
// a link back to the working folder) is listed once.
std::vector<fs::path> GameFolderFiles()
{
    std::vector<fs::path> files;
    for (const char* folder : {"", "Data"})
    {
        std::error_code error;
        if (*folder && fs::equivalent(folder, ".", error))
            continue;
        for (fs::directory_iterator it(*folder ? folder : ".", error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                files.push_back(fs::path(folder) / it->path().filename());
    }
    return files;
}

// The file of the working folder a notice names ("x" or "Data/x", its front
// cut to "..." where the line is too long for the notice); empty when there
// is none.
fs::path NamedFile(const std::string& named)
{
    const bool cut = named.rfind("...", 0) == 0;
    const std::string tail = cut ? named.substr(3) : named;
    for (const fs::path& path : GameFolderFiles())
    {
        const std::string name = path.generic_string();
        if (cut ? name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0
                : name == named)
            return path;
    }
    return {};
}

// A kept copy's name beside "profiles.dat": its kind ("unread", "damaged")
// and its number as its digits, of any length ("1" for "profiles.dat.unread",
// "N" for ".unread.N"); no digits for any other name.
struct KeptName
{
    std::string Kind;
    std::string Number;
};

KeptName KeptNameOf(const std::string& name)
{
    for (const char* kind : {"unread", "damaged"})
    {
        const std::string prefix = std::string("profiles.dat.") + kind;
        if (name.rfind(prefix, 0) != 0)
            continue;
        if (name.size() == prefix.size())
            return {kind, "1"};
        const std::string digits = name.substr(prefix.size() + 1);
        const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        if (name[prefix.size()] != '.' || digits.empty() || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), digit))
            return {};
        return {kind, digits};
    }
    return {};
}

// Whether kept copy number a comes before b (numbers without leading zeros).
bool NumberBefore(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A run of sittings in the working folder, each a Relax game played on in a
// process of its own: "ro" and "rw" as the player (another user) with Data/
// read-only or writable, "root" as a run with sudo. Words after a "+" come
// first: "+plant" puts a profiles file of another player, whole and
// different at every sitting, in the game folder; "+block" puts a folder in
// the place of the record a save in the working folder leaves beside it;
// "+forget" deletes that record; "+abslink" makes the link Data, which leads
// back to the game folder, an absolute one; "+kill" kills the sitting at its
// last save of the profiles, between the record and the rename, which must
// leave the save's temporary (the game's save at MAIN MENU before it has
// landed). After a sitting whose saves land in Data/ no temporary may stay
// in the game folder. Each sitting must start from
// what the last save that landed left (a sitting told its game or its
// profiles were not saved saved nothing), or, when a notice said which copy
// it read, from that copy, the other then being in the file the notice
// named. Every planted file and every whole copy kept before the run must
// still be in a file at the end, and a planted file kept aside takes a number
// after those of the copies kept beside it before. The report passes the
// notices of every sitting on.
int Sittings(const std::string& script)
{
    std::vector<std::string> steps;
    std::istringstream list(script);
    for (std::string step; std::getline(list, step, ',');)
        steps.push_back(step);
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string working = WorkingCopy(kProfiles);
    const std::string record = working + ".beside";
    // Whole files that must still be in a file at the end, by what the report
    // calls them: the copies kept before the run, then the planted files.
    std::vector<std::pair<std::string, Bytes>> mustStay;
    std::vector<std::pair<std::string, Bytes>> planted;
    // The highest number of each kind of kept copy, by folder ("Data/unread").
    std::map<std::string, std::string> highestKept;
    for (const fs::path& path : GameFolderFiles())
    {
        const KeptName kept = KeptNameOf(path.filename().string());
        Bytes bytes;
        if (kept.Number.empty() || !ReadAll(path, bytes))
            continue;
        std::string& highest = highestKept[(path.parent_path() / kept.Kind).generic_string()];
        if (NumberBefore(highest, kept.Number))
            highest = kept.Number;
        if (ParseProfiles(bytes).WellFormed)
            mustStay.emplace_back("the kept copy " + path.generic_string(), std::move(bytes));
    }
    std::vector<std::string> told;
    float firstLoaded = -1.0f;
    float lastLeft = -1.0f;
    const auto stuck = [&steps](size_t at, const std::string& why) {
        std::ofstream(kPlayerFile) << "stuck sitting " << at + 1 << " of " << steps.size() << " (" << steps[at]
                                   << "): " << why << "\n";
        return 0;
    };
    for (size_t k = 0; k < steps.size(); ++k)
    {
        const std::string& step = steps[k];
        const auto with = [&step](const char* word) { return step.find(word) != std::string::npos; };
        const std::string who = step.substr(0, step.find('+'));
        std::error_code error;
        if (with("+abslink"))
        {
            const fs::path home = fs::current_path(error);
            if (!fs::is_symlink(fs::symlink_status("Data", error)))
                return stuck(k, "Data is no link to make absolute");
            fs::remove("Data", error);
            fs::create_symlink(home, "Data", error);
            if (error)
                return stuck(k, "the link Data could not be made absolute: " + error.message());
        }
        SetDataModes(who == "ro");
        if (with("+block") && !fs::create_directory(record, error))
            return stuck(k, "no folder could be put in the place of " + record);
        if (with("+forget") && !fs::remove(record, error))
            return stuck(k, "no record " + record + " to delete");
        if (with("+plant"))
        {
            Bytes profiles;
            ReadAll("Data/profiles.dat", profiles);
            const ProfilesFile file = ParseProfiles(profiles);
            if (file.Whole.empty())
                return stuck(k, "no whole profile to plant another player's from");
            Bytes other;
            const std::string name = "P" + std::to_string(k + 1);
            PutInt32(other, 1);
            PutInt32(other, 0);
            PutInt32(other, static_cast<int32_t>(name.size()));
            other.insert(other.end(), name.begin(), name.end());
            other.insert(other.end(), file.Whole[0].Body.begin(), file.Whole[0].Body.end());
            WriteAll("profiles.dat", other);
            planted.emplace_back("the profiles file of " + name, other);
        }
        // What each copy holds before the sitting, for a notice of which it read.
        const std::map<std::string, float> before{{working, SavedRelaxTime(working)},
                                                  {kProfiles, SavedRelaxTime(kProfiles)}};
        std::vector<std::string> words{self, "--play", "--relax"};
        if (who != "root")
            words.push_back("--another-user");
        const bool killed = with("+kill");
        if (killed)
            words.push_back("--killed-at-quit");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int status = 0;
        const bool ended = RunSelf(self, argv.data(), status) &&
                           (killed ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                   : WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string report = ReadText(kPlayerFile);
        SittingRelax relax;
        if (!ended)
            return stuck(k, std::string(killed ? "the sitting was not killed at its last save"
                                               : "the sitting did not end by itself") +
                                " (status " + std::to_string(status) + ")");
        if (killed && !fs::is_regular_file(working + ".tmp", error))
            return stuck(k, "the kill left no temporary of the save beside " + working);
        if (report.rfind("done", 0) != 0)
            return stuck(k, report.substr(0, report.find('\n')));
        if (!RelaxTimes(report, relax) || relax.Left <= relax.Loaded)
            return stuck(k, "the Relax game was not played on");
        bool notSaved = false;
        bool saidWhichRead = false;
        std::istringstream lines(report);
        const std::string toldNote = std::string("note ") + kToldNote;
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind(toldNote, 0) != 0)
                continue;
            const std::string note = line.substr(5);
            const std::string heading = NoticeHeading(note);
            const std::vector<std::string> shown = NoticeLines(note);
            notSaved = notSaved || heading == "GAME NOT SAVED" || heading == "PROFILES NOT SAVED";
            if (shown.size() == 3 && shown[0].rfind("READ: ", 0) == 0 && shown[1] == "THE OTHER COPY IS IN")
            {
                const std::string read = shown[0].substr(6);
                const auto readCopy = before.find(read);
                if (readCopy == before.end())
                    return stuck(k, heading + " says " + read + " was read, which is no copy of the profiles");
                if (relax.Loaded != readCopy->second)
                    return stuck(k, "it started from a Relax time of " + std::to_string(relax.Loaded) +
                                        " s, not the " + std::to_string(readCopy->second) + " s of " + read +
                                        ", which " + heading + " says was read");
                const float other = before.at(read == working ? std::string(kProfiles) : working);
                const fs::path holder = NamedFile(shown[2]);
                if (other < 0.0f || holder.empty() || SavedRelaxTime(holder) != other)
                    return stuck(k, heading + " says the other copy (" + std::to_string(other) + " s) is in " +
                                        shown[2] + ", which does not hold it");
                saidWhichRead = true;
            }
            // Passed on with the sitting it came in.
            const size_t where = note.find(kNoticeLines);
            told.push_back(note.substr(0, where) + " in sitting " + std::to_string(k + 1) +
                           (where == std::string::npos ? std::string() : note.substr(where)));
        }
        if (k > 0 && !saidWhichRead && relax.Loaded != lastLeft)
            return stuck(k, "it started from a Relax time of " + std::to_string(relax.Loaded) + " s, not the " +
                                std::to_string(lastLeft) + " s the last sitting saved");
        if (k == 0)
            firstLoaded = lastLeft = relax.Loaded;
        if (!notSaved)
            lastLeft = relax.Left;
        // Where saves land in Data/, a temporary that a kill left beside the
        // game folder's copy goes with the first save that lands.
        if (who != "ro")
            for (const fs::path& path : GameFolderFiles())
                if (path.extension() == ".tmp")
                    return stuck(k, "the temporary " + path.generic_string() + " stays after the saves landed");
    }
    SetDataModes(false);
    // Every planted file and every whole kept copy is still in a file of the
    // game folder; a planted file kept aside is numbered after the copies
    // kept beside it before.
    std::vector<std::pair<fs::path, Bytes>> there;
    for (const fs::path& path : GameFolderFiles())
    {
        Bytes bytes;
        if (ReadAll(path, bytes))
            there.emplace_back(path, std::move(bytes));
    }
    mustStay.insert(mustStay.end(), planted.begin(), planted.end());
    for (const auto& [name, bytes] : mustStay)
        if (std::none_of(there.begin(), there.end(), [&bytes](const auto& file) { return file.second == bytes; }))
            return stuck(steps.size() - 1, name + " is lost");
    for (const auto& [name, bytes] : planted)
        for (const auto& [path, held] : there)
        {
            const KeptName kept = KeptNameOf(path.filename().string());
            if (held != bytes || kept.Number.empty())
                continue;
            std::string& highest = highestKept[(path.parent_path() / kept.Kind).generic_string()];
            if (!NumberBefore(highest, kept.Number))
                return stuck(steps.size() - 1, name + " is kept as " + path.generic_string() + ", not after the " +
                                                   kept.Kind + " copy numbered " + highest);
            highest = kept.Number;
        }
    std::ofstream out(kPlayerFile);
    out << "done\nnote " << steps.size() << " sittings, each continued the last save that landed\n";
    if (!planted.empty())
        out << "note the " << planted.size() << " planted profiles files all kept\n";
    for (const std::string& note : told)
        out << "note " << note << "\n";
    out << "relax " << std::hexfloat << firstLoaded << " " << lastLeft << "\n";
    return 0;
}

// Another player's whole file kept aside by an earlier sitting beside the
// game folder's copy, where planted files are found, numbered 999999999: the
// copies kept after it take numbers of ten digits.
constexpr const char* kKeptAtTheBound = "profiles.dat.unread.999999999";
// A damaged copy kept by hand under the longest name a folder takes (255
// bytes): a number after its own does not fit.
const std::string kKeptAtTheNameLimit = "Data/profiles.dat.damaged." + std::string(234, '9');

// The player's files at the start of a case, by their path in the game
// folder: the seed's, with the case's file damaged (or removed), or with the
// copies the case's folder damage plants.
std::map<std::string, Bytes> PlantedFiles(const std::map<std::string, Bytes>& seed, const DataFile& file,
                                          Damage damage)
{
    std::map<std::string, Bytes> planted = seed;
    if (file.Name != kAllPlayerFiles)
    {
        if (damage == Damage::Removed)
            planted.erase(file.Name);
        else if (planted.count(file.Name))
            planted[file.Name] = Damaged(planted[file.Name], damage, file.Name);
        return planted;
    }
    const Bytes profiles = planted[kProfiles];
    const std::string working = WorkingCopy(kProfiles);
    switch (damage)
    {
    case Damage::AheadInWorking:
    case Damage::Copied:
        planted[kProfiles] = Later(profiles);
        planted[working] = profiles;
        break;
    case Damage::EqualTimes:
        planted[working] = Later(profiles);
        break;
    case Damage::TwoPlayers:
        planted[working] = AnotherPlayer(profiles);
        break;
    case Damage::GarbageNewer:
        planted[working] = Damaged(profiles, Damage::Garbage, working);
        break;
    case Damage::SameDamage:
        planted[kProfiles] = Damaged(profiles, Damage::Half, kProfiles);
        break;
    case Damage::TemporaryLinks:
        // Written by the start: their temporaries are tried too.
        planted.erase(kScores);
        planted.erase(kOptions);
        break;
    case Damage::DamagedWhereSavesLand:
        planted[kProfiles] = Damaged(profiles, Damage::Garbage, kProfiles);
        planted[working] = profiles;
        break;
    case Damage::BothChanged:
    {
        // A record of a save beside the data folder's copy that neither copy
        // matches any more.
        planted[working] = Later(profiles);
        const std::string stale = "data 4 0 0 0000000000000000\nsaved 4 0 0 0000000000000000\n";
        planted[working + ".beside"] = Bytes(stale.begin(), stale.end());
        break;
    }
    case Damage::KeptAtTheBound:
        planted[kKeptAtTheBound] = AnotherPlayer(profiles);
        break;
    case Damage::KeptAtTheNameLimit:
        planted[kProfiles] = Damaged(profiles, Damage::Garbage, kProfiles);
        planted[working] = profiles;
        planted[kKeptAtTheNameLimit] = AnotherPlayer(profiles);
        break;
    case Damage::ReadOnlyNoScores:
        planted.erase(kScores);
        break;
    default:
        break;
    }
    return planted;
}

// Where the links of a case point: beside its game folder, outside it.
fs::path OutsideOf(const fs::path& folder)
{
    return folder.parent_path() / (folder.filename().string() + ".outside");
}

// The temporary files' places the links take, and where each points ("" for
// nowhere: a dangling link).
const std::pair<const char*, const char*> kTemporaryLinks[] = {
    {"Data/profiles.dat.tmp", "profiles"},
    {"Data/Scores.dat.tmp", ""},
    {"options.ini.tmp", "options"},
};

// The modes the child of a case plays under, set by the parent as root: Data/
// read-only (and the game folder, for a read-only install), or a profiles
// file nobody but its owner may read in folders the child may write; the
// modes to put back.
FolderModes ModesForTheChild(const fs::path& folder, Damage damage)
{
    const DamageKind& kind = KindOf(damage);
    if (kind.ReadOnlyData)
    {
        FolderModes modes = MakeReadOnly(folder / "Data", folder);
        std::error_code error;
        if (damage == Damage::ReadOnlyNoScores)
        {
            modes.emplace_back(folder, fs::status(folder, error).permissions());
            fs::permissions(folder, fs::perms(0555), error);
        }
        return modes;
    }
    FolderModes modes;
    // A run of sittings sets the modes of each itself; its players, other
    // users, must reach every folder.
    if (*kind.Sittings)
    {
        std::error_code error;
        std::vector<fs::path> folders{folder, folder / "Data"};
        for (fs::recursive_directory_iterator it(folder / "Data", error), end; !error && it != end;
             it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                folders.push_back(it->path());
        for (const fs::path& path : folders)
        {
            modes.emplace_back(path, fs::status(path, error).permissions());
            fs::permissions(path, fs::perms::all, error);
        }
        return modes;
    }
    if (damage != Damage::Unreadable)
        return modes;
    std::error_code error;
    for (const fs::path& path : {folder, folder / "Data"})
    {
        modes.emplace_back(path, fs::status(path, error).permissions());
        fs::permissions(path, fs::perms::all, error);
    }
    fs::permissions(folder / kProfiles, fs::perms::owner_read | fs::perms::owner_write, error);
    return modes;
}

// A player's file as the next start reads it, with the game's own rules, in
// the game folder: the profiles and the level through the files manager, the
// scores and the options as the saved files they are. A case played as
// another user is read as that user, under the same modes. Empty when there
// is none.
Bytes ReadAsTheNextStart(const fs::path& folder, const std::string& path, Damage damage)
{
    const auto read = [folder, path]() -> std::string {
        std::error_code error;
        const fs::path back = fs::current_path(error);
        fs::current_path(folder, error);
        std::string bytes;
        GVString name = WorkingCopy(path);
        std::replace(name.begin(), name.end(), '/', '\\');
        if (path == kScores || path == kOptions)
            bytes = GVFilesManager::ReadSavedFile(path == kScores ? "Data\\" : "", name, size_t{1} << 20).Bytes;
        else
        {
            // As the game reads them, a damaged copy giving way to a whole one.
            GVFilesManager files;
            files.SetSearchPath("Data", false);
            const SERIALIZE::GVSavedTest worth =
                path == kProfiles ? KVRProfilesWorth : [](const std::string& level) {
                    return KVRField::IsWholeLevel(level) ? SERIALIZE::GVSavedWorth::Whole
                                                         : SERIALIZE::GVSavedWorth::Nothing;
                };
            bytes = files.ReadFile(name, size_t{1} << 20, worth).Bytes;
        }
        fs::current_path(back, error);
        return bytes;
    };
    std::string bytes;
    if (KindOf(damage).AnotherUser)
    {
        const FolderModes modes = ModesForTheChild(folder, damage);
        if (!RunAsAnotherUser(read, bytes))
            bytes.clear();
        PutModesBack(modes);
    }
    else
        bytes = read();
    return Bytes(bytes.begin(), bytes.end());
}

// The copies the game kept aside of a file, beside either of its copies,
// with their names.
std::vector<std::pair<fs::path, Bytes>> KeptCopies(const fs::path& folder, const std::string& path)
{
    std::vector<std::pair<fs::path, Bytes>> kept;
    const std::string base = fs::path(path).filename().string();
    std::error_code error;
    const fs::path data = (folder / path).parent_path(), home = (folder / WorkingCopy(path)).parent_path();
    // Data linked back to the game folder is one folder under two names.
    const bool one = data == home || fs::equivalent(data, home, error);
    for (const fs::path& where : one ? std::vector<fs::path>{data} : std::vector<fs::path>{data, home})
        for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error))
        {
            const std::string name = it->path().filename().string();
            if (name.rfind(base + ".damaged", 0) != 0 && name.rfind(base + ".unread", 0) != 0)
                continue;
            Bytes bytes;
            if (ReadAll(it->path(), bytes))
                kept.emplace_back(it->path(), std::move(bytes));
        }
    return kept;
}

// How many copies of each kind ("damaged", "unread") lie beside each copy of
// the file; the game keeps at most three of a kind.
std::map<std::string, int> KeptCounts(const std::vector<std::pair<fs::path, Bytes>>& kept, const std::string& path)
{
    std::map<std::string, int> counts;
    const std::string base = fs::path(path).filename().string();
    for (const auto& [where, bytes] : kept)
    {
        const std::string name = where.filename().string();
        const std::string kind = name.rfind(base + ".damaged", 0) == 0 ? "damaged" : "unread";
        ++counts[where.parent_path().filename().string() + "/" + kind];
    }
    return counts;
}

// The lines of a text, each with its line end; a last line without one is not whole.
std::vector<std::string> WholeLines(const Bytes& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (const unsigned char c : bytes)
    {
        line += static_cast<char>(c);
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

// A score record as the game reads it: the score and the name up to its
// terminator, at most 19 characters.
std::vector<std::pair<int32_t, std::string>> ScoreRecords(const Bytes& bytes)
{
    std::vector<std::pair<int32_t, std::string>> records;
    for (size_t at = 0; at + 24 <= bytes.size() && records.size() < 10; at += 24)
    {
        const char* name = reinterpret_cast<const char*>(bytes.data() + at + 4);
        records.emplace_back(Int32At(bytes, at), std::string(name, strnlen(name, 19)));
    }
    return records;
}

// The copy of the profiles the rules say a sitting plays on: the data
// folder's while it can be written, else the working folder's when there is
// one.
std::string CopyPlayedOn(const std::map<std::string, Bytes>& planted, Damage damage)
{
    const std::string working = WorkingCopy(kProfiles);
    // A damaged copy where saves land gives way to the whole one.
    if (damage == Damage::DamagedWhereSavesLand || damage == Damage::KeptAtTheNameLimit)
        return working;
    return KindOf(damage).ReadOnlyData && planted.count(working) ? working : std::string(kProfiles);
}

// Whether the player's files after a case still hold every record that was
// whole at its start (in any copy), in the copy the next start reads, in a
// copy the game kept aside, or in a copy left as it was; and, for the
// folder's damages, that the saves came back at the next start (read-only,
// the copies' table) or were reported and left every file as it was (full
// disk), that the player was told what the damage calls for and nothing
// else, that no more than three copies of a kind are kept, and that nothing
// outside the game folder changed. Faults and remarks are added.
void JudgePlayerFiles(const fs::path& folder, const std::map<std::string, Bytes>& seed, const DataFile& file,
                      Damage damage, const std::vector<std::string>& notes, const SittingRelax& relax,
                      const std::string& errors,
                      std::vector<std::string>& faults, std::vector<std::string>& remarks)
{
    const std::map<std::string, Bytes> planted = PlantedFiles(seed, file, damage);
    for (const char* path : kPlayerFiles)
    {
        // The copies planted of this file, each with its bytes at the start.
        std::vector<std::pair<std::string, Bytes>> copies;
        for (const std::string& copy : {std::string(path), WorkingCopy(path)})
            if (planted.count(copy) && std::none_of(copies.begin(), copies.end(),
                                                    [&copy](const auto& c) { return c.first == copy; }))
                copies.emplace_back(copy, planted.at(copy));
        const Bytes after = ReadAsTheNextStart(folder, path, damage);
        const std::vector<std::pair<fs::path, Bytes>> kept = KeptCopies(folder, path);
        // The same bytes are kept once; beyond three copies of a kind, each
        // holds a whole record.
        for (size_t i = 0; i < kept.size(); ++i)
            for (size_t j = i + 1; j < kept.size(); ++j)
                if (kept[i].second == kept[j].second)
                    faults.push_back(kept[i].first.filename().string() + " and " + kept[j].first.filename().string() +
                                     " hold the same bytes");
        const auto holdsARecord = [&path](const Bytes& bytes) {
            if (path == std::string(kProfiles))
                return !ParseProfiles(bytes).Whole.empty();
            return path == std::string(kScores) ? !ScoreRecords(bytes).empty() : !bytes.empty();
        };
        const std::map<std::string, int> counts = KeptCounts(kept, path);
        for (const auto& [where, bytes] : kept)
        {
            const std::string name = where.filename().string();
            const std::string kind = name.find(".damaged") != std::string::npos ? "damaged" : "unread";
            if (counts.at(where.parent_path().filename().string() + "/" + kind) > 3 && !holdsARecord(bytes))
                faults.push_back("more than three " + kind + " copies of " + path + " are kept, and " + name +
                                 " holds no whole record");
        }
        // Every file that holds the player's records now.
        std::vector<Bytes> onDisk{after};
        for (const auto& [where, bytes] : kept)
            onDisk.push_back(bytes);
        for (const std::string& copy : {std::string(path), WorkingCopy(path)})
        {
            Bytes bytes;
            if (ReadAll(folder / copy, bytes))
                onDisk.push_back(bytes);
        }
        const auto stillThere = [&onDisk](const Bytes& bytes) {
            return std::find(onDisk.begin(), onDisk.end(), bytes) != onDisk.end();
        };
        if (damage == Damage::FullDisk && !copies.empty() && after != copies.front().second)
            faults.push_back(std::string(path) + " changed on a full disk");
        if (path == std::string(kProfiles))
        {
            const ProfilesFile now = ParseProfiles(after);
            const std::string current = now.Current >= 0 && now.Current < static_cast<int32_t>(now.Whole.size())
                                            ? now.Whole[static_cast<size_t>(now.Current)].Name
                                            : std::string();
            std::vector<ProfileRecord> records;
            for (const Bytes& bytes : onDisk)
            {
                const ProfilesFile parsed = ParseProfiles(bytes);
                records.insert(records.end(), parsed.Whole.begin(), parsed.Whole.end());
            }
            const std::string playedOn = CopyPlayedOn(planted, damage);
            for (const auto& [copy, start] : copies)
            {
                const ProfilesFile before = ParseProfiles(start);
                if (!before.WellFormed && !stillThere(start))
                    faults.push_back("the damaged " + copy + " was written over without a kept copy");
                for (const ProfileRecord& record : before.Whole)
                {
                    // The profile played changed: its name stands for it.
                    const bool played = copy == playedOn && record.Name == current;
                    if (!played && std::none_of(records.begin(), records.end(), [&record](const ProfileRecord& r) {
                            return r.Name == record.Name && SameRecord(r.Body, record.Body);
                        }))
                        faults.push_back("profile " + record.Name + " of " + copy + " is lost");
                }
            }
            // The sitting started from the copy the rules read (its Relax
            // time at the menu is that copy's), and the next start loads
            // what it saved (the Relax time it left).
            const bool relaxPlayed = damage == Damage::ReadOnly || std::string(KindOf(damage).Sitting) == "--relax" ||
                                     *KindOf(damage).Sittings;
            if (relaxPlayed && damage != Damage::Unreadable)
            {
                const ProfilesFile start = ParseProfiles(planted.count(playedOn) ? planted.at(playedOn) : Bytes());
                const auto named = [&current](const ProfileRecord& r) { return r.Name == current; };
                const auto played = std::find_if(now.Whole.begin(), now.Whole.end(), named);
                const auto was = std::find_if(start.Whole.begin(), start.Whole.end(), named);
                if (played == now.Whole.end() || was == start.Whole.end() || relax.Loaded != RelaxTime(*was) ||
                    RelaxTime(*played) != relax.Left)
                    faults.push_back("the next start does not load what this sitting saved over " + playedOn);
                else
                    remarks.push_back("the next start loads what this sitting saved over " + playedOn);
            }
        }
        else if (path == std::string(kScores))
        {
            std::vector<std::pair<int32_t, std::string>> records;
            for (const Bytes& bytes : onDisk)
            {
                const auto some = ScoreRecords(bytes);
                records.insert(records.end(), some.begin(), some.end());
            }
            for (const auto& [copy, start] : copies)
            {
                if (start.size() < 240 && !stillThere(start))
                    faults.push_back("the damaged " + copy + " was written over without a kept copy");
                for (const auto& record : ScoreRecords(start))
                    if (std::find(records.begin(), records.end(), record) == records.end())
                        faults.push_back("the score " + std::to_string(record.first) + " of " + record.second +
                                         " is lost");
            }
        }
        else if (path == std::string(kOptions))
        {
            std::vector<std::string> lines;
            for (const Bytes& bytes : onDisk)
            {
                const auto some = WholeLines(bytes);
                lines.insert(lines.end(), some.begin(), some.end());
            }
            for (const auto& [copy, start] : copies)
                for (const std::string& line : WholeLines(start))
                    if (std::find(lines.begin(), lines.end(), line) == lines.end())
                        faults.push_back("the options line \"" + line.substr(0, line.size() - 1) + "\" is lost");
        }
        else
        {
            for (const auto& [copy, start] : copies)
                if (after != start && !stillThere(start))
                    faults.push_back(copy + " was written by the game");
        }
    }

    // What the player was told, by the notices' headings.
    std::map<std::string, int> told;
    for (const std::string& note : notes)
        if (note.rfind(kToldNote, 0) == 0)
            ++told[NoticeHeading(note)];
    std::map<std::string, int> expected;
    if (damage == Damage::FullDisk)
    {
        // Quest and Relax are saved by MAIN MENU, and neither lands; the
        // profiles written after Logic do not either, which is told once.
        expected = {{"GAME NOT SAVED", 2}, {"PROFILES NOT SAVED", 1}};
        if (errors.find("Profiles_Save() - Can't") == std::string::npos)
            faults.push_back("the log's lines did not reach standard error");
    }
    else if (damage == Damage::Unreadable)
        expected = {{"PROFILES NOT READ", 1}};
    else if (damage == Damage::BothChanged)
        expected = {{"TWO COPIES CHANGED", 1}};
    else if (damage == Damage::AheadInWorking || damage == Damage::Copied || damage == Damage::EqualTimes ||
             damage == Damage::TwoPlayers || damage == Damage::RecordDeleted)
        // Two whole copies that differ, and no record beside either.
        expected = {{"TWO COPIES FOUND", 1}};
    else if (damage == Damage::ReplacedByHand || damage == Damage::UnlandedThenPlanted)
        // A record beside a file that is no save it describes orders nothing.
        expected = {{"TWO COPIES FOUND", 1}};
    else if (damage == Damage::FiveSetAside || damage == Damage::KeptAtTheBound)
    {
        // Another player's whole file in the game folder before each sitting,
        // with no record beside it: each is told.
        const std::string sittings = KindOf(damage).Sittings;
        expected = {{"TWO COPIES FOUND", static_cast<int>(std::count(sittings.begin(), sittings.end(), '+'))}};
    }
    else if (damage == Damage::ReadOnlyNoScores)
        expected = {{"SCORE NOT SAVED", 1}, {"PROFILES NOT SAVED", 1}};
    else if (damage == Damage::RecordBlocked)
    {
        // The save that could not leave its record is told as not saved
        // (the run of sittings then saw the next start continue the save
        // before it); the profiles' own notice may come with it, once.
        expected["GAME NOT SAVED"] = 1;
        if (told.count("PROFILES NOT SAVED"))
            expected["PROFILES NOT SAVED"] = 1;
    }
    if (told != expected)
    {
        const auto list = [](const std::map<std::string, int>& headings) {
            std::string said;
            for (const auto& [heading, count] : headings)
                said += (said.empty() ? "" : ", ") + heading + " " + std::to_string(count) + " times";
            return said.empty() ? std::string("nothing") : said;
        };
        faults.push_back("the player was told " + list(told) + ", not " + list(expected));
    }

    if (damage == Damage::SameDamage)
    {
        // The same bytes are kept once, however many starts find them.
        const int damagedCopies = KeptCounts(KeptCopies(folder, kProfiles), kProfiles)["Data/damaged"];
        if (damagedCopies != 1)
            faults.push_back(std::to_string(damagedCopies) + " damaged copies of profiles.dat are kept, not 1");
        else
            remarks.push_back("the damaged profiles.dat kept once");
    }
    if (damage == Damage::TemporaryLinks)
    {
        const fs::path outside = OutsideOf(folder);
        for (const auto& [place, target] : kTemporaryLinks)
        {
            if (*target && ReadText(outside / target) != std::string("outside ") + target)
                faults.push_back(std::string("the file outside the game folder that ") + place +
                                 " pointed to changed");
            if (fs::exists(fs::symlink_status(folder / place)))
                faults.push_back(std::string(place) + " is still there");
        }
        if (fs::exists(fs::symlink_status(outside / "nowhere")))
            faults.push_back("a dangling link made its target outside the game folder");
    }
}

// Copies the archive member by member, raw (no inflating and deflating again),
// except the damaged member: left out, or written whole with its new bytes.
bool RewriteArchive(const fs::path& from, const fs::path& to, const std::string& member, Damage damage)
{
    unzFile in = unzOpen(from.string().c_str());
    if (in == nullptr)
        return false;
    zipFile out = zipOpen(to.string().c_str(), APPEND_STATUS_CREATE);
    if (out == nullptr)
    {
        unzClose(in);
        return false;
    }
    bool ok = true;
    for (int at = unzGoToFirstFile(in); ok && at == UNZ_OK; at = unzGoToNextFile(in))
    {
        unz_file_info info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            ok = false;
            break;
        }
        zip_fileinfo stamp{};
        stamp.dosDate = info.dosDate;
        const bool target = member == name;
        if (target && damage == Damage::Removed)
            continue;
        int method = 0, level = 0;
        if (unzOpenCurrentFile2(in, &method, &level, target ? 0 : 1) != UNZ_OK)
        {
            ok = false;
            break;
        }
        Bytes bytes(target ? info.uncompressed_size : info.compressed_size);
        const int read = bytes.empty() ? 0 : unzReadCurrentFile(in, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(in);
        if (read != static_cast<int>(bytes.size()))
        {
            ok = false;
            break;
        }
        if (target)
        {
            bytes = Damaged(bytes, damage, name);
            ok = zipOpenNewFileInZip(out, name, &stamp, nullptr, 0, nullptr, 0, nullptr, 0, 0) == ZIP_OK &&
                 zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                 zipCloseFileInZip(out) == ZIP_OK;
        }
        else
            ok = zipOpenNewFileInZip2(out, name, &stamp, nullptr, 0, nullptr, 0, nullptr, method, level, 1) ==
                     ZIP_OK &&
                 (bytes.empty() ||
                  zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK) &&
                 zipCloseFileInZipRaw(out, info.uncompressed_size, info.crc) == ZIP_OK;
    }
    if (zipClose(out, nullptr) != ZIP_OK)
        ok = false;
    unzClose(in);
    return ok;
}

// Makes `to` show `from` through links, except the entry `path` (relative,
// "/" between folders): its folders are made real and linked entry by entry,
// and the file itself is left for the caller. The generator's record stays out.
// With copy, the entries are copied instead: a child playing as another user
// cannot follow a link into a checkout whose path it may not enter.
bool MirrorExcept(const fs::path& from, const fs::path& to, const std::string& path, bool copy = false)
{
    std::error_code error;
    fs::create_directories(to, error);
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& entry : fs::directory_iterator(from, error))
    {
        const std::string name = entry.path().filename().string();
        if (name == kRecord)
            continue;
        if (name == head)
        {
            if (slash != std::string::npos && !MirrorExcept(entry.path(), to / name, path.substr(slash + 1), copy))
                return false;
            continue;
        }
        if (copy)
            fs::copy(entry.path(), to / name, fs::copy_options::recursive, error);
        else
            fs::create_symlink(entry.path(), to / name, error);
        if (error)
            return false;
    }
    return !error;
}

// The intact case mirrors everything. A case of the player's files mirrors
// everything and adds the player's files of the seed; the read-only one copies
// the data, for its child plays as another user.
bool PrepareCase(const fs::path& data, const DataFile& file, Damage damage, bool intact, const fs::path& folder,
                 const std::map<std::string, Bytes>& seed)
{
    const fs::path target = folder / "Data";
    if (intact)
        return MirrorExcept(data, target, "");
    if (file.Player)
    {
        // The copied folder is made beside the case's, then copied into it as
        // cp -r copies (links as links, every file's time the copy's).
        const fs::path made = damage == Damage::Copied ? fs::path(folder.string() + ".source") : folder;
        std::error_code error;
        // With Data a link back to the game folder, the data lie in the game
        // folder itself.
        const bool home = damage == Damage::DataLinkHome;
        if (home)
        {
            fs::create_directories(made, error);
            fs::create_directory_symlink(".", made / "Data", error);
            if (error)
                return false;
        }
        if (seed.empty() ||
            !MirrorExcept(data, home ? made : made / "Data", kSavedLevelMember, AnotherUserPlays(damage)))
            return false;
        for (const auto& [path, bytes] : PlantedFiles(seed, file, damage))
            if (!WriteAll(made / path, bytes))
                return false;
        // The report of a child in a game folder it cannot write goes to a
        // file it may write.
        if (damage == Damage::ReadOnlyNoScores)
        {
            if (!WriteAll(made / kPlayerFile, Bytes()))
                return false;
            fs::permissions(made / kPlayerFile, fs::perms(0666), error);
        }
        const auto now = fs::file_time_type::clock::now();
        const auto stamp = [&](const std::string& path, int secondsAhead) {
            fs::last_write_time(made / path, now + std::chrono::seconds(secondsAhead), error);
        };
        const std::string working = WorkingCopy(kProfiles);
        switch (damage)
        {
        case Damage::AheadInWorking:
        case Damage::Copied:
            stamp(working, 86400);
            break;
        case Damage::AheadReadOnly:
            stamp(kProfiles, 86400);
            break;
        case Damage::EqualTimes:
            stamp(kProfiles, 0);
            stamp(working, 0);
            break;
        case Damage::TwoPlayers:
        case Damage::GarbageNewer:
            stamp(working, 60);
            break;
        case Damage::TemporaryLinks:
        {
            const fs::path outside = OutsideOf(folder);
            fs::create_directories(outside, error);
            for (const auto& [place, pointsTo] : kTemporaryLinks)
            {
                if (*pointsTo)
                    std::ofstream(outside / pointsTo) << "outside " << pointsTo;
                fs::create_symlink(outside / (*pointsTo ? pointsTo : "nowhere"), made / place, error);
            }
            break;
        }
        default:
            break;
        }
        if (error)
            return false;
        if (damage == Damage::Copied)
        {
            fs::copy(made, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
            std::error_code ignored;
            fs::remove_all(made, ignored);
        }
        return !error;
    }
    if (!file.Archived)
    {
        if (!MirrorExcept(data, target, file.Name))
            return false;
        if (damage == Damage::Removed)
            return true;
        Bytes bytes;
        return ReadAll(data / file.Name, bytes) && WriteAll(target / file.Name, Damaged(bytes, damage, file.Name));
    }
    return MirrorExcept(data, target, kArchive) &&
           RewriteArchive(data / kArchive, target / kArchive, file.Name, damage);
}

// What a finished child left behind.
struct Outcome
{
    bool Failed = false;
    bool Expected = false; // unplayable by the game's own rules
    std::string Text;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A line of the log page (its bold text), and the same with every run of
// digits folded to one '#', so that figures that change from run to run
// (times, sizes) do not make a line new.
struct LogLine
{
    std::string Text;
    std::string Folded;
};

LogLine Folded(std::string text)
{
    LogLine line{std::move(text), {}};
    for (const char c : line.Text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            line.Folded += c;
        else if (line.Folded.empty() || line.Folded.back() != '#')
            line.Folded += '#';
    }
    return line;
}

std::vector<LogLine> LogLines(const std::string& page)
{
    std::vector<LogLine> lines;
    size_t at = 0;
    while ((at = page.find("<b>", at)) != std::string::npos)
    {
        const size_t end = page.find("</b>", at);
        if (end == std::string::npos)
            break;
        lines.push_back(Folded(page.substr(at + 3, end - at - 3)));
        at = end;
    }
    return lines;
}

// The log's lines that reached standard error ("[h:m:s] text") because the
// page could not take them, as the page would have shown them.
std::vector<LogLine> ErrorLines(const std::string& errors)
{
    std::vector<LogLine> lines;
    std::istringstream in(errors);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t close = line.find("] ");
        if (line.size() > 2 && line[0] == '[' && close != std::string::npos)
            lines.push_back(Folded(line.substr(close + 2)));
    }
    return lines;
}

// Damage the rules of the game leave unplayable, with the reason; a case of
// these passes whatever the player got to, as long as nothing crashed.
struct KnownUnplayable
{
    const char* Name; // a file, or a prefix ending in '/'
    bool Removed, Half, Garbage;
    const char* Reason;
};
constexpr KnownUnplayable kUnplayable[] = {
    {"kelvara.zip", true, true, true,
     "without the archive there are no fonts, skins or levels: nothing to read or click"},
};

const char* UnplayableReason(const DataFile& file, Damage damage)
{
    const std::string label = file.Label();
    for (const KnownUnplayable& known : kUnplayable)
    {
        const std::string name = known.Name;
        const bool match = name.back() == '/' ? label.rfind(name, 0) == 0 : label == name;
        const bool damaged = (damage == Damage::Removed && known.Removed) || (damage == Damage::Half && known.Half) ||
                             (damage == Damage::Garbage && known.Garbage);
        if (match && damaged)
            return known.Reason;
    }
    return nullptr;
}

Outcome Judge(const fs::path& folder, int status, const DataFile& file, Damage damage,
              const std::set<std::string>& intactLines, const std::map<std::string, Bytes>& seed)
{
    Outcome outcome;
    std::vector<std::string> faults;
    std::vector<std::string> remarks;
    if (WIFSIGNALED(status))
        faults.push_back("killed by signal " + std::to_string(WTERMSIG(status)));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        faults.push_back("exit code " + std::to_string(WEXITSTATUS(status)));
    const std::string errors = ReadText(folder / kErrorFile);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (errors.find(report) != std::string::npos)
        {
            faults.push_back(std::string("sanitizer report (") + report + ")");
            break;
        }

    const std::string playerReport = ReadText(folder / kPlayerFile);
    std::istringstream player(playerReport);
    std::string line;
    bool done = false, reported = false, skipped = false;
    const char* unplayable = UnplayableReason(file, damage);
    std::vector<std::string> notes;
    while (std::getline(player, line))
    {
        reported = true;
        if (line == "done")
            done = true;
        else if (line.rfind(kSkipped, 0) == 0)
        {
            skipped = true;
            remarks.push_back(line);
        }
        else if (line.rfind("stuck ", 0) == 0)
        {
            if (unplayable)
                remarks.push_back("unplayable by the rules: " + std::string(unplayable) + "; stuck at " +
                                  line.substr(6));
            else
                faults.push_back("stuck at " + line.substr(6));
        }
        else if (line.rfind("note ", 0) == 0)
        {
            notes.push_back(line.substr(5));
            remarks.push_back(line.substr(5));
        }
    }
    if (!reported)
        faults.push_back("the player left no report");
    if (file.Player && done)
    {
        SittingRelax relax;
        RelaxTimes(playerReport, relax);
        JudgePlayerFiles(folder, seed, file, damage, notes, relax, errors, faults, remarks);
    }

    // New log lines, their repeats and whether one names the file.
    std::map<std::string, int> counts;
    // A skin's lines name its base ("gui\\cursor" for "gui/cursor_alpha.png").
    std::string name = Lower(file.Name);
    if (file.Player && name.rfind("data/", 0) == 0)
        name.erase(0, 5);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > name.rfind('/') + 1)
        name.erase(dot);
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "_alpha") == 0)
        name.erase(name.size() - 6);
    bool named = false;
    std::vector<LogLine> logLines = LogLines(ReadText(folder / "syslog.html"));
    const std::vector<LogLine> toStandardError = ErrorLines(errors);
    logLines.insert(logLines.end(), toStandardError.begin(), toStandardError.end());
    for (const LogLine& l : logLines)
    {
        if (intactLines.count(l.Folded))
            continue;
        ++counts[l.Text];
        std::string plain = Lower(l.Text);
        std::replace(plain.begin(), plain.end(), '\\', '/');
        named = named || plain.find(name) != std::string::npos;
    }
    int most = 0;
    std::string mostLine;
    for (const auto& [text, count] : counts)
    {
        // Every failed save is logged, one line a save the player made, never
        // one a frame.
        if (text.find("Profiles_Save() - Can't write file") != std::string::npos)
            continue;
        if (count > most)
        {
            most = count;
            mostLine = text;
        }
    }
    if (most > kMostRepeats)
        faults.push_back("logged " + std::to_string(most) + " times: \"" + mostLine + "\"");
    if (counts.empty())
        remarks.push_back("nothing logged");
    else if (!named)
        remarks.push_back(std::to_string(counts.size()) + " new log lines, none naming the file, e.g. \"" +
                          counts.begin()->first + "\"");
    else
        remarks.push_back("named in the log" + (most > 1 ? " (a line " + std::to_string(most) + " times)" : ""));

    outcome.Failed = !faults.empty();
    outcome.Expected = !outcome.Failed && ((unplayable != nullptr && !done) || skipped);
    std::string text = outcome.Failed ? "FAIL: " : (outcome.Expected ? "UNPLAYABLE: " : "ok: ");
    bool first = true;
    for (const std::vector<std::string>* list : {&faults, &remarks})
        for (const std::string& part : *list)
        {
            text += (first ? "" : "; ") + part;
            first = false;
        }
    outcome.Text = text;
    return outcome;
}

struct Case
{
    DataFile File;
    Damage Kind = Damage::Removed;
    bool Intact = false; // the undamaged folder, played first
    fs::path Folder;
    pid_t Child = -1;
    // The read end of the child's standard output and error, and the file
    // that keeps what came through it.
    int Errors = -1;
    int ErrorCopy = -1;
    // The modes of the folders a case played as another user set, put back
    // when it ends.
    FolderModes Modes;
    // The starts of a case of the same damage at every start.
    int Starts = 120;
    std::chrono::steady_clock::time_point Started;
    int Status = 0;
    bool Finished = false;
};

// The environment of a child that plays as another user: a sanitizer's
// suppressions file (named in ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS)
// may lie in a checkout under a folder only its owner may enter, and the leak
// checker reads it only at the child's end, so the child is given a copy
// beside the game folders.
std::vector<std::string> AnotherUsersEnvironment(const fs::path& folders)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    for (std::string& entry : entries)
    {
        const bool sanitizer = entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("LSAN_OPTIONS=", 0) == 0 ||
                               entry.rfind("UBSAN_OPTIONS=", 0) == 0;
        const size_t key = entry.find("suppressions=");
        if (!sanitizer || key == std::string::npos)
            continue;
        const size_t first = key + std::strlen("suppressions=");
        const size_t end = std::min(entry.find(':', first), entry.size());
        const fs::path file = entry.substr(first, end - first);
        const fs::path copy = folders / (entry.substr(0, entry.find('_')) + "." + file.filename().string());
        std::error_code error;
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
        if (!error)
            entry.replace(first, end - first, copy.string());
    }
    return entries;
}

// The child's standard output and error go through a pipe that the parent
// copies into the case's file: on a full disk the child could write no file.
pid_t StartChild(const std::string& self, Case& c)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, c.Folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    const DamageKind& kind = KindOf(c.Kind);
    std::vector<std::string> words{self, "--play"};
    if (kind.AnotherUser)
        words.push_back(kind.ReadOnlyData ? "--read-only" : "--another-user");
    if (c.Kind == Damage::FullDisk)
        words.push_back("--full-disk");
    if (*kind.Sitting)
        words.push_back(kind.Sitting);
    if (c.Kind == Damage::SameDamage)
        words.push_back(std::to_string(c.Starts));
    if (*kind.Sittings)
    {
        words.push_back("--sittings");
        words.push_back(kind.Sittings);
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    std::vector<char*> environment;
    if (AnotherUserPlays(c.Kind))
    {
        entries = AnotherUsersEnvironment(c.Folder.parent_path());
        for (std::string& entry : entries)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(),
                    environment.empty() ? environ : environment.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    c.Errors = pipeEnds[0];
    c.ErrorCopy = open((c.Folder / kErrorFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    fcntl(c.Errors, F_SETFL, O_NONBLOCK);
    return pid;
}

// Copies what the child wrote so far; to the end of the pipe once it ended.
void CopyErrors(Case& c, bool ended)
{
    if (c.Errors < 0)
        return;
    if (ended)
        fcntl(c.Errors, F_SETFL, 0);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(c.Errors, buffer, sizeof buffer)) > 0)
        if (c.ErrorCopy >= 0 && write(c.ErrorCopy, buffer, static_cast<size_t>(n)) != n)
            break;
    if (ended || (n < 0 && errno != EAGAIN && errno != EINTR))
    {
        close(c.Errors);
        c.Errors = -1;
        if (c.ErrorCopy >= 0)
            close(c.ErrorCopy);
        c.ErrorCopy = -1;
    }
}

// Runs the cases, at most `jobs` at a time; a case that cannot start or runs
// too long is killed and gets the status it ended with.
void RunCases(const std::string& self, std::vector<Case*>& cases, int jobs, const fs::path& data,
              const std::map<std::string, Bytes>& seed, const std::function<void(Case&)>& finished)
{
    size_t next = 0;
    std::vector<Case*> running;
    while (next < cases.size() || !running.empty())
    {
        while (next < cases.size() && static_cast<int>(running.size()) < jobs)
        {
            Case& c = *cases[next++];
            if (!PrepareCase(data, c.File, c.Kind, c.Intact, c.Folder, seed))
            {
                std::fprintf(stderr, "kv_data_faults: can't prepare %s\n", c.Folder.string().c_str());
                c.Status = 0x7f00;
                c.Finished = true;
                finished(c);
                continue;
            }
            // The child plays as another user under root, with the modes of its case.
            if (c.File.Player)
                c.Modes = ModesForTheChild(c.Folder, c.Kind);
            c.Child = StartChild(self, c);
            c.Started = std::chrono::steady_clock::now();
            if (c.Child < 0)
            {
                CopyErrors(c, true);
                PutModesBack(c.Modes);
                c.Status = 0x7f00;
                c.Finished = true;
                finished(c);
                continue;
            }
            running.push_back(&c);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (auto it = running.begin(); it != running.end();)
        {
            Case& c = **it;
            CopyErrors(c, false);
            int status = 0;
            const pid_t done = waitpid(c.Child, &status, WNOHANG);
            if (done == 0 && std::chrono::steady_clock::now() - c.Started > std::chrono::seconds(kChildSeconds + 60))
            {
                kill(c.Child, SIGKILL);
                waitpid(c.Child, &status, 0);
            }
            else if (done == 0)
            {
                ++it;
                continue;
            }
            CopyErrors(c, true);
            PutModesBack(c.Modes);
            c.Status = status;
            c.Finished = true;
            finished(c);
            it = running.erase(it);
        }
    }
}

// The sample: a file of every loose kind, and archive members of every kind
// the game reads at different moments (the first font, the second, a skin's
// colour and mask of the menu, the game screen and a dialog, a crystal, the
// cell states, a background, a level list and a level).
const char* const kSample[] = {
    "kelvara.zip",
    "Music/menu.ogg",
    "Sounds/10.ogg",
    "Sounds/pop1.ogg",
    "ps/PS_SNOW_MENU",
    "ps/snow.tga",
    "font_base_1.tga",
    "font_base_2.tga",
    "logo_game.jpg",
    "gui/mainmenu_back.jpg",
    "gui/cursor_alpha.png",
    "items/game_item_01.jpg",
    "field_quad_states.bmp",
    "back1.jpg",
    "Levels/Quest.lst",
};

std::string Pad(std::string text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--play") == 0)
    {
        if (argc >= 4 && std::strcmp(argv[2], "--starts") == 0)
            return Starts(std::max(1, std::atoi(argv[3])));
        if (argc >= 4 && std::strcmp(argv[2], "--sittings") == 0)
            return Sittings(argv[3]);
        return Play(std::vector<std::string>(argv + 2, argv + argc));
    }

    fs::path data = KELVARA_DATA_DIR;
    bool all = false;
    bool playerOnly = false;
    std::string only;
    std::string damageName;
    int jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
    fs::path keep;
    int starts = 120;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc)
            data = fs::absolute(argv[++i]);
        else if (arg == "--all")
            all = true;
        else if (arg == "--player")
            playerOnly = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--damage" && i + 1 < argc)
            damageName = argv[++i];
        else if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (arg == "--starts" && i + 1 < argc)
            starts = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::string names;
            for (const DamageKind& kind : kDamageKinds)
                names += (names.empty() ? "" : "|") + std::string(kind.Name);
            std::fprintf(stderr,
                         "usage: %s [--data DIR] [--all] [--player] [--only TEXT] [--damage %s[,...]] [--jobs N] "
                         "[--keep DIR] [--starts N]\n",
                         argv[0], names.c_str());
            return 2;
        }
    }
    const std::vector<DataFile> generated = ListGeneratedFiles(data);
    if (generated.empty())
    {
        std::printf("no generated data in %s: build the default preset first\n", data.string().c_str());
        return 1;
    }

    // The player's files after the generator's; the last entry stands for all
    // four, for the folder's damages.
    std::vector<DataFile> candidates = generated;
    for (const char* path : kPlayerFiles)
        candidates.push_back({path, false, true});
    candidates.push_back({kAllPlayerFiles, false, true});
    // --only names one file exactly, or else every file whose name holds the text.
    const bool exact = std::any_of(candidates.begin(), candidates.end(),
                                   [&only](const DataFile& file) { return file.Label() == only; });
    std::vector<DataFile> chosen;
    for (const DataFile& file : candidates)
    {
        if (!only.empty() && (exact ? file.Label() != only : file.Label().find(only) == std::string::npos))
            continue;
        if (playerOnly && !file.Player)
            continue;
        if (!all && !playerOnly && only.empty() &&
            (file.Player || std::none_of(std::begin(kSample), std::end(kSample),
                                         [&file](const char* name) { return file.Name == name; })))
            continue;
        chosen.push_back(file);
    }
    // --damage names one damage or several, between commas.
    const auto wanted = [&damageName](Damage damage) {
        return damageName.empty() || ("," + damageName + ",").find(std::string(",") + DamageName(damage) + ",") !=
                                         std::string::npos;
    };
    std::error_code error;
    if (!keep.empty() && fs::exists(keep, error) && !fs::is_empty(keep, error))
    {
        std::printf("--keep wants a new or empty folder: %s holds files\n", keep.string().c_str());
        return 2;
    }
    // Absolute: the judge reads a game folder from inside it.
    const fs::path root = keep.empty() ? fs::temp_directory_path() / ("kv_data_faults." + std::to_string(getpid()))
                                       : fs::absolute(keep);
    fs::create_directories(root, error);
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::vector<Case> cases;
    const auto addCase = [&cases, starts](DataFile file, Damage damage, bool intact, fs::path folder) {
        Case c;
        c.File = std::move(file);
        c.Kind = damage;
        c.Intact = intact;
        c.Folder = std::move(folder);
        c.Starts = starts;
        cases.push_back(std::move(c));
    };
    addCase({"(intact)", false}, Damage::Removed, true, root / "intact");
    bool playerCases = false;
    for (const DataFile& file : chosen)
    {
        const bool folder = file.Name == kAllPlayerFiles;
        for (const Damage damage : folder ? std::vector<Damage>(std::begin(kFolderDamages), std::end(kFolderDamages))
                                          : std::vector<Damage>(std::begin(kDamages), std::end(kDamages)))
            if (wanted(damage))
            {
                addCase(file, damage, false, root / ("case" + std::to_string(cases.size())));
                playerCases = playerCases || file.Player;
            }
    }
    std::printf("%zu files of the generator in %s; %zu cases, %d at a time\n", generated.size(),
                data.string().c_str(), cases.size() - 1, jobs);

    // The intact folder first: its log lines are the ones every run writes.
    std::set<std::string> intactLines;
    std::map<std::string, Bytes> seed;
    {
        Case& intact = cases.front();
        std::vector<Case*> one{&intact};
        RunCases(self, one, 1, data, seed, [](Case&) {});
        for (const LogLine& line : LogLines(ReadText(intact.Folder / "syslog.html")))
            intactLines.insert(line.Folded);
        const std::string player = ReadText(intact.Folder / kPlayerFile);
        if (!WIFEXITED(intact.Status) || WEXITSTATUS(intact.Status) != 0 || player.rfind("done", 0) != 0)
        {
            std::printf("the intact data does not play through (status %d): %s\n", intact.Status, player.c_str());
            return 1;
        }
        // The player's files of an earlier sitting come from this one.
        seed = MakePlayerSeed(intact.Folder, data);
        if (playerCases && seed.empty())
        {
            std::printf("the intact run left no profile of one player, nor the first Relax level: no player's "
                        "files to damage\n");
            return 1;
        }
    }

    const size_t width = 44;
    std::printf("\n%s %-16s %s\n", Pad("file", width).c_str(), "damage", "outcome");
    std::map<std::string, int> counts;
    int failed = 0;
    std::vector<Case*> damaged;
    for (size_t i = 1; i < cases.size(); ++i)
        damaged.push_back(&cases[i]);
    const auto started = std::chrono::steady_clock::now();
    RunCases(self, damaged, jobs, data, seed, [&](Case& c) {
        const Outcome outcome = Judge(c.Folder, c.Status, c.File, c.Kind, intactLines, seed);
        std::printf("%s %-16s %s\n", Pad(c.File.Label(), width).c_str(), DamageName(c.Kind), outcome.Text.c_str());
        std::fflush(stdout);
        failed += outcome.Failed;
        ++counts[outcome.Failed ? "failed" : (outcome.Expected ? "unplayable by the rules" : "ok")];
        if (keep.empty() && !outcome.Failed)
        {
            fs::remove_all(c.Folder, error);
            fs::remove_all(OutsideOf(c.Folder), error);
        }
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n%zu cases in %.0f s:", damaged.size(), seconds);
    for (const auto& [what, count] : counts)
        std::printf(" %d %s;", count, what.c_str());
    std::printf("\n");
    if (keep.empty() && failed == 0)
        fs::remove_all(root, error);
    else if (failed != 0)
        std::printf("the failed cases' folders stay in %s\n", root.string().c_str());
    return failed == 0 ? 0 : 1;
}
