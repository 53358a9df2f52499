#pragma once

#include <cstdint>

// One line of the high-score table: a score and a zero-terminated name of at
// most 19 characters; 24 bytes in the high-score file.
struct KVRScoreRecord
{
    int32_t score = 0;
    char name[20] = {};
};

static_assert(sizeof(KVRScoreRecord) == 24);
