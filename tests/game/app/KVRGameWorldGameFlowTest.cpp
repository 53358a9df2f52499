// The way through a game on the real world, board and GUI manager: the
// game-type choice and the continue question, the game's beginning, the game
// screen's frame, the in-game menu, the saved game and the return to the main
// menu. Level files are small fixtures written into a temporary game folder;
// the clock and the input are scripted.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldGameType.h"
#include "game/app/KVRGameWorldMap.h"
#include "game/app/KVRGameWorldPanels.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRDlgTimer.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Indexes 0 to 49. The stage test places level 12 at location 3, stage 3 and level 49 at location
// 10, stage 5, which is five levels to a location. Tests that need a saved level that cannot load
// use index 60, so this count has to stay below that.
constexpr int kQuestLevels = 50;
// The type put at (0,0), (1,0) and (2,1) in the fixture levels. The plain pattern gives those
// cells 0, 1 and 5, so the three equal crystals come from these overrides alone.
constexpr int kCrystalA = 7;

// All four are checked together, because RETURN has to be disabled along with the three modes
// while the continue question or the starting fade is up.
const char* const kGameTypeButtons[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST",
                                        "DLG_GAMETYPE_BTN_RELAX", "DLG_GAMETYPE_BTN_RETURN"};

using Callback = int (*)(GVGUIWindow*, int, int);

// A record of everything a new game may touch, to compare profiles by.
bool SameBytes(const KVRProfileBody& a, const KVRProfileBody& b)
{
    // A byte comparison covers fields a test does not name, so a change to any of them shows up.
    // It is stricter than comparing values: floats have to match bit for bit, and padding bytes
    // count too, which is why the expected profile is made by copying the real one and not by
    // filling in a fresh one.
    return std::memcmp(&a, &b, sizeof(KVRProfileBody)) == 0;
}

// Every field of a profile given a value a new game would change.
void FillProfile(KVRProfile& p)
{
    // The values are non-zero and mostly distinct so that a reset or a copy from the wrong place
    // is visible. The live bonus counts are 10 to 14 and those in the slots 20 to 24, so a single
    // count tells whether a game took its bonuses from the slot or kept the live ones.
    p.questScore = 1111;
    p.relaxScore = 2222;
    for (int i = 0; i < 5; ++i)
        p.bonusCounts[i] = 10 + i;
    // Differs from the 3 penguins of a new Quest game, so tests can see whether the count was
    // reset.
    p.questPenguins = 1;
    p.relaxTime = 77.5f;
    p.relaxGroups = 33;
    p.relaxCrystals = 44;
    p.questProgress = 17;
    for (KVRSavedGame* slot : {&p.questSave, &p.relaxSave})
    {
        // Both slots are marked as holding a game. A test that wants a mode to start without the
        // question has to clear the flag of that mode's slot afterwards.
        slot->valid = 1;
        for (int i = 0; i < 5; ++i)
            slot->bonusCounts[i] = 20 + i;
        slot->levelIndex = 3;
        slot->playTime = 95.5f;
        slot->wrongMove = 1;
        slot->cleanLevels = 2;
        slot->trophyAwarded = 1;
        slot->hintUsed = 1;
        // One cell with recognisable contents is enough to show that a reset leaves the saved
        // board alone.
        slot->cells[5] = KVRSavedCell{4, 2, 1};
    }
}

// Puts a world with one profile, written level files and a visible main menu at the point where a
// player would choose a game. The tests then call the button handlers directly or send scripted
// input, and step time with FinishFade for a fade and Frame or Settle for the game screen.
class GameFlow : public KVRWorldTest
{
protected:
    // The order matters: the level folder has to exist before MakeLevels saves into it, and the
    // profile has to be added before Profile() is used, since that returns element 0.
    GameFlow()
    {
        std::filesystem::create_directories(log.Directory().Path() / "Data" / "Levels");
        files.SetSearchPath("Data", true);
        soundManager->Init();
        // The two tracks are loaded under separate file names so that LastMusic can tell the
        // game's music from the menu's.
        soundManager->LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME");
        soundManager->LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU");
        world->Profile_Add("ANNA");
        world->currentProfile = 0;
        // The new profile would open the help pages; they are not what these
        // tests look at.
        Profile().logicShowHelp = Profile().questShowHelp = Profile().relaxShowHelp = 0;
        // Nor are trophies: a pop-up stops the board until it is clicked, and
        // a cascade of the fixture levels may earn one.
        for (KVRTrophyRecord& trophy : Profile().trophies)
            trophy.earned = 1;
        // MakeLevels leaves gameMode at the mode it was given, so the mode for the tests is set
        // after the last of these three calls.
        MakeLevels(KVR_MODE_LOGIC, 5);
        MakeLevels(KVR_MODE_QUEST, kQuestLevels);
        MakeLevels(KVR_MODE_RELAX, 5);
        world->gameMode = KVR_MODE_QUEST;
        gui.CreateWindow(GV_GUI_WINDOW, "DLG_MAINMENU", "MAIN MENU", 100, 100, 300, 400, nullptr, 0);
        world->screenState = KVR_SCREEN_MAIN_MENU;
        world->frameTimer.Start();
    }

    // A reference into the world's own list, so writing through it changes the profile the game
    // uses. Tests that need the earlier state take a copy by value first.
    KVRProfile& Profile() { return world->profiles[0]; }
    KVRField& Board() { return *world->field; }
    // Null when no window has this name. The tests use that as their check of whether a dialog is
    // open.
    GVGUIWindow* Window(const char* id) { return gui.GetWindow(id); }

    // Level i of a mode: every cell with one level of ice and no group, and
    // one move (column 2 one down) that lines three crystals up in row 0. The
    // first crystal tells the levels apart.
    void MakeLevels(int mode, int count)
    {
        // Builds each level on the live board with the editor's own functions and saves it through
        // SaveLevel, so the game later reads files in its real format. The level list is filled in
        // the same order, which makes the position in the list equal to the level index.
        world->gameMode = mode;
        std::vector<std::string>& list = world->levelLists[static_cast<size_t>(mode)];
        list.clear();
        for (int i = 0; i < count; ++i)
        {
            // The mode is part of the name because the levels of all three modes share one folder.
            // The test that damages a level file builds the same name by hand, so the two have to
            // change together.
            const std::string name = "fixture_" + std::to_string(mode) + "_" + std::to_string(i);
            list.push_back(name);
            KVRField::EditCreateAllCells();
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                {
                    KVRFieldItem* item = Board().GetItem(x, y);
                    // Neighbours in a row differ by 1 and in a column by 3, modulo 8, so no line
                    // of three exists at the start and the board stays at rest until something
                    // moves. Cell (3,0) gets 3 and cell (2,1) would get 5. The save test relies on
                    // that 3.
                    item->type = (x + 3 * y) % 8;
                    item->ice = 1;
                }
            Board().GetItem(0, 0)->type = kCrystalA;
            Board().GetItem(1, 0)->type = kCrystalA;
            Board().GetItem(2, 1)->type = kCrystalA;
            // The ice of the last cell is the one thing that varies with the index: 0, 1, 2, 3,
            // then 0 again, so levels 0 and 4 hold equal cells. Tests therefore tell levels apart
            // by levelIndex and not by their contents.
            Board().GetItem(9, 9)->ice = i % 4;
            ASSERT_EQ(KVRField::SaveLevel(name), 1) << name;
        }
        // The cells were needed only for writing the files. The board is emptied so that a later
        // check for cells sees what a level load put there.
        KVRField::EditDeleteAllCells();
    }

    // Runs the fade to its end, the stored change included.
    void FinishFade()
    {
        // Only the timer and the fade are stepped, not a whole game frame, so a test finds the
        // world just as the stored change left it; a continued game's play time is still exactly
        // the saved one. At 500 a second, a step of 100 ms moves the cover by 50: six steps to
        // black, six to clear, well within the limit of 100.
        ASSERT_EQ(world->fadeActive, 1) << "no fade runs";
        for (int i = 0; i < 100 && world->fadeActive; ++i)
        {
            clock.AdvanceMs(100);
            world->frameTimer.Update();
            world->Fade_Update();
        }
        ASSERT_EQ(world->fadeActive, 0);
    }

    // Game frames until the board stands in its place with every crystal at
    // rest for half a second (a refill may follow a burst after a pause).
    void Settle()
    {
        // Ten quiet frames in a row of 50 ms each are needed, and one busy frame starts the count
        // again. The limit of 400 frames is 20 seconds of game time, so a board that never comes
        // to rest fails the test instead of hanging it.
        int still = 0;
        for (int i = 0; i < 400 && still < 10; ++i)
        {
            Frame(50);
            still = Busy() ? 0 : still + 1;
        }
        ASSERT_FALSE(Busy());
    }

    // Busy means that the board slides in or out or that some crystal has a state other than 0.
    // Holes are null entries in the grid and are skipped, so an empty board counts as quiet.
    bool Busy()
    {
        if (Board().entering || Board().leaving)
            return true;
        for (const KVRFieldItem* item : Board().grid)
            if (item && item->state != 0)
                return true;
        return false;
    }

    // From the game-type choice into a settled game of the mode.
    void Play(int mode)
    {
        // The slot of the mode has to be invalid here. With a valid save the Quest and Relax
        // buttons open the continue question instead of starting a fade, and FinishFade then fails
        // with "no fade runs". Tests that loop over modes clear the valid flags at the end of a
        // round for this reason.
        world->Dialog_GameType_Show();
        const Callback buttons[] = {OnGameTypeLogic, OnGameTypeQuest, OnGameTypeRelax};
        // The mode is used as the index, so the table has to keep the order Logic, Quest, Relax
        // with the values 0, 1 and 2.
        buttons[mode](nullptr, 0, 0);
        FinishFade();
        ASSERT_EQ(world->screenState, KVR_SCREEN_GAME);
        // A new Quest game opens on the world map; the player goes on with PLAY.
        if (Window("DLG_GAMEMAP"))
            OnGameMapPlay(nullptr, 0, 0);
        Settle();
    }

    // A press and a release over the middle of the window, one frame each.
    void Click(const char* id)
    {
        // Goes through the real mouse path, so a window lying over the target or a disabled button
        // makes the click fail as it would for a player. The position is taken on the screen,
        // since a child window's own position would be relative to its parent.
        GVGUIWindow* window = Window(id);
        ASSERT_NE(window, nullptr) << id;
        const GVPoint at = window->GetScreenPos(nullptr);
        const GVPoint size = window->GetSize(nullptr);
        gui.SetMousePos(at.x + size.x / 2, at.y + size.y / 2);
        input.Press();
        // Press and release get a frame each so that the GUI sees them as two events in order. The
        // two frames also advance the game by 40 ms.
        Frame(20);
        input.ReleaseButton();
        Frame(20);
    }

