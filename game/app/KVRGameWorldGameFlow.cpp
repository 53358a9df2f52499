// The way through a game: the game-type choice and the continue question, the
// reset of a new game, the game's beginning, the game screen's frame, the
// in-game menu, the saved game and the way back to the main menu.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVColor.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRDlgContinue.h"
#include "game/controls/KVRDlgGameSaved.h"
#include "game/controls/KVRDlgGameType.h"
#include "game/controls/KVRDlgInGameMenu.h"
#include "game/controls/KVRDlgInformation.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRStaticNumber.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace
{
const char* const kGameTypeButtons[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST",
                                        "DLG_GAMETYPE_BTN_RELAX", "DLG_GAMETYPE_BTN_RETURN"};
const char* const kContinueButtons[] = {"DLG_CONTINUE_BTN_CONTINUE", "DLG_CONTINUE_BTN_NEW",
                                        "DLG_CONTINUE_BTN_CANCEL"};
// The side panel's buttons that must not start anything once the game is left.
const char* const kPanelButtons[] = {"DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMENU_BTN_HINT"};

// Penguin hit rectangles in design units (left, bottom, right, top), tried in
// order; the first that holds the point names the penguin.
struct PenguinArea
{
    int left, bottom, right, top;
};
constexpr PenguinArea kPenguinAreas[] = {{866, 606, 930, 715}, {815, 606, 865, 680}, {931, 606, 978, 680}};

// Escape presses closer together than this are one press.
constexpr float kEscapeDebounce = 0.25f;
// A trophy pop-up takes its click only after this long on show.
constexpr float kTrophyClickDelay = 1.0f;
// DirectInput's scan code of Escape.
constexpr int kScanEscape = 0x01;

GVGUIWindow* Find(const char* id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetWindow(id) : nullptr;
}

bool IsOpen(const char* id)
{
    return Find(id) != nullptr;
}

void SetEnabled(const char* id, int enabled)
{
    if (GVGUIWindow* window = Find(id))
        window->SetEnabled(enabled);
}

template <size_t N>
void SetAllEnabled(const char* const (&ids)[N], int enabled)
{
    for (const char* id : ids)
        SetEnabled(id, enabled);
}

void ShowMainMenu(bool visible)
{
    if (GVGUIWindow* menu = Find("DLG_MAINMENU"))
    {
        if (visible)
            menu->Show();
        else
            menu->Hide();
    }
}

// Requests the screen change; a fade that runs already keeps its own.
void FadeTo(KVRFadeCallback change)
{
    if (g_World)
        g_World->Fade_Start(change);
}

void RestartSnow(const char* effect)
{
    if (GVParticleManager* particles = GetParticleManager())
    {
        particles->ClearInstances();
        particles->LoadSystem(effect, 0);
    }
}

// A board on which no level loaded holds no game to save: its slot would
// come back empty.
bool HoldsNoLevel(const KVRField* board)
{
    return !board || std::all_of(std::begin(board->grid), std::end(board->grid),
                                 [](const KVRFieldItem* cell) { return cell == nullptr; });
}

// The part of a profile that belongs to the saved game of a mode: what a new
// game of that mode starts afresh.
void CopySavedGame(int mode, const KVRProfileBody& from, KVRProfileBody& to)
{
    std::copy(std::begin(from.bonusCounts), std::end(from.bonusCounts), std::begin(to.bonusCounts));
    if (mode == 1)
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

bool AnyEndFlag(const KVRField& board)
{
    return board.levelComplete || board.gameOver || board.noMoves || board.timeOut;
}
}

// ---------------------------------------------------------------------------
// Game type and continue dialogs.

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
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_LOGIC", "LOGIC", 114, 135, OnGameTypeLogic, 0);
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_QUEST", "QUEST", 369, 135, OnGameTypeQuest, 1);
    Control_CreateButtonGameType(dialog, "DLG_GAMETYPE_BTN_RELAX", "RELAX", 624, 135, OnGameTypeRelax, 2);
    Control_CreateButtonBigStretched(dialog, "DLG_GAMETYPE_BTN_RETURN", "RETURN TO MENU", 380, 62, OnGameTypeReturn);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_GameType_Close()
{
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow("DLG_GAMETYPE");
}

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

void KVRGameWorld::Dialog_Continue_Close(int closeGameType)
{
    if (!Dialog_IsOpen("DLG_CONTINUE"))
        return;
    Dialog_Close("DLG_CONTINUE", KVRDlgContinue::ReleaseSkin);
    if (closeGameType)
        Dialog_GameType_Close();
    else
        SetAllEnabled(kGameTypeButtons, 1);
}

void KVRGameWorld::Game_ResetForNewGame()
{
    Editor_KeepProfile();
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile)
        return;
    for (int32_t& count : profile->bonusCounts)
        count = 0;
    if (gameMode != 1 && gameMode != 2)
        return;
    KVRSavedGame& slot = gameMode == 1 ? profile->questSave : profile->relaxSave;
    slot.valid = 0;
    for (int32_t& count : slot.bonusCounts)
        count = 0;
    slot.playTime = 0.0f;
    slot.wrongMove = 0;
    slot.cleanLevels = 0;
    slot.trophyAwarded = 0;
    if (gameMode == 1)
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
    if (!profile || (gameMode != 1 && gameMode != 2))
        return;
    keptSaveMode = gameMode;
    keptSaveProfile = currentProfile;
    CopySavedGame(gameMode, *profile, keptSave);
    Game_ResetForNewGame();
}

