// The side panel beside the board in Quest and Relax: score, HINT, MENU and
// the five bonuses, with the Quest countdown or the Relax rating below it.
// The panels are plain windows laid out by the window's size: the board stays
// playable beside them.
#include "game/app/KVRGameWorldPanels.h"

#include "engine/core/GVClock.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRDlgGameMenu.h"
#include "game/controls/KVRDlgRelaxRating.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRMoneyCoins.h"
#include "game/controls/KVRStaticNumber.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace
{
// Builds the panel beside the board and answers its buttons. Dialog_GameMenu_Show attaches the
// main panel, then the countdown or the rating according to gameMode, and hands the number labels
// pointers to the current profile's counters; RelaxRating_Update rewrites the rating's texts by
// window id. The callbacks work on g_World: HINT and the bonuses must first pass BoardReady, while
// MENU has a looser test of its own. HINT charges the profile's score, and in Quest the play time
// too, whereas a bonus click only arms a choice in the world.
constexpr int kBonusX[5] = {25, 66, 107, 148, 189};
// Entry i belongs to kBonusX[i], 27 or 28 units to its right, and shows bonusCounts[i], so both
// tables must keep the same order.
constexpr int kBonusCountX[5] = {52, 94, 135, 176, 217};
constexpr float kHintPenaltySeconds = 30.0f;
// HINT never pushes the play time past this, below the smallest limit (270 s).
constexpr float kHintTimeCeiling = 265.0f;

// The tests HINT and the bonuses share: no fade on its way to another screen,
// the board at rest, no map, no trophy pop-up and no end-of-level state on show.
bool BoardReady(KVRGameWorld& world)
{
    const KVRField* board = world.field;
    // The null test has to come before the flags are read. Callers rely on it as well: after
    // BoardReady succeeds they use world.field without testing it again.
    if (world.fadeActive || !board || board->leaving || board->entering)
        return false;
    if (KVRGameWorld::Dialog_IsOpen("DLG_GAMEMAP") || world.Trophy_IsShown())
        return false;
    return !board->noMoves && !board->levelComplete && !board->gameOver && !board->timeOut;
}

// True when each occupied cell has state 0; empty cells are skipped. It is kept apart from
// BoardReady because only arming a bonus needs it, so HINT still answers while pieces are busy.
bool BoardIdle(const KVRField& board)
{
    for (const KVRFieldItem* item : board.grid)
        if (item && item->state != 0)
            return false;
    return true;
}

// "HH:MM:SS" of seconds, each part truncated as the clock shows it.
void ClockParts(float seconds, int* h, int* m, int* s)
{
    // 3725 seconds give 1 hour, then 125 left over give 2 minutes, then 5 seconds. Hours are not
    // wrapped at 24.
    const float hours = static_cast<float>(static_cast<int>(seconds * (1.0f / 3600.0f)));
    const float minutes = static_cast<float>(static_cast<int>((seconds - 3600.0f * hours) * (1.0f / 60.0f)));
    *h = static_cast<int>(hours);
    *m = static_cast<int>(minutes);
    *s = static_cast<int>(seconds - 3600.0f * hours - 60.0f * minutes);
}

std::string Clock(const char* label, int h, int m, int s)
{
    char text[64];
    // The two digits are a minimum width, so 100 hours print as three digits instead of being cut.
    std::snprintf(text, sizeof text, "%s%02d:%02d:%02d", label, h, m, s);
    return text;
}

std::string Clock(const char* label, float seconds)
{
    int h = 0, m = 0, s = 0;
    ClockParts(seconds, &h, &m, &s);
    return Clock(label, h, m, s);
}

void SetText(const char* id, const std::string& text)
{
    // A missing manager or window is passed over silently, so RelaxRating_Update does no harm when
    // the rating panel is not open.
    if (GVGUIManager* gui = GetGUIManager())
        if (GVGUIWindow* window = gui->GetWindow(id))
            window->SetCaption(text);
}

struct RatingLine
{
    const char* id;
    // 1 an outlined label (KVRStaticNumber), 0 a white text.
    int label;
    const char* caption;
    int x;
    int y;
    int height;
};

// The numbers and times here are only starting texts. RelaxRating_Update replaces the eight white
// rows by spelling out their ids again, so an id changed here must be changed there too; the four
// labels keep their captions.
constexpr RatingLine kRatingLines[] = {
    {"DLG_GAMEMENU_RELAXRATING_STATIC1", 1, "YOUR RATING:", 230, 298, 32},
    {"DLG_GAMEMENU_RELAXRATING_STATIC2", 1, "DESTROYED", 190, 268, 26},
    {"DLG_GAMEMENU_RELAXRATING_STATIC3", 0, "GROUPS: 0", 50, 247, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC4", 0, "CRYSTALS: 0", 38, 227, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC5", 1, "SCORE", 160, 195, 26},
    {"DLG_GAMEMENU_RELAXRATING_STATIC6", 0, "12", 65, 167, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC7", 0, "12", 130, 167, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC8", 0, "12", 200, 167, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC9", 1, "PLAYTIME", 182, 125, 26},
    {"DLG_GAMEMENU_RELAXRATING_STATIC10", 0, "TOTAL: 00:00:00", 70, 105, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC11", 0, "THIS GAME: 00:00:00", 51, 85, 16},
    {"DLG_GAMEMENU_RELAXRATING_STATIC12", 0, "SYSTEM TIME: 00:00:00", 38, 55, 16},
};

struct Coin
{
    const char* id;
    const char* caption;
    int kind;
    int x;
};

// Each coin stands 35 units left of its amount: 30, 95 and 165 against 65, 130 and 200 in STATIC6
// to STATIC8. The kind is copied into the window's coin field.
constexpr Coin kCoins[] = {
    {"DLG_GAMEMENU_RELAXRATING_COINGOLD", "COIN GOLD", 0, 30},
    {"DLG_GAMEMENU_RELAXRATING_COINSILVER", "COIN SILVER", 1, 95},
    {"DLG_GAMEMENU_RELAXRATING_COINBRONZE", "COIN BRONZE", 2, 165},
};
}

// Takes ownership of the frame and returns it as a plain pointer once attached. On failure the
// unique_ptr still owns the frame and destroys it on return, so callers get null and must not use
// any pointer they kept to it.
GVGUIWindow* KVRGameWorld::Panel_Attach(std::unique_ptr<GVGUIWindow> frame, GVString id, GVString caption, int x,
                                        int y, int width, int height)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui || !gui->AttachWindow(std::move(id), std::move(caption), x, y, width, height, nullptr, 0, frame.get()))
        return nullptr;
    // Ownership is given up only after the attach succeeded, so that the frame is not deleted
    // while the GUI manager still has it.
    return frame.release();
}

