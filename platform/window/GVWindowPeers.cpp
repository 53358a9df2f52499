#include "platform/window/GVWindowPeers.h"

#include "engine/core/GVServices.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVIRenderSystem.h"

// The sound manager's accessor is never null (a silent one stands in).
void GVWindowPauseSound() { GetSoundManager()->Pause(); }

void GVWindowResumeSound() { GetSoundManager()->Resume(); }

void GVWindowResizeRenderSystem()
{
    // No render system exists yet when the window reports its first size.
    if (GVIRenderSystem* renderSystem = GetRenderSystem())
        renderSystem->OnWndResize();
}
