/*
 * Spends a bonus on the board and keeps the particle effects and the flying bonus button that go
 * with it. ApplyBonus turns a screen point into a cell and hands it to one of five removal
 * methods, which pop crystals and end in BonusTail for the sound, the combo reset and the effect.
 * StartBonusFly sets up the flight of a won bonus to its menu button and leaves the progress in
 * the fly fields. Effects wait in a shared list until UpdateEffects finds them finished or
 * ClearEffects drops them.
 */
#include "engine/core/GVMath.h"
#include "game/board/KVRField.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldEffects.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "game/board/KVRIBonusButton.h"

#include <algorithm>
#include <string>

// The bonuses remove crystals through KVRFieldItem::Pop, then play their sample
// and start their effect, which the board owns in its effect list.

void KVRField::BonusTail(const char* sample, const char* effectName, int area)
{
    // Sound and combo reset come before the null test, so a bonus whose effect cannot be taken
    // still has both.
    KVRFieldContext::PlaySample(sample);
    combo = 0;
    GVParticleSystem* effect = KVRFieldEffects::Take(effectName);
    if (!effect)
        return;
    int mouseX = 0;
    int mouseY = 0;
    FieldHost().GetCursor(&mouseX, &mouseY);
    // The effect is placed in fractions of the screen: a cursor at 200 on a screen 800 wide gives
    // 0.25. The max keeps a zero screen size from dividing.
    const float fx = static_cast<float>(mouseX) / static_cast<float>(std::max(KVRGameWorld::ScreenWidth(), 1));
    const float fy = static_cast<float>(mouseY) / static_cast<float>(std::max(KVRGameWorld::ScreenHeight(), 1));
    // Area 0 starts the effect at the cursor point, area 1 along the full width at the cursor's
    // height. Another value, such as the shuffle's 2, leaves the start rectangle as it was taken.
    if (area == 0)
        KVRFieldEffects::SetStartRect(effect, fx, fy, fx, fy);
    else if (area == 1)
        KVRFieldEffects::SetStartRect(effect, 0.0f, fy, 1.0f, fy);
    effects.push_back(effect);
}

// Returns 1 once a bonus has been used and 0 when the point hits no cell or play is over. The work
// is done on the world's board, which is also where playerMoved is set.
int KVRField::ApplyBonus(int kind, int x, int y)
{
    KVRField* board = KVRFieldContext::Board();
    int cx = 0;
    int cy = 0;
    if (!board || !board->CellFromPoint(x, y, &cx, &cy))
        return 0;
    // A bonus armed before the level ended or the time ran out is not spent
    // on a board that is no longer played.
    if (board->levelComplete || board->gameOver || board->timeOut || board->noMoves)
        return 0;
    // Rows are passed counted from the opposite edge and turned back by the receiver: cy 2 goes
    // out as row 7, and 9 - 7 gives 2 again. The shuffle concerns the whole board and gets the raw
    // point.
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
    // The shuffle at no moves left goes through the same tail; only this is the player's.
    board->playerMoved = 1;
    return 1;
}

void KVRField::BonusOneRemove(int row, int column)
{
    if (KVRFieldItem* item = GetItem(column, 9 - row))
        item->Pop();
    BonusTail("SND_BONUS_1", "PS_BONUS_ONEREMOVE", 0);
}

void KVRField::BonusLineRemove(int row, int column)
{
    const int y = 9 - row;
    // The leftward walk includes the chosen column and the rightward one starts beside it, so the
    // chosen crystal is popped once. Each walk stops at the first empty cell or at the grid's
    // edge.
    for (int x = column; x >= 0 && GetItem(x, y); --x)
        GetItem(x, y)->Pop();
    for (int x = column + 1; x < 10 && GetItem(x, y); ++x)
        GetItem(x, y)->Pop();
    BonusTail("SND_BONUS_2", "PS_BONUS_LINEREMOVE", 1);
}

void KVRField::BonusDynamit(int row, int column)
{
    const int y = 9 - row;
    // Offsets of the 3 x 3 block, centre first. Cells outside the grid give null, so a block on a
    // corner cell pops at most four crystals.
    static const int kOrder[9][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& d : kOrder)
        if (KVRFieldItem* item = GetItem(column + d[0], y + d[1]))
            item->Pop();
    BonusTail("SND_BONUS_3", "PS_BONUS_DYNAMIT", 0);
}

void KVRField::BonusColorBurn(int row, int column)
{
    const KVRFieldItem* chosen = GetItem(column, 9 - row);
    // The type is copied first because the sweep pops the chosen crystal too. An empty cell gives
    // -1, which skips the sweep but still runs the tail.
    const int type = chosen ? chosen->type : -1;
    if (type != -1)
        for (KVRFieldItem* item : grid)
            if (item && item->type == type)
                item->Pop();
    BonusTail("SND_BONUS_4", "PS_BONUS_COLORBURN", 0);
}

