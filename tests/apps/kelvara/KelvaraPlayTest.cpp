// The real program played end to end, as a player plays it: an empty folder
// with the generated data, SDL's dummy drivers, the software device, and a
// player who only presses keys and moves and clicks the mouse (SDL events in
// the window's queue) and looks at the screen (the windows shown, the pixels
// of the last frame) and at the files the game writes. Each test is one
// sitting: the first start with a new player, one mode played, the way out
// through QUIT and YES.
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRFieldMove.h"
#include "game/app/KVRProfilesFile.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"
#include "tests/game/board/KVRMeltingMove.h"
#include "tools/particle_editor/GVEditorControls.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
GVGUIWindow* Window(const std::string& id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetWindow(id) : nullptr;
}

std::string Caption(const std::string& id)
{
    GVGUIWindow* window = Window(id);
    return window ? std::string(window->GetCaption().c_str()) : std::string();
}

bool Enabled(const std::string& id)
{
    GVGUIWindow* window = Window(id);
    return window && window->IsEnabled();
}

// Pixels of a strong yellow, the colour of greetings and new high scores.
bool Yellow(uint32_t rgb)
{
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 255), b = static_cast<int>(rgb & 255);
    return r > 200 && g > 200 && b < 90;
}

// The lines of a text file, without their line ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text)
    {
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else if (c != '\r')
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The profiles file as the game reads it back.
std::vector<KVRProfile> ReadProfiles(const std::string& bytes, int32_t& current)
{
    std::vector<KVRProfile> profiles;
    current = -1;
    KVRReadProfiles(bytes, "profiles.dat", profiles, current);
    return profiles;
}

KVRField& Board()
{
    return *g_World->field;
}

KVRProfile& CurrentProfile()
{
    return g_World->profiles[static_cast<size_t>(g_World->currentProfile)];
}

GVPoint CellCentre(int x, int y)
{
    return KelvaraPlayer::CellCentre(Board(), x, y);
}

// The board has come to rest: nothing enters, leaves, slides or falls, and
// in Quest and Relax no cell waits for a new crystal.
bool BoardAtRest()
{
    const KVRField& board = Board();
    if (!KelvaraPlayer::BoardAtRest(board))
        return false;
    for (const KVRFieldItem* item : board.grid)
        if (item && g_World->gameMode != KVR_MODE_LOGIC && item->type == -1)
            return false;
    return true;
}

// One drag of a row or column run: the crystal on the start cell is carried
// to the target cell, the run turning round with it.
struct Shift
{
    int fromX, fromY, toX, toY;
};

// The crystals as the player sees them, cell by cell (-1 for a cell without a
// crystal, -2 where the board has no cell).
using Crystals = std::array<int, 100>;

Crystals CrystalsOnBoard()
{
    Crystals crystals;
    for (int k = 0; k < 100; ++k)
        crystals[static_cast<size_t>(k)] = Board().grid[k] ? Board().grid[k]->type : -2;
    return crystals;
}

// The player's own reckoning of a Logic puzzle: every unbroken run of cells
// in a row or a column turns round by 1 to its length - 1 places; the
// shortest list of turns (depth first, deepening up to three) that makes the
// crystals match the target picture.
class LogicSolver
{
public:
    LogicSolver(const Crystals& start, const Crystals& target) : m_Start(start), m_Target(target)
    {
        for (int horizontal = 0; horizontal < 2; ++horizontal)
            for (int line = 0; line < 10; ++line)
            {
                int first = -1;
                for (int i = 0; i <= 10; ++i)
                {
                    const bool present = i < 10 && start[Index(horizontal, line, i)] != -2;
                    if (present && first < 0)
                        first = i;
                    if (!present && first >= 0)
                    {
                        if (i - first >= 2)
                            m_Runs.push_back(Run{horizontal != 0, line, first, i - first});
                        first = -1;
                    }
                }
            }
    }

    bool Solve(int maxDepth, std::vector<Shift>& shifts)
    {
        for (int depth = 0; depth <= maxDepth; ++depth)
        {
            shifts.clear();
            if (Search(m_Start, depth, shifts))
                return true;
        }
        return false;
    }

private:
    struct Run
    {
        bool horizontal;
        int line, first, length;
    };

    // The grid index of place i along a row (x = i, y = line) or a column
    // (x = line, y = i); y counts from the bottom row.
    static size_t Index(int horizontal, int line, int i)
    {
        const int x = horizontal ? i : line;
        const int y = horizontal ? line : i;
        return static_cast<size_t>(KVRField::GridIndex(x, y));
    }

    static Crystals Turn(const Crystals& from, const Run& run, int by)
    {
        Crystals to = from;
        for (int i = 0; i < run.length; ++i)
            to[Index(run.horizontal, run.line, run.first + (i + by) % run.length)] =
                from[Index(run.horizontal, run.line, run.first + i)];
        return to;
    }

    bool Matches(const Crystals& crystals) const
    {
        for (size_t k = 0; k < 100; ++k)
            if (crystals[k] != -2 && crystals[k] != m_Target[k])
                return false;
        return true;
    }

    bool Search(const Crystals& crystals, int depth, std::vector<Shift>& shifts)
    {
        if (depth == 0)
            return Matches(crystals);
        for (const Run& run : m_Runs)
            for (int by = 1; by < run.length; ++by)
            {
                const int x = run.horizontal ? run.first : run.line;
                const int y = run.horizontal ? run.line : run.first;
                shifts.push_back(Shift{x, y, run.horizontal ? x + by : x, run.horizontal ? y : y + by});
                if (Search(Turn(crystals, run, by), depth - 1, shifts))
                    return true;
                shifts.pop_back();
            }
        return false;
    }

    Crystals m_Start;
    Crystals m_Target;
    std::vector<Run> m_Runs;
};

// Solves the Logic puzzle on the board with the mouse.
void SolveLogicPuzzle(KelvaraPlayer& player)
{
    ASSERT_TRUE(player.WaitUntil(BoardAtRest, 5.0f));
    Crystals target;
    for (size_t k = 0; k < 100; ++k)
        target[k] = Board().layoutPattern[k];
    std::vector<Shift> shifts;
    ASSERT_TRUE(LogicSolver(CrystalsOnBoard(), target).Solve(3, shifts)) << "puzzle " << Board().levelIndex;
    ASSERT_FALSE(shifts.empty()) << "a puzzle starts unsolved";
    for (const Shift& shift : shifts)
    {
        ASSERT_TRUE(player.Drag(CellCentre(shift.fromX, shift.fromY), CellCentre(shift.toX, shift.toY)));
        ASSERT_TRUE(player.WaitUntil(BoardAtRest, 5.0f));
    }
}

// A move the hints would show, dragged with the mouse.
void PlayOneMove(KelvaraPlayer& player)
{
    KVRFieldMove move;
    ASSERT_TRUE(KVRMeltingMove(Board(), move)) << "no move on the board";
    ASSERT_TRUE(player.Drag(CellCentre(move.startX, move.startY), CellCentre(move.targetX, move.targetY)));
}

// A trophy pop-up over the game: clicked once it takes clicks, it leads into
// the achievements room, where the trophy lands in its place; CLOSE leads back
// to the game. The trophy's index, or -1 when none showed.
int TakeTrophy(KelvaraPlayer& player)
{
    if (!g_World->Trophy_IsShown())
        return -1;
    const int trophy = g_World->trophyIndex;
    EXPECT_TRUE(player.WaitUntil([] { return g_World->trophyTimer > 1.05f; }, 3.0f));
    // The game lies darkened under the pop-up.
    const GVPoint size = KelvaraPlayer::WindowSize();
    EXPECT_GT(KelvaraPlayer::CountPixels(GVPoint{0, 0}, GVPoint{size.x, size.y / 8},
                                         [](uint32_t rgb) { return ((rgb >> 8) & 255) < 90; }),
              size.x * size.y / 8 * 3 / 4);
    KelvaraPlayer::Snapshot("trophy_popup");
    EXPECT_TRUE(player.ClickAt(GVPoint{size.x / 2, size.y / 2}));
    EXPECT_TRUE(
        player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_ACHIEVEMENTS && !g_World->fadeActive; }, 3.0f));
    EXPECT_TRUE(player.WaitUntil([trophy] { return CurrentProfile().trophies[trophy].earned == 1; }, 5.0f))
        << "the trophy lands in the room";
    KelvaraPlayer::Snapshot("room");
    EXPECT_TRUE(player.Click("DLG_ACHIEVEMENTS_BTN_CLOSE"));
    EXPECT_TRUE(player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
    return trophy;
}

