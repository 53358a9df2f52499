#include "platform/window/GVWindowPeers.h"

#include "game/app/KVRGameWorld.h"

// The sound manager and the render interface are connected here as their
// areas arrive; until then the window has no one else to tell.
void GVWindowPauseSound() {}
void GVWindowResumeSound() {}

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

void GVWindowResizeRenderSystem() {}
