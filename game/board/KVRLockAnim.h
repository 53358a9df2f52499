#pragma once

// A lock arriving on a cell (kind 1: carries the cell) or breaking at a point
// (kind 0: carries the point).
struct KVRLockAnim
{
    int row = 0;
    int column = 0;
    float age = 0.0f;
    int x = 0;
    int y = 0;
    int kind = 0;
};
