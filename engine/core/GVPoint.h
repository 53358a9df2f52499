#pragma once

struct GVPoint
{
    int x = 0;
    int y = 0;

    // Moves the point itself and returns a copy of the moved point.
    GVPoint Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
};

struct GVVector2
{
    float x = 0.0f;
    float y = 0.0f;

    GVVector2 Scale(float f) const { return GVVector2{x * f, y * f}; }
    // The sum of both vectors; neither changes.
    GVVector2 Add(const GVVector2& other) const { return GVVector2{x + other.x, y + other.y}; }
};

// The hit test in the bottom-left-origin space: the left, right and upper edges
// belong to the rectangle, the lower edge (y == top) does not. One test under two
// names: the GUI, the board and the screens use the first; the skinned controls
// and the scroll bar the second.
int PointInRect(int x, int y, int left, int top, int width, int height);
int IsPointInRect(int x, int y, int left, int top, int width, int height);