void KVRGameWorld::Game_PutBackKeptSave()
{
    const int mode = keptSaveMode;
    keptSaveMode = -1;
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
    KVRGameWorld& world = *g_World;
    SetAllEnabled(kGameTypeButtons, 0);
    world.gameMode = mode;
    const KVRSavedGame* slot = KVRField::CurrentSlot();
    if (slot && slot->valid)
    {
        world.Dialog_Continue_Show();
        return;
    }
    world.Game_ResetForNewGame();
    FadeTo(&KVRGameWorld::Game_Begin);
}
}

// The buttons change nothing while a fade runs: the fade would drop their
// start and leave the choice with every button disabled.
int OnGameTypeLogic(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    SetAllEnabled(kGameTypeButtons, 0);
    g_World->gameMode = 0;
    FadeTo(&KVRGameWorld::Game_Begin);
    return 1;
}

int OnGameTypeQuest(GVGUIWindow*, int, int)
{
    if (g_World && !g_World->fadeActive)
        ChooseSlotMode(1);
    return 1;
}

int OnGameTypeRelax(GVGUIWindow*, int, int)
{
    if (g_World && !g_World->fadeActive)
        ChooseSlotMode(2);
    return 1;
}

int OnGameTypeReturn(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_GameType_Close();
    ShowMainMenu(true);
    return 1;
}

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
    FadeTo(&KVRGameWorld::Game_Begin);
    return 1;
}

int OnContinueNew(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    SetAllEnabled(kContinueButtons, 0);
    g_World->newGameChosen = 1;
    g_World->Game_ResetForNewGame();
    FadeTo(&KVRGameWorld::Game_Begin);
    return 1;
}

int OnContinueCancel(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_Continue_Close(0);
    return 1;
}

// ---------------------------------------------------------------------------
// Game begin.