    // The time passes before the key is pushed and the frame itself adds nothing, so the key is
    // handled exactly msBefore after the previous frame. That is what lets the quarter-second test
    // work with exact times.
    void PressEscape(uint32_t msBefore)
    {
        clock.AdvanceMs(msBefore);
        input.Push(GV_INPUT_KEY_DOWN, 0x01);
        Frame(0);
    }

    // False for a missing window as well as for a disabled one. A test that expects false and
    // means "disabled" has to know by other means that the window exists.
    bool Enabled(const char* id)
    {
        GVGUIWindow* window = Window(id);
        return window && window->IsEnabled();
    }

    // The Quest countdown the side panel carries.
    KVRDlgTimer* Timer()
    {
        // Uses the side panel's timer if one is there and attaches one otherwise, so a test can
        // set its limit either way. The cast gives null both for no window and for a window of
        // another type.
        if (auto* timer = dynamic_cast<KVRDlgTimer*>(Window("DLG_GAMEMENU_TIMER")))
            return timer;
        auto timer = std::make_unique<KVRDlgTimer>();
        KVRDlgTimer* shown = timer.get();
        // The unique_ptr keeps the timer until the GUI has accepted it. On failure it deletes the
        // timer and the caller gets null; on success it has to be released, or the window would be
        // deleted twice.
        if (!gui.AttachWindow("DLG_GAMEMENU_TIMER", "QUEST TIMER", 770, 0, 255, 63, nullptr, 0, timer.get()))
            return nullptr;
        timer.release();
        return shown;
    }

    // Searches from the latest play backwards and takes the first looping one, so sound effects
    // played after the music are passed over. Empty when nothing has looped yet.
    std::string LastMusic() const
    {
        for (auto play = sound->Plays.rbegin(); play != sound->Plays.rend(); ++play)
            if (play->Loop)
                return play->File;
        return "";
    }
};
}

// ---------------------------------------------------------------------------
// Choosing a game.

TEST_F(GameFlow, ANewGameResetsItsModeAndKeepsTheRest)
{
    // The expected profile is a copy of the filled one with the resets applied by hand, so a reset
    // that touches anything more, such as the other mode's score or slot, fails the byte
    // comparison.
    for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
    {
        SCOPED_TRACE(mode);
        FillProfile(Profile());
        KVRProfile expected = Profile();
        for (int32_t& count : expected.bonusCounts)
            count = 0;
        // Refers into the expected copy, not into the live profile. The checks on it at the end
        // hold for the live one because SameBytes has matched the two just before.
        KVRSavedGame& slot = mode == KVR_MODE_QUEST ? expected.questSave : expected.relaxSave;
        slot.valid = 0;
        for (int32_t& count : slot.bonusCounts)
            count = 0;
        slot.playTime = 0.0f;
        slot.wrongMove = slot.cleanLevels = slot.trophyAwarded = 0;
        if (mode == KVR_MODE_QUEST)
        {
            expected.questScore = 0;
            expected.questPenguins = 3;
        }
        else
        {
            expected.relaxScore = 0;
            expected.relaxTime = 0.0f;
            expected.relaxGroups = expected.relaxCrystals = 0;
        }
        // The reset takes no argument and goes by gameMode, so the mode has to be set before the
        // call.
        world->gameMode = mode;
        world->Game_ResetForNewGame();
        EXPECT_TRUE(SameBytes(Profile(), expected));
        // Kept: the unlocked locations and the slot's level, hint flag and cells.
        EXPECT_EQ(Profile().questProgress, 17);
        EXPECT_EQ(slot.levelIndex, 3);
        EXPECT_EQ(slot.hintUsed, 1);
        EXPECT_EQ(slot.cells[5].type, 4);
    }
}

TEST_F(GameFlow, EachModeStartsOrAsksByItsOwnSlot)
{
    // The two valid flags are set apart from each other so that a button looking at the wrong slot
    // is caught: two cases have a save only in the mode that was not chosen. The flag asks says
    // whether the continue question has to come up.
    struct Case
    {
        const char* name;
        Callback button;
        int questValid, relaxValid;
        bool asks;
        int mode;
    };
    const Case cases[] = {
        {"Logic with both saves", OnGameTypeLogic, 1, 1, false, KVR_MODE_LOGIC},
        {"Quest with only a Relax save", OnGameTypeQuest, 0, 1, false, KVR_MODE_QUEST},
        {"Quest with its save", OnGameTypeQuest, 1, 0, true, KVR_MODE_QUEST},
        {"Relax with only a Quest save", OnGameTypeRelax, 1, 0, false, KVR_MODE_RELAX},
        {"Relax with its save", OnGameTypeRelax, 0, 1, true, KVR_MODE_RELAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FillProfile(Profile());
        Profile().questSave.valid = c.questValid;
        Profile().relaxSave.valid = c.relaxValid;
        // Copied after the valid flags are set, since the comparison below covers them too.
        const KVRProfile before = Profile();
        world->Dialog_GameType_Show();
        c.button(nullptr, 0, 0);

        EXPECT_EQ(world->gameMode, c.mode);
        for (const char* id : kGameTypeButtons)
            EXPECT_FALSE(Enabled(id)) << id;
        // The question and the fade exclude each other: a button either asks and waits, or starts
        // at once. A fade already running behind the question would begin the game before the
        // player had answered.
        EXPECT_EQ(Window("DLG_CONTINUE") != nullptr, c.asks);
        EXPECT_EQ(world->fadeActive, c.asks ? 0 : 1);
        // Logic has no slot and nothing to reset, so it belongs with the cases that ask: in both
        // the profile stays untouched.
        if (c.asks || c.mode == KVR_MODE_LOGIC)
        {
            EXPECT_TRUE(SameBytes(Profile(), before)) << "a profile reset before the player chose";
        }
        else
        {
            // Only the chosen mode was reset; the other slot still holds its game.
            EXPECT_EQ(Profile().bonusCounts[0], 0);
            // The slot and the score of the mode that was not chosen are compared with the copy,
            // since a reset by the wrong mode would wipe a game the player never asked to replace.
            const KVRSavedGame& other = c.mode == KVR_MODE_QUEST ? Profile().relaxSave : Profile().questSave;
            const KVRSavedGame& otherBefore = c.mode == KVR_MODE_QUEST ? before.relaxSave : before.questSave;
            EXPECT_EQ(std::memcmp(&other, &otherBefore, sizeof(KVRSavedGame)), 0);
            EXPECT_EQ(c.mode == KVR_MODE_QUEST ? Profile().relaxScore : Profile().questScore,
                      c.mode == KVR_MODE_QUEST ? before.relaxScore : before.questScore);
        }
        // Clears up for the next case, also where no question was opened. Setting fadeActive to 0
        // drops the fade without running its stored change, so no game begins and the next case
        // starts from the choice again.
        world->Dialog_Continue_Close(1);
        world->Dialog_GameType_Close();
        world->fadeActive = 0;
    }
}

// At 800 by 600 the design of 1024 by 768 shrinks by 0.78125 and the fraction is cut off: 369
// becomes 288.28, so 288, and 135 becomes 105.47, so 105.
TEST_F(GameFlow, TheChoiceCoversTheWindowOverTheHiddenMenu)
{
    SetWindow(800, 600);
    world->Dialog_GameType_Show();
    GVGUIWindow* dialog = Window("DLG_GAMETYPE");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Window("DLG_MAINMENU")->IsVisible());
    EXPECT_EQ(dialog->GetPos(nullptr).x, 0);
    EXPECT_EQ(dialog->GetPos(nullptr).y, 0);
    EXPECT_EQ(dialog->GetSize(nullptr).x, 800);
    EXPECT_EQ(dialog->GetSize(nullptr).y, 600);
    // The cards scale with the window: QUEST at design (369, 135).
    const GVPoint quest = Window("DLG_GAMETYPE_BTN_QUEST")->GetScreenPos(nullptr);
    EXPECT_EQ(quest.x, 288);
    EXPECT_EQ(quest.y, 105);
    EXPECT_EQ(Window("DLG_GAMETYPE_TITLE")->GetCaption(), "SELECT GAME TYPE");
    world->Dialog_GameType_Show();
    // The main menu, which is hidden but still exists, and one dialog. A third window would mean
    // that the second call had built the dialog again.
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 2u) << "shown twice";

    OnGameTypeReturn(nullptr, 0, 0);
    EXPECT_EQ(Window("DLG_GAMETYPE"), nullptr);
    EXPECT_TRUE(Window("DLG_MAINMENU")->IsVisible());
}

// Cancel has to undo everything the mode button did: the question and its backdrop go, the four
// buttons answer again, and neither the save nor the profile has changed. No fade may be left
// running.
TEST_F(GameFlow, CancelGivesTheChoiceBackAndKeepsTheSave)
{
    FillProfile(Profile());
    const KVRProfile before = Profile();
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    ASSERT_NE(Window("DLG_CONTINUE_DUMMY"), nullptr);
    OnContinueCancel(nullptr, 0, 0);
    EXPECT_EQ(Window("DLG_CONTINUE"), nullptr);
    EXPECT_EQ(Window("DLG_CONTINUE_DUMMY"), nullptr);
    for (const char* id : kGameTypeButtons)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(SameBytes(Profile(), before));
    EXPECT_EQ(world->fadeActive, 0);
}

// A start request during a fade would be dropped: the buttons must not first
// disable the choice, clear the save or reset the profile.
TEST_F(GameFlow, TheChoiceButtonsChangeNothingWhileAFadeRuns)
{
    const Callback buttons[] = {OnGameTypeLogic, OnGameTypeQuest, OnGameTypeRelax, OnContinueContinue,
                                OnContinueNew};
    for (const Callback button : buttons)
    {
        FillProfile(Profile());
        const KVRProfile before = Profile();
        // The choice is taken through a question and back, and then the question is opened
        // directly. That leaves the mode buttons enabled beside it, so a handler that disabled
        // them before finding the fade would be seen.
        world->Dialog_GameType_Show();
        OnGameTypeQuest(nullptr, 0, 0);
        OnContinueCancel(nullptr, 0, 0);
        world->Dialog_Continue_Show();
        world->gameMode = KVR_MODE_QUEST;
        world->newGameChosen = 0;
        // The fade is started but never stepped, so the return to the menu does not run. Its
        // address serves as a marker: if a button's own request were accepted, fadeCallback would
        // hold something else.
        world->Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
        button(nullptr, 0, 0);
        EXPECT_EQ(world->gameMode, KVR_MODE_QUEST);
        EXPECT_EQ(world->newGameChosen, 0);
        EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Game_ReturnToMenu);
        EXPECT_TRUE(SameBytes(Profile(), before));
        for (const char* id : {"DLG_GAMETYPE_BTN_LOGIC", "DLG_CONTINUE_BTN_CONTINUE", "DLG_CONTINUE_BTN_NEW"})
            EXPECT_TRUE(Enabled(id)) << id;
        world->Dialog_Continue_Close(1);
        world->fadeActive = 0;
    }
}

