// The game screen's frame (KVR_SCREEN_GAME): the play clock, the board, the
// penguins and the Quest countdown, the mouse and Escape, and the drawing of
// the board with the side panels, the armed bonus and the trophy pop-up.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVColor.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRWindowById.h"

#include <iterator>
#include <string>

namespace
{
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

bool AnyEndFlag(const KVRField& board)
{
    return board.levelComplete || board.gameOver || board.noMoves || board.timeOut;
}
}

void KVRGameWorld::Update_Game()
{
    if (inactive)
        return;
    frameTimer.Update();
    const float dt = frameTimer.GetDelta();
    const bool mapOpen = Dialog_IsOpen("DLG_GAMEMAP");
    const bool helpOpen = Dialog_IsOpen("DLG_HELP");
    if (!g_LevelEditorMode && !mapOpen && !helpOpen && !Dialog_IsOpen("DLG_INGAMEMENU") && !Trophy_IsShown())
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
        if (gameMode == KVR_MODE_RELAX)
            RelaxRating_Update();
        // The countdown; map and help are looked up again, the board's frame
        // may have opened the map.
        if (gameMode == KVR_MODE_QUEST && field && !Dialog_IsOpen("DLG_GAMEMAP") && !Dialog_IsOpen("DLG_HELP") &&
            !AnyEndFlag(*field))
            if (auto* timer = KVRWindowById<KVRDlgTimer>("DLG_GAMEMENU_TIMER"))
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
            if (event.Value1 != kScanEscape || Dialog_IsOpen("DLG_GAMEMAP") || Dialog_IsOpen("DLG_HELP") ||
                Dialog_IsOpen("DLG_OPTIONS") || Dialog_IsOpen("DLG_GAMESAVED") || Dialog_IsOpen("DLG_INFORMATION") ||
                fadeActive || escapeDebounce <= kEscapeDebounce)
                break;
            escapeDebounce = 0.0f;
            if (Dialog_IsOpen("DLG_INGAMEMENU"))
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
    const bool covered = Dialog_IsOpen("DLG_GAMEMAP") || Dialog_IsOpen("DLG_HELP");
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