// Plays the level on the board with the mouse until it is won; trophy
// pop-ups on the way are taken. The trophies taken are added to the list.
void WinLevel(KelvaraPlayer& player, std::vector<int>& trophies)
{
    const int level = Board().levelIndex;
    for (int move = 0; move < 200; ++move)
    {
        ASSERT_TRUE(player.WaitUntil(
            [] { return BoardAtRest() || Board().levelComplete || Board().leaving || g_World->Trophy_IsShown(); },
            20.0f));
        const int trophy = TakeTrophy(player);
        if (trophy >= 0)
        {
            trophies.push_back(trophy);
            continue;
        }
        if (Board().levelComplete || Board().leaving)
            break;
        ASSERT_EQ(Board().gameOver, 0);
        ASSERT_NO_FATAL_FAILURE(PlayOneMove(player));
    }
    // "LEVEL COMPLETE!" stays for a while over the next level as it comes in;
    // a trophy may show as soon as it is in.
    const auto nextLevelIn = [level] {
        return Board().levelIndex != level && BoardAtRest() && !Board().levelComplete;
    };
    ASSERT_TRUE(player.WaitUntil([&] { return nextLevelIn() || g_World->Trophy_IsShown(); }, 20.0f))
        << "level " << level << " was not won";
    const int trophy = TakeTrophy(player);
    if (trophy >= 0)
        trophies.push_back(trophy);
    ASSERT_TRUE(player.WaitUntil(nextLevelIn, 5.0f));
}

// The black of the penguins' coats in the corner above the side panel.
int PenguinInk()
{
    const GVPoint corner{KVRGameWorld::ScreenScaleX(790), KVRGameWorld::ScreenScaleY(600)};
    const GVPoint size{KVRGameWorld::ScreenScaleX(220), KVRGameWorld::ScreenScaleY(160)};
    return KelvaraPlayer::CountPixels(corner, size, [](uint32_t rgb) {
        return (rgb >> 16) < 50 && ((rgb >> 8) & 255) < 50 && (rgb & 255) < 60;
    });
}

// The first start of a player: past the logo and the load with a key each,
// the name typed into the new-profile dialog and Enter; the main menu greets
// the player in yellow.
void StartAsNewPlayer(KelvaraPlayer& player, const std::string& name)
{
    ASSERT_TRUE(player.WaitUntil([] { return g_World && g_World->logoTime > 0.6f; }, 5.0f));
    ASSERT_TRUE(player.Key(SDL_SCANCODE_SPACE));
    ASSERT_TRUE(player.WaitUntil([] { return g_World->loaded == 1; }, 10.0f)) << "the load finished";
    ASSERT_TRUE(player.Key(SDL_SCANCODE_SPACE));
    ASSERT_TRUE(player.WaitUntil([] { return KelvaraPlayer::Shows("DLG_PROFILE_NEW"); }, 5.0f))
        << "a first start asks for a name";
    EXPECT_FALSE(KelvaraPlayer::Shows("DLG_MAINMENU"));
    EXPECT_FALSE(Enabled("DLG_PROFILE_NEW_BTN_CANCEL")) << "the first player cannot be skipped";
    EXPECT_FALSE(Enabled("DLG_PROFILE_NEW_BTN_OK")) << "nor left without a name";
    ASSERT_TRUE(player.Type(name));
    EXPECT_TRUE(Enabled("DLG_PROFILE_NEW_BTN_OK"));
    ASSERT_TRUE(player.Key(SDL_SCANCODE_RETURN));
    ASSERT_TRUE(player.WaitUntil([] { return KelvaraPlayer::Shows("DLG_MAINMENU"); }, 5.0f));
    EXPECT_FALSE(KelvaraPlayer::Shows("DLG_PROFILE_NEW"));
    ASSERT_TRUE(player.Frames(3));
    // "Welcome, NAME!" stands centred 600 design units up.
    const GVPoint size = KelvaraPlayer::WindowSize();
    const int greetingY = size.y * 600 / 768;
    EXPECT_GT(KelvaraPlayer::CountPixels(GVPoint{size.x / 4, greetingY}, GVPoint{size.x / 2, size.y * 32 / 768}, Yellow),
              200)
        << "the greeting in yellow";
}

