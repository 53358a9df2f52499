#pragma once

// A grid position as grid row (9 - y) and column (x).
struct KVRCellPos
{
    int row = 0;
    int column = 0;
};
