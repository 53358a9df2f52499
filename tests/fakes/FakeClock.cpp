/*
 * Feeds the engine's clock from values kept at file scope, which the plain source functions can
 * read without an object. The constructor sets the start time before installing the sources and
 * keeps the previous ones for the destructor.
 */
#include "tests/fakes/FakeClock.h"

namespace
{
uint32_t g_FakeMs = 0;
GVSystemTime g_FakeLocalTime{2026, 1, 4, 1, 9, 5, 3, 0};

uint32_t FakeTicks() { return g_FakeMs; }
GVSystemTime FakeLocalTime() { return g_FakeLocalTime; }
}

FakeClock::FakeClock(uint32_t startMs)
{
    g_FakeMs = startMs;
    m_PreviousTicks = GVSetTickSource(FakeTicks);
    m_PreviousLocalTime = GVSetLocalTimeSource(FakeLocalTime);
}

FakeClock::~FakeClock()
{
    GVSetTickSource(m_PreviousTicks);
    GVSetLocalTimeSource(m_PreviousLocalTime);
}

void FakeClock::SetMs(uint32_t ms) { g_FakeMs = ms; }
// Unsigned addition wraps: 0xFFFFFFF0 advanced by 0x20 gives 0x10.
void FakeClock::AdvanceMs(uint32_t ms) { g_FakeMs += ms; }
uint32_t FakeClock::NowMs() const { return g_FakeMs; }
void FakeClock::SetLocalTime(const GVSystemTime& time) { g_FakeLocalTime = time; }
