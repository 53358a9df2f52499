// The achievements room (KVR_SCREEN_ACHIEVEMENTS): the profile's earned trophies in
// their places with a tooltip each, entered from the main menu to look or from
// a game's trophy pop-up, when the new trophy spirals in, lands and is
// recorded.
#include "game/app/KVRGameWorldRoom.h"

#include "engine/core/GVClock.h"
#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/app/KVRGameWorldTrophies.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/controls/KVRSkinDraw.h"
#include "game/controls/KVRWindowById.h"

#include <cstdio>
#include <string>

namespace
{
// A trophy's place in design units (lower-left corner, y up) and the point the
// fly-in closes on, in drawing order: the big places of all creatures and of
// Logic completed last.
struct TrophyPlace
{
    int trophy;
    int x, y, width, height;
    int targetX, targetY;
};

constexpr TrophyPlace kPlaces[] = {
    {KVR_TROPHY_SAME_KIND_GROUPS, 35, 580, 127, 127, 99, 644},
    {KVR_TROPHY_MILLION_CRYSTALS, 227, 581, 127, 127, 291, 645},
    {KVR_TROPHY_THREE_GROUPS, 683, 580, 127, 127, 747, 644},
    {KVR_TROPHY_COMBO_7, 865, 580, 127, 127, 929, 644},
    {KVR_TROPHY_CLEAN_LEVELS, 35, 404, 127, 127, 99, 468},
    {KVR_TROPHY_LOGIC_LEVEL_10, 223, 404, 127, 127, 287, 468},
    {KVR_TROPHY_COMBO_8, 676, 403, 127, 127, 740, 467},
    {KVR_TROPHY_NO_HINTS, 863, 402, 127, 127, 927, 466},
    {KVR_TROPHY_FOUR_GROUPS, 35, 217, 127, 127, 99, 281},
    {KVR_TROPHY_HALF_THE_GAME, 225, 217, 127, 127, 289, 281},
    {KVR_TROPHY_LOGIC_HALF, 676, 217, 127, 127, 740, 281},
    {KVR_TROPHY_THREE_LOCKS, 863, 218, 127, 127, 927, 282},
    {KVR_TROPHY_10K_CRYSTALS, 35, 15, 127, 127, 99, 79},
    {KVR_TROPHY_100K_CRYSTALS, 863, 18, 127, 127, 927, 82},
    {KVR_TROPHY_ALL_CREATURES, 388, 407, 255, 255, 515, 534},
    {KVR_TROPHY_LOGIC_COMPLETED, 388, 184, 255, 127, 515, 248},
};

// The fly-in target of the trophy; (0, 0) for an index without a place.
GVPoint Target(int trophy)
{
    for (const TrophyPlace& place : kPlaces)
        if (place.trophy == trophy)
            return GVPoint{place.targetX, place.targetY};
    return GVPoint{0, 0};
}

// The strip the picture draws under a trophy's description, in design units
// wide (centred across the room), and the pixels its texts keep clear of a
// place's or the strip's sides.
constexpr int kTextStripWidth = 688;
constexpr int kTextMargin = 6;
// Of a line's height, from its bottom: the middle of its capitals' ink.
constexpr float kInkMiddle = 0.44f;

// The spiral closes on the place in this time.
constexpr float kFlyInSeconds = 2.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The game's panels, hidden while the room shows and shown again after it.
const char* const kGamePanels[] = {"DLG_GAMEMENU",     "DLG_GAMEMENU_RELAXRATING", "DLG_GAMEMENU_TIMER",
                                   "DLG_GAMEMENULOGIC", "DLG_GAMEMENULOGIC2",       "DLG_GAMEMENULOGIC_SOLVED"};
// The main menu's buttons that would leave the menu during the fade.
const char* const kMenuButtons[] = {"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS",
                                    "DLG_MAINMENU_BTN_SCORES", "DLG_MAINMENU_BTN_OPTIONS", "DLG_MAINMENU_BTN_QUIT"};

void SetEnabled(const char* const* ids, size_t count, int enabled)
{
    for (size_t k = 0; k < count; ++k)
        if (GVGUIWindow* window = KVRWindowById<GVGUIWindow>(ids[k]))
            window->SetEnabled(enabled);
}

std::string TrophyKey(int index)
{
    char key[32];
    std::snprintf(key, sizeof key, "KVR_TROPHY_TEX_%02d", index);
    return key;
}

// An effect taken out of the manager; the old one is deleted first.
void Replace(GVParticleSystem*& effect, const char* name, const char* caller)
{
    KVRFieldEffects::Delete(effect);
    effect = KVRFieldEffects::Take(name);
    if (!effect)
        GetLog()->Error("Can't load particle system for %s", caller);
}

// Updates an effect of the ending phase and deletes it once it has run out.
void RunOut(GVParticleSystem*& effect)
{
    if (!effect)
        return;
    effect->Update();
    if (effect->IsFinished())
        KVRFieldEffects::Delete(effect);
}
}