// From the main menu, a new Quest game: the first three levels won by the
// mouse, then the player waits while the clock takes the penguins, and the
// game over leads to the main menu with the high scores shown. The score the
// game ended with and the trophies taken come back.
void PlayQuestUntilThePenguinsAreLost(KelvaraPlayer& p, int32_t& score, std::vector<int>& trophies)
{
    ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
    ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_QUEST"));
    ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f))
        << "a new player has no saved Quest game to continue";
    EXPECT_FALSE(KelvaraPlayer::Shows("DLG_CONTINUE"));
    EXPECT_EQ(Caption("DLG_HELP"), "HELP QUEST");
    ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));

    // The world map with the first location only.
    ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_GAMEMAP"); }, 2.0f));
    EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMAP_BTN_BTN1"));
    EXPECT_EQ(Window("DLG_GAMEMAP_BTN_BTN2"), nullptr);
    KelvaraPlayer::Snapshot("quest_map");
    ASSERT_TRUE(p.Click("DLG_GAMEMAP_BTN_BTN1"));
    ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_GAMEMAP"); }, 2.0f));
    EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENU"));
    EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENU_TIMER"));
    EXPECT_EQ(g_World->penguins.size(), 3u);
    ASSERT_EQ(Board().levelIndex, 0);

    // The first level, won by the mouse alone.
    ASSERT_NO_FATAL_FAILURE(WinLevel(p, trophies));
    EXPECT_EQ(Board().levelIndex, 1);
    score = CurrentProfile().questScore;
    EXPECT_GT(score, 0);

    // Two more levels: three in a row without a wrong move win a trophy
    // as the fourth comes in (cascades on the way may win others).
    ASSERT_NO_FATAL_FAILURE(WinLevel(p, trophies));
    ASSERT_NO_FATAL_FAILURE(WinLevel(p, trophies));
    EXPECT_EQ(Board().levelIndex, 3);
    EXPECT_NE(std::find(trophies.begin(), trophies.end(), KVR_TROPHY_CLEAN_LEVELS), trophies.end())
        << "three clean levels";
    score = CurrentProfile().questScore;
    EXPECT_GT(score, 0);
    KelvaraPlayer::Snapshot("quest_level3");
    const int threePenguins = PenguinInk();

    // The player waits: the clock runs out three times. Each of the first
    // two time-outs sends a penguin away and the level goes on; the third
    // ends the game.
    p.SetFrameMs(2000);
    for (size_t left = 2; left >= 1; --left)
    {
        ASSERT_TRUE(p.WaitUntil([left] { return g_World->penguins.size() == left; }, 300.0f))
            << "a penguin lost to the clock";
        EXPECT_EQ(Board().timeOut, 1);
        ASSERT_TRUE(p.WaitUntil([] { return Board().timeOut == 0; }, 10.0f)) << "the level goes on";
        EXPECT_EQ(Board().gameOver, 0);
        EXPECT_EQ(Board().levelIndex, 3);
    }
    ASSERT_TRUE(p.WaitUntil([] { return Board().gameOver == 1; }, 300.0f));
    p.SetFrameMs(40);
    EXPECT_EQ(g_World->penguins.size(), 1u) << "the last penguin stays";
    ASSERT_TRUE(p.WaitUntil([] { return g_World->flyingSprites.empty(); }, 10.0f));
    KelvaraPlayer::Snapshot("quest_gameover");
    EXPECT_LT(PenguinInk(), threePenguins * 2 / 3) << "two penguins have gone from the row";

    // Game over leads to the main menu and the high scores.
    ASSERT_TRUE(p.WaitUntil(
        [] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && KelvaraPlayer::Shows("DLG_SCORES"); }, 10.0f));
    ASSERT_TRUE(p.WaitUntil([] { return !g_World->fadeActive; }, 2.0f));
    ASSERT_TRUE(p.Frames(3));
}

// QUIT, then YES: the program ends by itself.
void QuitWithYes(KelvaraPlayer& player)
{
    ASSERT_TRUE(player.Click("DLG_MAINMENU_BTN_QUIT"));
    ASSERT_TRUE(player.WaitUntil([] { return KelvaraPlayer::Shows("DLG_QUIT"); }, 2.0f));
    ASSERT_TRUE(player.Click("DLG_QUIT_BTN_YES"));
    EXPECT_TRUE(player.WaitForEnd(2.0f)) << "YES ends the program";
}

class KelvaraPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
            GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
        // What the player is shown is judged on the frames the script looks
        // at, which are drawn whole; most frames in between are not.
        player.DrawWhatIsSeen(kFramesDrawnOneIn);
    }

    static constexpr int kFramesDrawnOneIn = 32;

    // One sitting: the program's exit code is 0 and it ended by itself.
    void Sit(const std::string& commandLine, const KelvaraPlayer::Script& script)
    {
        const int result = player.Play(commandLine, script);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(player.ClosedByPlayer()) << "the program did not end by QUIT and YES";
        // The log page stays open for the program's whole life; each run makes its own.
        delete GetLog();
        scope.Clear<GVLog>();
    }

    TempWorkingDirectory dir;
    ServiceOverride scope;
    KelvaraPlayer player;
};
}

TEST_F(KelvaraPlay, FirstStartHelpPagesAndOptionsKeptForTheNextStart)
{
    int musicChosen = -1;
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Liv"));

        // HELP: the Logic page; NEXT and PREV walk Logic, Quest, Relax.
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_HELP"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_HELP"); }, 2.0f));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP LOGIC");
        EXPECT_EQ(Caption("DLG_HELP_TITLE_LOGIC"), "LOGIC MODE HELP");
        EXPECT_FALSE(Enabled("DLG_HELP_BTN_PREV"));
        EXPECT_TRUE(Enabled("DLG_HELP_BTN_NEXT"));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_NEXT"));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP QUEST");
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_HELP_QUEST_ICECUBE"));
        EXPECT_TRUE(Enabled("DLG_HELP_BTN_PREV"));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_NEXT"));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP RELAX");
        EXPECT_FALSE(Enabled("DLG_HELP_BTN_NEXT"));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_PREV"));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP QUEST");
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        ASSERT_TRUE(p.Frames(2));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_HELP"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_MAINMENU"));

        // OPTIONS: the music bar taken to a quarter, then APPLY.
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_OPTIONS"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_OPTIONS_TRACK_MUSIC"); }, 2.0f));
        GVGUIWindow* bar = Window("DLG_OPTIONS_TRACK_MUSIC");
        const GVPoint at = bar->GetScreenPos(nullptr);
        ASSERT_TRUE(p.ClickAt(GVPoint{at.x + bar->Width() / 4, at.y + bar->Height() / 2}));
        musicChosen = static_cast<int>(static_cast<GVGUISlider*>(Window("DLG_OPTIONS_TRACK_MUSIC"))->GetValue());
        EXPECT_GT(musicChosen, 10);
        EXPECT_LT(musicChosen, 40);
        ASSERT_TRUE(p.Click("DLG_OPTIONS_BTN_OK"));
        ASSERT_TRUE(p.Frames(2));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_OPTIONS"));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_INFORMATION")) << "a volume needs no restart";
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    const std::vector<std::string> options = Lines(dir.ReadFile("options.ini"));
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0], "MUSIC VOLUME : " + std::to_string(musicChosen));
    EXPECT_EQ(options[1], "SOUND VOLUME : 100");
    EXPECT_EQ(options[2], "WIDTH : 1024");

    // The next start reads the written options; the window words of the
    // command line hold for this run only.
    Sit("-width 800 -height 600", [&](KelvaraPlayer& p) {
        ASSERT_TRUE(p.WaitUntil([] { return g_World && g_World->logoTime > 0.6f; }, 5.0f));
        EXPECT_EQ(KelvaraPlayer::WindowSize().x, 800);
        EXPECT_EQ(KelvaraPlayer::WindowSize().y, 600);
        ASSERT_TRUE(p.Key(SDL_SCANCODE_SPACE));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->loaded == 1; }, 10.0f));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_SPACE));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_MAINMENU"); }, 5.0f))
            << "the known player goes straight to the main menu";
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_PROFILE_NEW"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_OPTIONS"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_OPTIONS_TRACK_MUSIC"); }, 2.0f));
        EXPECT_EQ(static_cast<int>(static_cast<GVGUISlider*>(Window("DLG_OPTIONS_TRACK_MUSIC"))->GetValue()),
                  musicChosen);
        ASSERT_TRUE(p.Click("DLG_OPTIONS_BTN_CANCEL"));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    EXPECT_EQ(Lines(dir.ReadFile("options.ini"))[2], "WIDTH : 1024");
    const std::string profiles = dir.ReadFile("Data/profiles.dat");
    ASSERT_GE(profiles.size(), 15u);
    EXPECT_EQ(Int32At(profiles, 0), 1);
    EXPECT_EQ(profiles.substr(12, 3), "Liv");
}

