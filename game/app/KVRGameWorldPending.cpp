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

int OnMainMenuHelp(GVGUIWindow*, int, int)
{
    return 1;
}

// Called by the game flow.
void KVRGameWorld::Dialog_HelpLogic_Show() {}
void KVRGameWorld::Dialog_HelpQuest_Show() {}
void KVRGameWorld::Dialog_HelpRelax_Show() {}

int OnInGameMenuHelp(GVGUIWindow*, int, int)
{
    return 1;
}