int KVRGameWorld::Game_Begin()
{
    if (!g_World)
        return 0;
    KVRGameWorld& world = *g_World;
    world.Editor_KeepProfile();
    KVRProfile* profile = KVRField::CurrentProfile();

    ShowMainMenu(false);
    world.Dialog_GameType_Close();
    if (world.gameMode == 1)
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
    if (world.gameMode == 0)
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
                if (world.gameMode == 1 && slot)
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
                if (world.gameMode == 1)
                    world.Penguin_Create(3);
                world.questPlayTime = 0.0f;
            }
        }
        if (!started)
        {
            board->StartGame(0, rules);
            board->LoadLevelNumber(world.gameMode == 0 ? world.LogicMenu_StartPuzzle() : 0);
            if (world.gameMode == 1)
                world.Dialog_GameMap_Show();
        }
    }

    world.Dialog_Continue_Close(1);
    // Made before the panels, the editing window would lie under them.
    world.Dialog_Editor_Raise();
    world.screenState = 3;
    if (world.gameMode == 2)
        world.questPlayTime = 0.0f;
    RestartSnow("PS_SNOW_GAME");
    if (profile)
    {
        if (world.gameMode == 0 && profile->logicShowHelp)
            world.Dialog_HelpLogic_Show();
        else if (world.gameMode == 1 && profile->questShowHelp)
            world.Dialog_HelpQuest_Show();
        else if (world.gameMode == 2 && profile->relaxShowHelp)
            world.Dialog_HelpRelax_Show();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The game screen.

void KVRGameWorld::Update_Game()
{
    if (inactive)
        return;
    frameTimer.Update();
    const float dt = frameTimer.GetDelta();
    const bool mapOpen = IsOpen("DLG_GAMEMAP");
    const bool helpOpen = IsOpen("DLG_HELP");
    if (!g_LevelEditorMode && !mapOpen && !helpOpen && !IsOpen("DLG_INGAMEMENU") && !Trophy_IsShown())
        questPlayTime += dt;
    if (GVParticleManager* particles = GetParticleManager())
        particles->UpdateAll();
    if (trophyShowing)
        Trophy_Update();

    if (!Trophy_IsShown() && !helpOpen)
    {
        QuestBanner_Update();
        Penguins_Update();
        if (field)
            field->Update();
        if (gameMode == 2)
            RelaxRating_Update();
        // The countdown; map and help are looked up again, the board's frame
        // may have opened the map.
        if (gameMode == 1 && field && !IsOpen("DLG_GAMEMAP") && !IsOpen("DLG_HELP") && !AnyEndFlag(*field))
            if (auto* timer = dynamic_cast<KVRDlgTimer*>(Find("DLG_GAMEMENU_TIMER")))
            {
                if (questPlayTime < timer->timeLimit)
                    timer->timeElapsed = questPlayTime;
                else if (Penguin_FlyAway())
                    field->SetTimeOut();
                else
                    field->SetGameOver();
            }
    }

    GVIInput* input = GetInput();
    GVGUIManager* gui = GetGUIManager();
    if (!input || !gui)
        return;
    input->Update();
    escapeDebounce += dt;

    // The count is read again each turn: handling an event may not add one,
    // but the loop follows the queue as it stands.
    GVInputEvent event;
    for (uint32_t i = 0; i < input->GetEventCount(); ++i)
    {
        if (!input->GetEvent(&event, i))
            break;
        if (g_LevelEditorMode)
            Editor_ApplyTool(event);
        const GVPoint at = gui->GetMousePos(nullptr);
        switch (event.Type)
        {
        case GV_INPUT_MOUSE_DOWN:
            if (event.Value1 == 2 && bonusArmed)
            {
                bonusArmed = 0;
                gui->SetCursorVisible(1);
            }
            else if (event.Value1 == 1 && bonusArmed)
            {
                // A press meant for a dialog over the board, or on a trophy
                // pop-up, drops the bonus without spending it.
                if (!KVRField::DialogBlocksPresses() && !Trophy_IsShown() &&
                    KVRField::ApplyBonus(armedBonus, at.x, at.y))
                    if (KVRProfile* profile = KVRField::CurrentProfile(); profile && armedBonus >= 0 && armedBonus < 5)
                        --profile->bonusCounts[armedBonus];
                bonusArmed = 0;
                gui->SetCursorVisible(1);
            }
            else if (event.Value1 == 1 && field)
            {
                field->OnMouseDown(at.x, at.y);
            }
            break;
        case GV_INPUT_MOUSE_UP:
            if (event.Value1 != 1)
                break;
            // The pop-up's click counts only when no dialog holds it back.
            if (trophyShowing && trophyTimer > kTrophyClickDelay && !Trophy_IsHeld())
                Fade_Start(&KVRGameWorld::Dialog_Achievements_Show);
            if (field)
                field->OnMouseUp(at.x, at.y);
            for (size_t k = 0; k < std::size(kPenguinAreas); ++k)
            {
                const PenguinArea& area = kPenguinAreas[k];
                if (at.x < ScreenScaleX(area.left) || at.x > ScreenScaleX(area.right) ||
                    at.y <= ScreenScaleY(area.bottom) || at.y > ScreenScaleY(area.top))
                    continue;
                if (k < penguins.size())
                {
                    KVRPenguin& penguin = penguins[k];
                    penguin.animation = 1;
                    penguin.frameClock = 0.0f;
                    penguin.step = 0;
                    penguin.idleTimer = 0.0f;
                }
                break;
            }
            break;
        case GV_INPUT_MOUSE_MOVE:
            if (field)
                field->OnMouseMove(at.x, at.y);
            break;
        case GV_INPUT_KEY_DOWN:
            if (event.Value1 != kScanEscape || IsOpen("DLG_GAMEMAP") || IsOpen("DLG_HELP") || IsOpen("DLG_OPTIONS") ||
                IsOpen("DLG_GAMESAVED") || IsOpen("DLG_INFORMATION") || fadeActive ||
                escapeDebounce <= kEscapeDebounce)
                break;
            escapeDebounce = 0.0f;
            if (IsOpen("DLG_INGAMEMENU"))
                Dialog_InGameMenu_Close();
            else
                Dialog_InGameMenu_Show();
            break;
        default: break;
        }
    }
    gui->ProcessInput(1);
    // A click on a side panel or a closed dialog leaves it in front of the
    // editing window.
    if (g_LevelEditorMode)
        Dialog_Editor_Raise();
}

void KVRGameWorld::Render_Game()
{
    GVIRenderSystem* render = Screen_BeginFrame();
    if (!render)
        return;

    // The map and the help cover the whole window.
    const bool covered = IsOpen("DLG_GAMEMAP") || IsOpen("DLG_HELP");
    if (!covered)
    {
        Background_Render();
        if (GVParticleManager* particles = GetParticleManager())
            particles->RenderAll();
        if (field)
            field->Render();
        Penguins_Render();
        Personages_Render();
    }
    if (GVGUIManager* gui = GetGUIManager())
        gui->Render();
    if (!covered)
    {
        if (field && field->bonusButtonEffect)
        {
            render->EnableTexturing();
            field->bonusButtonEffect->Render();
            render->DisableTexturing();
        }
        if (bonusArmed && armedBonus >= 0 && armedBonus < 5)
        {
            const auto found = texturesKept.find("KVR_BONUS_0" + std::to_string(armedBonus + 1));
            if (found != texturesKept.end() && found->second)
            {
                GVGUIManager* gui = GetGUIManager();
                const GVPoint at = gui ? gui->GetMousePos(nullptr) : GVPoint{};
                const int w = ScreenScaleX(32);
                const int h = ScreenScaleY(32);
                render->EnableTexturing();
                render->SetColor(GVColor(255, 255, 255, 255));
                render->DrawTexturedRect(found->second, at.x - w, at.y - h, at.x + w, at.y + h, 0.0f);
                render->DisableTexturing();
            }
        }
    }
    if (trophyShowing && trophyTimer >= 0.0f && !Trophy_IsHeld())
    {
        TrophyPopup_Render();
        // The cursor lies above the pop-up.
        Cursor_Draw();
    }
    Screen_EndFrame(*render);
}

// ---------------------------------------------------------------------------
// In-game menu, saved game and the return to the menu.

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
        Dialog_Information_Show("THE GAME COULD NOT BE SAVED:", "IT CAN BE CONTINUED ONLY", "UNTIL YOU QUIT.",
                                OnGameSavedOk);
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
    if (!profile || (gameMode != 1 && gameMode != 2))
        return;
    KVRSavedGame& slot = gameMode == 1 ? profile->questSave : profile->relaxSave;
    for (int i = 0; i < 5; ++i)
        slot.bonusCounts[i] = profile->bonusCounts[i];
    slot.valid = 1;
    // The player saved the game that stood in for a saved one: it takes its
    // place, as the notice says.
    keptSaveMode = -1;
    if (field)
        slot.levelIndex = field->levelIndex;
    if (gameMode == 1)
    {
        // Saved while the time-out or no-moves picture shows, the level goes
        // on with a fresh clock, as it would have once the picture went: the
        // time past the limit would cost a penguin again on continuing.
        const bool ending = field && (field->timeOut || field->noMoves);
        slot.playTime = ending ? 0.0f : questPlayTime;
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
    if (world.gameMode == 0)
    {
        SetAllEnabled(kPanelButtons, 0);
        world.Dialog_LogicSolved_Close();
        FadeTo(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // An edited board is no game of the player's: nothing is saved and no
    // score recorded.
    if (g_LevelEditorMode)
    {
        world.skipScore = 1;
        FadeTo(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // A lost game is not saved: the return records its score.
    if (world.field && world.field->gameOver)
    {
        FadeTo(&KVRGameWorld::Game_ReturnToMenu);
        return 1;
    }
    // No level on the board: there is no game to save, and the slot keeps
    // what it holds.
    if (IsOpen("DLG_GAMEMAP") || HoldsNoLevel(world.field))
    {
        world.skipScore = 1;
        FadeTo(&KVRGameWorld::Game_ReturnToMenu);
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
    FadeTo(&KVRGameWorld::Game_ReturnToMenu);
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
    ShowMainMenu(true);
    world.screenState = 1;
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
    RestartSnow("PS_SNOW_MENU");

    KVRProfile* profile = KVRField::CurrentProfile();
    if (world.gameMode == 2 && profile)
        profile->relaxTime += world.questPlayTime;
    if (g_LevelEditorMode)
    {
        // Editing leaves the player's record, the high scores and the
        // profiles file as they were before the game.
        world.Editor_RestoreProfile();
        world.skipScore = 0;
        return 1;
    }
    if (world.gameMode == 1 && !world.skipScore)
    {
        if (profile)
            world.Scores_Add(profile->questScore);
        world.Dialog_Scores_Show();
    }
    else
    {
        world.skipScore = 0;
    }
    world.Game_PutBackKeptSave();
    if (world.currentProfile != -1)
        world.Profiles_Save("profiles.dat");
    return 1;
}
