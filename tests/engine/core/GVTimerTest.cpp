/*
 * Steps a FakeClock by exact amounts and checks the times a GVTimer reports. A test starts the
 * timer, advances the clock and calls Update(), which refreshes the total since the start or the
 * last reset and the delta since the update before.
 */
#include "engine/core/GVTimer.h"

#include "tests/fakes/FakeClock.h"

#include <gtest/gtest.h>

TEST(GVTimer, CountsTotalAndDeltaInMillisecondsAndSeconds)
{
    FakeClock clock(1000);
    GVTimer timer;
    timer.Start();
    clock.AdvanceMs(1500);
    timer.Update();
    EXPECT_EQ(1500u, timer.GetTimeMs());
    EXPECT_EQ(1500u, timer.GetDeltaMs());
    EXPECT_FLOAT_EQ(1.5f, timer.GetTime());
    // The clock has not moved since the last update, so the delta falls to 0 while the total stays
    // at 1500.
    timer.Update();
    EXPECT_EQ(0u, timer.GetDeltaMs());
    EXPECT_EQ(1500u, timer.GetTimeMs());
    EXPECT_FLOAT_EQ(0.0f, timer.GetDelta());
}

TEST(GVTimer, DoesNothingUntilStartedAndFreezesWhenStopped)
{
    FakeClock clock(0);
    GVTimer timer;
    timer.Update();
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    clock.AdvanceMs(40);
    timer.Update();
    timer.Stop();
    clock.AdvanceMs(1000);
    timer.Update();
    EXPECT_EQ(40u, timer.GetTimeMs());
    // Updating a stopped timer changes nothing at all: the last delta stays at 40 and is not
    // zeroed.
    EXPECT_EQ(40u, timer.GetDeltaMs());
}

TEST(GVTimer, ResetZeroesTheCountersAndKeepsItRunning)
{
    FakeClock clock(0);
    GVTimer timer;
    timer.Start();
    clock.AdvanceMs(5000);
    timer.Update();
    // Counting restarts at the clock's present time, so the 5000 ms before the reset don't come
    // back with the next update.
    timer.Reset();
    EXPECT_EQ(0u, timer.GetTimeMs());
    EXPECT_TRUE(timer.IsRunning());
    clock.AdvanceMs(16);
    timer.Update();
    EXPECT_EQ(16u, timer.GetTimeMs());
    EXPECT_EQ(16u, timer.GetDeltaMs());
}

TEST(GVTimer, SurvivesTheClockWrappingAround)
{
    FakeClock clock(0xFFFFFF00u);
    GVTimer timer;
    timer.Start();
    // In 32 bits 0xFFFFFF00 + 0x200 gives 0x100; the unsigned difference 0x100 - 0xFFFFFF00 is
    // 0x200 again, which is 512 ms.
    clock.AdvanceMs(0x200); // wraps past 2^32
    timer.Update();
    EXPECT_EQ(0x200u, timer.GetTimeMs());
    EXPECT_FLOAT_EQ(0.512f, timer.GetTime());
}