int OnMainMenuAchievements(GVGUIWindow*, int, int)
{
    // A click during a fade changes nothing: disabled buttons would stay so.
    if (!g_World || g_World->fadeActive)
        return 1;
    SetEnabled(kMenuButtons, std::size(kMenuButtons), 0);
    g_World->Fade_Start(&KVRGameWorld::Dialog_Achievements_Show);
    return 1;
}

int OnAchievementsClose(GVGUIWindow*, int, int)
{
    if (!g_World || g_World->fadeActive)
        return 1;
    if (GVGUIWindow* button = KVRWindowById<GVGUIWindow>("DLG_ACHIEVEMENTS_BTN_CLOSE"))
        button->SetEnabled(0);
    g_World->Fade_Start(&KVRGameWorld::Dialog_Achievements_Close);
    return 1;
}

int KVRGameWorld::Dialog_Achievements_Show()
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 0;
    if (!world->gameRunning)
    {
        if (GVGUIWindow* menu = KVRWindowById<GVGUIWindow>("DLG_MAINMENU"))
            menu->Hide();
    }
    else
    {
        for (const char* id : kGamePanels)
            if (GVGUIWindow* panel = KVRWindowById<GVGUIWindow>(id))
                panel->Hide();
        Replace(world->roomEffect, "PS_TROPHY_SHOW", "Dialog_Achievements_Show");
        world->roomTimer = 0.0f;
        world->roomTrophyLanded = 0;
        // Off the screen until the first update puts it on the spiral.
        if (world->roomEffect)
            world->roomEffect->SetStartRect(-1.0f, -1.0f, -1.0f, -1.0f);
        if (KVRWindowById<GVGUIWindow>("DLG_GAMEMAP"))
        {
            world->roomMapClosed = 1;
            world->Dialog_GameMap_Close();
        }
        GetSoundManager()->PlaySample("SND_TROPHYGET_ROOM");
    }
    world->Control_CreateButtonBigStretched(nullptr, "DLG_ACHIEVEMENTS_BTN_CLOSE",
                                            world->gameRunning ? "RETURN TO GAME" : "MAIN MENU", 389, 10,
                                            OnAchievementsClose);
    world->screenState = KVR_SCREEN_ACHIEVEMENTS;
    // A room without its picture still shows the trophies, and the pop-up's
    // backdrop must not stay over the game.
    world->Texture_LoadAlpha(0, "gui\\dlg_achievements", "KVRDLG_ACHIEVEMENTS_TEX", GV_TEXTURE_PARAMS_REPEAT);
    for (int k = 0; k < KVR_TROPHY_COUNT; ++k)
        world->Texture_LoadAlpha(0, Trophy_Picture(k), TrophyKey(k), GV_TEXTURE_PARAMS_REPEAT);
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow("DLG_TROPHY_DUMMY");
    return 1;
}

