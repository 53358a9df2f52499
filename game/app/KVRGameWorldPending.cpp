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

void KVRGameWorld::Achievements_Update() {}
void KVRGameWorld::Render_Achievements() {}

int KVRGameWorld::Trophy_IsShown()
{
    return trophyShowing && trophyTimer >= 0.0f;
}

void KVRGameWorld::Trophy_GetStart(int) {}

int OnMainMenuAchievements(GVGUIWindow*, int, int)
{
    return 1;
}

int OnMainMenuHelp(GVGUIWindow*, int, int)
{
    return 1;
}

// Called by the game flow.
void KVRGameWorld::Trophy_Update() {}
void KVRGameWorld::TrophyPopup_Render() {}
void KVRGameWorld::Trophy_EndPresentation() {}

int KVRGameWorld::Dialog_Achievements_Show()
{
    return 1;
}

void KVRGameWorld::Dialog_HelpLogic_Show() {}
void KVRGameWorld::Dialog_HelpQuest_Show() {}
void KVRGameWorld::Dialog_HelpRelax_Show() {}

int OnInGameMenuHelp(GVGUIWindow*, int, int)
{
    return 1;
}
