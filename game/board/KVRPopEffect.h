#pragma once

// An ice shard flying off a bursting crystal whose cell lost one ice level.
struct KVRPopEffect
{
    float x = 0.0f;
    float y = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    // The cell size.
    float width = 0.0f;
    float height = 0.0f;
    float alpha = 1.0f;
    // Seconds left.
    float timeLeft = 1.0f;
    float spin = 0.0f;
    // Pixels per second (and per second squared), not scaled to the screen.
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float accelerationX = 0.0f;
    float accelerationY = 0.0f;
    float age = 0.0f;
    // The ice level before it melted.
    int ice = 0;
};
