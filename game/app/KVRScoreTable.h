#pragma once

#include "game/app/KVRScoreRecord.h"

#include <cstdint>

// The ten best Quest scores, lowest first, and the row (counted from the best,
// -1 for none) of the score entered last.
struct KVRScoreTable
{
    KVRScoreRecord records[10];
    int32_t lastPlace = -1;
};
