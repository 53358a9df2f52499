#pragma once

#include <cstdint>
#include <string>

// A penguin on its way off the screen after a life was lost.
struct KVRFlyingSprite
{
    // Lower-left corner in screen pixels.
    float x = 0.0f;
    float y = 0.0f;
    std::string textureKey;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels per second.
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    // Pixels per second squared.
    float accelerationX = 0.0f;
    float accelerationY = 0.0f;
};