float KVRGameWorld::QuestTimeLimit(int levelIndex)
{
    if (levelIndex < 1 || levelIndex > 100)
        return 270.0f;
    // Grows by 3.3 seconds a level: level 1 gets 273.3, level 50 gets 435 and level 100 gets 600.
    // Levels outside 1 to 100 fall back to 270, which therefore is the smallest limit.
    return static_cast<float>(levelIndex) * 0.01f * 330.0f + 270.0f;
}

void KVRGameWorld::Dialog_GameMenu_Show()
{
    // A repeated call changes nothing, so the windows and their ids are not created twice.
    if (Dialog_IsOpen("DLG_GAMEMENU"))
        return;
    const KVRSize size = KVRDlgGameMenu::GetDefaultSize();
    GVGUIWindow* menu = Panel_Attach(std::make_unique<KVRDlgGameMenu>(), "DLG_GAMEMENU", "GAME MENU",
                                     ScreenScaleX(770), ScreenScaleY(340), ScreenScaleX(size.width),
                                     ScreenScaleY(size.height));
    if (!menu)
        return;
    // May be null; the panel is still built, and the score and bonus labels then get a null
    // pointer in place of a counter.
    KVRProfile* profile = KVRField::CurrentProfile();
    if (gameMode == KVR_MODE_QUEST)
    {
        Control_CreateStaticNumber(menu, "DLG_GAMEMENU_STATIC_SCORE", profile ? &profile->questScore : nullptr, 218,
                                   195, 32);
        auto timer = std::make_unique<KVRDlgTimer>();
        // Kept because the unique_ptr is moved into Panel_Attach. It may be used only inside the
        // branch where the attach succeeded, since a failed attach has already destroyed the
        // timer.
        KVRDlgTimer* countdown = timer.get();
        if (Panel_Attach(std::move(timer), "DLG_GAMEMENU_TIMER", "QUEST TIMER", ScreenScaleX(770), ScreenScaleY(0),
                         ScreenScaleX(255), ScreenScaleY(63)))
        {
            // Without a board the level is 0, which QuestTimeLimit answers with 270.
            questTimerLevel = field ? field->levelIndex : 0;
            countdown->timeLimit = QuestTimeLimit(questTimerLevel);
            // Starts from the play time so far, so a panel built in the middle of a level does not
            // give the player the full limit again.
            countdown->timeElapsed = questPlayTime;
        }
    }
    else if (gameMode == KVR_MODE_RELAX)
    {
        Control_CreateStaticNumber(menu, "DLG_GAMEMENU_STATIC_SCORE", profile ? &profile->relaxScore : nullptr, 218,
                                   195, 32);
        const KVRSize ratingSize = KVRDlgRelaxRating::GetDefaultSize();
        GVGUIWindow* rating = Panel_Attach(std::make_unique<KVRDlgRelaxRating>(), "DLG_GAMEMENU_RELAXRATING",
                                           "RELAX RATING", ScreenScaleX(770), ScreenScaleY(0),
                                           ScreenScaleX(ratingSize.width), ScreenScaleY(ratingSize.height));
        // The coins and rows are children of the rating window, so they are skipped altogether
        // when it could not be attached.
        if (GVGUIManager* gui = GetGUIManager(); rating && gui)
        {
            const KVRSize coinSize = KVRMoneyCoins::GetDefaultSize();
            for (const Coin& c : kCoins)
            {
                auto coin = std::make_unique<KVRMoneyCoins>();
                KVRMoneyCoins* shown = coin.get();
                // The same handover as in Panel_Attach: if the attach fails, the loop goes on and
                // the unique_ptr deletes the coin; otherwise it is released below and reached
                // through shown.
                if (!gui->AttachWindow(c.id, c.caption, ScreenScaleX(c.x), ScreenScaleY(160),
                                       ScreenScaleX(coinSize.width), ScreenScaleY(coinSize.height), rating, 0,
                                       coin.get()))
                    continue;
                coin.release();
                shown->coin = c.kind;
            }
            for (const RatingLine& line : kRatingLines)
            {
                if (line.label)
                {
                    // A null counter goes with a fixed caption here, unlike the score labels,
                    // which are given a number to follow.
                    if (KVRStaticNumber* label =
                            Control_CreateStaticNumber(rating, line.id, nullptr, line.x, line.y, line.height))
                        label->SetCaption(line.caption);
                }
                else if (GVGUIStatic* text =
                             Control_CreateTextStretched(rating, line.id, line.caption, line.x, line.y, line.height))
                {
                    text->SetTextColor(GVColor(255, 255, 255, 255));
                }
            }
        }
    }
    Control_CreateButtonGameMenuHint(menu, "DLG_GAMEMENU_BTN_MENU", "MENU", 123, 60, OnGameMenuMenu, 1);
    Control_CreateButtonGameMenuHint(menu, "DLG_GAMEMENU_BTN_HINT", "HINT", 3, 60, OnGameMenuHint, 0);
    // The ids and captions count from 1 but the last argument counts from 0; OnGameMenuBonus uses
    // the button's bonus number as an index into bonusCounts.
    for (int i = 0; i < 5; ++i)
        Control_CreateButtonBonus2(menu, "DLG_GAMEMENU_BTN_BONUS" + std::to_string(i + 1),
                                   "BONUS" + std::to_string(i + 1), kBonusX[i], 106, OnGameMenuBonus, i);
    for (int i = 0; i < 5; ++i)
        Control_CreateStaticNumber(menu, "DLG_GAMEMENU_STATIC_BONUSCOUNT" + std::to_string(i + 1),
                                   profile ? &profile->bonusCounts[i] : nullptr, kBonusCountX[i], 115, 28);
}

