// Design space to screen pixels.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"

// Turns 1024 by 768 design units into pixels, either by the size in the engine settings, read
// afresh on each call, or by the stored uiScaleX and uiScaleY.
int KVRGameWorld::ScreenWidth()
{
    const GVEngineSettings* settings = GetEngineSettings();
    // Without settings the design width stands in, a scale of 1.
    return settings ? settings->Width : 1024;
}

int KVRGameWorld::ScreenHeight()
{
    const GVEngineSettings* settings = GetEngineSettings();
    return settings ? settings->Height : 768;
}

int KVRGameWorld::ScreenScaleX(int v)
{
    // Truncates toward zero: at width 1280, 5 gives 6400 / 1024 = 6.25, so 6.
    return static_cast<int>(static_cast<float>(ScreenWidth() * v) * (1.0f / 1024.0f));
}

int KVRGameWorld::ScreenScaleY(int v)
{
    return static_cast<int>(static_cast<float>(ScreenHeight() * v) * (1.0f / 768.0f));
}

int KVRGameWorld::ScaleX(int v)
{
    return static_cast<int>(static_cast<float>(v) * uiScaleX);
}

int KVRGameWorld::ScaleY(int v)
{
    // A new height in the settings changes nothing here until uiScaleY itself is set.
    return static_cast<int>(static_cast<float>(v) * uiScaleY);
}
