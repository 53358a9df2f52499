/*
 * Carries a game from its start through level completion to the next level. StartGame resets the
 * round and, for a continued game, loads the slot's level and lays the saved cells over it; for a
 * new game it loads no level. LoadLevelNumber and AdvanceLevel both take level names from the list
 * of the current mode. LevelComplete records and shows the win but does not move on; that is left
 * to AdvanceLevel, which acts in Quest and Relax only.
 */
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRCountUp.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <algorithm>

using KVRFieldContext::Mode;

namespace
{
const std::vector<std::string>* LevelList()
{
    const int mode = Mode();
    if (!g_World || mode < 0 || mode >= static_cast<int>(g_World->levelLists.size()))
        return nullptr;
    return &g_World->levelLists[static_cast<size_t>(mode)];
}
}

int KVRField::StartGame(int continueGame, KVRGameRules* gameRules)
{
    designOffsetX = 34;
    designOffsetY = 34;
    originX = KVRGameWorld::ScreenScaleX(34);
    originY = KVRGameWorld::ScreenScaleY(34);
    cellWidth = KVRGameWorld::ScreenScaleX(71);
    cellHeight = KVRGameWorld::ScreenScaleY(71);
    levelComplete = 0;
    gameOver = 0;
    endTimer = 0.0f;
    flyActive = 0;
    scoreUps.clear();
    rules = gameRules;
    slideCarry = 0.0f;

    const int mode = Mode();
    const int screenHeight = KVRGameWorld::ScreenHeight();
    if (!continueGame)
    {
        if (mode == KVR_MODE_QUEST)
        {
            entering = 1;
            // The board starts beyond the top of the screen: with a height of 768 and a scaled
            // origin of 34 it begins at 768 + 68 = 836.
            originY = screenHeight + 2 * originY;
        }
        else if (mode == KVR_MODE_RELAX)
        {
            entering = 1;
            originY = screenHeight + 50;
        }
    }
    ClearEffects();

    if (rules && rules->HasBonuses() && g_World)
    {
        g_World->Control_CreateButtonBonus(FieldHost().FindWindow("DLG_GAMEMENU"), "DLG_GAMEMENU_BTN_BONUS_FLY",
                                           "BONUS_FLY", 0, 0, nullptr, 0);
        FieldHost().ShowWindow("DLG_GAMEMENU_BTN_BONUS_FLY", 0);
    }
    if (mode == KVR_MODE_LOGIC && g_World)
    {
        g_World->LogicMenu_LoadPage();
        g_World->LogicMenu_UpdatePages();
    }

    if (continueGame)
    {
        KVRSavedGame* slot = CurrentSlot();
        if (!slot)
            return 0;
        // The level comes first, because the loop below fills in only cells that are already in
        // the grid; saved data for a hole is skipped.
        if (!LoadLevelNumber(slot->levelIndex))
            return 0;
        KVRProfile* profile = CurrentProfile();
        for (int i = 0; i < 5; ++i)
            profile->bonusCounts[i] = slot->bonusCounts[i];
        for (int k = 0; k < 100; ++k)
        {
            KVRFieldItem* item = grid[k];
            if (!item)
                continue;
            const KVRSavedCell& saved = slot->cells[k];
            // A damaged slot must not put values on the board that nothing can draw.
            item->ice = std::clamp(saved.ice, 0, 3);
            item->state = 0;
            item->type = saved.type >= -1 && saved.type <= 7 ? saved.type : -1;
            item->lock = saved.lock;
            // Frames 4..7 are the ones KVRFieldItem::Update cycles through for a locked cell.
            if (item->lock)
                item->frame = 4;
            moving = 1;
            // The centre of the cell: column 3 with width 71 and origin 34 gives 213 + 34 + 35 =
            // 282.
            item->posX = static_cast<float>(item->cellX * cellWidth + originX + cellWidth / 2);
            item->posY = static_cast<float>(item->cellY * cellHeight + originY + cellHeight / 2);
        }
    }
    return 1;
}

