/*
 * Advances the board by one frame: hint timers and matching first, then floating effects, the
 * slide of the board in or out, the end-of-level messages and the flight of a bonus. UpdateMatch
 * lets crystals fall, judges a win or loss when they come to rest, and then resolves groups, which
 * can start the next fall. The parts talk through flags on the board: a win sets leaving, the
 * finished slide calls AdvanceLevel and may set entering, and matching stands still while either
 * is set. levelTime also holds matching back at the start of a level.
 */
#include "engine/core/GVMath.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRCountUp.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"

#include <algorithm>
#include <string>

using KVRFieldContext::FrameDelta;
using KVRFieldContext::Mode;
using KVRFieldContext::PlaySample;

void KVRField::Update()
{
    const float dt = FrameDelta();
    UpdateHintTimers();
    UpdateMatch();
    UpdateBonusButtonEffect();
    UpdateEffects();

    // The loop header has no increment because erase already returns the next element.
    for (auto it = scoreUps.begin(); it != scoreUps.end();)
    {
        if (it->age <= it->lifetime)
        {
            it->age += dt;
            it->y += static_cast<float>(KVRGameWorld::ScreenScaleY(100)) * dt;
            ++it;
        }
        else
            it = scoreUps.erase(it);
    }

    for (auto it = popEffects.begin(); it != popEffects.end();)
    {
        it->timeLeft -= dt;
        it->age += dt;
        if (it->timeLeft > 0.0f)
        {
            // The position is worked out from the start point and the age rather than added up
            // frame by frame, so the path does not depend on the frame rate.
            it->x = it->startX + it->velocityX * it->age + 0.5f * it->accelerationX * it->age * it->age;
            it->y = it->startY + it->velocityY * it->age + 0.5f * it->accelerationY * it->age * it->age;
            // timeLeft and age change by the same step, so their sum stays the full lifetime. The
            // effect is opaque for the first half and then fades evenly: with a lifetime of 1
            // second and 0.25 left, alpha is 0.5.
            const float life = it->timeLeft + it->age;
            it->alpha = 0.5f * life <= it->timeLeft ? 1.0f : 2.0f * it->timeLeft / life;
            ++it;
        }
        else
            it = popEffects.erase(it);
    }

    for (auto it = lockAnims.begin(); it != lockAnims.end();)
    {
        it->age += dt;
        if (it->age < 0.5f)
        {
            ++it;
            continue;
        }
        // A cell removed since the lock was placed gets nothing.
        if (it->kind == 1 && it->row >= 0 && it->row <= 9 && it->column >= 0 && it->column <= 9)
            if (KVRFieldItem* item = grid[it->column + it->row * 10])
            {
                // The lock takes hold only now, half a second after its animation began. Render
                // shows a locked crystal at frame 4 as sheet frame 60.
                item->lock = 1;
                item->frame = 4;
            }
        it = lockAnims.erase(it);
    }

    levelTime += dt;

    const int screenHeight = KVRGameWorld::ScreenHeight();
    // The speed follows the screen height, 600 pixels a second at a height of 768. Multiplying
    // before dividing keeps the precision: 1080 gives 843, while 600 / 768 alone would be 0 in
    // whole numbers.
    const float slideSpeed = static_cast<float>(screenHeight * 600 / 768);
    if (entering && !KVRFieldContext::WindowExists("DLG_GAMEMAP") && !KVRFieldContext::WindowExists("DLG_HELP"))
    {
        // Held at zero until the board arrives, so the time spent sliding in does not count
        // towards the level.
        levelTime = 0.0f;
        originY -= KVRFieldContext::TakeWhole(dt * slideSpeed, &slideCarry);
        const int rest = KVRGameWorld::ScreenScaleY(designOffsetY);
        if (originY <= rest)
        {
            originY = rest;
            entering = 0;
            // Cleared so that no leftover fraction of this slide is carried into the next one.
            slideCarry = 0.0f;
            levelTime = 0.0f;
            KVRProfile* profile = CurrentProfile();
            // The first quest board to arrive shows a hint by itself, once per profile.
            if (Mode() == KVR_MODE_QUEST && profile && profile->questHintShown == 0)
            {
                profile->questHintShown = 1;
                FindMove(0);
            }
        }
    }
    if (leaving)
    {
        originY -= KVRFieldContext::TakeWhole(dt * slideSpeed, &slideCarry);
        if (originY <= -screenHeight)
        {
            originY = -screenHeight;
            leaving = 0;
            slideCarry = 0.0f;
            // The mode is read after AdvanceLevel. Quest and relax bring the next board in from 50
            // pixels above the screen; in other modes the board stays below it.
            AdvanceLevel();
            if (Mode() == KVR_MODE_QUEST || Mode() == KVR_MODE_RELAX)
            {
                entering = 1;
                originY = screenHeight + 50;
            }
        }
    }

    // The four flags share one timer. SetGameOver, SetTimeOut and OnNoMoves restart it, so their
    // message gets its full four seconds.
    if (levelComplete || gameOver || timeOut || noMoves)
    {
        endTimer += dt;
        if (endTimer > 4.0f)
        {
            if (timeOut || noMoves)
            {
                if (g_World)
                    g_World->questPlayTime = 0.0f;
                timeOut = 0;
                noMoves = 0;
            }
            if (gameOver && g_World)
                g_World->Fade_Start(&KVRGameWorld::Game_ReturnToMenu);
            levelComplete = 0;
        }
    }

    if (flyActive)
    {
        flyTime += dt;
        // The flight lasts one second, so flyTime doubles as the fraction travelled: from 100 to
        // 300 at 0.25 the button is at 150. The bonus is credited on landing, and the range check
        // guards the index into bonusCounts.
        if (flyTime >= 1.0f)
        {
            flyActive = 0;
            KVRProfile* profile = CurrentProfile();
            if (profile && flyKind >= 0 && flyKind <= 4)
                KVRCountUp(profile->bonusCounts[flyKind]);
            FieldHost().ShowWindow("DLG_GAMEMENU_BTN_BONUS_FLY", 0);
        }
        else
        {
            flyCurrentX = flyStartX + static_cast<int>(static_cast<float>(flyTargetX - flyStartX) * flyTime);
            flyCurrentY = flyStartY + static_cast<int>(static_cast<float>(flyTargetY - flyStartY) * flyTime);
            int menuX = 0;
            int menuY = 0;
            PointToGameMenu(flyCurrentX, flyCurrentY, &menuX, &menuY);
            FieldHost().MoveWindow("DLG_GAMEMENU_BTN_BONUS_FLY", menuX, menuY);
        }
    }
}

