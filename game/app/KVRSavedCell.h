#pragma once

#include <cstdint>

// One board cell as a saved game keeps it: crystal kind 0..7 (-1 for an empty
// or missing cell), ice level 0..3 and the lock flag. 12 bytes in the profiles file.
struct KVRSavedCell
{
    int32_t type = -1;
    int32_t ice = 0;
    int32_t lock = 0;
};

static_assert(sizeof(KVRSavedCell) == 12);
