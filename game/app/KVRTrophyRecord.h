#pragma once

#include "engine/core/GVClock.h"

#include <cstdint>

// One of the sixteen trophies of a profile: earned flag and the local time it
// was earned (read only while earned is 1). 20 bytes in the profiles file.
struct KVRTrophyRecord
{
    int32_t earned = 0;
    GVSystemTime earnedAt;
};

static_assert(sizeof(GVSystemTime) == 16);
static_assert(sizeof(KVRTrophyRecord) == 20);
