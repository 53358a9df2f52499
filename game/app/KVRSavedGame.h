#pragma once

#include "game/app/KVRSavedCell.h"

#include <cstddef>
#include <cstdint>

// A saved Quest or Relax game inside a profile, stored byte for byte in the
// profiles file (1248 bytes). The four flags from wrongMove to hintUsed are kept
// up to date by the board and the trophy award while the mode is played, whether
// or not the game is saved later. The cells are in the board's grid order.
struct KVRSavedGame
{
    int32_t valid = 0;
    int32_t bonusCounts[5] = {0, 0, 0, 0, 0};
    int32_t levelIndex = 0;
    float playTime = 0.0f;
    int32_t wrongMove = 0;
    int32_t cleanLevels = 0;
    int32_t trophyAwarded = 0;
    // Quest only: a hint was used in the current location.
    int32_t hintUsed = 0;
    KVRSavedCell cells[100];
};

static_assert(sizeof(KVRSavedGame) == 1248);
static_assert(offsetof(KVRSavedGame, wrongMove) == 32);
static_assert(offsetof(KVRSavedGame, cells) == 48);