// Volumes past the bars' range in a file written by hand: OPTIONS shows the
// bars at their ends, and APPLY writes the volumes the bars show.
TEST_F(KelvaraPlay, VolumesPastTheBarsShowAtTheirEndsAndApplyWritesThem)
{
    dir.WriteFile("options.ini", "MUSIC VOLUME : 9999999999\nSOUND VOLUME : -5\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
                                 "RENDER : DX8\nFULLSCREEN : 0\n");
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Vol"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_OPTIONS"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_OPTIONS_TRACK_MUSIC"); }, 2.0f));
        ASSERT_TRUE(p.Frames(2));
        KelvaraPlayer::Snapshot("options_volumes_past_the_bars");
        EXPECT_EQ(static_cast<GVGUISlider*>(Window("DLG_OPTIONS_TRACK_MUSIC"))->GetValue(), 100.0f);
        EXPECT_EQ(static_cast<GVGUISlider*>(Window("DLG_OPTIONS_TRACK_SOUND"))->GetValue(), 0.0f);
        ASSERT_TRUE(p.Click("DLG_OPTIONS_BTN_OK"));
        ASSERT_TRUE(p.Frames(2));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_OPTIONS"));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    const std::vector<std::string> options = Lines(dir.ReadFile("options.ini"));
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0], "MUSIC VOLUME : 100");
    EXPECT_EQ(options[1], "SOUND VOLUME : 0");
    EXPECT_NE(dir.ReadFile("syslog.html").find("MUSIC VOLUME : 9999999999 out of range"), std::string::npos);
}

TEST_F(KelvaraPlay, LogicThreePuzzlesSolvedOpenTheSecondPage)
{
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Ada"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_LOGIC"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));

        // A new player's first Logic game opens with its help page, which has
        // no way to the other pages.
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_HELP"));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP LOGIC");
        EXPECT_EQ(Window("DLG_HELP_BTN_NEXT"), nullptr);
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_PREVIEW"));
        EXPECT_EQ(Board().levelIndex, 0);
        auto* pages = static_cast<KVRButtonLogicTri*>(Window("DLG_GAMEMENULOGIC2_BUTTONTRI"));
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->GetPage(), 0);
        EXPECT_EQ(pages->GetPageCount(), 1) << "a new player has one page";

        // The first three puzzles of the page, each solved by the player's own
        // reckoning, then the solved dialog and NEXT.
        for (int puzzle = 0; puzzle < 3; ++puzzle)
        {
            SCOPED_TRACE("puzzle " + std::to_string(puzzle));
            ASSERT_EQ(Board().levelIndex, puzzle);
            ASSERT_FALSE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_SOLVED"));
            ASSERT_NO_FATAL_FAILURE(SolveLogicPuzzle(p));
            ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_SOLVED"); }, 3.0f));
            EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_SOLVED_AGAIN"));
            EXPECT_TRUE(Enabled("DLG_GAMEMENULOGIC_SOLVED_NEXT"));
            const std::string button = "DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(puzzle + 1);
            EXPECT_EQ(static_cast<KVRButtonLogicSmall*>(Window(button))->GetSolved(), 1) << "its mark";
            if (puzzle < 2)
            {
                ASSERT_TRUE(p.Click("DLG_GAMEMENULOGIC_SOLVED_NEXT"));
                ASSERT_TRUE(p.WaitUntil([puzzle] { return Board().levelIndex == puzzle + 1; }, 2.0f));
                EXPECT_FALSE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_SOLVED"));
            }
        }

        // Three solved: the second page opens, and its bubble turns the page
        // to the sixth puzzle.
        EXPECT_EQ(pages->GetPageCount(), 2);
        EXPECT_EQ(CurrentProfile().logicNewPage, 1);
        const GVPoint at = pages->GetScreenPos(nullptr);
        ASSERT_TRUE(p.ClickAt(GVPoint{at.x + KVRGameWorld::ScreenScaleX(177), at.y + KVRGameWorld::ScreenScaleY(35)}));
        ASSERT_TRUE(p.WaitUntil([&pages] { return pages->GetPage() == 1; }, 2.0f)) << "the page turned";
        ASSERT_TRUE(p.WaitUntil([] { return Board().levelIndex == 5; }, 2.0f));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_GAMEMENULOGIC_SOLVED"));
        EXPECT_EQ(CurrentProfile().logicNewPage, 0) << "the new page was seen";
        EXPECT_EQ(static_cast<KVRButtonLogicSmall*>(Window("DLG_GAMEMENULOGIC_SMALLBTN1"))->GetSolved(), 0);

        // Escape, MAIN MENU: Logic keeps no saved game and asks nothing.
        ASSERT_TRUE(p.Frames(15));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_GAMESAVED"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_MAINMENU"));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });

    int32_t current = -1;
    const std::vector<KVRProfile> profiles = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, "Ada");
    const KVRProfile& ada = profiles[0];
    EXPECT_EQ(ada.logicSolved[0], 1);
    EXPECT_EQ(ada.logicSolved[1], 1);
    EXPECT_EQ(ada.logicSolved[2], 1);
    EXPECT_EQ(ada.logicSolved[3], 0);
    EXPECT_EQ(ada.logicPage, 1) << "the page shown when the game was left";
    EXPECT_EQ(ada.logicLevel, 5);
    EXPECT_EQ(ada.logicShowHelp, 1);
}