void KVRField::UpdateMatch()
{
    if (entering || leaving)
        return;
    const float dt = FrameDelta();
    // Both are rebuilt every frame. previousMoving keeps the last frame's answer, which is how the
    // moment of coming to rest is noticed below.
    locksBroken = 0;
    moving = 0;
    for (KVRFieldItem* item : grid)
        if (item)
            item->Update();
    // Clamped to exactly zero, because the refill tests below compare with == 0.0f.
    if (dropDelay > 0.0f)
        dropDelay = std::max(dropDelay - dt, 0.0f);

    const int fall = rules && rules->ItemsFall();
    const int refill = rules && rules->RefillsCells();
    int refilled = 0;
    // Rows run from the bottom up. A crystal taken from above leaves its own cell empty, and that
    // cell is filled later in the same pass, so a whole column starts falling in one frame.
    for (int y = 0; y <= 9; ++y)
    {
        for (int x = 0; x <= 9; ++x)
        {
            KVRFieldItem* item = GetItem(x, y);
            if (!item || item->state == -1 || !fall)
                continue;
            if (item->type == -1)
            {
                for (int above = y + 1; above <= 9; ++above)
                {
                    KVRFieldItem* source = GetItem(x, above);
                    // Holes, empty cells and crystals that are sliding or bursting are passed
                    // over, and the search goes on above them.
                    if (!source || source->type == -1 || source->state == 2 || source->state == 3)
                        continue;
                    // The crystal changes items but keeps its screen position, so it falls from
                    // where it was seen. Its lock travels with it, while the ice stays with the
                    // cell.
                    item->type = source->type;
                    item->posX = source->posX;
                    item->posY = source->posY;
                    item->lock = source->lock;
                    item->frame = source->frame;
                    item->state = 1;
                    source->type = -1;
                    source->state = 0;
                    source->lock = 0;
                    moving = 1;
                    break;
                }
                if (refill && item->type == -1 && dropDelay == 0.0f)
                {
                    int type = static_cast<int>(g_pMath->RandomRange(0.0f, 8.0f));
                    // A draw that reaches 8 would be past the last crystal type, so it is drawn
                    // again from a narrower range.
                    if (type >= 8)
                        type = static_cast<int>(g_pMath->RandomRange(0.0f, 7.0f));
                    item->type = std::clamp(type, 0, 7);
                    item->posX = static_cast<float>(item->targetX);
                    item->posY = static_cast<float>(KVRGameWorld::ScreenScaleY(770) + cellHeight);
                    item->state = 1;
                    refilled = 1;
                }
            }
            else if (item->state == 1)
            {
                const float target = static_cast<float>(item->targetY);
                // Landing takes two frames: the step below stops the crystal on its target with
                // moving still set, and the next frame makes it idle here. Groups are therefore
                // not resolved before it has settled.
                if (item->posY - target <= 0.0f)
                {
                    item->state = 0;
                    item->posY = target;
                }
                else
                {
                    const int boost = combo >= 1 && combo <= 9 ? combo * KVRGameWorld::ScreenScaleY(250) : 0;
                    const float speed = static_cast<float>(KVRGameWorld::ScreenScaleY(1500 + boost));
                    item->posY -= speed * dt;
                    if (item->posY <= target)
                        item->posY = target;
                    moving = 1;
                }
            }
        }
        // The delay set after the first row with new crystals stops the rows above from refilling
        // in this pass, so new crystals come in one row at a time, 0.2 seconds apart.
        if (refilled && dropDelay == 0.0f)
            dropDelay = 0.2f;
    }

    // True only on the frame in which the board comes to rest, so a win or loss is judged once per
    // rest and not on every idle frame.
    if (previousMoving && !moving && rules)
    {
        // Holding both keys at that moment counts as a win too.
        const int won = rules->IsWon() ||
                        (FieldHost().IsKeyDown(0x0f) && FieldHost().IsKeyDown(0x39));
        if (won)
        {
            LevelComplete();
            // In logic mode the solved board stays where it is.
            if (Mode() != KVR_MODE_LOGIC)
                leaving = 1;
        }
        // A won level is over: it never costs a penguin in the same rest.
        else if (!noMoves && rules->IsLost())
        {
            // A result of 0 ends the game; otherwise OnNoMoves shuffles the board and play goes
            // on. The noMoves test above keeps a second loss from being charged while that message
            // is still up.
            if (g_World && g_World->Penguin_FlyAway() == 0)
                SetGameOver();
            else
                OnNoMoves();
        }
    }
    previousMoving = moving;

    // Groups are resolved only on a board at rest that has been in play for more than half a
    // second.
    if (moving || entering || leaving || levelTime <= 0.5f)
        return;

    if (rules && rules->AutoResolves())
    {
        int groups = 0;
        int largest = 0;
        Resolve(&groups, &largest, 1);
        KVRProfile* profile = CurrentProfile();
        if (Mode() == KVR_MODE_RELAX && profile)
            KVRCountUp(profile->relaxGroups, groups);
        if (groups >= 1)
        {
            if (groups == 2 || groups == 3)
            {
                scoreUps.emplace_back(static_cast<float>(KVRGameWorld::ScreenScaleX(220)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleY(320)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleX(384)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleY(96)), 9, 1.0f);
                if (groups == 3 && combo == 0 && g_World)
                    g_World->Trophy_GetStart(KVR_TROPHY_THREE_GROUPS);
            }
            else if (groups >= 4)
            {
                scoreUps.emplace_back(static_cast<float>(KVRGameWorld::ScreenScaleX(220)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleY(300)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleX(384)),
                                      static_cast<float>(KVRGameWorld::ScreenScaleY(202)), 10, 2.0f);
                if (combo == 0 && g_World)
                    g_World->Trophy_GetStart(KVR_TROPHY_FOUR_GROUPS);
            }
            // Raised only after the trophy tests above, so combo == 0 there means the groups came
            // from the first pass of a chain. The tests below use == and not >=, so a chain earns
            // each reward once as it passes that length.
            ++combo;
            if (combo == 5)
                StartBonusFly(RandomBonusKind(), flyStartX, flyStartY);
            // A chain that began before the player's first move (a level's
            // opening cascade can outlast the five-second gate) is nobody's move.
            if (combo == 7 && playerMoved && g_World)
                g_World->Trophy_GetStart(KVR_TROPHY_COMBO_7);
            if (combo == 8 && playerMoved && g_World)
                g_World->Trophy_GetStart(KVR_TROPHY_COMBO_8);
            // combo is at least 1 here, so the samples run from SND_POP1 and stay at SND_POP10 for
            // longer chains.
            PlaySample("SND_POP" + std::to_string(std::min(combo, 10)));
        }
    }

    // A count past 3 (levels won at their first rest, before any pass came
    // here) earns the trophy too, or it would grow past it for good.
    if (KVRSavedGame* slot = CurrentSlot())
        if (slot->cleanLevels >= 3)
        {
            slot->cleanLevels = 0;
            if (g_World)
                g_World->Trophy_GetStart(KVR_TROPHY_CLEAN_LEVELS);
        }
}