// ---------------------------------------------------------------------------
// The game's beginning.

TEST_F(GameFlow, OnlyTheOpenQuestionWithoutNewGameContinues)
{
    // Game_Begin decides by two things, whether the question is still open and whether NEW was
    // chosen. It is called directly here, so the combinations can be set without going through the
    // buttons.
    struct Case
    {
        bool dialogOpen;
        int newGameChosen;
        bool continues;
    };
    for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}})
    {
        SCOPED_TRACE(std::to_string(c.dialogOpen) + " " + std::to_string(c.newGameChosen));
        world->gameMode = KVR_MODE_RELAX;
        FillProfile(Profile());
        // The level file gives this cell 1 ice and the slot gives it 3, so the ice on the board
        // shows which of the two the board was built from.
        Profile().relaxSave.cells[0] = KVRSavedCell{2, 3, 0};
        if (c.dialogOpen)
            world->Dialog_Continue_Show();
        world->newGameChosen = c.newGameChosen;
        KVRGameWorld::Game_Begin();
        // Continuing takes level 3 from the slot, uses up its valid flag and loads its bonuses,
        // starting at 20. Otherwise the level is 0 and the slot stays valid. The live count stays
        // at 10, because clearing it belongs to the button and its reset, not to Game_Begin.
        EXPECT_EQ(Board().levelIndex, c.continues ? 3 : 0);
        EXPECT_EQ(Profile().relaxSave.valid, c.continues ? 0 : 1);
        EXPECT_EQ(Profile().bonusCounts[0], c.continues ? 20 : 10);
        const KVRFieldItem* first = Board().grid[0];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ice, c.continues ? 3 : 1);
        EXPECT_EQ(Window("DLG_CONTINUE"), nullptr);
        // The slot holds 95.5, so this also shows that a continued Relax game ignores the stored
        // time.
        EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f) << "a Relax game starts its clock at 0";
        KVRGameWorld::Game_ReturnToMenu();
    }
}

// The valid flag is followed through its whole course: still set after CONTINUE, cleared once the
// level has loaded behind the fade, and therefore no question when Quest is chosen again.
TEST_F(GameFlow, ContinuingAQuestGameStartsAtItsPlayTimeAndIsNotOfferedAgain)
{
    FillProfile(Profile());
    Profile().questSave.levelIndex = 12;
    Profile().questPenguins = 2;
    SetWindow(800, 600);
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    OnContinueContinue(nullptr, 0, 0);
    EXPECT_EQ(Profile().questSave.valid, 1) << "cleared before the level is known to load";
    FinishFade();
    EXPECT_EQ(world->screenState, KVR_SCREEN_GAME);
    EXPECT_FLOAT_EQ(world->questPlayTime, 95.5f);
    EXPECT_EQ(Board().levelIndex, 12);
    EXPECT_EQ(Profile().questSave.valid, 0);
    EXPECT_EQ(Profile().questPenguins, 2);
    EXPECT_EQ(world->penguins.size(), 2u);
    // The banner stands at design (770, 60) at once.
    EXPECT_EQ(world->bannerX, 601);
    EXPECT_EQ(world->bannerY, 46);
    EXPECT_EQ(Board().entering, 0);

    KVRGameWorld::Game_ReturnToMenu();
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    EXPECT_EQ(Window("DLG_CONTINUE"), nullptr);
}

TEST_F(GameFlow, AContinuedQuestGameShowsItsStageAtOnce)
{
    // Location and stage both count from 1. Level 12 is 12 / 5 + 1 = 3 with the remainder 2 + 1 =
    // 3, and level 49, the last one, gives 10 and 5.
    struct Case
    {
        int level, location, stage;
    };
    for (const Case& c : {Case{12, 3, 3}, Case{49, 10, 5}})
    {
        SCOPED_TRACE(c.level);
        world->gameMode = KVR_MODE_QUEST;
        Profile().questSave.valid = 1;
        Profile().questSave.levelIndex = c.level;
        world->Dialog_Continue_Show();
        KVRGameWorld::Game_Begin();
        EXPECT_EQ(world->questLocation, c.location);
        EXPECT_EQ(world->questStage, c.stage);
        // In the default window the design position applies unscaled. The banner has to stand
        // there without a slide, and the world map has to stay closed, because the player returns
        // to the middle of a location.
        EXPECT_EQ(world->bannerX, 770);
        EXPECT_EQ(world->bannerY, 60);
        EXPECT_EQ(world->bannerState, 0) << "no slide";
        EXPECT_EQ(Window("DLG_GAMEMAP"), nullptr);
        KVRGameWorld::Game_ReturnToMenu();
    }
}

// The slide-out is stopped part of the way by leaving for the menu. If bannerHiding outlived the
// game, the continued one would go on with the slide and lose its banner.
TEST_F(GameFlow, AContinuedQuestGameKeepsItsBannerWhateverTheLastGameLeftSliding)
{
    Play(KVR_MODE_QUEST);
    world->QuestBanner_Hide();
    Frame(300);
    ASSERT_EQ(world->bannerHiding, 1) << "the slide-out is under way";
    // The save makes the slot valid so that the question comes up again. skipScore keeps the
    // return from entering a score for a game that will be continued.
    world->Game_SaveToProfile();
    world->skipScore = 1;
    KVRGameWorld::Game_ReturnToMenu();
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    OnContinueContinue(nullptr, 0, 0);
    FinishFade();
    // Two seconds of frames, time for a slide left over from the old game to show itself.
    for (int i = 0; i < 20; ++i)
        Frame(100);
    EXPECT_EQ(world->bannerX, 770) << "the banner slid off the continued game";
}

TEST_F(GameFlow, ASavedLevelThatDoesNotLoadStartsANewGameAndKeepsTheSave)
{
    FillProfile(Profile());
    // The Quest list ends at index 49, so level 60 has no file to load. The start then falls back
    // to a new game at level 0, and the log names the level that was missing.
    Profile().questSave.levelIndex = 60;
    world->Dialog_GameType_Show();
    OnGameTypeQuest(nullptr, 0, 0);
    OnContinueContinue(nullptr, 0, 0);
    FinishFade();
    EXPECT_EQ(world->screenState, KVR_SCREEN_GAME);
    EXPECT_EQ(Board().levelIndex, 0);
    EXPECT_NE(Board().grid[0], nullptr);
    EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f);
    EXPECT_TRUE(log.Contains("level 60"));
    // The failed start left no second flying bonus button behind.
    EXPECT_FALSE(log.Contains("already exist"));
    // The save waits aside while the new game runs and is back with the menu.
    KVRGameWorld::Game_ReturnToMenu();
    EXPECT_EQ(Profile().questSave.valid, 1);
    EXPECT_EQ(Profile().questSave.levelIndex, 60);
}

// Continued where its level does not load, a saved game used to be lost: the
// new game that stood in kept its score, bonuses and penguins, and MAIN MENU
// saved an empty board into the slot. The saved game now waits aside, byte for
// byte, unless the player saves the new game in its place.
TEST_F(GameFlow, ASavedGameWhoseLevelDoesNotLoadComesBackWholeAfterTheNewGame)
{
    // The flags cover the ways in which the substitute game can end. It may not load at all, may
    // end by its own game over, or may be saved over the kept game, and only in the last case may
    // the old save be gone.
    struct Case
    {
        const char* name;
        int mode;
        bool firstLevelDamaged; // the new game's level does not load either
        bool gameOver;          // the new game ends by itself, else MAIN MENU
        bool savedInItsPlace;   // the new game was saved over the kept one
    };
    const Case cases[] = {
        {"Relax, no level loads", KVR_MODE_RELAX, true, false, false},
        {"Quest, no level loads", KVR_MODE_QUEST, true, false, false},
        {"Relax, the new game ends", KVR_MODE_RELAX, false, true, false},
        {"Quest, the new game ends", KVR_MODE_QUEST, false, true, false},
        {"Relax, the new game saved", KVR_MODE_RELAX, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same name MakeLevels gives level 0 of the mode. The good bytes are kept and written
        // back at the end of the round, because later cases use the same file.
        const std::string firstLevel = "Data/Levels/fixture_" + std::to_string(c.mode) + "_0.lvl";
        const std::string firstBytes = log.Directory().ReadFile(firstLevel);
        // A file that exists but is not a level. Both the saved game and the new one then fail to
        // load, and the board is left without cells, which the check on grid[0] confirms.
        if (c.firstLevelDamaged)
            log.Directory().WriteFile(firstLevel, std::string(3000, '\x5A'));
        FillProfile(Profile());
        // The world map's PLAY then goes to the first location, level 0.
        Profile().questProgress = 0;
        KVRSavedGame& slot = c.mode == KVR_MODE_QUEST ? Profile().questSave : Profile().relaxSave;
        // With the first level damaged, the save can point at level 0 itself, so one bad file
        // blocks both games. In the other cases only the saved level fails, at 60, and level 0
        // loads.
        slot.levelIndex = c.firstLevelDamaged ? 0 : 60;
        // Taken before anything is clicked. At the end the live profile has to equal it again,
        // including the score and bonuses that the substitute game had reset in between.
        const KVRProfileBody before = Profile().Body();

        world->Dialog_GameType_Show();
        (c.mode == KVR_MODE_QUEST ? OnGameTypeQuest : OnGameTypeRelax)(nullptr, 0, 0);
        OnContinueContinue(nullptr, 0, 0);
        FinishFade();
        ASSERT_EQ(world->screenState, KVR_SCREEN_GAME);
        // The state of a new game.
        EXPECT_EQ(c.mode == KVR_MODE_QUEST ? Profile().questScore : Profile().relaxScore, 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Profile().bonusCounts[i], 0) << i;
        EXPECT_EQ(world->penguins.size(), 3u);
        // A Relax game gets its row of 3 penguins in the world but leaves the Quest count in the
        // profile at the 1 from FillProfile.
        EXPECT_EQ(Profile().questPenguins, c.mode == KVR_MODE_QUEST ? 3 : 1);
        EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f);
        EXPECT_EQ(Board().grid[0] == nullptr, c.firstLevelDamaged);

        if (Window("DLG_GAMEMAP"))
            OnGameMapPlay(nullptr, 0, 0);
        // Setting the flag directly stands for a game that has ended, and MAIN MENU then leaves
        // without saving it. In the damaged cases nothing is saved either, although the game is
        // not over, since there is no board to keep.
        Board().gameOver = c.gameOver;
        world->Dialog_InGameMenu_Show();
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_EQ(Window("DLG_GAMESAVED") != nullptr, c.savedInItsPlace) << "a notice for a game saved";
        if (Window("DLG_GAMESAVED"))
            Click("DLG_GAMESAVED_BTN_OK");
        FinishFade();
        ASSERT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        world->Dialog_Scores_Close();

        const std::string file = log.Directory().ReadFile("Data/profiles.dat");
        // The body of the first profile starts 16 bytes into the file: three numbers of 4 bytes
        // each and the 4 letters of the name, which is stored without an end mark. A longer name
        // in the constructor would move it.
        constexpr size_t kFirstBody = 4 + 4 + 4 + 4; // count, current, name length, "ANNA"
        ASSERT_GE(file.size(), kFirstBody + sizeof(KVRProfileBody));
        const size_t slotAt =
            c.mode == KVR_MODE_QUEST ? offsetof(KVRProfileBody, questSave) : offsetof(KVRProfileBody, relaxSave);
        KVRSavedGame written;
        // The slot is read from the bytes on disk and not through Profiles_Load, so the check does
        // not depend on what loading does to a slot. Copying also avoids any question of how the
        // data is aligned in the string.
        std::memcpy(&written, file.data() + kFirstBody + slotAt, sizeof written);
        const KVRSavedGame& kept = c.mode == KVR_MODE_QUEST ? before.questSave : before.relaxSave;
        if (c.savedInItsPlace)
        {
            EXPECT_EQ(written.valid, 1);
            EXPECT_EQ(written.levelIndex, 0) << "the new game took the slot";
        }
        else
        {
            EXPECT_EQ(std::memcmp(&written, &kept, sizeof(KVRSavedGame)), 0) << "the slot on disk changed";
            EXPECT_TRUE(SameBytes(Profile().Body(), before)) << "the profile did not get its saved game back";
        }
        log.Directory().WriteFile(firstLevel, firstBytes);
    }
}

