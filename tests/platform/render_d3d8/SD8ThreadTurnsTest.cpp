#include "platform/render_d3d8/SD8ThreadTurns.h"
#include "tests/fakes/SharedCore.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <optional>
#include <thread>

namespace
{
// Each case on a thread of its own: the test's thread keeps its turns.
template <typename Case>
void OnAThreadOfItsOwn(Case run)
{
    std::thread thread(run);
    thread.join();
}

TEST(SD8ShortTurnsTest, TheThreadRunsInTheTurnAskedForAndInItsOwnAfter)
{
    OnAThreadOfItsOwn([] {
        const int thread = SD8ShortTurns::CallingThread();
        const uint32_t before = SD8ShortTurns::TurnOf(thread);
        std::optional<SD8ShortTurns> turns(std::in_place, 500u);
        if (!turns->IsGranted())
        {
            // A kernel without turns of a thread's own: nothing to give back.
            turns.reset();
            EXPECT_EQ(SD8ShortTurns::TurnOf(thread), before);
            return;
        }
        EXPECT_EQ(SD8ShortTurns::TurnOf(thread), 500u);
        EXPECT_NE(before, 500u);
        turns.reset();
        EXPECT_EQ(SD8ShortTurns::TurnOf(thread), before);
    });
}

TEST(SD8ShortTurnsTest, AThreadOfAnotherPolicyOrNoTurnAskedForIsLeftAlone)
{
    OnAThreadOfItsOwn([] {
        const int thread = SD8ShortTurns::CallingThread();
        const uint32_t before = SD8ShortTurns::TurnOf(thread);
        {
            const SD8ShortTurns none(0);
            EXPECT_FALSE(none.IsGranted());
            EXPECT_EQ(SD8ShortTurns::TurnOf(thread), before);
        }
        // A batch thread was made one on purpose.
        const sched_param parameters{};
        ASSERT_EQ(sched_setscheduler(0, SCHED_BATCH, &parameters), 0);
        {
            const SD8ShortTurns turns(500);
            EXPECT_FALSE(turns.IsGranted());
        }
        EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
    });
}

// A thread that sleeps waits for no core; one that shares its core with a
// busy thread waits about half the time.
TEST(SD8CoreWaitTest, TheShareOfTimeAThreadWaitsForACore)
{
    double asleep = -1, beside = -1;
    OnAThreadOfItsOwn([&] {
        SD8CoreWait wait;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        asleep = wait.Share();
        const SharedCore shared;
        wait.Share();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
             std::chrono::steady_clock::now() < end;)
        {
        }
        beside = wait.Share();
    });
    EXPECT_GE(asleep, 0.0);
    EXPECT_LT(asleep, 0.05);
    if (beside == 0.0)
        GTEST_SKIP() << "the system keeps no figures of a thread's wait for a core";
    EXPECT_GT(beside, 0.2);
    EXPECT_LE(beside, 1.0);
}
} // namespace