void KVRField::BonusShuffle(int, int)
{
    // The flag is up only while the crystals pop, so code reached from Pop can tell a shuffle from
    // other removals.
    shuffling = 1;
    for (KVRFieldItem* item : grid)
        if (item)
            item->Pop();
    shuffling = 0;
    BonusTail("SND_BONUS_5", "PS_BONUS_SHUFFLE", 2);
}

int KVRField::RandomBonusKind()
{
    // The limits are cumulative. For an even draw from 0 to 1 the kinds 0 to 4 get 35, 35, 20, 7
    // and 3 percent; 0.75 passes the first two limits and gives kind 2.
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
    // One flight at a time: a request during a flight is dropped, not queued, and flyKind keeps
    // its value.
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
    // Window names count from 1, so kind 0 flies to BONUS1. The target is the left edge at half
    // height: top 100 and height 40 give 120.
    FieldHost().GetWindowRect("DLG_GAMEMENU_BTN_BONUS" + std::to_string(kind + 1), &bx, &by, &bw, &bh);
    flyTargetX = bx;
    flyTargetY = by + bh / 2;
    flyCurrentX = flyStartX;
    flyCurrentY = flyStartY;
    int menuX = 0;
    int menuY = 0;
    PointToGameMenu(flyCurrentX, flyCurrentY, &menuX, &menuY);
    FieldHost().MoveWindow("DLG_GAMEMENU_BTN_BONUS_FLY", menuX, menuY);
    // The cast gives null for a null pointer or a window of another class; the flight then goes on
    // without setting the picture.
    if (auto* button = dynamic_cast<KVRIBonusButton*>(FieldHost().FindWindow("DLG_GAMEMENU_BTN_BONUS_FLY")))
    {
        button->SetEffect(1);
        button->SetBonus(kind);
    }
    FieldHost().ShowWindow("DLG_GAMEMENU_BTN_BONUS_FLY", 1);
}

void KVRField::PointToGameMenu(int x, int y, int* menuX, int* menuY)
{
    int mx = 0;
    int my = 0;
    int w = 0;
    int h = 0;
    FieldHost().GetWindowRect("DLG_GAMEMENU", &mx, &my, &w, &h);
    *menuX = x - mx;
    *menuY = y - my;
}

void KVRField::CreateBonusButtonEffect()
{
    // The old effect goes first, since the next line overwrites the only pointer held here.
    DeleteBonusButtonEffect();
    bonusButtonEffect = KVRFieldEffects::Take("PS_BONUS_BTN");
}

void KVRField::UpdateBonusButtonEffect()
{
    if (!bonusButtonEffect)
        return;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (FieldHost().GetWindowRect("DLG_GAMEMENU_BTN_BONUS_FLY", &x, &y, &w, &h))
    {
        const float sw = static_cast<float>(std::max(KVRGameWorld::ScreenWidth(), 1));
        const float sh = static_cast<float>(std::max(KVRGameWorld::ScreenHeight(), 1));
        const float fx = static_cast<float>(x) / sw;
        const float fy = static_cast<float>(y) / sh;
        // The effect starts in the middle half of the button. With x 400, width 80 and a screen
        // 800 wide, it spans 0.525 to 0.575.
        KVRFieldEffects::SetStartRect(bonusButtonEffect, fx + 0.25f * static_cast<float>(w) / sw,
                                      fy + 0.25f * static_cast<float>(h) / sh, fx + 0.75f * static_cast<float>(w) / sw,
                                      fy + 0.75f * static_cast<float>(h) / sh);
    }
    KVRFieldEffects::Update(bonusButtonEffect);
    if (KVRFieldEffects::IsFinished(bonusButtonEffect))
        DeleteBonusButtonEffect();
}

void KVRField::DeleteBonusButtonEffect()
{
    KVRFieldEffects::Delete(bonusButtonEffect);
}

void KVRField::UpdateEffects()
{
    for (auto it = effects.begin(); it != effects.end();)
    {
        // The finished test precedes the update, so an effect that ends in this update is removed
        // on the next call. erase returns the following iterator, hence the step only in the other
        // branch.
        if (KVRFieldEffects::IsFinished(*it))
        {
            KVRFieldEffects::Delete(*it);
            it = effects.erase(it);
        }
        else
        {
            KVRFieldEffects::Update(*it);
            ++it;
        }
    }
}

void KVRField::ClearEffects()
{
    // Deleted before the clear, because the list holds plain pointers and clearing it would free
    // no effect.
    for (GVParticleSystem*& effect : effects)
        KVRFieldEffects::Delete(effect);
    effects.clear();
}
