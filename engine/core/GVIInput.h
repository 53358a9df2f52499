#pragma once

#include "engine/core/GVObject.h"

#include <cstdint>

// Input event types.
enum GVInputEventType : int32_t
{
    GV_INPUT_MOUSE_DOWN = 0,
    GV_INPUT_MOUSE_UP = 1,
    GV_INPUT_MOUSE_MOVE = 2,
    GV_INPUT_MOUSE_WHEEL = 3,
    GV_INPUT_KEY_DOWN = 4,
    GV_INPUT_KEY_UP = 5,
};

// One input event: a button number 1..3; x and y movement, one axis per event
// (y positive downward); wheel movement; or a DirectInput scan code.
struct GVInputEvent
{
    int32_t Type = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
};

// Keyboard and mouse. Update appends the frame's events at the back of the
// queue; events are read newest first.
class GVIInput : public GVObject
{
public:
    // Nonzero on success; logs its own error naming the failed step.
    virtual int Init() = 0;
    virtual void Update() = 0;
    virtual uint32_t GetEventCount() = 0;
    // Copies the newest event to out (may be null) and removes it; 0 when empty.
    virtual int PopEvent(GVInputEvent* out) = 0;
    // Copies the index-th event counted from the newest; 0 when empty.
    virtual int GetEvent(GVInputEvent* out, uint32_t index) = 0;
    // 0x80 while the key is down after the last update, 0 otherwise.
    virtual int IsKeyDown(uint8_t scanCode) = 0;
    // 1 while the button (low byte: 1 left, 2 right, 3 middle) is down.
    virtual int IsMouseButtonDown(uint32_t button) = 0;
};
