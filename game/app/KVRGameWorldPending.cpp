// Placeholders for the game's screens, dialogs, profiles and decorations,
// which arrive with the rest of the game application. Each does nothing and
// answers "nothing happened". This file is replaced as a whole by the real
// operations.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/core/GVIInput.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVTextureParams.h"

void KVRGameWorld::Update_MainMenu() {}
void KVRGameWorld::MainMenu_Render() {}
void KVRGameWorld::Achievements_Update() {}
void KVRGameWorld::Render_Achievements() {}
void KVRGameWorld::Update_Game() {}
void KVRGameWorld::Render_Game() {}

int KVRGameWorld::Game_ReturnToMenu()
{
    return 1;
}

int KVRGameWorld::Trophy_IsShown()
{
    return trophyShowing && trophyTimer >= 0.0f;
}

void KVRGameWorld::Trophy_GetStart(int) {}

int KVRGameWorld::IceCube_Break()
{
    return 0;
}

void KVRGameWorld::QuestBanner_Hide() {}
void KVRGameWorld::Dialog_GameMap_Show() {}
void KVRGameWorld::Dialog_LogicSolved_Show() {}
void KVRGameWorld::LogicMenu_UpdatePages() {}
void KVRGameWorld::LogicMenu_LoadPage() {}

int KVRGameWorld::OnLogicPageChanged(GVGUIWindow*, int, int)
{
    return 1;
}

void KVRGameWorld::Dialog_ProfileNew_Show() {}
void KVRGameWorld::Dialog_MainMenu_Show() {}

int OnProfileNewOk(GVGUIWindow*, int, int)
{
    return 1;
}
