// Every screen a player reaches, measured at the three window sizes the game
// offers: the real world over the generated data on the recording render
// system, walked from the logo through the first start (a new player whose
// name is sixteen W's, the widest letter), the main menu and its dialogs, the
// help pages through their demonstrations, the achievements room with every
// tooltip, the game-type choice, each mode's game screen with its dialogs,
// the world map, the trophy pop-up and the level editor's window. On every
// frame looked at, each text lies inside the window and inside the box it
// belongs to, and crosses no other text and no piece of a demonstration
// (KVRLayoutProbe); each demonstration's tray stands on the page's glass and
// holds its flying ice; and each text laid out at a fixed place for the face's
// widths stands centred where it was laid out to be.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVClock.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldMainMenu.h"
#include "game/app/KVRProfile.h"
#include "game/app/KVRTrophyRecord.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRDlgInformation.h"
#include "tests/game/app/KVRLayoutProbe.h"
#include "tests/game/app/KVRWorldTestKit.h"
#include "tools/particle_editor/GVParticleEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct WindowSize
{
    int width, height;
};

// The level editor's window stands at fixed pixels, (770, 413) whatever the
// window's size, as a level designer's tool that does not follow the game's
// scaling: in an 800 x 600 window most of it lies beyond the right edge, so
// its texts there are shown, not counted. Every other size is judged.
const std::set<std::string> kEditorWindowBeyondTheRightEdge = {
    "800x600 Logic game editor window",
    "800x600 Quest game editor window",
    "800x600 Relax game editor window",
};

// Texts that stand at fixed positions laid out for the face's own widths,
// which centred them: on the window, or on the window of the id (a dialog, a
// card). Each stands centred within a fiftieth of the window's width.
struct Centred
{
    const char* text;
    const char* on;
};
const Centred kCentred[] = {
    {"PRESS ANY KEY TO CONTINUE", ""},
    {"LOADING, PLEASE WAIT.", ""},
    {"SELECT GAME TYPE", ""},
    {"LOGIC", "DLG_GAMETYPE_BTN_LOGIC"},
    {"QUEST", "DLG_GAMETYPE_BTN_QUEST"},
    {"RELAX", "DLG_GAMETYPE_BTN_RELAX"},
    {"WORLD MAP - SELECT LOCATION", ""},
    {"LOGIC MODE HELP", ""},
    {"QUEST MODE HELP", ""},
    {"RELAX MODE HELP", ""},
    {"ENTER YOUR NAME TO", "DLG_PROFILE_NEW"},
    {"CREATE A NEW PROFILE", "DLG_PROFILE_NEW"},
    {"ALL INFORMATION AND SAVED GAMES", "DLG_PROFILE_DELETE"},
    {"ASSOCIATED WITH THIS PROFILE", "DLG_PROFILE_DELETE"},
    {"WILL BE REMOVED. ARE YOU SURE", "DLG_PROFILE_DELETE"},
    {"YOU WANT TO DELETE THIS PROFILE?", "DLG_PROFILE_DELETE"},
    {"THE CHANGES YOU MADE", "DLG_INFORMATION"},
    {"WILL TAKE EFFECT ONLY AFTER", "DLG_INFORMATION"},
    {"YOU RESTART THE GAME.", "DLG_INFORMATION"},
    {"GAME NOT SAVED", "DLG_INFORMATION"},
    {"NEXT TIME YOU PLAY, YOU", "DLG_GAMESAVED"},
    {"CAN CHOOSE TO CONTINUE", "DLG_GAMESAVED"},
    {"FROM WHERE YOU LEFT OFF.", "DLG_GAMESAVED"},
};
constexpr float kCentringAllowance = 0.02f;

constexpr uint8_t kScanW = 0x11;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanLeftShift = 0x2A;
const char* const kWidestName = "WWWWWWWWWWWWWWWW";

class LayoutCheck : public KVRWorldTest, public ::testing::WithParamInterface<WindowSize>
{
protected:
    void SetUp() override
    {
        if (!UseGeneratedData())
            GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
        SetWindow(GetParam().width, GetParam().height);
        soundManager->Init();
    }

