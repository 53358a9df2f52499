// The in-game menu, the saved game with its notice, and the way back from the
// game screen to the main menu.
#include "game/app/KVRGameWorldInGameMenu.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVColor.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldGameKit.h"
#include "game/app/KVRGameWorldHelp.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/board/KVRFieldItem.h"
#include "game/controls/KVRDlgGameSaved.h"
#include "game/controls/KVRDlgInGameMenu.h"
#include "game/controls/KVRDlgInformation.h"

#include <algorithm>
#include <iterator>

using KVRGameKit::SetAllEnabled;

namespace
{
// The side panel's buttons that must not start anything once the game is left.
const char* const kPanelButtons[] = {"DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMENU_BTN_HINT"};

// A board on which no level loaded holds no game to save: its slot would
// come back empty.
bool HoldsNoLevel(const KVRField* board)
{
    return !board || std::all_of(std::begin(board->grid), std::end(board->grid),
                                 [](const KVRFieldItem* cell) { return cell == nullptr; });
}
}

void KVRGameWorld::Dialog_InGameMenu_Show()
{
    KVRDlgInGameMenu* frame = Dialog_Open<KVRDlgInGameMenu>("DLG_INGAMEMENU", "MENU", 1);
    if (!frame)
        return;
    Control_CreateButtonBig(frame, "DLG_INGAMEMENU_BTN_RETURN", "BACK TO GAME", 52, 265, OnInGameMenuReturn);
    Control_CreateButtonBig(frame, "DLG_INGAMEMENU_BTN_OPTIONS", "OPTIONS", 52, 210, OnInGameMenuOptions);
    Control_CreateButtonBig(frame, "DLG_INGAMEMENU_BTN_MAINMENU", "MAIN MENU", 52, 155, OnInGameMenuMainMenu);
    Control_CreateButtonBig(frame, "DLG_INGAMEMENU_BTN_HELP", "HELP", 52, 100, OnInGameMenuHelp);
    Dialog_Center(frame);
}

void KVRGameWorld::Dialog_InGameMenu_Close()
{
    Dialog_Close("DLG_INGAMEMENU", KVRDlgInGameMenu::ReleaseSkin);
}

void KVRGameWorld::Dialog_GameSaved_Show()
{
    if (Dialog_IsOpen("DLG_GAMESAVED") || Dialog_IsOpen("DLG_INFORMATION"))
        return;
    Game_SaveToProfile();
    skipScore = 1;
    // The notice promises the game for the next time the player comes,
    // whatever happens to this run: only a file in place makes the promise.
    if (currentProfile != -1 && !Profiles_Save("profiles.dat"))
    {
        Dialog_Information_Show("GAME NOT SAVED", "THE GAME COULD NOT BE SAVED:", "IT CAN BE CONTINUED ONLY",
                                "UNTIL YOU QUIT.", OnGameSavedOk);
        return;
    }
    KVRDlgGameSaved* frame = Dialog_Open<KVRDlgGameSaved>("DLG_GAMESAVED", "GAME SAVED", 1);
    if (!frame)
        return;
    struct Line
    {
        const char* id;
        const char* text;
        int x, y;
    };
    for (const Line& line : {Line{"DLG_GAMESAVED_STR1", "NEXT TIME YOU PLAY, YOU", 50, 195},
                             Line{"DLG_GAMESAVED_STR2", "CAN CHOOSE TO CONTINUE", 55, 175},
                             Line{"DLG_GAMESAVED_STR3", "FROM WHERE YOU LEFT OFF.", 40, 155}})
        if (GVGUIStatic* text = Control_CreateText(frame, line.id, line.text, line.x, line.y, 24))
            text->SetTextColor(GVColor(255, 255, 255, 255));
    Control_CreateButtonSmall(frame, "DLG_GAMESAVED_BTN_OK", "OK", 135, 87, OnGameSavedOk);
    Dialog_Center(frame);
}

void KVRGameWorld::Dialog_GameSaved_Close()
{
    Dialog_Close("DLG_GAMESAVED", KVRDlgGameSaved::ReleaseSkin);
}

void KVRGameWorld::Game_SaveToProfile()
{
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile || (gameMode != KVR_MODE_QUEST && gameMode != KVR_MODE_RELAX))
        return;
    KVRSavedGame& slot = gameMode == KVR_MODE_QUEST ? profile->questSave : profile->relaxSave;
    for (int i = 0; i < 5; ++i)
        slot.bonusCounts[i] = profile->bonusCounts[i];
    slot.valid = 1;
    // The player saved the game that stood in for a saved one: it takes its
    // place, as the notice says.
    keptSaveMode = -1;
    if (field)
        slot.levelIndex = field->levelIndex;
    if (gameMode == KVR_MODE_QUEST)
    {
        // Saved while the time-out or no-moves picture shows, the level goes
        // on with a fresh clock, as it would have once the picture went: the
        // time past the limit would cost a penguin again on continuing. So
        // does a level won in its last seconds and saved while it slides out,
        // its clock run past the limit; the profiles reader takes no time
        // at or past the level's limit.
        const bool ending = field && (field->timeOut || field->noMoves);
        const bool pastLimit = !(questPlayTime < QuestTimeLimit(slot.levelIndex));
        slot.playTime = ending || pastLimit ? 0.0f : questPlayTime;
        profile->questPenguins = static_cast<int32_t>(penguins.size());
    }
    else
    {
        slot.playTime = 0.0f;
    }
    for (int i = 0; i < 100; ++i)
    {
        KVRSavedCell& cell = slot.cells[i];
        const KVRFieldItem* item = field ? field->grid[i] : nullptr;
        cell = item ? KVRSavedCell{item->type, item->ice, item->lock} : KVRSavedCell{};
    }
}