TEST_F(KelvaraPlay, QuestLevelWonThenThePenguinsLostToTheClockEnterTheHighScores)
{
    int32_t score = 0;
    std::vector<int> trophies;
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Tove"));
        ASSERT_NO_FATAL_FAILURE(PlayQuestUntilThePenguinsAreLost(p, score, trophies));
        // The new row is the player's, in yellow.
        const int row = g_World->scores.lastPlace;
        ASSERT_GE(row, 0);
        ASSERT_LE(row, 9);
        EXPECT_EQ(Caption("DLG_NAME_STR" + std::to_string(row)), "Tove");
        EXPECT_EQ(Caption("DLG_SCORE_STR" + std::to_string(row)), std::to_string(score));
        KelvaraPlayer::Snapshot("quest_scores");
        for (int i = 0; i < 10; ++i)
        {
            GVGUIWindow* name = Window("DLG_NAME_STR" + std::to_string(i));
            ASSERT_NE(name, nullptr);
            const GVPoint at = name->GetScreenPos(nullptr);
            const int yellow =
                KelvaraPlayer::CountPixels(at, GVPoint{g_World->ScaleX(300), g_World->ScaleY(24)}, Yellow);
            if (i == row)
                EXPECT_GT(yellow, 40) << "the new row is yellow";
            else
                EXPECT_EQ(yellow, 0) << "row " << i << " is white";
        }
        ASSERT_TRUE(p.Click("DLG_SCORES_BTN_OK"));
        ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_SCORES"); }, 1.0f));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });

    const std::string table = dir.ReadFile("Data/Scores.dat");
    ASSERT_EQ(table.size(), 240u);
    bool entered = false;
    for (size_t i = 0; i < 10; ++i)
        entered = entered || (Int32At(table, 24 * i) == score && table.compare(24 * i + 4, 5, std::string("Tove\0", 5)) == 0);
    EXPECT_TRUE(entered) << "Data/Scores.dat holds the new row";

    int32_t current = -1;
    const std::vector<KVRProfile> profiles = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].questSave.valid, 0) << "a game that ended is not offered again";
    for (const int trophy : trophies)
        EXPECT_EQ(profiles[0].trophies[trophy].earned, 1);
}

// A read-only install without a high-score table, played by a user who cannot
// write the game folder or Data/: the defaults cannot be written at the start,
// and the new high score at the game's end is told as not saved, over the
// table that shows it. Nothing is left on disk. The sitting is a child's of
// its own, as that user.
TEST_F(KelvaraPlay, AHighScoreInAReadOnlyInstallWithoutItsTableIsToldAsNotSaved)
{
    namespace fs = std::filesystem;
    // Copies instead of links: the other user may not enter the build tree.
    for (const auto& entry : fs::directory_iterator(dir.Path() / "Data"))
    {
        const fs::path generated = fs::read_symlink(entry.path());
        fs::remove(entry.path());
        fs::copy(generated, entry.path(), fs::copy_options::recursive);
    }
    ASSERT_FALSE(fs::exists(dir.Path() / "Data/Scores.dat"));
    const FolderModes modes = MakeReadOnly(dir.Path(), dir.Path());
    std::string seen;
    const bool ran = RunAsAnotherUser(
        [&] {
            std::string told = "no notice";
            const int result = player.Play("", [&](KelvaraPlayer& p) {
                ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Tove"));
                ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_INFORMATION"); }, 2.0f));
                ASSERT_EQ(Caption("DLG_INFORMATION_TITLE"), "PROFILES NOT SAVED");
                ASSERT_TRUE(p.Click("DLG_INFORMATION_BTN_OK"));
                ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INFORMATION"); }, 2.0f));
                int32_t score = 0;
                std::vector<int> trophies;
                ASSERT_NO_FATAL_FAILURE(PlayQuestUntilThePenguinsAreLost(p, score, trophies));
                const int row = g_World->scores.lastPlace;
                ASSERT_GE(row, 0);
                EXPECT_EQ(Caption("DLG_NAME_STR" + std::to_string(row)), "Tove");
                EXPECT_EQ(Caption("DLG_SCORE_STR" + std::to_string(row)), std::to_string(score));
                if (KelvaraPlayer::Shows("DLG_INFORMATION"))
                {
                    const bool over = GetGUIManager()->GetTopLevelWindows().back() == Window("DLG_INFORMATION");
                    told = Caption("DLG_INFORMATION_TITLE") + (over ? " over the table" : " under the table");
                    KelvaraPlayer::Snapshot("score_not_saved");
                    ASSERT_TRUE(p.Click("DLG_INFORMATION_BTN_OK"));
                }
                ASSERT_TRUE(p.Click("DLG_SCORES_BTN_OK"));
                ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
            });
            if (result != 0 || player.ClosedByPlayer())
                told += "; the program did not end by QUIT and YES";
            if (::testing::Test::HasFailure())
                told += "; a step of the sitting failed (above)";
            return told;
        },
        seen);
    PutModesBack(modes);
    ASSERT_TRUE(ran) << "the sitting as another user did not run";
    EXPECT_EQ(seen, "SCORE NOT SAVED over the table");
    EXPECT_FALSE(fs::exists(dir.Path() / "Data/Scores.dat"));
    EXPECT_FALSE(fs::exists(dir.Path() / "Scores.dat"));
}