TEST_F(GameFlow, EachModeAndRunPlaysByItsRules)
{
    // The editor switch is a global that outlives the test, so it is put back at the end;
    // otherwise later tests in the same run would play as editing runs.
    const int savedEditor = g_LevelEditorMode;
    for (const int editor : {0, 1})
        for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
        {
            SCOPED_TRACE(std::to_string(mode) + (editor ? " editor" : ""));
            g_LevelEditorMode = editor;
            world->gameMode = mode;
            KVRGameWorld::Game_Begin();
            // Compares what the board holds with what ForMode returns for the same mode and
            // switch, so the test does not repeat the rules themselves.
            EXPECT_EQ(Board().rules, KVRGameRules::ForMode(mode, editor));
            EXPECT_EQ(Window("EDITOR_MAINWND") != nullptr, editor == 1);
            KVRGameWorld::Game_ReturnToMenu();
            EXPECT_EQ(Window("EDITOR_MAINWND"), nullptr) << "the editor leaves with the game";
        }
    g_LevelEditorMode = savedEditor;
}

TEST_F(GameFlow, TheBeginningBuildsTheGameScreen)
{
    // Logic has no saved game. It remembers only a level in the profile, and the board has to open
    // on it, so 3 has to come back as levelIndex.
    Profile().logicLevel = 3;
    world->Dialog_GameType_Show();
    OnGameTypeLogic(nullptr, 0, 0);
    FinishFade();
    EXPECT_EQ(world->screenState, KVR_SCREEN_GAME);
    EXPECT_EQ(world->gameRunning, 1);
    EXPECT_FALSE(Window("DLG_MAINMENU")->IsVisible());
    EXPECT_EQ(Window("DLG_GAMETYPE"), nullptr);
    EXPECT_EQ(LastMusic(), "Data\\Music\\game.ogg");
    EXPECT_EQ(Board().levelIndex, 3) << "Logic starts at the level played last";
    EXPECT_EQ(world->penguins.size(), 3u);
}

// ---------------------------------------------------------------------------
// The game screen.

TEST_F(GameFlow, WhatStopsThePlayTimeTheBoardAndTheCountdown)
{
    Play(KVR_MODE_QUEST);
    // Three clocks are watched separately: the game's play time, the board and the countdown. The
    // expected values say which of them go on while the named window is open.
    struct Case
    {
        const char* dialog; // null: a showing trophy pop-up, "": nothing
        bool playTime, board, countdown;
    };
    // The windows differ in what they stop. The map halts play time and countdown but not the
    // board, the help pages and the trophy halt all three, and the options and the saved notice
    // halt none.
    const Case cases[] = {
        {"", true, true, true},
        {"DLG_GAMEMAP", false, true, false},
        {"DLG_INGAMEMENU", false, true, true},
        {"DLG_HELP", false, false, false},
        {"DLG_OPTIONS", true, true, true},
        {"DLG_GAMESAVED", true, true, true},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dialog ? c.dialog : "trophy");
        KVRDlgTimer* timer = Timer();
        ASSERT_NE(timer, nullptr);
        world->questPlayTime = 10.0f;
        // Differs from the play time on purpose. A running countdown does not add time by itself
        // but takes over questPlayTime, so 5 becomes 10.5. Under the in-game menu, where the play
        // time stands, it becomes 10. A stopped one stays at 5.
        timer->timeElapsed = 5.0f;
        if (!c.dialog)
        {
            world->trophyShowing = 1;
            world->trophyTimer = 0.0f;
        }
        else if (*c.dialog)
        {
            // Only the name counts here: a plain window of 10 by 10 pixels in the corner is enough
            // to stand for the dialog, so its contents and its size play no part in the result.
            gui.CreateWindow(GV_GUI_WINDOW, c.dialog, "TEST", 0, 0, 10, 10, nullptr, 0);
        }
        const float levelTime = Board().levelTime;
        Frame(500);
        EXPECT_FLOAT_EQ(world->questPlayTime, c.playTime ? 10.5f : 10.0f);
        EXPECT_EQ(Board().levelTime > levelTime, c.board);
        EXPECT_FLOAT_EQ(timer->timeElapsed, c.countdown ? world->questPlayTime : 5.0f);
        if (c.dialog && *c.dialog)
            gui.DestroyWindow(c.dialog);
        world->trophyShowing = 0;
    }
}

// Starting from 99.9 with a limit of 100, the frame of 50 ms reaches 99.95 and nothing happens,
// and the next one of 100 ms reaches 100.05 and ends the game. The last penguin stays in the row
// instead of being taken away.
TEST_F(GameFlow, TheLastPenguinsTimeRunningOutEndsTheGameOnce)
{
    Play(KVR_MODE_QUEST);
    KVRDlgTimer* timer = Timer();
    ASSERT_NE(timer, nullptr);
    timer->timeLimit = 100.0f;
    world->penguins.assign(1, KVRPenguin{});
    world->questPlayTime = 99.9f;
    Frame(50);
    EXPECT_EQ(Board().gameOver, 0);
    EXPECT_EQ(Board().timeOut, 0);
    Frame(100);
    EXPECT_EQ(Board().gameOver, 1);
    EXPECT_EQ(world->penguins.size(), 1u);
    // Once per expiry: the end flag holds the test off, so the game-over
    // clock is not started again.
    Frame(100);
    // The end clock started at 0 in the frame that ran out and has had one further frame of 0.1 s.
    // Had the expiry been handled again, it would stand at 0.
    EXPECT_NEAR(Board().endTimer, 0.1f, 1e-4f);
}

TEST_F(GameFlow, WithPenguinsToSpareATimeOutCostsOneAndTheLevelGoesOn)
{
    Play(KVR_MODE_QUEST);
    ASSERT_EQ(world->penguins.size(), 3u);
    KVRDlgTimer* timer = Timer();
    ASSERT_NE(timer, nullptr);
    timer->timeLimit = 100.0f;
    // One frame of 100 ms takes this to 100.05, just past the limit. With three penguins one is
    // lost and the time-out flag is set, while gameOver stays 0.
    world->questPlayTime = 99.95f;
    Frame(100);
    EXPECT_EQ(Board().timeOut, 1);
    EXPECT_EQ(Board().gameOver, 0);
    EXPECT_EQ(world->penguins.size(), 2u);
    // The picture shows for four seconds, with no second loss.
    for (int i = 0; i < 41; ++i)
        Frame(100);
    EXPECT_EQ(world->penguins.size(), 2u);
    EXPECT_EQ(Board().timeOut, 0);
    EXPECT_LT(world->questPlayTime, 1.0f);
    EXPECT_EQ(Board().levelIndex, 0);
}

TEST_F(GameFlow, TheCountdownStandsStillUnderAnEndPicture)
{
    Play(KVR_MODE_QUEST);
    KVRDlgTimer* timer = Timer();
    ASSERT_NE(timer, nullptr);
    timer->timeLimit = 100.0f;
    // A pointer to member lets one body run for each of the three flags. The flag is set directly,
    // so no real win or time-out has to be played out.
    for (int32_t KVRField::*flag : {&KVRField::levelComplete, &KVRField::noMoves, &KVRField::timeOut})
    {
        Board().*flag = 1;
        Board().endTimer = 0.0f;
        // Far past the limit of 100. If the countdown were still followed under the picture,
        // timeElapsed would jump from 20 to 150 and the expiry would count against the player.
        world->questPlayTime = 150.0f;
        timer->timeElapsed = 20.0f;
        Frame(50);
        EXPECT_EQ(Board().gameOver, 0);
        EXPECT_FLOAT_EQ(timer->timeElapsed, 20.0f);
        Board().*flag = 0;
    }
}

TEST_F(GameFlow, AnEditorRunNeverCountsPlayTime)
{
    const int savedEditor = g_LevelEditorMode;
    g_LevelEditorMode = 1;
    // Quest is the mode whose play time matters for the countdown, so a whole second without any
    // change shows that the editing run itself holds it back.
    world->gameMode = KVR_MODE_QUEST;
    KVRGameWorld::Game_Begin();
    world->questPlayTime = 0.0f;
    Frame(1000);
    EXPECT_FLOAT_EQ(world->questPlayTime, 0.0f);
    g_LevelEditorMode = savedEditor;
}

TEST_F(GameFlow, AnInactiveApplicationRunsNoGameFrame)
{
    Play(KVR_MODE_RELAX);
    world->inactive = 1;
    world->questPlayTime = 1.0f;
    // The key stays in the queue as the one pending event, which shows that the frame ended before
    // any input was read. It also has to leave the in-game menu closed.
    input.Push(GV_INPUT_KEY_DOWN, 0x01);
    Frame(1000);
    EXPECT_FLOAT_EQ(world->questPlayTime, 1.0f);
    EXPECT_EQ(input.GetEventCount(), 1u) << "not even the GUI took the input";
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
}

