#pragma once

#include <cstdint>

// One cell of a help page's miniature board: where its crystal is now (pixels
// from the view's lower-left corner; the slot it belongs to is fixed by its
// place in the grid), its crystal, its burst animation and whether the slot
// carries a block of ice.
struct KVRFieldViewCell
{
    float x = 0.0f;
    float y = 0.0f;
    // Crystal type 0 .. 7, -1 for none.
    int32_t type = -1;
    int32_t bursting = 0;
    // Seconds gathered towards the next burst frame.
    float animTime = 0.0f;
    // Burst frame 0 .. 12; from 12 on the crystal is gone.
    int32_t animFrame = 0;
    // 0 while the slot carries ice.
    int32_t noIce = 1;
};
