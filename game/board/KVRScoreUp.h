#pragma once

// A floating score or combo message rising over the board.
struct KVRScoreUp
{
    KVRScoreUp(float x_, float y_, float width_, float height_, int frame_, float lifetime_)
        : x(x_), y(y_), width(width_), height(height_), lifetime(lifetime_), frame(frame_)
    {
    }

    float x;
    float y;
    float width;
    float height;
    float age = 0.0f;
    float lifetime;
    // 0..8 combo step messages, 9 and 10 the several-groups messages.
    int frame;
};
