#pragma once

#include <cstdint>

// The system's clocks, each behind a replaceable source so tests can fix time.

// Local date and time in the eight 16-bit fields the game stores (trophy dates).
struct GVSystemTime
{
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t DayOfWeek = 0; // Sunday is 0
    uint16_t Day = 0;
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};

using GVTickSource = uint32_t (*)();
using GVLocalTimeSource = GVSystemTime (*)();

// Milliseconds of a monotonic clock, wrapping at 2^32 (about 49.7 days).
uint32_t GVGetTickCount();
GVSystemTime GVGetLocalTime();

// Install a source; null puts the system clock back. Both return the previous one.
GVTickSource GVSetTickSource(GVTickSource source);
GVLocalTimeSource GVSetLocalTimeSource(GVLocalTimeSource source);
