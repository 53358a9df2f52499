#pragma once

#include "engine/core/GVClock.h"

#include <cstdint>

// Replaces the tick clock and the local time while it lives. Time moves only
// when the test says so.
class FakeClock
{
public:
    explicit FakeClock(uint32_t startMs = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void SetMs(uint32_t ms);
    void AdvanceMs(uint32_t ms);
    uint32_t NowMs() const;
    void SetLocalTime(const GVSystemTime& time);

private:
    GVTickSource m_PreviousTicks;
    GVLocalTimeSource m_PreviousLocalTime;
};