TEST_F(KelvaraPlay, RelaxLevelWonShowsItsRatingAndTheSavedGameContinues)
{
    int32_t score = 0;
    std::vector<int> trophies;
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Mia"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        EXPECT_EQ(Caption("DLG_HELP"), "HELP RELAX");
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENU"));
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_GAMEMENU_RELAXRATING"));
        EXPECT_EQ(Window("DLG_GAMEMENU_TIMER"), nullptr) << "Relax has no clock";
        EXPECT_EQ(Window("DLG_GAMEMAP"), nullptr) << "nor a map";
        ASSERT_EQ(Board().levelIndex, 0);

        ASSERT_NO_FATAL_FAILURE(WinLevel(p, trophies));
        EXPECT_EQ(Board().levelIndex, 1);
        KelvaraPlayer::Snapshot("relax_level1");

        // The rating: the score in coins, the groups and crystals burst.
        const KVRProfile& mia = CurrentProfile();
        score = mia.relaxScore;
        EXPECT_GT(score, 0);
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC6"), std::to_string(score / 10000));
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC7"), std::to_string(score % 10000 / 100));
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC8"), std::to_string(score % 100));
        EXPECT_GT(mia.relaxGroups, 0);
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC3"), "GROUPS: " + std::to_string(mia.relaxGroups));
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC4"), "CRYSTALS: " + std::to_string(mia.relaxCrystals));
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC11").rfind("THIS GAME: 00:0", 0), 0u);

        // Escape, MAIN MENU: the game is saved and the notice says so.
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_GAMESAVED"); }, 1.0f));
        ASSERT_TRUE(p.Click("DLG_GAMESAVED_BTN_OK"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_SCORES")) << "Relax scores never enter the table";

        // RELAX again: the question to continue; CONTINUE GAME goes on at the
        // second level with the score.
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_CONTINUE"); }, 1.0f));
        ASSERT_TRUE(p.Click("DLG_CONTINUE_BTN_CONTINUE"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        // The help page comes with every Relax game until the player says no more.
        EXPECT_EQ(Caption("DLG_HELP"), "HELP RELAX");
        ASSERT_TRUE(p.Click("DLG_HELP_CHECKBOX"));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        EXPECT_EQ(CurrentProfile().relaxShowHelp, 0);
        EXPECT_EQ(Board().levelIndex, 1);
        EXPECT_EQ(CurrentProfile().relaxScore, score);
        ASSERT_TRUE(p.WaitUntil(BoardAtRest, 5.0f));
        EXPECT_EQ(Caption("DLG_GAMEMENU_RELAXRATING_STATIC8"), std::to_string(score % 100));

        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(p.Click("DLG_GAMESAVED_BTN_OK"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });

    int32_t current = -1;
    const std::vector<KVRProfile> profiles = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].relaxSave.valid, 1);
    EXPECT_EQ(profiles[0].relaxSave.levelIndex, 1);
    EXPECT_GE(profiles[0].relaxScore, score);
    EXPECT_EQ(profiles[0].relaxShowHelp, 0);
    EXPECT_EQ(profiles[0].questShowHelp, 1);
    EXPECT_GT(profiles[0].relaxTime, 0.0f) << "the play time of both visits";
}

// A saved game whose level does not load used to be lost: the game that stood
// in for it had no level either, and MAIN MENU saved its empty board over the
// slot. Now the slot stays as it was, byte for byte, and nothing claims a save.
TEST_F(KelvaraPlay, ASavedRelaxGameOnADamagedLevelIsKeptByteForByte)
{
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Mia"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        ASSERT_TRUE(p.WaitUntil(BoardAtRest, 5.0f));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(p.Click("DLG_GAMESAVED_BTN_OK"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    const std::string saved = dir.ReadFile("Data/profiles.dat");
    int32_t current = -1;
    const std::vector<KVRProfile> before = ReadProfiles(saved, current);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0].relaxSave.valid, 1);
    ASSERT_EQ(before[0].relaxSave.levelIndex, 0);

    // 3000 random bytes in place of the first Relax level, the level of the
    // saved game and of every new one; a loose file hides the archive's.
    const std::filesystem::path levels = dir.Path() / "Data" / "Levels";
    std::filesystem::remove(levels);
    std::string garbage(3000, '\0');
    uint32_t state = 12345;
    for (char& byte : garbage)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    dir.WriteFile("Data/Levels/relax_01.lvl", garbage);

    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_TRUE(p.ToMainMenu("Mia"));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_CONTINUE"); }, 1.0f));
        ASSERT_TRUE(p.Click("DLG_CONTINUE_BTN_CONTINUE"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        // A new game's state stands in, with no level to show.
        EXPECT_EQ(CurrentProfile().relaxScore, 0);
        EXPECT_EQ(g_World->penguins.size(), 3u);
        EXPECT_EQ(Board().grid[0], nullptr);
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_GAMESAVED")) << "no game was saved";
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    EXPECT_EQ(dir.ReadFile("Data/profiles.dat"), saved) << "the saved game changed";
    EXPECT_NE(dir.ReadFile("syslog.html").find("Can't continue the saved game at level 0"), std::string::npos);
}

namespace
{
// The top-level window a click at the point would reach.
GVGUIWindow* TopLevelAt(GVPoint at)
{
    GVGUIWindow* window = GetGUIManager()->GetWindowAt(at.x, at.y, 0, 1);
    while (window && window->GetParent())
        window = window->GetParent();
    return window;
}

// The share in percent of a window's pixels in the blue of the skinned
// buttons, in the last frame shown.
int BluePercent(const std::string& id)
{
    GVGUIWindow* window = Window(id);
    if (!window || window->Width() <= 0 || window->Height() <= 0)
        return 0;
    const int blue = KelvaraPlayer::CountPixels(window->GetScreenPos(nullptr), window->GetSize(nullptr), [](uint32_t rgb) {
        const int r = static_cast<int>(rgb >> 16), b = static_cast<int>(rgb & 255);
        return b > 120 && b > r + 30;
    });
    return blue * 100 / (window->Width() * window->Height());
}

// From the main menu into a new game of the mode, past its help page.
void StartGame(KelvaraPlayer& player, const char* button)
{
    ASSERT_TRUE(player.Click("DLG_MAINMENU_BTN_START"));
    ASSERT_TRUE(player.Click(button));
    ASSERT_TRUE(player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
    ASSERT_TRUE(player.Click("DLG_HELP_BTN_OK"));
}

// Escape, MAIN MENU and the notice's OK: back at the main menu.
void LeaveSaving(KelvaraPlayer& player)
{
    ASSERT_TRUE(player.Frames(8));
    ASSERT_TRUE(player.Key(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(player.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
    ASSERT_TRUE(player.Click("DLG_GAMESAVED_BTN_OK"));
    ASSERT_TRUE(
        player.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
}
}

TEST_F(KelvaraPlay, QuickKeyTapsAndClicksAreNeverLost)
{
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Ivo"));
        // Each press and its release come in one frame.
        ASSERT_TRUE(p.QuickClick("DLG_MAINMENU_BTN_OPTIONS"));
        EXPECT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_OPTIONS"); }, 1.0f)) << "the click was lost";
        ASSERT_TRUE(p.QuickClick("DLG_OPTIONS_BTN_CANCEL"));
        EXPECT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_OPTIONS"); }, 1.0f));
        ASSERT_TRUE(p.QuickClick("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.QuickClick("DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        ASSERT_TRUE(p.QuickClick("DLG_HELP_BTN_OK"));
        EXPECT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_HELP"); }, 1.0f));
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            ASSERT_TRUE(p.Frames(8));
            ASSERT_TRUE(p.Tap(SDL_SCANCODE_ESCAPE));
            EXPECT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_INGAMEMENU"); }, 1.0f)) << "the tap was lost";
            ASSERT_TRUE(p.QuickClick("DLG_INGAMEMENU_BTN_RETURN"));
            EXPECT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INGAMEMENU"); }, 1.0f));
        }
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(p));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
}

TEST_F(KelvaraPlay, ATrophyWonBeforeEscapeShowsOnceTheMenuHasClosed)
{
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Eli"));
        // A player a few crystals short of the 10 000 crystals trophy.
        CurrentProfile().crystalsDestroyed = 9990;
        ASSERT_NO_FATAL_FAILURE(StartGame(p, "DLG_GAMETYPE_BTN_RELAX"));
        ASSERT_TRUE(p.WaitUntil(
            [] { return g_World->trophyShowing || (BoardAtRest() && Board().levelTime > 5.5f); }, 30.0f));
        if (!g_World->trophyShowing)
        {
            ASSERT_NO_FATAL_FAILURE(PlayOneMove(p));
            ASSERT_TRUE(p.WaitUntil([] { return g_World->trophyShowing != 0; }, 10.0f));
        }
        ASSERT_EQ(g_World->trophyIndex, KVR_TROPHY_10K_CRYSTALS);
        ASSERT_TRUE(p.WaitUntil([] { return g_World->Trophy_IsShown() && g_World->trophyTimer > 0.3f; }, 3.0f));

        // Escape: the in-game menu, and the game as it stood, without the pop-up.
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.WaitUntil([] { return KelvaraPlayer::Shows("DLG_INGAMEMENU"); }, 1.0f));
        ASSERT_TRUE(p.Frames(25));
        KelvaraPlayer::Snapshot("trophy_under_menu");
        EXPECT_GT(BluePercent("DLG_INGAMEMENU_BTN_RETURN"), 50) << "the pop-up hides BACK TO GAME";
        EXPECT_EQ(TopLevelAt(KelvaraPlayer::MiddleOf("DLG_INGAMEMENU_BTN_RETURN")), Window("DLG_INGAMEMENU"));

        // BACK TO GAME: the pop-up comes and takes its click.
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_RETURN"));
        ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INGAMEMENU"); }, 1.0f));
        EXPECT_EQ(TakeTrophy(p), KVR_TROPHY_10K_CRYSTALS);
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(p));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    int32_t current = -1;
    const std::vector<KVRProfile> profiles = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].trophies[KVR_TROPHY_10K_CRYSTALS].earned, 1);
}

TEST_F(KelvaraPlay, TheOpeningCascadeOfARelaxLevelWinsNoTrophy)
{
    int longestChain = 0;
    bool popUp = false;
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Uma"));
        ASSERT_NO_FATAL_FAILURE(StartGame(p, "DLG_GAMETYPE_BTN_RELAX"));
        // The hand stays off the board while the level's own cascade runs out.
        p.SetFrameWatch([&] {
            if (g_World && g_World->field)
            {
                longestChain = std::max(longestChain, g_World->field->combo);
                popUp = popUp || g_World->trophyShowing != 0;
            }
        });
        const bool rested = p.WaitUntil([] { return BoardAtRest() && Board().levelTime > 6.0f; }, 40.0f);
        p.SetFrameWatch({});
        ASSERT_TRUE(rested);
        EXPECT_FALSE(popUp) << "a trophy for a chain of " << longestChain << " nobody began";
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_TROPHY_DUMMY"));
        // The cascade scores as ever.
        EXPECT_EQ(CurrentProfile().relaxScore > 0, CurrentProfile().relaxGroups > 0);
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(p));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    std::printf("the opening cascade chained %d steps\n", longestChain);
    int32_t current = -1;
    const std::vector<KVRProfile> profiles = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(profiles.size(), 1u);
    for (const KVRTrophyRecord& trophy : profiles[0].trophies)
        EXPECT_EQ(trophy.earned, 0);
}

TEST_F(KelvaraPlay, TheLevelEditorLeavesThePlayersGamesAsTheyWere)
{
    // An ordinary sitting leaves a Quest game saved at its first level.
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Ola"));
        ASSERT_NO_FATAL_FAILURE(StartGame(p, "DLG_GAMETYPE_BTN_QUEST"));
        ASSERT_TRUE(p.Click("DLG_GAMEMAP_BTN_BTN1"));
        ASSERT_TRUE(p.WaitUntil(BoardAtRest, 5.0f));
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(p));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    const std::string profilesBefore = dir.ReadFile("Data/profiles.dat");
    const std::string scoresBefore = dir.ReadFile("Data/Scores.dat");
    {
        int32_t current = -1;
        const std::vector<KVRProfile> profiles = ReadProfiles(profilesBefore, current);
        ASSERT_EQ(profiles.size(), 1u);
        ASSERT_EQ(profiles[0].questSave.valid, 1);
    }

    // The editor continues that game, edits its board and leaves.
    Sit("-editor", [&](KelvaraPlayer& p) {
        ASSERT_TRUE(p.ToMainMenu(""));
        ASSERT_TRUE(p.Click("DLG_MAINMENU_BTN_START"));
        ASSERT_TRUE(p.Click("DLG_GAMETYPE_BTN_QUEST"));
        ASSERT_TRUE(p.Click("DLG_CONTINUE_BTN_CONTINUE"));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && !g_World->fadeActive; }, 3.0f));
        ASSERT_TRUE(p.Click("DLG_HELP_BTN_OK"));
        ASSERT_TRUE(p.WaitUntil(BoardAtRest, 5.0f));
        // The crystal list and the lock slider lie where the side panel is.
        const auto editorInFront = [] {
            GVGUIWindow* editor = Window("EDITOR_MAINWND");
            return editor && TopLevelAt(KelvaraPlayer::MiddleOf("EDITOR_LISTBOXITEMS")) == editor &&
                   TopLevelAt(KelvaraPlayer::MiddleOf("EDITOR_QUEST_LOCKSLIDER")) == editor;
        };
        KelvaraPlayer::Snapshot("editor_quest");
        EXPECT_TRUE(editorInFront()) << "the editing window opened behind the side panel";

        // A right click deletes a cell; a click on the side panel's strip
        // below the editing window; the in-game menu and BACK TO GAME.
        ASSERT_NE(Board().GetItem(4, 4), nullptr);
        ASSERT_TRUE(p.QuickClickAt(CellCentre(4, 4), SDL_BUTTON_RIGHT));
        EXPECT_EQ(Board().GetItem(4, 4), nullptr) << "the edit did not reach the board";
        const GVPoint panel = Window("DLG_GAMEMENU")->GetScreenPos(nullptr);
        ASSERT_TRUE(p.ClickAt(GVPoint{panel.x + 5, panel.y + 5}));
        EXPECT_TRUE(editorInFront()) << "the side panel came over the editing window";
        ASSERT_TRUE(p.Frames(8));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_RETURN"));
        ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INGAMEMENU"); }, 1.0f));
        EXPECT_TRUE(editorInFront()) << "the editing window stayed behind when the menu closed";

        // MAIN MENU leaves without a notice: nothing was saved.
        ASSERT_TRUE(p.Frames(8));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
        ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
        ASSERT_TRUE(
            p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_GAMESAVED"));
        EXPECT_FALSE(KelvaraPlayer::Shows("DLG_SCORES"));
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    int32_t current = -1;
    std::vector<KVRProfile> before = ReadProfiles(profilesBefore, current);
    const std::vector<KVRProfile> after = ReadProfiles(dir.ReadFile("Data/profiles.dat"), current);
    ASSERT_EQ(after.size(), 1u);
    // Every start clears the flag of the first Quest hint shown; the rest of
    // the record is the player's and stays as it was.
    before[0].questHintShown = after[0].questHintShown;
    EXPECT_EQ(std::memcmp(&before[0].Body(), &after[0].Body(), sizeof(KVRProfileBody)), 0)
        << "the editor changed the player's record";
    EXPECT_EQ(after[0].questSave.valid, 1) << "the saved game is offered again";
    EXPECT_EQ(dir.ReadFile("Data/Scores.dat"), scoresBefore);
}

// A profiles file that is there but cannot be read (a folder in its place)
// is told over the new-profile dialog at the start, and the first player's
// save, which cannot replace it, is told over the menu; the folder is left
// as it was, and the player plays on.
TEST_F(KelvaraPlay, APlayersFileThatCannotBeReadAndASaveThatDoesNotLandAreTold)
{
    std::filesystem::create_directories(dir.Path() / "Data/profiles.dat/kept");
    const auto notice = [](const char* heading) {
        return KelvaraPlayer::Shows("DLG_INFORMATION") && Caption("DLG_INFORMATION_TITLE") == heading;
    };
    Sit("", [&](KelvaraPlayer& p) {
        ASSERT_TRUE(p.WaitUntil([] { return g_World && g_World->logoTime > 0.6f; }, 5.0f));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_SPACE));
        ASSERT_TRUE(p.WaitUntil([] { return g_World->loaded == 1; }, 10.0f));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_SPACE));
        ASSERT_TRUE(p.WaitUntil([&] { return notice("PROFILES NOT READ"); }, 5.0f)) << "the player is told at the start";
        EXPECT_TRUE(KelvaraPlayer::Shows("DLG_PROFILE_NEW")) << "under the notice, the new-profile dialog";
        EXPECT_EQ(Caption("DLG_INFORMATION_STR1"), "THE PROFILES FILE IS THERE");
        ASSERT_TRUE(p.Frames(3));
        KelvaraPlayer::Snapshot("profiles_not_read");
        ASSERT_TRUE(p.Click("DLG_INFORMATION_BTN_OK"));
        ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INFORMATION"); }, 2.0f));
        ASSERT_TRUE(p.Type("Liv"));
        ASSERT_TRUE(p.Key(SDL_SCANCODE_RETURN));
        ASSERT_TRUE(p.WaitUntil([&] { return KelvaraPlayer::Shows("DLG_MAINMENU") && notice("PROFILES NOT SAVED"); },
                                5.0f))
            << "the first player's save that did not land is told over the menu";
        ASSERT_TRUE(p.Frames(3));
        KelvaraPlayer::Snapshot("profiles_not_saved");
        ASSERT_TRUE(p.Click("DLG_INFORMATION_BTN_OK"));
        ASSERT_TRUE(p.WaitUntil([] { return !KelvaraPlayer::Shows("DLG_INFORMATION"); }, 2.0f));
        EXPECT_EQ(CurrentProfile().name, "Liv") << "the player plays on";
        ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
    });
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Data/profiles.dat/kept"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "profiles.dat")) << "the other folder is never written instead";
}

