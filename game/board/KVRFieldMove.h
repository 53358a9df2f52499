#pragma once

// A shift found by the move search: the crystal at start ends at target, both
// in one row or one column.
struct KVRFieldMove
{
    int startX = 0;
    int startY = 0;
    int targetX = 0;
    int targetY = 0;
};
