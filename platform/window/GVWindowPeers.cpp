#include "platform/window/GVWindowPeers.h"

#include "engine/core/GVServices.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"

void GVWindowPauseSound()
{
    if (GVSoundManager* sound = GetSoundManager())
        sound->Pause();
}

void GVWindowResumeSound()
{
    if (GVSoundManager* sound = GetSoundManager())
        sound->Resume();
}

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
