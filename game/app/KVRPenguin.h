#pragma once

#include <cstdint>
#include <string>

// One Quest penguin (a life) standing at the top right of the game screen,
// with its idle and dance animation state.
struct KVRPenguin
{
    // Lower-left corner in screen pixels.
    int32_t x = 0;
    int32_t y = 0;
    // Key of its picture in the kept texture cache.
    std::string textureKey;
    int32_t width = 0;
    int32_t height = 0;
    // 0 idle, 1 blink, 2 fidget, 3 dance.
    int32_t animation = 0;
    // Seconds left before the next idle animation.
    float idleTimer = 0.0f;
    // Seconds gathered toward the next frame; negative delays the start.
    float frameClock = 0.0f;
    // Picture cell drawn, 0..9.
    int32_t frame = 0;
    // Position in the running frame sequence.
    int32_t step = 0;
};