int KVRField::LoadLevelNumber(int n)
{
    levelIndex = n;
    const std::vector<std::string>* list = LevelList();
    // The cast turns a negative n into a huge number, so one comparison rejects both ends.
    // levelIndex keeps the rejected number.
    if (!list || list->empty() || static_cast<unsigned>(n) >= list->size())
        return 0;
    const std::string name = (*list)[static_cast<size_t>(n)];
    dropDelay = 0.0f;
    dragActive = 0;
    moving = 1;
    hintMove = KVRFieldMove{};
    hintVisibility = 0.0f;
    hintShown = 0;
    hintDismissed = 0;
    popEffects.clear();
    popEffects.shrink_to_fit();
    lockAnims.clear();
    lockAnims.shrink_to_fit();
    return LoadLevel(name);
}

void KVRField::LevelComplete()
{
    levelComplete = 1;
    endTimer = 0.0f;
    if (g_World)
        g_World->Penguins_PlayLevelComplete();
    KVRFieldContext::PlaySample("SND_LEVELCOMPLETE");
    const int mode = Mode();
    if (mode == KVR_MODE_QUEST && g_World)
    {
        g_World->IceCube_Break();
        g_World->Background_Change();
    }
    else if (mode == KVR_MODE_LOGIC && g_World)
    {
        KVRProfile* profile = CurrentProfile();
        // Marked before the pages are refreshed below, so that they can take the new result into
        // account. logicSolveRecount is raised for that one LogicMenu_UpdatePages call only.
        if (profile && levelIndex >= 0 && levelIndex < 100)
            profile->logicSolved[levelIndex] = 1;
        g_World->LogicMenu_LoadPage();
        g_World->logicSolveRecount = 1;
        g_World->LogicMenu_UpdatePages();
        g_World->logicSolveRecount = 0;
        g_World->Dialog_LogicSolved_Show();
    }
}

void KVRField::AdvanceLevel()
{
    dropDelay = 0.0f;
    dragActive = 0;
    const int mode = Mode();
    if (mode != KVR_MODE_QUEST && mode != KVR_MODE_RELAX)
        return;
    if (KVRSavedGame* slot = CurrentSlot())
    {
        KVRCountUp(slot->cleanLevels);
        slot->trophyAwarded = 0;
    }
    if (mode == KVR_MODE_QUEST && g_World)
        g_World->questPlayTime = 0.0f;

    const std::vector<std::string>* list = LevelList();
    // With no levels there is nothing to move on to.
    if (!list || list->empty())
        return;
    const auto nextName = [&]() {
        ++levelIndex;
        // Wraps to the first level after the last: in a list of 50, index 49 is followed by 0.
        if (levelIndex < 0 || levelIndex >= static_cast<int>(list->size()))
            levelIndex = 0;
        return (*list)[static_cast<size_t>(levelIndex)];
    };
    if (mode == KVR_MODE_RELAX)
    {
        LoadLevel(nextName());
        return;
    }
    KVRProfile* profile = CurrentProfile();
    // Only the level at the edge of progress moves it on; replaying an earlier one does not. This
    // must run before nextName, which changes levelIndex.
    if (profile && levelIndex == profile->questProgress)
        ++profile->questProgress;
    // Index 3 gives 4 % 5 = 4 and loads the next level straight away; index 4 gives 5 % 5 = 0 and
    // opens the map with levelIndex unchanged.
    if ((levelIndex + 1) % 5 != 0)
    {
        LoadLevel(nextName());
        return;
    }
    if (!g_World)
        return;
    g_World->Dialog_GameMap_Show();
    g_World->QuestBanner_Hide();
    const KVRSavedGame* slot = CurrentSlot();
    if (levelIndex == 24)
        g_World->Trophy_GetStart(KVR_TROPHY_HALF_THE_GAME);
    else if (levelIndex == 49)
        g_World->Trophy_GetStart(KVR_TROPHY_ALL_CREATURES);
    else if (slot && slot->hintUsed == 0)
        g_World->Trophy_GetStart(KVR_TROPHY_NO_HINTS);
    else
        return;
    // Only a started trophy leads here; without one endTimer is left as it was.
    endTimer = 4.5f;
}
