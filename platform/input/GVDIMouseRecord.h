#pragma once

#include <cstdint>

// Offsets of the buffered mouse records, as in DirectInput's extended mouse
// state: three axes, then eight buttons.
enum GVDIMouseOffset : uint32_t
{
    GV_DIMOFS_X = 0,
    GV_DIMOFS_Y = 4,
    GV_DIMOFS_Z = 8,
    GV_DIMOFS_BUTTON0 = 12,
    GV_DIMOFS_BUTTON1 = 13,
    GV_DIMOFS_BUTTON2 = 14,
    GV_DIMOFS_BUTTON7 = 19,
};

// One buffered mouse record: relative movement (signed, stored in Data) or a
// button state (0x80 down, 0 up).
struct GVDIMouseRecord
{
    uint32_t Offset = 0;
    uint32_t Data = 0;
};
