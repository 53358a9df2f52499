#include "platform/window/GVWindowPeers.h"

#include "engine/core/GVServices.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"

// The sound manager's accessor is never null (a silent one stands in).
void GVWindowPauseSound() { GetSoundManager()->Pause(); }

void GVWindowResumeSound() { GetSoundManager()->Resume(); }

void GVWindowTellWorld(int active)
{
    // The world exists only while the game runs.
    if (!g_World)
        return;
    if (active)
        g_World->App_Activate();
    else
        g_World->App_Deactivate();
}

void GVWindowResizeRenderSystem()
{
    // No render system exists yet when the window reports its first size.
    if (GVIRenderSystem* renderSystem = GetRenderSystem())
        renderSystem->OnWndResize();
}
