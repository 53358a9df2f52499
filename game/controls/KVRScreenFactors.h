#pragma once

// The window's size over the design size, kx = width / 1024 and ky = height /
// 768 from the engine settings (1 each without settings), for the controls
// whose measures follow the screen at every size rather than the interface
// factors. Each design length is truncated toward zero on its own before it
// is added to a position.
struct KVRScreenFactors
{
    float kx = 1.0f;
    float ky = 1.0f;

    static KVRScreenFactors Current();
    int X(float v) const { return static_cast<int>(v * kx); }
    int Y(float v) const { return static_cast<int>(v * ky); }
};
