#include "engine/core/GVMath.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <string>

// The bonuses remove crystals through KVRFieldItem::Pop. Their particle effects
// (the board's effect list and the flying button's trail) join here once the
// particle systems are in place; until then no effect is ever started, so the
// lists stay empty.

void KVRField::BonusTail(const char* sample)
{
    KVRFieldContext::PlaySample(sample);
    combo = 0;
}

void KVRField::BonusShuffle(int, int)
{
    shuffling = 1;
    for (KVRFieldItem* item : grid)
        if (item)
            item->Pop();
    shuffling = 0;
    BonusTail("SND_BONUS_5");
}

int KVRField::RandomBonusKind()
{
    const float r = g_pMath->RandUnit();
    if (r < 0.35f)
        return 0;
    if (r < 0.7f)
        return 1;
    if (r < 0.9f)
        return 2;
    if (r < 0.97f)
        return 3;
    return 4;
}

void KVRField::StartBonusFly(int kind, int x, int y)
{
    if (flyActive || !rules || !rules->HasBonuses() || kind < 0 || kind > 4)
        return;
    flyStartX = x;
    flyStartY = y;
    flyActive = 1;
    flyTime = 0.0f;
    flyKind = kind;
    int bx = 0;
    int by = 0;
    int bw = 0;
    int bh = 0;
    FieldHost().GetWindowRect("DLG_GAMEMENU_BTN_BONUS" + std::to_string(kind + 1), &bx, &by, &bw, &bh);
    flyTargetX = bx;
    flyTargetY = by + bh / 2;
    flyCurrentX = flyStartX;
    flyCurrentY = flyStartY;
    int menuX = 0;
    int menuY = 0;
    FieldHost().GetWindowRect("DLG_GAMEMENU", &menuX, &menuY, &bw, &bh);
    FieldHost().MoveWindow("DLG_GAMEMENU_BTN_BONUS_FLY", flyCurrentX - menuX, flyCurrentY - menuY);
    FieldHost().ShowWindow("DLG_GAMEMENU_BTN_BONUS_FLY", 1);
}

void KVRField::UpdateBonusButtonEffect() {}

void KVRField::DeleteBonusButtonEffect() {}

void KVRField::UpdateEffects() {}

void KVRField::ClearEffects() {}
