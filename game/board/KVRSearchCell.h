#pragma once

// One cell of the move search's copy of the board.
struct KVRSearchCell
{
    // Crystal type, -1 where there is no cell or no crystal.
    int type = -1;
    // The item's lock (Quest only).
    int lock = 0;
    // A locked cell lies in this cell's row run / column run.
    int rowLocked = 0;
    int columnLocked = 0;
};
