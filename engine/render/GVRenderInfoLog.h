#pragma once

#include "engine/core/GVString.h"

class GVIRenderSystem;

// Writes the "GPU info" table of an initialised render system into the log:
// its API name and the device, vendor and version texts it found, then the
// capabilities as the render system itself answers them.
void GVLogRenderInfo(GVIRenderSystem& renderSystem, const char* api, const GVString& device,
                     const GVString& vendor, const GVString& version);
