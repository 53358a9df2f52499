/*
 * Reads time through two replaceable function pointers, so callers of the getters follow whichever
 * source was installed last.
 */
#include "engine/core/GVClock.h"

#include <ctime>

namespace
{
uint32_t SystemTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 345678901 ns give 2345; the cast below then keeps the low 32 bits, which makes the
    // count wrap.
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

GVSystemTime SystemLocalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    GVSystemTime result;
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    result.Year = static_cast<uint16_t>(local.tm_year + 1900);
    result.Month = static_cast<uint16_t>(local.tm_mon + 1);
    result.DayOfWeek = static_cast<uint16_t>(local.tm_wday);
    result.Day = static_cast<uint16_t>(local.tm_mday);
    result.Hour = static_cast<uint16_t>(local.tm_hour);
    result.Minute = static_cast<uint16_t>(local.tm_min);
    result.Second = static_cast<uint16_t>(local.tm_sec);
    result.Milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return result;
}

// Both pointers start at the system functions and the setters replace null with them, so the
// getters can call without a test.
GVTickSource g_TickSource = SystemTickCount;
GVLocalTimeSource g_LocalTimeSource = SystemLocalTime;
}

uint32_t GVGetTickCount() { return g_TickSource(); }
GVSystemTime GVGetLocalTime() { return g_LocalTimeSource(); }

GVTickSource GVSetTickSource(GVTickSource source)
{
    GVTickSource previous = g_TickSource;
    g_TickSource = source ? source : SystemTickCount;
    return previous;
}

GVLocalTimeSource GVSetLocalTimeSource(GVLocalTimeSource source)
{
    GVLocalTimeSource previous = g_LocalTimeSource;
    g_LocalTimeSource = source ? source : SystemLocalTime;
    return previous;
}