    std::string Size() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }

    // One frame of the world, its drawing measured under the screen's name.
    void Look(const std::string& screen, uint32_t ms = 40)
    {
        render.ClearCalls();
        Frame(ms);
        Measure(screen);
    }

    // The frame just drawn, measured under the screen's name.
    void Measure(const std::string& screen)
    {
        KVRLayoutProbe probe(render, fonts, gui, GetParam().width, GetParam().height);
        if (GVGUIWindow* help = gui.GetWindow("DLG_HELP"))
            probe.UseHelpPicture(help->GetCaption().c_str());
        else if (world->screenState == KVR_SCREEN_ACHIEVEMENTS)
            probe.UsePicture("gui\\dlg_achievements.jpg");
        probe.AllowScrolling(std::set<std::string>(g_CreditsLines.begin(), g_CreditsLines.end()));
        // A probe blind to the frame's texts would pass every screen; only the
        // logo and the loading screen are pictures without a text.
        if (screen != "logo" && screen != "loading")
        {
            EXPECT_GT(probe.Measured(), 0u) << Size() << " " << screen << ": no text measured";
        }
        MeasureCentring(probe, screen);
        m_Pieces += probe.PiecesMeasured();
        const std::vector<std::string> faults = probe.Faults(Size() + " " + screen);
        const bool beyond = kEditorWindowBeyondTheRightEdge.count(Size() + " " + screen);
        std::vector<std::string>& into = beyond ? m_Beyond : m_Faults;
        into.insert(into.end(), faults.begin(), faults.end());
        ++m_Looked;
    }

    // How far each centred text of the frame stands off the middle it was
    // laid out on, as a share of the window's width; the worst is kept.
    void MeasureCentring(const KVRLayoutProbe& probe, const std::string& screen)
    {
        const float width = static_cast<float>(GetParam().width);
        for (const Centred& c : kCentred)
        {
            float middle = 0.5f * width;
            if (*c.on)
            {
                GVGUIWindow* on = gui.GetWindow(c.on);
                if (!on || !on->IsVisible())
                    continue;
                middle = static_cast<float>(on->GetScreenPos(nullptr).x) + 0.5f * static_cast<float>(on->Width());
            }
            for (const KVRLayoutProbe::Box& box : probe.Seen(c.text))
            {
                const float off = (box.x + 0.5f * box.width - middle) / width;
                const auto [it, first] = m_Centring.try_emplace(c.text, Offset{off, screen, c.on});
                if (!first && std::fabs(off) > std::fabs(it->second.off))
                    it->second = Offset{off, screen, c.on};
            }
        }
    }

    // The centred texts the test must have seen: a check that found none
    // would pass whatever the font.
    void ExpectCentringMeasured(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            EXPECT_EQ(m_Centring.count(text), 1u) << Size() << ": \"" << text << "\" was never measured";
    }

    void Frames(int count, uint32_t ms = 40)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }

    void Key(uint8_t code, bool shift = false)
    {
        input.SetKey(kScanLeftShift, shift);
        input.Push(GV_INPUT_KEY_DOWN, code);
        input.SetKey(code, true);
        Frame(40);
        input.Push(GV_INPUT_KEY_UP, code);
        input.SetKey(code, false);
        input.SetKey(kScanLeftShift, false);
        Frame(40);
    }

    // A dialog opened over the current screen, looked at and closed again.
    void LookAtDialog(const std::string& screen, const std::function<void()>& show, const std::function<void()>& close)
    {
        show();
        Look(screen);
        close();
        Frame(40);
    }

    // The page's demonstrations through more than a whole cycle, looked at
    // every fifth of a second.
    void LookAtHelpPage(const std::string& page, const std::function<void()>& show)
    {
        show();
        for (int step = 1; step <= 35; ++step)
        {
            std::ostringstream screen;
            screen << page << " at " << step * 200 << " ms";
            Frames(4);
            Look(screen.str());
        }
        world->Dialog_Help_Close();
        Frame(40);
    }

    // Past the loading screen with one player, whose name is the widest.
    void StartAtTheMainMenu()
    {
        world->Startup();
        world->Resources_Load();
        world->Profile_Add(kWidestName);
        world->currentProfile = 0;
        world->Dialog_ProfileNew_Close();
        world->screenState = KVR_SCREEN_MAIN_MENU;
        Frames(2);
    }

    KVRProfile& Player() { return world->profiles[static_cast<size_t>(world->currentProfile)]; }

    void ExpectNoFaults()
    {
        std::ostringstream all;
        for (const std::string& fault : m_Faults)
            all << "\n  " << fault;
        EXPECT_TRUE(m_Faults.empty()) << m_Faults.size() << " faults over " << m_Looked << " frames:" << all.str();
        for (const std::string& fault : m_Beyond)
            std::cout << "beyond the right edge, not counted: " << fault << "\n";
        for (const auto& [text, worst] : m_Centring)
        {
            std::ostringstream line;
            line << Size() << " " << worst.screen << ": text \"" << text << "\" stands " << worst.off * 100.0f
                 << " % of the window's width off the middle of " << (*worst.on ? worst.on : "the window");
            std::cout << line.str() << "\n";
            EXPECT_LE(std::fabs(worst.off), kCentringAllowance) << line.str();
        }
    }

    std::vector<std::string> m_Faults;
    std::vector<std::string> m_Beyond;
    size_t m_Pieces = 0;
    // The worst offset of each centred text, where it was seen.
    struct Offset
    {
        float off;
        std::string screen;
        const char* on;
    };
    std::map<std::string, Offset> m_Centring;
    int m_Looked = 0;
};