void KVRGameWorld::Achievements_Update()
{
    frameTimer.Update();
    GetParticleManager()->UpdateAll();

    // A visit from the main menu animates nothing.
    if (gameRunning)
    {
        roomTimer += frameTimer.GetDelta();
        const float t = roomTimer;
        const bool endless = roomEffect && roomEffect->GetLifetime() < 0.0f;
        // The trophy lands in the first update at the end of the spiral or
        // later, whatever kind of effect carries it.
        if (t <= kFlyInSeconds || endless || !roomTrophyLanded)
        {
            const GVPoint target = Target(trophyIndex);
            const float x = static_cast<float>(target.x);
            const float y = static_cast<float>(target.y);
            const float radius = static_cast<float>(static_cast<int>(150.0f - 75.0f * t));
            const float angle = 720.0f * t * kDegreesToRadians;
            const float px = (x + radius * g_pMath->Cos(angle)) / 1024.0f;
            const float py = (y + radius * g_pMath->Sin(angle)) / 768.0f;
            if (roomEffect)
            {
                roomEffect->SetStartRect(px, py, px, py);
                roomEffect->Update();
            }
            if (t >= kFlyInSeconds && !roomTrophyLanded)
            {
                roomTrophyLanded = 1;
                if (roomEffect)
                    roomEffect->SetLifetime(0.1f);
                Replace(roomEffect2, "PS_TROPHY_SHOW2", "Achievements_Update");
                if (roomEffect2)
                    roomEffect2->SetStartRect(px, py, px, py);
                Trophy_Record();
            }
        }
        else
        {
            RunOut(roomEffect2);
            RunOut(roomEffect);
        }
    }

    if (GVIInput* input = GetInput())
        input->Update();
    if (GVGUIManager* gui = GetGUIManager())
        gui->ProcessInput(1);
}

void KVRGameWorld::Render_Achievements()
{
    GVIRenderSystem* render = Screen_BeginFrame();
    if (!render)
        return;
    Background_Render();

    if (const auto room = texturesDialog.find("KVRDLG_ACHIEVEMENTS_TEX"); room != texturesDialog.end())
    {
        render->SetTexture(room->second);
        render->DrawTexturedRect(room->second, 0, 0, ScreenWidth(), ScreenHeight(), 0.0f);
    }
    GetParticleManager()->RenderAll();
    if (GVGUIManager* gui = GetGUIManager())
        gui->Render();
    render->EnableTexturing();
    render->SetColor(GVColor(255, 255, 255, 255));

    if (const KVRProfile* profile = KVRField::CurrentProfile())
        for (const TrophyPlace& place : kPlaces)
            if (profile->trophies[place.trophy].earned)
                Trophy_Draw(TrophyKey(place.trophy), place.x, place.y, place.width, place.height, place.trophy);

    render->EnableTexturing();
    if (roomEffect)
        roomEffect->Render();
    if (roomEffect2)
        roomEffect2->Render();
    render->DisableTexturing();

    render->EnableTexturing();
    Cursor_Draw();
    render->DisableTexturing();
    Screen_EndFrame(*render);
}