int OnInGameMenuReturn(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_InGameMenu_Close();
    return 1;
}

int OnInGameMenuOptions(GVGUIWindow*, int, int)
{
    if (!g_World)
        return 1;
    g_World->Dialog_InGameMenu_Close();
    g_World->Dialog_Options_Show();
    return 1;
}

int OnInGameMenuMainMenu(GVGUIWindow*, int, int)
{
    if (!g_World)
        return 1;
    KVRGameWorld& world = *g_World;
    world.Dialog_InGameMenu_Close();
    if (world.gameMode == KVR_MODE_LOGIC)
    {
        SetAllEnabled(kPanelButtons, 0);
        world.Dialog_LogicSolved_Close();
        world.Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // An edited board is no game of the player's: nothing is saved and no
    // score recorded.
    if (g_LevelEditorMode)
    {
        world.skipScore = 1;
        world.Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // A lost game is not saved: the return records its score.
    if (world.field && world.field->gameOver)
    {
        world.Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // No level on the board: there is no game to save, and the slot keeps
    // what it holds.
    if (KVRGameWorld::Dialog_IsOpen("DLG_GAMEMAP") || HoldsNoLevel(world.field))
    {
        world.skipScore = 1;
        world.Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    world.Dialog_GameSaved_Show();
    return 1;
}

int OnGameSavedOk(GVGUIWindow*, int, int)
{
    if (!g_World)
        return 1;
    g_World->Dialog_GameSaved_Close();
    // The notice that the game could not be saved leads on the same way.
    g_World->Dialog_Close("DLG_INFORMATION", KVRDlgInformation::ReleaseSkin);
    SetAllEnabled(kPanelButtons, 0);
    g_World->Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
    return 1;
}

int KVRGameWorld::Game_ReturnToMenu()
{
    if (!g_World)
        return 0;
    KVRGameWorld& world = *g_World;
    if (world.field)
    {
        world.field->ReleaseTextures();
        world.field->Clear();
    }
    world.gameRunning = 0;
    world.Dialog_InGameMenu_Close();
    // A game over under the notice would leave it over the main menu, where
    // its OK would record the saved game's score.
    world.Dialog_GameSaved_Close();
    world.Dialog_GameMenu_Close();
    world.Dialog_GameMenuLogic_Close();
    KVRGameKit::ShowMainMenu(true);
    world.screenState = KVR_SCREEN_MAIN_MENU;
    // Whatever the game opened goes with it; after the screen change, since
    // the restart notice's close would bring the in-game menu back on the game
    // screen.
    world.Dialog_Help_Close();
    world.Dialog_Options_Close();
    world.Dialog_Information_Close();
    if (GVSoundManager* sound = GetSoundManager())
        sound->PlayMusic("MUSIC_MENU");
    if (g_LevelEditorMode)
        world.Dialog_Editor_Close();
    world.bannerX = 1024;
    // A slide cut short by the return would go on in the next game.
    world.bannerState = 0;
    world.bannerHiding = 0;
    world.bannerSlide = 0.0f;
    if (world.field)
        world.field->gameOver = 0;
    world.Trophy_EndPresentation();
    // The world owns the break effect; the next game starts without it.
    KVRFieldEffects::Delete(world.iceCubeEffect);
    // A bonus still held (the game ended under it) would leave the menu
    // without a cursor.
    if (world.bonusArmed)
    {
        world.bonusArmed = 0;
        if (GVGUIManager* gui = GetGUIManager())
            gui->SetCursorVisible(1);
    }
    KVRGameKit::RestartSnow("PS_SNOW_MENU");

    KVRProfile* profile = KVRField::CurrentProfile();
    if (world.gameMode == KVR_MODE_RELAX && profile)
        profile->relaxTime += world.questPlayTime;
    if (g_LevelEditorMode)
    {
        // Editing leaves the player's record, the high scores and the
        // profiles file as they were before the game.
        world.Editor_RestoreProfile();
        world.skipScore = 0;
        return 1;
    }
    bool entered = false;
    if (world.gameMode == KVR_MODE_QUEST && !world.skipScore)
    {
        entered = profile && world.Scores_Add(profile->questScore);
        world.Dialog_Scores_Show();
        // Told over the table each time, whatever earlier writes did: the
        // player would otherwise take the row shown for one kept.
        if (entered && world.scoresSaveFailing)
            world.Dialog_ScoreNotSaved_Show();
    }
    else
    {
        world.skipScore = 0;
    }
    // A score entered now has just written the whole table; otherwise one
    // that an earlier write left out of the file goes with this save.
    if (!entered)
        world.Scores_SaveAgain();
    world.Game_PutBackKeptSave();
    if (world.currentProfile != -1)
        world.Profiles_SaveForPlayer();
    return 1;
}