TEST_P(LayoutCheck, FirstStartMainMenuAndItsDialogs)
{
    world->Startup();
    Frames(70, 40); // the logo fades in
    Look("logo");
    while (world->loaded == 0 && world->logoTime < 10.0f)
        Look("loading");
    Look("loading done");
    Key(kScanSpace);
    ASSERT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
    Look("first-start dialog");
    for (int i = 0; i < 16; ++i)
        Key(kScanW, true);
    ASSERT_NE(gui.GetWindow("DLG_PROFILE_NEW_EDIT"), nullptr);
    EXPECT_EQ(gui.GetWindow("DLG_PROFILE_NEW_EDIT")->GetCaption(), kWidestName);
    Look("first-start dialog with the widest name");
    Key(kScanEnter);
    ASSERT_EQ(gui.GetWindow("DLG_PROFILE_NEW"), nullptr);
    ASSERT_GE(world->currentProfile, 0);
    EXPECT_EQ(Player().name, kWidestName);
    Frames(40);
    Look("main menu");

    LookAtDialog(
        "players", [&] { world->Dialog_Profile_Show(); }, [&] { world->Dialog_Profile_Close(); });
    world->Dialog_Profile_Show();
    LookAtDialog(
        "delete question", [&] { world->Dialog_ProfileDelete_Show(); }, [&] { world->Dialog_ProfileDelete_Close(); });
    LookAtDialog(
        "new player", [&] { world->Dialog_ProfileNew_Show(); }, [&] { world->Dialog_ProfileNew_Close(); });
    world->Dialog_Profile_Close();
    LookAtDialog(
        "options", [&] { world->Dialog_Options_Show(); }, [&] { world->Dialog_Options_Close(); });
    LookAtDialog(
        "information", [&] { world->Dialog_Information_Show(); }, [&] { world->Dialog_Information_Close(); });
    world->Scores_Add(99999);
    LookAtDialog(
        "high scores", [&] { world->Dialog_Scores_Show(); }, [&] { world->Dialog_Scores_Close(); });
    LookAtDialog(
        "quit question", [&] { world->Dialog_Quit_Show(); }, [&] { world->Dialog_Quit_Close(); });
    ExpectCentringMeasured({"PRESS ANY KEY TO CONTINUE", "LOADING, PLEASE WAIT.", "ENTER YOUR NAME TO",
                            "ALL INFORMATION AND SAVED GAMES", "THE CHANGES YOU MADE"});
    ExpectNoFaults();
}

TEST_P(LayoutCheck, HelpPagesThroughTheirDemonstrations)
{
    StartAtTheMainMenu();
    LookAtHelpPage("help logic", [&] { world->Dialog_HelpLogic_Show(); });
    LookAtHelpPage("help quest", [&] { world->Dialog_HelpQuest_Show(); });
    LookAtHelpPage("help relax", [&] { world->Dialog_HelpRelax_Show(); });
    ExpectCentringMeasured({"LOGIC MODE HELP", "QUEST MODE HELP", "RELAX MODE HELP"});
    EXPECT_GT(m_Pieces, 0u) << "no flying ice was measured";
    ExpectNoFaults();
}

