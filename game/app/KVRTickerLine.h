#pragma once

#include <string>

// One credits line crossing the main menu.
struct KVRTickerLine
{
    // Left edge in window pixels.
    float x = 0.0f;
    // Height above the bottom edge in pixels.
    float y = 0.0f;
    std::string text;
};
