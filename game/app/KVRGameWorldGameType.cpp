// The way into a game: the game-type choice and the continue question, the
// reset of a new game, and the saved game kept aside while a stand-in game
// plays in its place.
#include "game/app/KVRGameWorldGameType.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldGameKit.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRDlgContinue.h"
#include "game/controls/KVRDlgGameType.h"
#include "game/controls/KVRStaticNumber.h"

#include <algorithm>
#include <iterator>
#include <memory>

using KVRGameKit::SetAllEnabled;
using KVRGameKit::ShowMainMenu;

namespace
{
// Every button of the choice. ChooseSlotMode and OnGameTypeLogic disable the whole list as soon as
// a mode is picked, and Dialog_Continue_Close(0) enables it again, so a button added to the dialog
// belongs here too.
const char* const kGameTypeButtons[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST",
                                        "DLG_GAMETYPE_BTN_RELAX", "DLG_GAMETYPE_BTN_RETURN"};
const char* const kContinueButtons[] = {"DLG_CONTINUE_BTN_CONTINUE", "DLG_CONTINUE_BTN_NEW",
                                        "DLG_CONTINUE_BTN_CANCEL"};

// The part of a profile that belongs to the saved game of a mode: what a new
// game of that mode starts afresh.
void CopySavedGame(int mode, const KVRProfileBody& from, KVRProfileBody& to)
{
    // The bonus counts are held once per profile, not per mode, so they travel with the save of
    // either mode.
    std::copy(std::begin(from.bonusCounts), std::end(from.bonusCounts), std::begin(to.bonusCounts));
    // Any mode other than Quest takes the Relax branch; Game_KeepSaveAside lets only these two
    // through.
    if (mode == KVR_MODE_QUEST)
    {
        to.questSave = from.questSave;
        to.questScore = from.questScore;
        to.questPenguins = from.questPenguins;
    }
    else
    {
        to.relaxSave = from.relaxSave;
        to.relaxScore = from.relaxScore;
        to.relaxTime = from.relaxTime;
        to.relaxGroups = from.relaxGroups;
        to.relaxCrystals = from.relaxCrystals;
    }
}
}

// Opens the choice in place of the main menu's panel, which OnGameTypeReturn shows again. A call
// while the choice is already open changes nothing.
void KVRGameWorld::Dialog_GameType_Show()
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui || gui->GetWindow("DLG_GAMETYPE"))
        return;
    ShowMainMenu(false);
    auto container = std::make_unique<KVRDlgGameType>();
    KVRDlgGameType* dialog = container.get();
    // The choice covers the window as it is, without design scaling.
    if (!gui->AttachWindow("DLG_GAMETYPE", "GAME TYPE", 0, 0, ScreenWidth(), ScreenHeight(), nullptr, 0,
                           container.get()))
        return;
    // Once attached, the window belongs to the GUI manager, so the pointer gives it up here. On
    // the early return above it still owns the dialog and deletes it.
    container.release();

    struct Title
    {
        const char* id;
        const char* caption;
        int x, y;
    };
    for (const Title& title : {Title{"DLG_GAMETYPE_TITLE", "SELECT GAME TYPE", 680, 680},
                               Title{"DLG_GAMETYPE_TITLE_LOGIC", "LOGIC", 297, 610},
                               Title{"DLG_GAMETYPE_TITLE_QUEST", "QUEST", 547, 610},
                               Title{"DLG_GAMETYPE_TITLE_RELAX", "RELAX", 797, 610}})
        if (KVRStaticNumber* label = Control_CreateStaticNumber(dialog, title.id, nullptr, title.x, title.y, 42))
            label->SetCaption(title.caption);
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_LOGIC", "LOGIC", 114, 135, OnGameTypeLogic, KVR_MODE_LOGIC);
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_QUEST", "QUEST", 369, 135, OnGameTypeQuest, KVR_MODE_QUEST);
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_RELAX", "RELAX", 624, 135, OnGameTypeRelax, KVR_MODE_RELAX);
    Control_CreateButtonBigStretched(dialog, "DLG_GAMETYPE_BTN_RETURN", "RETURN TO MENU", 380, 62, OnGameTypeReturn);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_GameType_Close()
{
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow("DLG_GAMETYPE");
}

// Asks whether to go on with the saved game. ChooseSlotMode opens it over the game-type choice,
// whose buttons stay disabled until this question is closed.
void KVRGameWorld::Dialog_Continue_Show()
{
    KVRDlgContinue* frame = Dialog_Open<KVRDlgContinue>("DLG_CONTINUE", "CONTINUE", 1);
    if (!frame)
        return;
    Control_CreateButtonBig(frame, "DLG_CONTINUE_BTN_CONTINUE", "CONTINUE GAME", 75, 217, OnContinueContinue);
    Control_CreateButtonBig(frame, "DLG_CONTINUE_BTN_NEW", "NEW GAME", 75, 162, OnContinueNew);
    Control_CreateButtonBig(frame, "DLG_CONTINUE_BTN_CANCEL", "CANCEL", 75, 107, OnContinueCancel);
    Dialog_Center(frame);
    newGameChosen = 0;
}

// Nonzero closes the game-type choice along with the question; zero goes back to the choice and
// makes its buttons usable again.
void KVRGameWorld::Dialog_Continue_Close(int closeGameType)
{
    // With no question open nothing happens at all: the game-type choice is neither closed nor
    // enabled, whatever the argument.
    if (!Dialog_IsOpen("DLG_CONTINUE"))
        return;
    Dialog_Close("DLG_CONTINUE", KVRDlgContinue::ReleaseSkin);
    if (closeGameType)
        Dialog_GameType_Close();
    else
        SetAllEnabled(kGameTypeButtons, 1);
}

