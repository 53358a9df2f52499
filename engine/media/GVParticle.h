#pragma once

#include "engine/core/GVPoint.h"
#include "engine/render/GVColor.h"

// One particle of an emitter, held by value in the emitter's list. Positions
// before scaling are in the 1024 x 768 design space; Position and Corners are
// window pixels.
struct GVParticle
{
    GVVector2 Origin;
    float Angle = 0.0f; // emission angle, degrees
    float Life = 0.0f;  // seconds
    GVVector2 Velocity;
    float AngularSpeed = 0.0f; // degrees per second
    GVVector2 Acceleration;
    float AngularAcceleration = 0.0f;
    float SizeStart = 0.0f;
    float SizeEnd = 0.0f;
    float SpinStart = 0.0f;
    float SpinEnd = 0.0f;
    GVColor ColorStart{0, 0, 0, 255};
    GVColor ColorEnd{0, 0, 0, 255};
    float Remaining = 0.0f; // the particle dies when this is 0 or less
    float Age = 0.0f;
    float Size = 0.0f;
    GVColor Color{0, 0, 0, 255};
    GVVector2 Position;
    // (left, bottom), (right, bottom), (right, top), (left, top).
    GVPoint Corners[4];
};
