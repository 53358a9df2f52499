#pragma once

// A block of ice broken off a help board's cell: it spins, flies off under its
// own gravity and fades out over its second half. Pixels relative to the view,
// seconds, degrees.
struct KVRFieldViewEffect
{
    // The centre now and at the start.
    float x = 0.0f;
    float y = 0.0f;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // 0 .. 1.
    float alpha = 0.0f;
    float remaining = 0.0f;
    // Degrees per second.
    float spin = 0.0f;
    // Start velocity (pixels per second) and acceleration (per second squared).
    float vx = 0.0f;
    float vy = 0.0f;
    float ax = 0.0f;
    float ay = 0.0f;
    float elapsed = 0.0f;
    float spare = 0.0f;
};