// Clears the current profile's progress in the mode held by gameMode, which must therefore be set
// first. Logic loses only the bonus counts, since it has no slot here; the other mode's slot and
// score are left alone.
void KVRGameWorld::Game_ResetForNewGame()
{
    Editor_KeepProfile();
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile)
        return;
    for (int32_t& count : profile->bonusCounts)
        count = 0;
    if (gameMode != KVR_MODE_QUEST && gameMode != KVR_MODE_RELAX)
        return;
    KVRSavedGame& slot = gameMode == KVR_MODE_QUEST ? profile->questSave : profile->relaxSave;
    // ChooseSlotMode asks the continue question only for a valid slot, so from here on the old
    // game can no longer be continued.
    slot.valid = 0;
    for (int32_t& count : slot.bonusCounts)
        count = 0;
    slot.playTime = 0.0f;
    slot.wrongMove = 0;
    slot.cleanLevels = 0;
    slot.trophyAwarded = 0;
    if (gameMode == KVR_MODE_QUEST)
    {
        profile->questScore = 0;
        profile->questPenguins = 3;
    }
    else
    {
        profile->relaxScore = 0;
        profile->relaxTime = 0.0f;
        profile->relaxGroups = 0;
        profile->relaxCrystals = 0;
    }
}

void KVRGameWorld::Game_KeepSaveAside()
{
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile || (gameMode != KVR_MODE_QUEST && gameMode != KVR_MODE_RELAX))
        return;
    // The mode also marks that a save is being kept: -1 means none. The profile's index is stored
    // because another profile may be current when the save is put back.
    keptSaveMode = gameMode;
    keptSaveProfile = currentProfile;
    CopySavedGame(gameMode, *profile, keptSave);
    Game_ResetForNewGame();
}

void KVRGameWorld::Game_PutBackKeptSave()
{
    const int mode = keptSaveMode;
    // Cleared before the checks, so a kept save is put back at most once and a repeated call does
    // nothing.
    keptSaveMode = -1;
    // The index is tested against the list as it is now, which may have become shorter since the
    // save was kept.
    if (mode == -1 || keptSaveProfile < 0 || keptSaveProfile >= static_cast<int>(profiles.size()))
        return;
    CopySavedGame(mode, keptSave, profiles[static_cast<size_t>(keptSaveProfile)]);
}

namespace
{
// Quest and Relax: the continue question when the mode's slot holds a game,
// otherwise a new game at once.
void ChooseSlotMode(int mode)
{
    // The callers have already checked g_World.
    KVRGameWorld& world = *g_World;
    SetAllEnabled(kGameTypeButtons, 0);
    // Set before the slot is looked up and before the reset, which chooses what to clear by this
    // mode.
    world.gameMode = mode;
    const KVRSavedGame* slot = KVRField::CurrentSlot();
    if (slot && slot->valid)
    {
        world.Dialog_Continue_Show();
        return;
    }
    world.Game_ResetForNewGame();
    world.Fade_Start(&KVRGameWorld::Game_Begin);
}
}

// The buttons change nothing while a fade runs: the fade would drop their
// start and leave the choice with every button disabled.
int OnGameTypeLogic(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    SetAllEnabled(kGameTypeButtons, 0);
    // Logic has no saved game to ask about, so it goes straight to the fade, without the reset
    // that Quest and Relax make.
    g_World->gameMode = KVR_MODE_LOGIC;
    g_World->Fade_Start(&KVRGameWorld::Game_Begin);
    return 1;
}

int OnGameTypeQuest(GVGUIWindow*, int, int)
{
    if (g_World && !g_World->fadeActive)
        ChooseSlotMode(KVR_MODE_QUEST);
    return 1;
}

int OnGameTypeRelax(GVGUIWindow*, int, int)
{
    if (g_World && !g_World->fadeActive)
        ChooseSlotMode(KVR_MODE_RELAX);
    return 1;
}

int OnGameTypeReturn(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_GameType_Close();
    ShowMainMenu(true);
    return 1;
}

// Goes on with the saved game. Its play time is carried into questPlayTime, the clock Update_Game
// adds to and compares with the Quest time limit: a game saved at 40 seconds hands over 40, not 0.
int OnContinueContinue(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    SetAllEnabled(kContinueButtons, 0);
    g_World->newGameChosen = 0;
    // The slot stays valid until the game begins from it: a level that does
    // not load must not cost the player the save.
    if (const KVRSavedGame* slot = KVRField::CurrentSlot())
        g_World->questPlayTime = slot->playTime;
    g_World->Fade_Start(&KVRGameWorld::Game_Begin);
    return 1;
}

int OnContinueNew(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    SetAllEnabled(kContinueButtons, 0);
    g_World->newGameChosen = 1;
    // Here the old save is given up at once, before the fade, whereas OnContinueContinue leaves
    // the slot as it is.
    g_World->Game_ResetForNewGame();
    g_World->Fade_Start(&KVRGameWorld::Game_Begin);
    return 1;
}

// Returns to the choice with its buttons enabled. gameMode keeps the mode just picked, which does
// no harm to the next pick, as each mode button sets it anew.
int OnContinueCancel(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_Continue_Close(0);
    return 1;
}
