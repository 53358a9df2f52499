/*
 * Picks the shared rules object for a mode and works out whether the board is won or lost. The
 * rules objects are globals without data, so ForMode gives out plain pointers that no caller may
 * delete, and each win or loss test fetches the board anew from KVRFieldContext. Quest and Relax
 * share one test for winning, while Logic compares the grid with a pattern.
 */
#include "game/board/KVRGameRules.h"

#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRulesModes.h"

KVRGameRulesLogic g_RulesLogic;
KVRGameRulesQuest g_RulesQuest;
KVRGameRulesRelax g_RulesRelax;
KVRGameRulesEditLogic g_RulesEditLogic;
KVRGameRulesEditQuest g_RulesEditQuest;
KVRGameRulesEditRelax g_RulesEditRelax;
KVRGameRulesSpare g_RulesSpare;

KVRGameRules* KVRGameRules::ForMode(int mode, int levelEditor)
{
    switch (mode)
    {
    case KVR_MODE_LOGIC:
        // The two branches point to sibling classes, so one needs the cast to give the conditional
        // a common type.
        return levelEditor ? static_cast<KVRGameRules*>(&g_RulesEditLogic) : &g_RulesLogic;
    case KVR_MODE_QUEST:
        return levelEditor ? static_cast<KVRGameRules*>(&g_RulesEditQuest) : &g_RulesQuest;
    case KVR_MODE_RELAX:
        return levelEditor ? static_cast<KVRGameRules*>(&g_RulesEditRelax) : &g_RulesRelax;
    default:
        return nullptr;
    }
}

namespace
{
int NoIceLeft()
{
    const KVRField* board = KVRFieldContext::Board();
    if (!board)
        return 1;
    for (const KVRFieldItem* item : board->grid)
        if (item && item->ice != 0)
            return 0;
    return 1;
}
}

int32_t KVRGameRulesLogic::IsWon()
{
    const KVRField* board = KVRFieldContext::Board();
    if (!board)
        return 0;
    for (int k = 0; k < 100; ++k)
    {
        // An empty cell counts as -1, so it matches only a -1 in the pattern: a crystal of type 3
        // over -1 fails, and so does a hole over 3.
        const int value = board->grid[k] ? board->grid[k]->type : -1;
        if (value != board->layoutPattern[k])
            return 0;
    }
    return 1;
}

int32_t KVRGameRulesQuest::IsWon()
{
    return NoIceLeft();
}

int32_t KVRGameRulesRelax::IsWon()
{
    return NoIceLeft();
}

int32_t KVRGameRulesQuest::IsLost()
{
    KVRField* board = KVRFieldContext::Board();
    // One possible move settles it, so the bonuses are looked at only on a stuck board. Counts of
    // 0, 0, 2, 0, 0 then still mean the game goes on.
    if (!board || board->FindMove(1))
        return 0;
    const KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile)
        return 1;
    for (int count : profile->bonusCounts)
        if (count > 0)
            return 0;
    return 1;
}