void KVRGameWorld::Dialog_GameMenu_Close()
{
    // The main panel stands for the whole set: if it is not open, the map, rating and timer are
    // not closed from here either.
    if (!Dialog_IsOpen("DLG_GAMEMENU"))
        return;
    Dialog_Close("DLG_GAMEMENU", KVRDlgGameMenu::ReleaseSkin);
    Dialog_GameMap_Close();
    // Both mode panels are closed without asking gameMode, so a mode that changed since the panel
    // was shown leaves neither behind.
    Dialog_Close("DLG_GAMEMENU_RELAXRATING", KVRDlgRelaxRating::ReleaseSkin);
    Dialog_Close("DLG_GAMEMENU_TIMER", KVRDlgTimer::ReleaseSkin);
}

void KVRGameWorld::RelaxRating_Update()
{
    const KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile)
        return;
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC3", "GROUPS: " + std::to_string(profile->relaxGroups));
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC4", "CRYSTALS: " + std::to_string(profile->relaxCrystals));
    const int score = profile->relaxScore;
    // Splits the score in base 100: 12345 becomes 1 gold, 23 silver and 45 bronze. Silver and
    // bronze stay below 100, while gold has no upper bound.
    const int gold = score / 10000;
    const int silver = (score - gold * 10000) / 100;
    const int bronze = score - gold * 10000 - silver * 100;
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC6", std::to_string(gold));
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC7", std::to_string(silver));
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC8", std::to_string(bronze));
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC11", Clock("THIS GAME: ", questPlayTime));
    // The running game's time is added for display only; relaxTime itself is not changed here, so
    // repeated updates do not count it twice.
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC10", Clock("  TOTAL: ", profile->relaxTime + questPlayTime));
    // Through the clock's seam, so that a fixed local time fixes the line.
    const GVSystemTime now = GVGetLocalTime();
    SetText("DLG_GAMEMENU_RELAXRATING_STATIC12", Clock("SYSTEM TIME: ", now.Hour, now.Minute, now.Second));
}

