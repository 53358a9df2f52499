#pragma once

#include <cstdint>

// One full-screen mode of the display.
struct GVDisplayMode
{
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    int32_t RefreshRate = 0;

    bool operator==(const GVDisplayMode&) const = default;
};