// The level editor's SAVE over the level being played and the particle
// editor's SAVE over the effect it opened replace what they read: sitting
// after sitting, no copy is kept aside beside them.
TEST_F(KelvaraPlay, TheEditorsSavesOverWhatTheyReadKeepNoCopyAside)
{
    namespace fs = std::filesystem;
    // Folders of their own, so that the saves stay out of the generated data.
    for (const char* folder : {"Data/Levels", "Data/ps"})
    {
        const fs::path place = dir.Path() / folder;
        const fs::path generated = fs::read_symlink(place);
        fs::remove(place);
        fs::copy(generated, place, fs::copy_options::recursive);
    }
    const auto beside = [&](const char* folder, const std::string& name) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path() / folder))
        {
            const std::string file = entry.path().filename().string();
            if (file.rfind(name, 0) == 0 && file != name)
                names.push_back(file);
        }
        return names;
    };
    for (int sitting = 1; sitting <= 3; ++sitting)
    {
        SCOPED_TRACE("sitting " + std::to_string(sitting));
        Sit("-editor", [&](KelvaraPlayer& p) {
            if (sitting == 1)
            {
                ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer(p, "Ola"));
            }
            else
            {
                ASSERT_TRUE(p.ToMainMenu(""));
            }
            ASSERT_NO_FATAL_FAILURE(StartGame(p, "DLG_GAMETYPE_BTN_RELAX"));
            ASSERT_EQ(g_World->field->levelIndex, 0) << "the first Relax level is played";
            GVSetCaption("EDITOR_EDITFILE", "relax_01");
            ASSERT_TRUE(p.Click("EDITOR_SAVEFILE"));
            ASSERT_TRUE(p.Frames(2));
            ASSERT_TRUE(p.Key(SDL_SCANCODE_ESCAPE));
            ASSERT_TRUE(p.Click("DLG_INGAMEMENU_BTN_MAINMENU"));
            ASSERT_TRUE(p.WaitUntil(
                [] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && !g_World->fadeActive; }, 3.0f));
            ASSERT_NO_FATAL_FAILURE(QuitWithYes(p));
        });
        EXPECT_TRUE(fs::exists(dir.Path() / "Data/Levels/relax_01.lvl"));
        EXPECT_EQ(beside("Data/Levels", "relax_01.lvl"), std::vector<std::string>{});
        EXPECT_EQ(dir.ReadFile("syslog.html").find("did not read"), std::string::npos);
    }
    // The particle editor runs instead of the game, to the end of the process.
    for (int sitting = 1; sitting <= 3; ++sitting)
    {
        SCOPED_TRACE("particle editor sitting " + std::to_string(sitting));
        player.Play("-pseditor", [&](KelvaraPlayer& p) {
            ASSERT_TRUE(p.Frames(3));
            GVSetCaption("PSEDITOR_MAINWND_NAMEEDIT", "PS_SNOW_MENU");
            ASSERT_TRUE(p.Click("PSEDITOR_MAINWND_LOAD"));
            ASSERT_TRUE(p.Click("PSEDITOR_MAINWND_SAVE"));
            ASSERT_TRUE(p.Frames(2));
        });
        delete GetLog();
        scope.Clear<GVLog>();
        EXPECT_EQ(beside("Data/ps", "PS_SNOW_MENU"), std::vector<std::string>{});
        EXPECT_EQ(dir.ReadFile("syslog.html").find("did not read"), std::string::npos);
    }
}