TEST_P(LayoutCheck, AchievementsRoomWithEveryTooltip)
{
    StartAtTheMainMenu();
    // The widest date: two digits for the day and the month.
    GVSystemTime date;
    date.Day = 28;
    date.Month = 12;
    date.Year = 2026;
    for (KVRTrophyRecord& trophy : Player().trophies)
        trophy = KVRTrophyRecord{1, date};
    world->Dialog_Achievements_Show();
    Look("room");
    // The middles of the sixteen places, in design units.
    const int middles[KVR_TROPHY_COUNT][2] = {{99, 644},  {291, 645}, {747, 644}, {929, 644}, {99, 468},  {287, 468},
                                {740, 467}, {927, 466}, {99, 281},  {289, 281}, {740, 281}, {927, 282},
                                {99, 79},   {927, 82},  {515, 534}, {515, 248}};
    for (const auto& middle : middles)
    {
        gui.SetMousePos(KVRGameWorld::ScreenScaleX(middle[0]), KVRGameWorld::ScreenScaleY(middle[1]));
        Look("room pointing at (" + std::to_string(middle[0]) + ", " + std::to_string(middle[1]) + ")");
    }
    ExpectNoFaults();
}

TEST_P(LayoutCheck, GameTypeGamesAndTheirDialogs)
{
    StartAtTheMainMenu();
    world->Dialog_GameType_Show();
    Look("game-type choice");
    LookAtDialog(
        "continue question", [&] { world->Dialog_Continue_Show(); }, [&] { world->Dialog_Continue_Close(0); });
    struct Mode
    {
        int mode;
        const char* name;
        int trophy; // one whose pop-up is looked at over the game
    };
    for (const Mode& mode : {Mode{KVR_MODE_LOGIC, "Logic", KVR_TROPHY_THREE_GROUPS},
                             Mode{KVR_MODE_QUEST, "Quest", KVR_TROPHY_FOUR_GROUPS},
                             Mode{KVR_MODE_RELAX, "Relax", KVR_TROPHY_CLEAN_LEVELS}})
    {
        const std::string game = std::string(mode.name) + " game";
        world->gameMode = mode.mode;
        world->Game_ResetForNewGame();
        KVRGameWorld::Game_Begin();
        world->Dialog_Help_Close();
        Frames(10);
        Look(game);
        if (mode.mode == KVR_MODE_QUEST)
        {
            world->Dialog_GameMap_Close();
            Frames(2);
            Look("Quest game without its map");
        }
        LookAtDialog(
            game + " menu", [&] { world->Dialog_InGameMenu_Show(); }, [&] { world->Dialog_InGameMenu_Close(); });
        if (mode.mode == KVR_MODE_LOGIC)
            LookAtDialog(
                "Logic puzzle solved", [&] { world->Dialog_LogicSolved_Show(); },
                [&] { world->Dialog_LogicSolved_Close(); });
        else
        {
            LookAtDialog(
                game + " saved", [&] { world->Dialog_GameSaved_Show(); }, [&] { world->Dialog_GameSaved_Close(); });
            LookAtDialog(
                game + " not saved",
                [&]
                {
                    world->Dialog_Information_Show("GAME NOT SAVED", "THE GAME COULD NOT BE SAVED:",
                                                   "IT CAN BE CONTINUED ONLY", "UNTIL YOU QUIT.", nullptr);
                },
                [&] { world->Dialog_Close("DLG_INFORMATION", KVRDlgInformation::ReleaseSkin); });
        }
        LookAtDialog(
            game + " editor window", [&] { world->Dialog_Editor_Show(); }, [&] { world->Dialog_Editor_Close(); });
        if (world->field)
            world->field->levelTime = 60.0f;
        world->Trophy_GetStart(mode.trophy);
        for (int step = 0; step < 6; ++step)
            Look(game + " trophy pop-up", 250);
        world->Game_ReturnToMenu();
        Frames(40);
    }
    Look("main menu after the games");
    ExpectCentringMeasured({"SELECT GAME TYPE", "LOGIC", "QUEST", "RELAX", "WORLD MAP - SELECT LOCATION",
                            "NEXT TIME YOU PLAY, YOU", "GAME NOT SAVED"});
    ExpectNoFaults();
}

TEST_P(LayoutCheck, ParticleEditorWindows)
{
    GVParticleEditor editor;
    g_ParticleEditor = &editor;
    editor.Init();
    const auto look = [&](const std::string& screen)
    {
        render.ClearCalls();
        clock.AdvanceMs(40);
        editor.Update();
        editor.Render();
        Measure(screen);
    };
    look("particle editor");
    editor.CreateBackColorWindow();
    look("particle editor with its back colour");
    editor.DestroyBackColorWindow();
    editor.Shutdown();
    g_ParticleEditor = nullptr;
    ExpectNoFaults();
}

const WindowSize kSizes[] = {{800, 600}, {1024, 768}, {1280, 1024}};

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutCheck, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& size)
                         { return std::to_string(size.param.width) + "x" + std::to_string(size.param.height); });
} // namespace
