// The black cover behind every screen change: the stored change runs in the
// frame in which the screen is fully covered, so no half-built screen shows.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVColor.h"
#include "engine/render/GVIRenderSystem.h"

namespace
{
// Opacity per second: about 0.51 s to black and as long back.
constexpr float kFadeSpeed = 500.0f;
constexpr float kOpaque = 255.0f;
}

int KVRGameWorld::Fade_Start(KVRFadeCallback callback)
{
    // A running fade keeps its own change; the new one is dropped.
    if (fadeActive)
        return 0;
    fadeCallback = callback;
    fadeActive = 1;
    fadeAlpha = 0.0f;
    fadeDirection = 1;
    return 1;
}

void KVRGameWorld::Fade_Update()
{
    if (!fadeActive)
        return;
    // The delta the previous screen update measured: the fade runs before
    // this frame's screen ticks the timer.
    const float step = kFadeSpeed * frameTimer.GetDelta();
    if (fadeDirection)
    {
        fadeAlpha += step;
        if (fadeAlpha < kOpaque)
            return;
        fadeAlpha = kOpaque;
        if (fadeCallback)
            fadeCallback();
        // The change may have loaded for seconds; tick again so the next
        // screen update measures from its end, not from the last frame.
        frameTimer.Update();
        fadeDirection = 0;
    }
    else
    {
        fadeAlpha -= step;
        if (fadeAlpha > 0.0f)
            return;
        fadeAlpha = 0.0f;
        fadeActive = 0;
        fadeDirection = 1;
    }
}

void KVRGameWorld::Fade_Render()
{
    if (!fadeActive)
        return;
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    render->DisableTexturing();
    render->SetColor(GVColor(0, 0, 0, static_cast<uint8_t>(fadeAlpha)));
    render->DrawRect(0, 0, ScreenWidth(), ScreenHeight(), 1, 0.0f);
    render->SetColor(GVColor(255, 255, 255, 255));
    render->EnableTexturing();
}
