/*
 * Compares integers only: with top 10 and height 5, y from 11 to 15 hits.
 */
#include "engine/core/GVPoint.h"

int PointInRect(int x, int y, int left, int top, int width, int height)
{
    return (x >= left && x <= left + width && y > top && y <= top + height) ? 1 : 0;
}

int IsPointInRect(int x, int y, int left, int top, int width, int height)
{
    return PointInRect(x, y, left, top, width, height);
}
