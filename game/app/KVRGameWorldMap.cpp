// The Quest world map with its location buttons, the stage banner beside the
// board with its slides, and the ice cube that breaks with every stage won.
#include "game/app/KVRGameWorldMap.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/media/GVSoundManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldPanels.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRDlgMap.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRStaticNumber.h"
#include "game/controls/KVRWindowById.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct Location
{
    int x;
    int y;
};

// Location 1 .. 10 in design units.
constexpr Location kLocations[10] = {{190, 365}, {145, 120}, {336, 217}, {663, 256}, {820, 120},
                                     {763, 400}, {830, 560}, {617, 450}, {400, 470}, {202, 580}};

// The banner travels this far in design units during its one-second slide.
constexpr int kBannerTravel = 254;
constexpr int kBannerRestX = 770;
constexpr int kBannerY = 60;

// A location is started: its first stage, the banner sliding in, and the
// no-hints record of the location begun afresh.
void StartLocation(KVRGameWorld& world, int location)
{
    if (world.gameMode == KVR_MODE_QUEST)
    {
        world.questStage = 1;
        world.questLocation = location;
        world.bannerState = 1;
        world.bannerSlide = 0.0f;
        // A slide-out still under way would follow the slide-in and take the
        // new location's banner off the screen.
        world.bannerHiding = 0;
    }
    if (KVRProfile* profile = KVRField::CurrentProfile())
        profile->questSave.hintUsed = 0;
}

// The countdown follows the level on the board: when the level changes, the
// limit becomes the new level's own (the panel is built before a continued
// game's level is loaded).
void FollowLevelWithTimer(KVRGameWorld& world)
{
    if (!world.field || world.field->levelIndex == world.questTimerLevel)
        return;
    if (auto* timer = KVRWindowById<KVRDlgTimer>("DLG_GAMEMENU_TIMER"))
    {
        timer->timeLimit = KVRGameWorld::QuestTimeLimit(world.field->levelIndex);
        world.questTimerLevel = world.field->levelIndex;
    }
}
}

void KVRGameWorld::Dialog_GameMap_Show()
{
    if (Dialog_IsOpen("DLG_GAMEMAP"))
        return;
    // The map covers the window in pixels of its own, not scaled from the design.
    GVGUIWindow* map = Panel_Attach(std::make_unique<KVRDlgMap>(), "DLG_GAMEMAP", "GAME MAP", 0, 0, ScreenWidth(),
                                    ScreenHeight());
    if (!map)
        return;
    if (KVRStaticNumber* title = Control_CreateStaticNumber(map, "DLG_GAMEMAP_TITLE", nullptr, 820, 720, 42))
        title->SetCaption("WORLD MAP - SELECT LOCATION");
    Control_CreateButtonBigStretched(map, "DLG_GAMEMAP_BTN_MENU", "MENU", 225, 5, OnGameMenuMenu);
    Control_CreateButtonBigStretched(map, "DLG_GAMEMAP_BTN_CONTINUE", "PLAY", 545, 5, OnGameMapPlay);
    const KVRProfile* profile = KVRField::CurrentProfile();
    const int progress = profile ? profile->questProgress : 0;
    // Locations beyond the newest reachable one get no button, so they cannot be chosen.
    const int count = std::clamp(progress / 5 + 1, 1, 10);
    for (int location = 1; location <= count; ++location)
    {
        const Location& at = kLocations[location - 1];
        const std::string number = std::to_string(location);
        Control_CreateButtonMap(map, "DLG_GAMEMAP_BTN_BTN" + number, number, at.x, at.y, OnGameMapLocation,
                                location == count ? 1 : 0);
    }
}

void KVRGameWorld::Dialog_GameMap_Close()
{
    Dialog_Close("DLG_GAMEMAP", KVRDlgMap::ReleaseSkin);
}

void KVRGameWorld::QuestBanner_Set(int stage, int location)
{
    if (gameMode != KVR_MODE_QUEST)
        return;
    questStage = stage;
    questLocation = location;
}

void KVRGameWorld::QuestBanner_Hide()
{
    if (gameMode != KVR_MODE_QUEST)
        return;
    bannerHiding = 1;
    bannerSlide = 0.0f;
}

void KVRGameWorld::QuestBanner_Update()
{
    if (gameMode != KVR_MODE_QUEST)
        return;
    if (iceCubeEffect)
    {
        iceCubeEffect->Update();
        if (iceCubeEffect->IsFinished())
            KVRFieldEffects::Delete(iceCubeEffect);
    }
    FollowLevelWithTimer(*this);
    const float dt = frameTimer.GetDelta();
    if (bannerState)
    {
        bannerSlide += dt;
        const int x = static_cast<int>(1024.0f - static_cast<float>(kBannerTravel) * bannerSlide);
        bannerX = ScreenScaleX(x);
        bannerY = ScreenScaleY(kBannerY);
        if (bannerSlide >= 1.0f)
        {
            bannerX = ScreenScaleX(kBannerRestX);
            bannerState = 0;
        }
    }
    else if (bannerHiding)
    {
        bannerSlide += dt;
        const int x = static_cast<int>(static_cast<float>(kBannerRestX) + static_cast<float>(kBannerTravel) * bannerSlide);
        bannerX = ScreenScaleX(x);
        bannerY = ScreenScaleY(kBannerY);
        if (bannerSlide >= 1.0f)
        {
            bannerX = ScreenScaleX(1024);
            bannerHiding = 0;
        }
    }
}

int KVRGameWorld::IceCube_Break()
{
    if (gameMode != KVR_MODE_QUEST)
        return 0;
    ++questStage;
    // A break still running when the next stage is won gives way to the new one.
    KVRFieldEffects::Delete(iceCubeEffect);
    GVParticleManager* particles = GetParticleManager();
    if (particles->LoadSystem("PS_ICECUBE_BREAK", 0))
    {
        iceCubeEffect = particles->TakeLastSystem().release();
        // Over the banner: design (790, 60) to (1006, 286) as window fractions.
        if (iceCubeEffect)
            iceCubeEffect->SetStartRect(0.771484375f, 0.078125f, 0.982421875f, 0.37239583f);
    }
    else
    {
        GetLog()->Error("Can't load particle system for IceCube_Break");
    }
    if (GVSoundManager* sound = GetSoundManager())
        sound->PlaySample("SND_ICEBREAK");
    return questStage < 6 ? 1 : 0;
}

int OnGameMapLocation(GVGUIWindow* window, int, int)
{
    KVRGameWorld* world = g_World;
    if (!world || !window)
        return 1;
    const int location = std::atoi(window->GetCaption().c_str());
    if (location < 1 || location > 10)
        return 1;
    if (world->field)
        world->field->LoadLevelNumber(5 * location - 5);
    world->Dialog_GameMap_Close();
    StartLocation(*world, location);
    return 1;
}

int OnGameMapPlay(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 1;
    const KVRProfile* profile = KVRField::CurrentProfile();
    const int finished = (profile ? profile->questProgress : 0) / 5;
    // With every location finished, PLAY goes back to the first stage of the last.
    const int location = finished >= 10 ? 10 : finished + 1;
    if (world->field)
        world->field->LoadLevelNumber(5 * location - 5);
    world->Dialog_GameMap_Close();
    StartLocation(*world, location);
    return 1;
}