int OnGameMenuMenu(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    // A menu opened while the fade leaves the game would outlive the game
    // screen, and its HELP or OPTIONS would open over the main menu.
    if (!world || !world->field || world->fadeActive)
        return 1;
    // A board sliding in or out keeps its menu closed, except over the map,
    // whose MENU must always answer.
    if ((world->field->leaving || world->field->entering) && !KVRGameWorld::Dialog_IsOpen("DLG_GAMEMAP"))
        return 1;
    // A trophy pop-up on show keeps the in-game menu closed, and the click is still answered with
    // 1.
    if (!world->Trophy_IsShown())
        world->Dialog_InGameMenu_Show();
    return 1;
}

int OnGameMenuHint(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    if (!world || !BoardReady(*world))
        return 1;
    // Runs before the profile is fetched, so without a profile the search is still made and
    // nothing is charged.
    world->field->FindMove(0);
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile)
        return 1;
    if (world->gameMode == KVR_MODE_QUEST)
    {
        // Costs 100 points but never goes below zero: 250 becomes 150, and 60 becomes 0.
        profile->questScore = std::max(profile->questScore - 100, 0);
        // The penalty is charged in full or not at all. At 235 seconds the time becomes 265, just
        // at the ceiling; at 236 it stays 236. Even the smallest limit therefore keeps 5 seconds
        // after a penalty.
        if (world->questPlayTime + kHintPenaltySeconds <= kHintTimeCeiling)
            world->questPlayTime += kHintPenaltySeconds;
        profile->questSave.hintUsed = 1;
    }
    else if (world->gameMode == KVR_MODE_RELAX)
    {
        // Relax has no countdown, so a hint costs score alone and the play time is left as it is.
        profile->relaxScore = std::max(profile->relaxScore - 100, 0);
    }
    return 1;
}

int OnGameMenuBonus(GVGUIWindow* window, int, int)
{
    KVRGameWorld* world = g_World;
    // Gives null for a null window as well as for one of another type, so the single test below
    // covers both.
    auto* button = dynamic_cast<KVRButtonBonus2*>(window);
    if (!world || !button || !BoardReady(*world))
        return 1;
    const int bonus = button->GetBonus();
    // The number indexes the five bonusCounts and is stored in the world, so it is checked before
    // either use.
    if (bonus < 0 || bonus > 4)
        return 1;
    // The choice is remembered even when the bonus cannot be taken.
    world->armedBonus = bonus;
    const KVRProfile* profile = KVRField::CurrentProfile();
    // The tests run from left to right: the profile must be known before its count is read, and
    // the board is scanned only when a bonus is in stock. The board pointer was already checked by
    // BoardReady.
    if (!profile || profile->bonusCounts[bonus] <= 0 || !BoardIdle(*world->field))
        return 1;
    // armedBonus only says which bonus was chosen; this flag says that one is armed. The stock is
    // not reduced at this point.
    world->bonusArmed = 1;
    // The bonus icon takes the cursor's place until it is used or dropped.
    if (GVGUIManager* gui = GetGUIManager())
        gui->SetCursorVisible(0);
    return 1;
}