TEST_F(GameFlow, EscapeTogglesTheMenuButNotTwiceInAQuarterSecond)
{
    Play(KVR_MODE_RELAX);
    PressEscape(300);
    EXPECT_NE(Window("DLG_INGAMEMENU"), nullptr);
    // The refused press must not restart the wait. The next one comes 100 ms later, 0.3 s after
    // the accepted press but only 0.1 s after the refused one, and it has to close the menu.
    PressEscape(200);
    EXPECT_NE(Window("DLG_INGAMEMENU"), nullptr) << "0.2 s after the last one";
    PressEscape(100);
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
    EXPECT_EQ(Window("DLG_INGAMEMENU_DUMMY"), nullptr);

    // Each press comes 300 ms after the one before, so it is the open window and not the
    // quarter-second wait that keeps the menu shut.
    for (const char* blocker : {"DLG_GAMEMAP", "DLG_HELP", "DLG_OPTIONS", "DLG_GAMESAVED"})
    {
        gui.CreateWindow(GV_GUI_WINDOW, blocker, "TEST", 0, 0, 10, 10, nullptr, 0);
        PressEscape(300);
        EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr) << blocker;
        gui.DestroyWindow(blocker);
    }
    // A fade without a stored change is enough: the fade alone has to block the key, whatever it
    // leads to.
    world->Fade_Start(nullptr);
    PressEscape(300);
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr) << "during a fade";
}

TEST_F(GameFlow, AnArmedBonusIsSpentOnACellAndOnlyThere)
{
    Play(KVR_MODE_RELAX);
    // Ten pixels inside cell (5,5), worked out from the board's own origin and cell size so that
    // the point follows the board if its layout changes.
    const GVPoint cell{Board().originX + Board().cellWidth * 5 + 10, Board().originY + Board().cellHeight * 5 + 10};
    struct Case
    {
        const char* name;
        int button;
        GVPoint at;
        const char* dialog;
        bool trophy;
        int countAfter;
    };
    // Any press disarms the bonus, but only a left press on an uncovered cell uses it up. The
    // count drops from 4 to 3 in that one case and stays at 4 in the others.
    const Case cases[] = {
        {"right press", 2, cell, "", false, 4},
        {"left press beside the board", 1, {1000, 700}, "", false, 4},
        {"left press on a cell", 1, cell, "", false, 3},
        {"left press under the in-game menu", 1, cell, "DLG_INGAMEMENU", false, 4},
        {"left press under a trophy pop-up", 1, cell, "", true, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case that spends the bonus disturbs the board, so each round waits until the
        // crystals are at rest again.
        Settle();
        Profile().bonusCounts[0] = 4;
        // Armed by hand, with the mouse cursor hidden as it is while the bonus icon stands in for
        // it. The cursor has to be back after the press, whether or not the bonus was spent.
        world->bonusArmed = 1;
        world->armedBonus = 0;
        gui.SetCursorVisible(0);
        if (*c.dialog)
            gui.CreateWindow(GV_GUI_WINDOW, c.dialog, "TEST", 0, 0, 10, 10, nullptr, 0);
        world->trophyShowing = c.trophy;
        // Half a second is too early for the pop-up to take a click, so the press cannot close it
        // and what is tested is its hold on the board.
        world->trophyTimer = 0.5f;
        gui.SetMousePos(c.at.x, c.at.y);
        input.Press(c.button);
        Frame(20);
        EXPECT_EQ(world->bonusArmed, 0);
        EXPECT_EQ(gui.IsCursorVisible(), 1);
        EXPECT_EQ(Profile().bonusCounts[0], c.countAfter);
        EXPECT_EQ(Board().dragActive, 0) << "the same press started a drag";
        input.ReleaseButton(c.button);
        Frame(20);
        if (*c.dialog)
            gui.DestroyWindow(c.dialog);
        world->trophyShowing = 0;
    }
    // Unarmed, a right press does nothing and a left press on a cell drags.
    gui.SetMousePos(cell.x, cell.y);
    // With no bonus armed the same cell reacts normally. This shows that the missing drag in the
    // cases above came from the armed bonus and not from a point that misses the board.
    input.Press(2);
    Frame(20);
    EXPECT_EQ(Board().dragActive, 0);
    input.ReleaseButton(2);
    Frame(20);
    Settle();
    input.Press(1);
    Frame(20);
    EXPECT_EQ(Board().dragActive, 1);
}

TEST_F(GameFlow, AnArmedBonusIsNotSpentOnABoardThatIsNoLongerPlayed)
{
    Play(KVR_MODE_RELAX);
    // The same cell (5,5) as in the test above, where a left press does spend the bonus. Here one
    // end flag at a time has to prevent that.
    const GVPoint cell{Board().originX + Board().cellWidth * 5 + 10, Board().originY + Board().cellHeight * 5 + 10};
    for (int32_t KVRField::*flag :
         {&KVRField::levelComplete, &KVRField::gameOver, &KVRField::timeOut, &KVRField::noMoves})
    {
        Settle();
        const KVRFieldItem* crystal = Board().GetItem(5, 5);
        ASSERT_NE(crystal, nullptr);
        Profile().bonusCounts[0] = 4;
        world->bonusArmed = 1;
        world->armedBonus = 0;
        Board().*flag = 1;
        // Started from 0 so that the end picture is still on show during the frames below and its
        // follow-up does not change the board.
        Board().endTimer = 0.0f;
        gui.SetMousePos(cell.x, cell.y);
        input.Press();
        Frame(20);
        EXPECT_EQ(Profile().bonusCounts[0], 4) << "the bonus was spent";
        // Both sides are checked, the count and the crystal, because a bonus could be refused in
        // one place and still act in the other. The press disarms it all the same, so the player
        // is not left with an icon on an ended board.
        EXPECT_EQ(crystal->state, 0) << "the crystal was taken";
        EXPECT_EQ(world->bonusArmed, 0);
        input.ReleaseButton();
        Frame(20);
        Board().*flag = 0;
    }
}

TEST_F(GameFlow, ThePopUpTakesItsClickAfterASecondAndOnlyUncovered)
{
    Play(KVR_MODE_RELAX);
    struct Case
    {
        float timer;
        const char* dialog;
        bool fades;
    };
    // The limit is strict: at exactly 1.0 the click is ignored and at 1.01 it counts. The other
    // cases are well past it at 1.5, so only the open window can be what holds the click back.
    for (const Case& c : {Case{1.0f, "", false}, Case{1.01f, "", true}, Case{1.5f, "DLG_INGAMEMENU", false},
                          Case{1.5f, "DLG_OPTIONS", false}, Case{1.5f, "DLG_GAMESAVED", false},
                          Case{1.5f, "DLG_HELP", false}})
    {
        SCOPED_TRACE(std::to_string(c.timer) + " " + c.dialog);
        world->trophyShowing = 1;
        world->trophyTimer = c.timer;
        if (*c.dialog)
            gui.CreateWindow(GV_GUI_WINDOW, c.dialog, "TEST", 0, 0, 10, 10, nullptr, 0);
        // The test windows cover only the corner up to (10, 10), so they do not lie under this
        // point. What blocks the pop-up is that such a window is open at all, not that it catches
        // the mouse.
        gui.SetMousePos(500, 400);
        input.ReleaseButton();
        // A frame of no length keeps the pop-up's clock at the value under test; any added time
        // would push the 1.0 case over the limit.
        Frame(0);
        EXPECT_EQ(world->fadeActive, c.fades ? 1 : 0);
        if (c.fades)
        {
            EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Dialog_Achievements_Show);
        }
        world->fadeActive = 0;
        if (*c.dialog)
            gui.DestroyWindow(c.dialog);
    }
}

TEST_F(GameFlow, ATrophyWonUnderTheInGameMenuIsPresentedOnceItCloses)
{
    Play(KVR_MODE_RELAX);
    // The fixture marks all trophies as earned to keep pop-ups away, so the one wanted here has to
    // be given back first.
    Profile().trophies[KVR_TROPHY_10K_CRYSTALS].earned = 0;
    world->Dialog_InGameMenu_Show();
    Board().levelTime = 6.0f;
    world->Trophy_GetStart(KVR_TROPHY_10K_CRYSTALS);
    ASSERT_EQ(world->trophyShowing, 1);
    EXPECT_EQ(Window("DLG_TROPHY_DUMMY"), nullptr) << "the backdrop lies over the menu and takes its clicks";
    for (int i = 0; i < 10; ++i)
        Frame(100);
    // The pop-up's clock starts at -0.5 as a delay before it appears. A whole second of frames
    // under the menu has to leave it there, since otherwise it would have become visible beneath
    // the menu.
    EXPECT_FLOAT_EQ(world->trophyTimer, -0.5f) << "the pop-up came up under the menu";
    EXPECT_EQ(world->Trophy_IsShown(), 0);
    // The menu's buttons answer; once it has gone the pop-up comes.
    Click("DLG_INGAMEMENU_BTN_RETURN");
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
    Frame(20);
    EXPECT_NE(Window("DLG_TROPHY_DUMMY"), nullptr);
    // The frame above and these 16 add 1.62 s, which takes the clock from -0.5 past the 1.0 at
    // which a click is accepted.
    for (int i = 0; i < 16; ++i)
        Frame(100);
    EXPECT_GT(world->trophyTimer, 1.0f);
    Click("DLG_TROPHY_DUMMY");
    EXPECT_EQ(world->fadeActive, 1);
    EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Dialog_Achievements_Show);
}

TEST_F(GameFlow, APopUpOnShowWaitsUnderTheMenuOpenedOverIt)
{
    Play(KVR_MODE_RELAX);
    Profile().trophies[KVR_TROPHY_10K_CRYSTALS].earned = 0;
    Board().levelTime = 6.0f;
    world->Trophy_GetStart(KVR_TROPHY_10K_CRYSTALS);
    // One second takes the clock from -0.5 to about 0.5, so the pop-up is on show but does not yet
    // react to clicks when the menu is opened over it.
    for (int i = 0; i < 10; ++i)
        Frame(100);
    ASSERT_EQ(world->Trophy_IsShown(), 1);
    PressEscape(300);
    ASSERT_NE(Window("DLG_INGAMEMENU"), nullptr);
    const float shown = world->trophyTimer;
    // Remembers how many calls were recorded so far. Only what is drawn after the menu opened is
    // searched, because the pop-up was rightly drawn before that.
    const size_t callsBefore = render.Calls().size();
    for (int i = 0; i < 10; ++i)
        Frame(100);
    EXPECT_FLOAT_EQ(world->trophyTimer, shown) << "its clock runs under the menu";
    // The pop-up's darkening covers the window less 5 pixels a side.
    bool darkened = false;
    for (size_t k = callsBefore; k < render.Calls().size(); ++k)
    {
        // In the default window of 1024 by 768, 5 pixels less on each side gives the corners (5,
        // 5) and (1019, 763). Should that margin or window size change, this search would find
        // nothing and pass without testing anything.
        const RecordingRenderSystem::Call& call = render.Calls()[k];
        darkened = darkened || (call.Slot == GV_RS_DRAW_RECT && call.Ints == std::vector<int>{5, 5, 1019, 763, 1});
    }
    EXPECT_FALSE(darkened) << "the pop-up was drawn over the menu";
    Click("DLG_INGAMEMENU_BTN_RETURN");
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
    EXPECT_EQ(world->fadeActive, 0) << "the click on the menu counted as the pop-up's";
}