void KVRGameWorld::Trophy_Draw(std::string key, int x, int y, int width, int height, int trophy)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    int px = ScreenScaleX(x);
    int py = ScreenScaleY(y);
    int pw = ScreenScaleX(width);
    int ph = ScreenScaleY(height);
    GVGUIManager* gui = GetGUIManager();
    const GVPoint mouse = gui ? gui->GetMousePos() : GVPoint{-1, -1};
    if (PointInRect(mouse.x, mouse.y, px, py, pw, ph))
    {
        px -= static_cast<int>(0.5f * static_cast<float>(pw) * 0.1f);
        py -= static_cast<int>(0.5f * static_cast<float>(ph) * 0.1f);
        pw += static_cast<int>(static_cast<float>(pw) * 0.1f);
        ph += static_cast<int>(static_cast<float>(ph) * 0.1f);
    }
    if (const auto it = texturesDialog.find(key); it != texturesDialog.end())
    {
        render->SetTexture(it->second);
        render->DrawTexturedRect(it->second, px, py, px + pw, py + ph, 0.0f);
    }
    if (!PointInRect(mouse.x, mouse.y, px, py, pw, ph) || trophy < 0 || trophy >= KVR_TROPHY_COUNT)
        return;
    const KVRProfile* profile = KVRField::CurrentProfile();
    GVFontManager* fonts = GetFontManager();
    GVGUIFont* font = fonts && fonts->HasFont("FONT_BASE_1") ? fonts->GetFont("FONT_BASE_1") : nullptr;
    if (!profile || !font)
        return;

    const GVSystemTime& at = profile->trophies[trophy].earnedAt;
    char date[32];
    std::snprintf(date, sizeof date, "%d.%d.%d", at.Day, at.Month, at.Year);
    render->SetTexture(font->GetTexture());
    const int savedHeight = font->GetHeight();
    const int fh = ScreenScaleX(32);
    // A text too long for its place (the date for the trophy's place, the
    // description for the strip between the corner trophies) is drawn at the
    // height that fits it, its middle where the full height's would be.
    const auto fitted = [&](const char* line, int room, float lineY)
    {
        const int fit = KVRSkinDraw::FittingHeight(*font, line, fh, room);
        font->SetHeight(fit);
        return lineY + kInkMiddle * static_cast<float>(fh - fit);
    };
    // The place itself, not its enlargement under the pointer, holds the date.
    const float dateY = fitted(date, ScreenScaleX(width) - 2 * kTextMargin,
                               (static_cast<float>(py) + static_cast<float>(ph) * 0.5f) - static_cast<float>(fh) * 0.5f);
    KVRSkinDraw::OutlinedText(font,
                              (static_cast<float>(px) + static_cast<float>(pw) * 0.5f) -
                                  static_cast<float>(font->GetTextWidth(date)) * 0.5f,
                              dateY, date, KVRSkinDraw::kWhite);
    const char* text = g_TrophyTexts[static_cast<size_t>(trophy)].c_str();
    const float textY =
        fitted(text, ScreenScaleX(kTextStripWidth) - 2 * kTextMargin, static_cast<float>(ScreenScaleY(100)));
    KVRSkinDraw::OutlinedText(font,
                              static_cast<float>(ScreenWidth()) * 0.5f -
                                  static_cast<float>(font->GetTextWidth(text)) * 0.5f,
                              textY, text, KVRSkinDraw::kWhite);
    font->SetHeight(savedHeight);
}

int KVRGameWorld::Dialog_Achievements_Close()
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 0;
    if (!world->gameRunning)
    {
        if (GVGUIWindow* menu = KVRWindowById<GVGUIWindow>("DLG_MAINMENU"))
        {
            menu->Show();
            SetEnabled(kMenuButtons, std::size(kMenuButtons), 1);
        }
    }
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow("DLG_ACHIEVEMENTS_BTN_CLOSE");
    world->screenState = world->gameRunning ? KVR_SCREEN_GAME : KVR_SCREEN_MAIN_MENU;
    if (world->gameRunning)
    {
        for (const char* id : kGamePanels)
            if (GVGUIWindow* panel = KVRWindowById<GVGUIWindow>(id))
                panel->Show();
        world->trophyShowing = 0;
        // Left before it landed, the trophy is still won, at the time of leaving.
        world->Trophy_Record();
        KVRFieldEffects::Delete(world->roomEffect);
        KVRFieldEffects::Delete(world->roomEffect2);
        if (world->roomMapClosed)
        {
            world->Dialog_GameMap_Show();
            world->roomMapClosed = 0;
        }
    }
    for (int k = 0; k < KVR_TROPHY_COUNT; ++k)
        world->Texture_Release(0, TrophyKey(k));
    world->Texture_Release(0, "KVR_TROPHY_TEX_NEWTEXT");
    world->Texture_Release(0, "KVR_TROPHY_TEX_SHOWGETTING");
    world->Texture_Release(0, "KVRDLG_ACHIEVEMENTS_TEX");
    return 1;
}