void KVRField::UpdateHintTimers()
{
    const float dt = FrameDelta();
    if (!hintShown && hintVisibility == 0.0f)
        return;
    hintBlinkTime += dt;
    if (hintBlinkTime >= 0.5f)
    {
        // Subtracting the half second instead of zeroing keeps the excess, so the blinking holds
        // its pace: 0.53 carries on from 0.03.
        hintBlinkTime -= 0.5f;
        hintBlinkPhase = hintBlinkPhase == 0 ? 1 : 0;
    }
    // A dismissed hint that is still shown fades to half and stays there. Once it is no longer
    // shown it fades on to exactly zero, which the test at the top relies on to stop the timers.
    if (hintDismissed && hintVisibility > 0.5f)
        hintVisibility = std::max(hintVisibility - dt, 0.5f);
    if (!hintShown && hintVisibility > 0.0f)
        hintVisibility = std::max(hintVisibility - dt, 0.0f);
}

void KVRField::SetGameOver()
{
    gameOver = 1;
    endTimer = 0.0f;
    PlaySample("SND_GAMEOVER");
}

// Unlike gameOver, this flag is cleared by Update after four seconds, together with the quest play
// time, and play goes on.
void KVRField::SetTimeOut()
{
    timeOut = 1;
    endTimer = 0.0f;
    PlaySample("SND_GAMEOVER");
}

void KVRField::OnNoMoves()
{
    // A repeated call would restart the message and shuffle the board again.
    if (noMoves)
        return;
    noMoves = 1;
    endTimer = 0.0f;
    PlaySample("SND_GAMEOVER");
    // The shuffle is called directly: the bonus by screen point would find no
    // cell when the board has a hole under that point, and the board would stay stuck.
    BonusShuffle(100, 100);
}