TEST_F(GameFlow, APenguinBlinksWhenClicked)
{
    Play(KVR_MODE_RELAX);
    // Two penguins leave the third place free, so the first click lands where a penguin could
    // stand but none does.
    world->penguins.assign(2, KVRPenguin{});
    for (KVRPenguin& penguin : world->penguins)
        penguin.idleTimer = 8.0f;
    // The third place is empty: nothing happens there.
    gui.SetMousePos(950, 650);
    // The click is taken on the release, so no press is needed. The frame has no length, which
    // keeps the idle clocks from setting off a blink by themselves.
    input.ReleaseButton();
    Frame(0);
    for (const KVRPenguin& penguin : world->penguins)
        EXPECT_EQ(penguin.animation, 0);
    // On the top edge of the first place, which counts as inside.
    gui.SetMousePos(866, 715);
    input.ReleaseButton();
    Frame(0);
    EXPECT_EQ(world->penguins[0].animation, 1);
    // The blink starts the idle clock again from 8 to 0, so the penguin does not blink a second
    // time right afterwards. Its neighbour is not affected.
    EXPECT_FLOAT_EQ(world->penguins[0].idleTimer, 0.0f);
    EXPECT_EQ(world->penguins[1].animation, 0);
}

TEST_F(GameFlow, TheArmedBonusIsDrawnAtTheCursorAboveTheGuiUnlessTheMapCoversAll)
{
    SetWindow(800, 600);
    Play(KVR_MODE_RELAX);
    auto* icon = new RecordingRenderTexture(&render);
    // The texture names count from 1 and armedBonus from 0, so bonus 2 is drawn with number 03.
    world->texturesKept["KVR_BONUS_03"] = icon;
    world->bonusArmed = 1;
    world->armedBonus = 2;
    gui.SetMousePos(400, 300);
    for (const bool map : {false, true})
    {
        if (map)
            gui.CreateWindow(GV_GUI_WINDOW, "DLG_GAMEMAP", "TEST", 0, 0, 10, 10, nullptr, 0);
        render.ClearCalls();
        world->Render();
        int drawn = 0;
        for (const RecordingRenderSystem::Call& call : TexturedRects())
            if (call.Texture == icon)
            {
                ++drawn;
                // The icon is 50 by 50 pixels in this window with its middle at the cursor: 400
                // less and plus 25 across, 300 less and plus 25 down.
                EXPECT_EQ(call.Ints, (std::vector<int>{375, 275, 425, 325}));
            }
        EXPECT_EQ(drawn, map ? 0 : 1);
    }
}

// ---------------------------------------------------------------------------
// Saving and leaving.

TEST_F(GameFlow, TheSaveHoldsTheBoardAsItStands)
{
    Play(KVR_MODE_QUEST);
    Profile().bonusCounts[3] = 6;
    world->penguins.assign(2, KVRPenguin{});
    world->questPlayTime = 42.0f;
    // An empty cell that still has ice, which a save could easily mistake for a hole. Both are
    // stored with type -1, and only the ice, 2 against 0, tells them apart.
    KVRFieldItem* iced = Board().GetItem(4, 4);
    iced->type = -1;
    iced->ice = 2;
    // A reference to the grid's own pointer, so that setting it to null reaches the board. Without
    // that the board would keep the address of a deleted item.
    KVRFieldItem*& hole = Board().grid[KVRField::GridIndex(6, 2)];
    delete hole;
    hole = nullptr;
    Board().GetItem(1, 1)->lock = 1;
    world->Game_SaveToProfile();

    const KVRSavedGame& slot = Profile().questSave;
    EXPECT_EQ(slot.valid, 1);
    EXPECT_EQ(slot.levelIndex, 0);
    EXPECT_FLOAT_EQ(slot.playTime, 42.0f);
    EXPECT_EQ(slot.bonusCounts[3], 6);
    EXPECT_EQ(Profile().questPenguins, 2);
    const KVRSavedCell& ice = slot.cells[KVRField::GridIndex(4, 4)];
    EXPECT_EQ(ice.type, -1);
    EXPECT_EQ(ice.ice, 2);
    const KVRSavedCell& none = slot.cells[KVRField::GridIndex(6, 2)];
    EXPECT_EQ(none.type, -1);
    EXPECT_EQ(none.ice, 0);
    EXPECT_EQ(none.lock, 0);
    EXPECT_EQ(slot.cells[KVRField::GridIndex(1, 1)].lock, 1);
    // The fixture pattern puts (3 + 3 * 0) % 8 = 3 here, so an untouched cell is shown to be saved
    // as it stands.
    EXPECT_EQ(slot.cells[KVRField::GridIndex(3, 0)].type, 3);

    // Continued, the board is as it was saved: the iced empty cell keeps its
    // ice (the level file has the position, so the hole is a cell again).
    KVRGameWorld::Game_ReturnToMenu();
    world->Dialog_Continue_Show();
    world->gameMode = KVR_MODE_QUEST;
    // The question is open and NEW was not chosen, so this continues the game. The cells come from
    // the slot over the level loaded from its file.
    KVRGameWorld::Game_Begin();
    const KVRFieldItem* back = Board().GetItem(4, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, -1);
    EXPECT_EQ(back->ice, 2);
    EXPECT_EQ(Board().GetItem(1, 1)->lock, 1);
    EXPECT_EQ(Profile().bonusCounts[3], 6);
}

TEST_F(GameFlow, ARelaxSaveKeepsNoPlayTime)
{
    // Quest and Relax keep separate slots. The Quest flag is checked as well, since a save into
    // the wrong slot would offer the player a Quest game that was never played.
    Play(KVR_MODE_RELAX);
    world->questPlayTime = 42.0f;
    world->Game_SaveToProfile();
    EXPECT_EQ(Profile().relaxSave.valid, 1);
    EXPECT_FLOAT_EQ(Profile().relaxSave.playTime, 0.0f);
    EXPECT_EQ(Profile().questSave.valid, 0);
}

// Saved under the time-out picture, the game would come back past its limit
// and lose a penguin again at once.
TEST_F(GameFlow, ASaveUnderAnEndPictureKeepsAFreshClock)
{
    Play(KVR_MODE_QUEST);
    // Within level 0's limit of 270 s, where the countdown leaves a clock.
    world->questPlayTime = 200.0f;
    // Both pictures lead to the level being played anew, so the time already used must not go into
    // the slot. With the flags cleared the same call stores the 200 seconds.
    for (int32_t KVRField::*flag : {&KVRField::timeOut, &KVRField::noMoves})
    {
        Board().*flag = 1;
        world->Game_SaveToProfile();
        EXPECT_FLOAT_EQ(Profile().questSave.playTime, 0.0f);
        Board().*flag = 0;
    }
    world->Game_SaveToProfile();
    EXPECT_FLOAT_EQ(Profile().questSave.playTime, 200.0f);
}

TEST_F(GameFlow, MainMenuSavesOrLeavesByWhatTheGameIs)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* open; // a window open over the game
        bool gameOver;
        bool notice;      // the game-saved notice comes
        int skipScore;    // while the return is on its way
        bool scored;      // the Quest score enters the high scores
    };
    // MAIN MENU saves a Quest or Relax game in progress. From the map there is nothing to save,
    // yet the score is held back since the game is not over. After a game over the score is
    // entered instead, and Logic has neither a save nor a score.
    const Case cases[] = {
        {"Quest", KVR_MODE_QUEST, "", false, true, 1, false},
        {"Relax", KVR_MODE_RELAX, "", false, true, 1, false},
        {"Quest from the map", KVR_MODE_QUEST, "DLG_GAMEMAP", false, false, 1, false},
        {"Quest after its game over", KVR_MODE_QUEST, "", true, false, 0, true},
        {"Logic", KVR_MODE_LOGIC, "", false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Play(c.mode);
        Profile().questScore = 5000;
        if (*c.open)
            gui.CreateWindow(GV_GUI_WINDOW, c.open, "TEST", 0, 0, 10, 10, nullptr, 0);
        Board().gameOver = c.gameOver;
        world->Dialog_InGameMenu_Show();
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
        EXPECT_EQ(Window("DLG_GAMESAVED") != nullptr, c.notice);
        // For Logic this is the Quest slot, which has to stay empty: leaving a Logic game must not
        // save into another mode's place.
        const KVRSavedGame& slot = c.mode == KVR_MODE_RELAX ? Profile().relaxSave : Profile().questSave;
        EXPECT_EQ(slot.valid, c.notice ? 1 : 0);
        if (c.notice)
        {
            EXPECT_EQ(world->fadeActive, 0) << "the notice waits for its OK";
            // A second notice would save a second time.
            world->Dialog_GameSaved_Show();
            Click("DLG_GAMESAVED_BTN_OK");
            EXPECT_EQ(Window("DLG_GAMESAVED"), nullptr);
        }
        EXPECT_EQ(world->fadeActive, 1);
        EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Game_ReturnToMenu);
        // skipScore carries the decision across the fade to Game_ReturnToMenu, which then sets it
        // back to 0. A value left at 1 would swallow the score of the next game.
        EXPECT_EQ(world->skipScore, c.skipScore);
        FinishFade();
        EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        EXPECT_EQ(world->skipScore, 0);
        bool entered = false;
        for (const KVRScoreRecord& record : world->scores.records)
            entered = entered || (record.score == 5000 && std::string(record.name) == "ANNA");
        EXPECT_EQ(entered, c.scored);
        EXPECT_EQ(Window("DLG_SCORES") != nullptr, c.scored);
        world->Dialog_Scores_Close();
        // A fresh table for every case, since a 5000 entered by one case would otherwise be found
        // again in the next.
        world->scores = KVRScoreTable{};
        if (*c.open)
            gui.DestroyWindow(c.open);
        // Without this, the next Play in the same mode would be asked whether to continue, and no
        // fade would start.
        Profile().questSave.valid = Profile().relaxSave.valid = 0;
    }
}

