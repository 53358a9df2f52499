/*
 * Reads the settings at each call, so a new window size counts from the next call on; 1280 x 960
 * gives 1.25 twice.
 */
#include "game/controls/KVRScreenFactors.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"

KVRScreenFactors KVRScreenFactors::Current()
{
    const GVEngineSettings* settings = GetEngineSettings();
    if (!settings)
        return KVRScreenFactors{};
    return KVRScreenFactors{static_cast<float>(settings->Width) * (1.0f / 1024.0f),
                            static_cast<float>(settings->Height) * (1.0f / 768.0f)};
}
