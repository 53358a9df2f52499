// Design space to screen pixels.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"

// Without installed settings the window is taken to be the design size.
int KVRGameWorld::ScreenScaleX(int v)
{
    const GVEngineSettings* settings = GetEngineSettings();
    const int width = settings ? settings->Width : 1024;
    return static_cast<int>(static_cast<float>(width * v) * (1.0f / 1024.0f));
}

int KVRGameWorld::ScreenScaleY(int v)
{
    const GVEngineSettings* settings = GetEngineSettings();
    const int height = settings ? settings->Height : 768;
    return static_cast<int>(static_cast<float>(height * v) * (1.0f / 768.0f));
}

int KVRGameWorld::ScaleX(int v)
{
    return static_cast<int>(static_cast<float>(v) * uiScaleX);
}

int KVRGameWorld::ScaleY(int v)
{
    return static_cast<int>(static_cast<float>(v) * uiScaleY);
}