TEST_F(GameFlow, MenuAndHintChangeNothingWhileAFadeLeavesTheGame)
{
    Play(KVR_MODE_QUEST);
    // The board's game over leads into the fade back to the menu.
    Board().SetGameOver();
    // Waits up to 4.5 seconds for the board's end picture to run out and start the fade by itself,
    // so the menu button is tried during a fade that the game has begun.
    for (int i = 0; i < 45 && !world->fadeActive; ++i)
        Frame(100);
    ASSERT_EQ(world->fadeActive, 1);
    OnGameMenuMenu(nullptr, 0, 0);
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr) << "MENU opened the in-game menu";

    world->skipScore = 1;
    FinishFade();
    Play(KVR_MODE_QUEST);
    Profile().questScore = 500;
    // This fade is started directly and not stepped, so the game is still there when HINT is
    // called. The 500 points, the hint flag and the board's hint all have to stay as they were.
    ASSERT_EQ(world->Fade_Start(&KVRGameWorld::Game_ReturnToMenu), 1);
    OnGameMenuHint(nullptr, 0, 0);
    EXPECT_EQ(Profile().questScore, 500) << "HINT charged its points";
    EXPECT_EQ(Profile().questSave.hintUsed, 0);
    EXPECT_EQ(Board().hintShown, 0);
}

TEST_F(GameFlow, TheReturnClosesEveryGameDialog)
{
    struct Case
    {
        const char* id;
        void (KVRGameWorld::*show)();
    };
    // Each dialog is opened with its real function, so that its backdrop and other helper windows
    // exist too and have to be taken down with it.
    const Case cases[] = {
        {"DLG_INGAMEMENU", &KVRGameWorld::Dialog_InGameMenu_Show},
        {"DLG_HELP", &KVRGameWorld::Dialog_HelpQuest_Show},
        {"DLG_OPTIONS", &KVRGameWorld::Dialog_Options_Show},
        {"DLG_INFORMATION", &KVRGameWorld::Dialog_Information_Show},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        Play(KVR_MODE_QUEST);
        (world.get()->*c.show)();
        ASSERT_NE(Window(c.id), nullptr);
        world->skipScore = 1;
        ASSERT_EQ(world->Fade_Start(&KVRGameWorld::Game_ReturnToMenu), 1);
        FinishFade();
        EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        std::vector<std::string> left;
        for (GVGUIWindow* window : gui.GetTopLevelWindows())
            left.push_back(window->GetName().c_str());
        // The whole list is compared instead of asking for each dialog by name, so a forgotten
        // backdrop or panel of any kind fails the test.
        EXPECT_EQ(left, std::vector<std::string>{"DLG_MAINMENU"});
    }
}

// A folder where the save's temporary file goes: the profiles file cannot
// land, as on a full disk. The player is told so instead of "GAME SAVED", and
// the game, kept in its slot for this run, leads on to the main menu.
TEST_F(GameFlow, ASaveThatDoesNotLandSaysSoInsteadOfGameSavedAndLeadsToTheMenu)
{
    for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
    {
        SCOPED_TRACE(mode == KVR_MODE_QUEST ? "Quest" : "Relax");
        Play(mode);
        Profile().questScore = 5000;
        // The folders stand in both places where the profiles could be written, so the save cannot
        // get through by falling back from one to the other.
        for (const char* folder : {"Data", "."})
            std::filesystem::create_directories(log.Directory().Path() / folder / "profiles.dat.tmp");
        world->Dialog_InGameMenu_Show();
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_EQ(Window("DLG_GAMESAVED"), nullptr) << "nothing was saved";
        ASSERT_NE(Window("DLG_INFORMATION"), nullptr);
        ASSERT_NE(Window("DLG_INFORMATION_TITLE"), nullptr) << "the notice says in its heading what happened";
        EXPECT_EQ(Window("DLG_INFORMATION_TITLE")->GetCaption(), "GAME NOT SAVED");
        EXPECT_EQ(Window("DLG_INFORMATION_STR1")->GetCaption(), "THE GAME COULD NOT BE SAVED:");
        EXPECT_EQ(Window("DLG_INFORMATION_STR2")->GetCaption(), "IT CAN BE CONTINUED ONLY");
        EXPECT_EQ(Window("DLG_INFORMATION_STR3")->GetCaption(), "UNTIL YOU QUIT.");
        EXPECT_TRUE(log.Contains("Error: KVRGameWorld::Profiles_Save() - Can't write file profiles.dat"));
        EXPECT_EQ(world->fadeActive, 0) << "the notice waits for its OK";
        // Although nothing reached the disk, the slot in memory stays valid, so the game can still
        // be continued before the program ends, as the notice says.
        EXPECT_EQ((mode == KVR_MODE_QUEST ? Profile().questSave : Profile().relaxSave).valid, 1) << "kept for this run";
        // No second save while the notice is open, and Escape leaves it alone.
        world->Dialog_GameSaved_Show();
        EXPECT_EQ(Window("DLG_GAMESAVED"), nullptr);
        PressEscape(500);
        EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);

        Click("DLG_INFORMATION_BTN_OK");
        EXPECT_EQ(Window("DLG_INFORMATION"), nullptr);
        EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Game_ReturnToMenu);
        FinishFade();
        EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
        EXPECT_EQ(Window("DLG_SCORES"), nullptr) << "a game kept to be continued enters no score";
        // MAIN MENU's save and the return's are each named in the log.
        int logged = 0;
        for (const std::string& line : log.Lines())
            logged += line.find("Profiles_Save() - Can't write file profiles.dat") != std::string::npos ? 1 : 0;
        // The log is not cleared between rounds, so the count adds up. Two failed writes in the
        // Quest round make 2, and two more in the Relax round make 4.
        EXPECT_EQ(logged, mode == KVR_MODE_QUEST ? 2 : 4);
        // Gives the file its place back, so the next round fails only because of the folders it
        // creates itself.
        for (const char* folder : {"Data", "."})
            std::filesystem::remove(log.Directory().Path() / folder / "profiles.dat.tmp");
        Profile().questSave.valid = Profile().relaxSave.valid = 0;
    }
}

// A Quest score entered after a game over whose file is not written is told
// over the table every time, also when the defaults could not be written at
// the start and while the writes keep failing; the next entry tries again,
// and lands. A folder in the place of the write's temporary file makes it
// fail.
TEST_F(GameFlow, AHighScoreThatIsNotWrittenIsToldOverTheTableEachTime)
{
    const std::filesystem::path blocker = log.Directory().Path() / "Data" / "Scores.dat.tmp";
    std::filesystem::create_directories(blocker);
    // Loading without a table writes the default one, and this first write already fails. A notice
    // that was shown only for the first failure would then be missing in the rounds below.
    world->Scores_Load();
    ASSERT_TRUE(log.Contains("Can't create file Data\\Scores.dat: Is a directory.")) << "the defaults are not written";
    struct Round
    {
        bool blocked;
        bool told;
    };
    int score = 5000;
    // Two blocked rounds in a row show that the notice is repeated. The third finds the way free
    // and has to write the table without one.
    for (const Round round : {Round{true, true}, Round{true, true}, Round{false, false}})
    {
        SCOPED_TRACE(score);
        if (round.blocked)
            std::filesystem::create_directories(blocker);
        else
            std::filesystem::remove(blocker);
        Play(KVR_MODE_QUEST);
        // A new score each time, 5001 to 5003, so every round makes an entry of its own.
        Profile().questScore = ++score;
        Board().gameOver = 1;
        world->Dialog_InGameMenu_Show();
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        FinishFade();
        ASSERT_NE(Window("DLG_SCORES"), nullptr) << "the table shows the new score";
        EXPECT_EQ(Window("DLG_INFORMATION") != nullptr, round.told);
        if (round.told)
        {
            EXPECT_EQ(Window("DLG_INFORMATION_TITLE")->GetCaption(), "SCORE NOT SAVED");
            EXPECT_EQ(Window("DLG_INFORMATION_STR1")->GetCaption(), "THE HIGH SCORE WAS NOT SAVED.");
            EXPECT_EQ(Window("DLG_INFORMATION_STR2")->GetCaption(), "THE DISK IS FULL OR THE");
            EXPECT_EQ(Window("DLG_INFORMATION_STR3")->GetCaption(), "FOLDER CANNOT BE WRITTEN.");
            EXPECT_EQ(gui.GetTopLevelWindows().back()->GetName(), "DLG_INFORMATION") << "over the table";
            Click("DLG_INFORMATION_BTN_OK");
            EXPECT_EQ(Window("DLG_INFORMATION"), nullptr);
            EXPECT_NE(Window("DLG_SCORES"), nullptr);
        }
        world->Dialog_Scores_Close();
        const std::string file = log.Directory().ReadFile("Data/Scores.dat");
        // The player's name gets into the file only with an entry, so finding it means that the
        // table was really written and not just kept in memory.
        EXPECT_EQ(file.find("ANNA") != std::string::npos, !round.blocked);
    }
}

// A return to the menu at which neither the high score nor the profiles can
// be written tells both, one after the other: a notice never hides another.
TEST_F(GameFlow, AScoreAndProfilesThatAreNotWrittenAreBothTold)
{
    // Runs before the folders are created, so the default table lands normally and the failure
    // tested here is that of the new entry.
    world->Scores_Load();
    for (const char* blocker : {"Data/Scores.dat.tmp", "Data/profiles.dat.tmp"})
        std::filesystem::create_directories(log.Directory().Path() / blocker);
    Play(KVR_MODE_QUEST);
    Profile().questScore = 7777;
    Board().gameOver = 1;
    world->Dialog_InGameMenu_Show();
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    FinishFade();
    ASSERT_NE(Window("DLG_INFORMATION"), nullptr);
    EXPECT_EQ(Window("DLG_INFORMATION_TITLE")->GetCaption(), "SCORE NOT SAVED");
    Click("DLG_INFORMATION_BTN_OK");
    // The second notice waits until the first is gone and is brought up by a later update. The
    // update after that has to show nothing, or a notice would come back each time it is closed.
    world->Update();
    ASSERT_NE(Window("DLG_INFORMATION"), nullptr) << "the profiles' notice waited for the first";
    EXPECT_EQ(Window("DLG_INFORMATION_TITLE")->GetCaption(), "PROFILES NOT SAVED");
    Click("DLG_INFORMATION_BTN_OK");
    world->Update();
    EXPECT_EQ(Window("DLG_INFORMATION"), nullptr) << "each once";
    EXPECT_NE(Window("DLG_SCORES"), nullptr);
}

