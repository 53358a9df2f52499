#pragma once

// One record of the bordered copy of the grid used to find groups.
struct KVRSnapshotCell
{
    // Crystal type, -1 for a hole, an empty cell or the border.
    int type = -1;
    int x = 0;
    int y = 0;
    int popped = 0;
    int filled = 0;
};
