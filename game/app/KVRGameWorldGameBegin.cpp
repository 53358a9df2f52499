// The game's beginning: the fade callback that builds the game screen of the
// chosen mode, a new game or the one saved in the mode's slot.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "game/app/KVRGameWorldGameKit.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"

int KVRGameWorld::Game_Begin()
{
    if (!g_World)
        return 0;
    KVRGameWorld& world = *g_World;
    world.Editor_KeepProfile();
    KVRProfile* profile = KVRField::CurrentProfile();

    KVRGameKit::ShowMainMenu(false);
    world.Dialog_GameType_Close();
    if (world.gameMode == KVR_MODE_QUEST)
    {
        world.Penguin_Create(profile ? profile->questPenguins : 3);
        world.questPlayTime = profile ? profile->questSave.playTime : 0.0f;
    }
    else
    {
        world.Penguin_Create(3);
        world.questPlayTime = 0.0f;
    }
    if (GVSoundManager* sound = GetSoundManager())
        sound->PlayMusic("MUSIC_GAME");
    world.gameRunning = 1;
    if (g_LevelEditorMode)
        world.Dialog_Editor_Show();
    KVRGameRules* rules = KVRGameRules::ForMode(world.gameMode, g_LevelEditorMode);
    // The board's start puts its flying bonus button into the panel and fills
    // the Logic panel's buttons, so the panel comes first.
    if (world.gameMode == KVR_MODE_LOGIC)
        world.Dialog_GameMenuLogic_Show();
    else
        world.Dialog_GameMenu_Show();

    if (KVRField* board = world.field)
    {
        bool started = false;
        if (Dialog_IsOpen("DLG_CONTINUE") && world.newGameChosen == 0)
        {
            KVRSavedGame* slot = KVRField::CurrentSlot();
            if (board->StartGame(1, rules))
            {
                started = true;
                // Cleared only now that the level stands on the board.
                if (slot)
                    slot->valid = 0;
                if (world.gameMode == KVR_MODE_QUEST && slot)
                {
                    const int n = slot->levelIndex;
                    world.QuestBanner_Set(n % 5 + 1, n / 5 + 1);
                    world.bannerX = ScreenScaleX(770);
                    world.bannerY = ScreenScaleY(60);
                    // The banner stands in its place: no slide of an earlier
                    // game may take it off.
                    world.bannerState = 0;
                    world.bannerHiding = 0;
                }
            }
            else
            {
                GetLog()->Error("Can't continue the saved game at level %d: the level does not load; a new game "
                                "starts and the saved game is kept unless the new one is saved in its place.",
                                slot ? slot->levelIndex : -1);
                // The failed start already made the flying bonus button.
                if (GVGUIManager* gui = GetGUIManager())
                    gui->DestroyWindow("DLG_GAMEMENU_BTN_BONUS_FLY");
                // The new game plays on the profile as any new game does;
                // the saved one waits aside until the return to the menu.
                world.Game_KeepSaveAside();
                if (world.gameMode == KVR_MODE_QUEST)
                    world.Penguin_Create(3);
                world.questPlayTime = 0.0f;
            }
        }
        if (!started)
        {
            board->StartGame(0, rules);
            board->LoadLevelNumber(world.gameMode == KVR_MODE_LOGIC ? world.LogicMenu_StartPuzzle() : 0);
            if (world.gameMode == KVR_MODE_QUEST)
                world.Dialog_GameMap_Show();
        }
    }

    world.Dialog_Continue_Close(1);
    // Made before the panels, the editing window would lie under them.
    world.Dialog_Editor_Raise();
    world.screenState = KVR_SCREEN_GAME;
    if (world.gameMode == KVR_MODE_RELAX)
        world.questPlayTime = 0.0f;
    KVRGameKit::RestartSnow("PS_SNOW_GAME");
    if (profile)
    {
        if (world.gameMode == KVR_MODE_LOGIC && profile->logicShowHelp)
            world.Dialog_HelpLogic_Show();
        else if (world.gameMode == KVR_MODE_QUEST && profile->questShowHelp)
            world.Dialog_HelpQuest_Show();
        else if (world.gameMode == KVR_MODE_RELAX && profile->relaxShowHelp)
            world.Dialog_HelpRelax_Show();
    }
    return 1;
}