// A table whose write failed is written again by the next return to the menu
// that enters no score, until one lands; each retry that fails is logged, and
// only the entry itself is told. The return that enters a score writes the
// table once.
TEST_F(GameFlow, AHighScoreThatWasNotWrittenIsWrittenAgainByTheNextReturns)
{
    const std::filesystem::path blocker = log.Directory().Path() / "Data" / "Scores.dat.tmp";
    // Counts the failed writes in the whole log so far, so the failures column in the table below
    // holds running totals and not the failures of a single round.
    const auto failures = [this] {
        int count = 0;
        for (const std::string& line : log.Lines())
            count += line.find("Can't create file Data\\Scores.dat") != std::string::npos ? 1 : 0;
        return count;
    };
    struct Round
    {
        int mode;
        bool blocked;
        bool told;
        bool written;
        int failures;
    };
    // The Quest round makes the entry, which fails and is told. The Relax and Logic rounds each
    // try again without a notice, adding one failure to the log apiece. In the last round the way
    // is free, so the total stays at 3 and the name is in the file.
    const Round rounds[] = {
        {KVR_MODE_QUEST, true, true, false, 1},
        {KVR_MODE_RELAX, true, false, false, 2},
        {KVR_MODE_LOGIC, true, false, false, 3},
        {KVR_MODE_RELAX, false, false, true, 3},
    };
    for (const Round& round : rounds)
    {
        // The loop variable refers to the array's own element, so the difference of the addresses
        // is the number of the round.
        SCOPED_TRACE(&round - rounds);
        if (round.blocked)
            std::filesystem::create_directories(blocker);
        else
            std::filesystem::remove(blocker);
        Play(round.mode);
        Profile().questScore = 5001;
        world->Dialog_InGameMenu_Show();
        // A Quest game enters its score only after a game over; otherwise MAIN MENU would save the
        // game and the first round would have nothing to enter.
        if (round.mode == KVR_MODE_QUEST)
            Board().gameOver = 1;
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        // Relax is saved on leaving and its notice has to be confirmed before the fade starts.
        // Quest after its game over and Logic go straight to the fade.
        if (round.mode == KVR_MODE_RELAX)
            Click("DLG_GAMESAVED_BTN_OK");
        FinishFade();
        ASSERT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        EXPECT_EQ(Window("DLG_INFORMATION") != nullptr, round.told);
        if (round.told)
            Click("DLG_INFORMATION_BTN_OK");
        world->Dialog_Scores_Close();
        EXPECT_EQ(failures(), round.failures) << log.Page();
        const std::string file = log.Directory().ReadFile("Data/Scores.dat");
        EXPECT_EQ(file.find("ANNA") != std::string::npos, round.written);
        Profile().questSave.valid = Profile().relaxSave.valid = 0;
    }
    EXPECT_EQ(world->scores.records[9].score, 5001);
    // The tenth record, at 24 bytes each, starts at byte 216. The score 5001 is 0x1389, stored low
    // byte first as 89 13 00 00, followed by the name and its end mark. The length 9 is given
    // because the text contains zero bytes, at which it would otherwise stop.
    EXPECT_EQ(log.Directory().ReadFile("Data/Scores.dat").substr(24 * 9, 9), std::string("\x89\x13\0\0ANNA\0", 9));
}

TEST_F(GameFlow, TheSavedGameIsOnDiskOnceTheNoticeShows)
{
    Play(KVR_MODE_QUEST);
    Board().GetItem(3, 3)->type = 5;
    // Opening the notice is what saves the game. Nothing is clicked afterwards, so the file has to
    // be complete by the time the player can read that the game was saved.
    world->Dialog_GameSaved_Show();
    // A second world would reset the shared GUI when it goes; it is the last thing here.
    KVRGameWorld reader;
    ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(reader.profiles.size(), 1u);
    EXPECT_EQ(reader.profiles[0].questSave.valid, 1);
    EXPECT_EQ(reader.profiles[0].questSave.cells[KVRField::GridIndex(3, 3)].type, 5);
}

TEST_F(GameFlow, TheReturnTearsTheGameDownAndWritesTheProfiles)
{
    // Leaves as much as possible unfinished: two dialogs with their backdrops, a banner on its
    // way, an ended board, and an armed bonus with the cursor hidden. The return has to clear each
    // of them before another game can begin.
    Play(KVR_MODE_RELAX);
    world->Dialog_InGameMenu_Show();
    world->Dialog_GameSaved_Show();
    world->bannerX = 500;
    Board().gameOver = 1;
    world->bonusArmed = 1;
    gui.SetCursorVisible(0);
    world->questPlayTime = 30.0f;
    Profile().relaxTime = 12.0f;
    KVRGameWorld::Game_ReturnToMenu();

    EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
    EXPECT_EQ(world->gameRunning, 0);
    EXPECT_TRUE(Window("DLG_MAINMENU")->IsVisible());
    for (const char* id : {"DLG_INGAMEMENU", "DLG_INGAMEMENU_DUMMY", "DLG_GAMESAVED", "DLG_GAMESAVED_DUMMY"})
        EXPECT_EQ(Window(id), nullptr) << id;
    EXPECT_EQ(LastMusic(), "Data\\Music\\menu.ogg");
    // The banner waits just outside the right edge of the 1024 pixel window, ready to slide in for
    // the next game.
    EXPECT_EQ(world->bannerX, 1024);
    EXPECT_EQ(Board().gameOver, 0);
    EXPECT_EQ(Board().grid[0], nullptr);
    EXPECT_EQ(world->bonusArmed, 0);
    EXPECT_EQ(gui.IsCursorVisible(), 1);
    // The Relax total takes this game's time once.
    EXPECT_FLOAT_EQ(Profile().relaxTime, 42.0f);
    KVRGameWorld reader;
    ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
    EXPECT_FLOAT_EQ(reader.profiles[0].relaxTime, 42.0f);
}

// An editor run for the test's length, ended also by a failed assertion.
struct EditorRun
{
    EditorRun() { g_LevelEditorMode = 1; }
    ~EditorRun() { g_LevelEditorMode = saved; }
    // A member's initialiser runs before the constructor's body, so this holds the value from
    // before the switch was set to 1, and the destructor can put it back.
    int saved = g_LevelEditorMode;
};

TEST_F(GameFlow, AnEditingGameLeavesTheProfileTheScoresAndTheProfilesFileAsTheyWere)
{
    // Declared first, so that the switch is on for every save and game below and goes back when
    // the test ends, whichever way it ends.
    const EditorRun editor;
    FillProfile(Profile());
    Profile().trophies[KVR_TROPHY_COMBO_7].earned = 0;
    // Gives the test a file to compare with. Its bytes and the profile are both kept, since an
    // editing game could spoil the one without the other.
    ASSERT_EQ(world->Profiles_Save("profiles.dat"), 1);
    const std::string fileBefore = log.Directory().ReadFile("Data/profiles.dat");
    ASSERT_FALSE(fileBefore.empty());
    const KVRProfile before = Profile();
    struct Case
    {
        const char* name;
        int mode;
        Callback choice; // the continue dialog's button
    };
    // Both ways into a game are covered, taking up a save and choosing NEW, as each of them
    // changes the profile at the start. The profile comes back whole after every case, so its
    // saves are still valid and the question opens again in the next one.
    for (const Case& c : {Case{"Quest continued", KVR_MODE_QUEST, OnContinueContinue},
                          Case{"Relax continued", KVR_MODE_RELAX, OnContinueContinue},
                          Case{"Quest anew", KVR_MODE_QUEST, OnContinueNew}})
    {
        SCOPED_TRACE(c.name);
        world->Dialog_GameType_Show();
        (c.mode == KVR_MODE_QUEST ? OnGameTypeQuest : OnGameTypeRelax)(nullptr, 0, 0);
        c.choice(nullptr, 0, 0);
        FinishFade();
        ASSERT_EQ(world->screenState, KVR_SCREEN_GAME);
        if (Window("DLG_GAMEMAP"))
            OnGameMapPlay(nullptr, 0, 0);
        Settle();
        // Edits, and what play would change.
        KVRField::EditCreateAllCells();
        KVRField::EditIceUpAll();
        Profile().questScore += 20;
        Profile().crystalsDestroyed += 100;
        world->Trophy_GetStart(KVR_TROPHY_COMBO_7);
        EXPECT_EQ(world->trophyShowing, 0) << "a trophy on an edited board";
        world->Dialog_InGameMenu_Show();
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        EXPECT_EQ(Window("DLG_GAMESAVED"), nullptr) << "the edited board was saved";
        FinishFade();
        EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
        EXPECT_EQ(Window("EDITOR_MAINWND"), nullptr);
        EXPECT_EQ(Window("DLG_SCORES"), nullptr);
        EXPECT_TRUE(SameBytes(Profile(), before)) << "the player's record changed";
        EXPECT_EQ(log.Directory().ReadFile("Data/profiles.dat"), fileBefore);
        // No place in the table was given to this game, even though the profile carried a score.
        EXPECT_EQ(world->scores.lastPlace, -1);
    }
}

TEST_F(GameFlow, TheEditingWindowStaysInFrontOfTheSidePanel)
{
    const EditorRun editor;
    world->gameMode = KVR_MODE_QUEST;
    KVRGameWorld::Game_Begin();
    OnGameMapPlay(nullptr, 0, 0);
    Settle();
    // The last top-level window is the front one. Comparing with the window by name on each call
    // also gives false when the editing window is gone while others remain.
    const auto inFront = [this] { return gui.GetTopLevelWindows().back() == Window("EDITOR_MAINWND"); };
    EXPECT_TRUE(inFront()) << "the editing window opened behind a game window";
    // A click on the panel's strip below the editing window brings the panel
    // to the front.
    const GVPoint panel = Window("DLG_GAMEMENU")->GetScreenPos(nullptr);
    gui.SetMousePos(panel.x + 5, panel.y + 5);
    input.Press();
    Frame(20);
    input.ReleaseButton();
    Frame(20);
    EXPECT_TRUE(inFront()) << "the side panel came over the editing window";
    // The in-game menu lies above everything while it is open.
    world->Dialog_InGameMenu_Show();
    // The order of the windows is settled during a frame, so one is run before looking. The
    // in-game menu is the exception to the rule that the editing window is brought forward.
    Frame(20);
    EXPECT_FALSE(inFront());
    Click("DLG_INGAMEMENU_BTN_RETURN");
    EXPECT_EQ(Window("DLG_INGAMEMENU"), nullptr);
    EXPECT_TRUE(inFront()) << "the editing window stayed behind when the menu closed";
    KVRGameWorld::Game_ReturnToMenu();
}

TEST_F(GameFlow, TheEditorsToolsWorkOnTheGameScreen)
{
    const int savedEditor = g_LevelEditorMode;
    g_LevelEditorMode = 1;
    world->gameMode = KVR_MODE_RELAX;
    KVRGameWorld::Game_Begin();
    Settle();
    // Five pixels inside cell (3,3), taken from the board's origin and cell size. The board has to
    // have settled first, because its cells are not in their places while it slides in.
    const int x = Board().originX + Board().cellWidth * 3 + 5;
    const int y = Board().originY + Board().cellHeight * 3 + 5;
    ASSERT_NE(Board().GetItem(3, 3), nullptr);
    // The first tool is checked: a right release deletes the cell.
    gui.SetMousePos(x, y);
    // The tool works on the release of the right button, so no press is sent. The cell's entry in
    // the grid has to be null afterwards: the cell is removed, not just emptied of its crystal.
    input.ReleaseButton(2);
    Frame(20);
    EXPECT_EQ(Board().GetItem(3, 3), nullptr);
    g_LevelEditorMode = savedEditor;
}
