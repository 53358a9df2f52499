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

int KVRField::ApplyBonus(int kind, int x, int y)
{
    KVRField* board = KVRFieldContext::Board();
    if (!board || board->cellWidth <= 0 || board->cellHeight <= 0)
        return 0;
    const int dx = x - board->originX;
    const int dy = y - board->originY;
    if (dx < 0 || dy < 0)
        return 0;
    const int cx = dx / board->cellWidth;
    const int cy = dy / board->cellHeight;
    if (cx >= 10 || cy >= 10 || !board->GetItem(cx, cy))
        return 0;
    switch (kind)
    {
    case 0:
        board->BonusOneRemove(9 - cy, cx);
        break;
    case 1:
        board->BonusLineRemove(9 - cy, cx);
        break;
    case 2:
        board->BonusDynamit(9 - cy, cx);
        break;
    case 3:
        board->BonusColorBurn(9 - cy, cx);
        break;
    case 4:
        board->BonusShuffle(x, y);
        break;
    default:
        break;
    }
    return 1;
}

void KVRField::BonusOneRemove(int row, int column)
{
    if (KVRFieldItem* item = GetItem(column, 9 - row))
        item->Pop();
    BonusTail("SND_BONUS_1");
}

void KVRField::BonusLineRemove(int row, int column)
{
    const int y = 9 - row;
    for (int x = column; x >= 0 && GetItem(x, y); --x)
        GetItem(x, y)->Pop();
    for (int x = column + 1; x < 10 && GetItem(x, y); ++x)
        GetItem(x, y)->Pop();
    BonusTail("SND_BONUS_2");
}

void KVRField::BonusDynamit(int row, int column)
{
    const int y = 9 - row;
    static const int kOrder[9][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& d : kOrder)
        if (KVRFieldItem* item = GetItem(column + d[0], y + d[1]))
            item->Pop();
    BonusTail("SND_BONUS_3");
}

void KVRField::BonusColorBurn(int row, int column)
{
    const KVRFieldItem* chosen = GetItem(column, 9 - row);
    const int type = chosen ? chosen->type : -1;
    if (type != -1)
        for (KVRFieldItem* item : grid)
            if (item && item->type == type)
                item->Pop();
    BonusTail("SND_BONUS_4");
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
