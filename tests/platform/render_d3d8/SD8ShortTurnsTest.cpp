#include "platform/render_d3d8/SD8ShortTurns.h"

#include <gtest/gtest.h>
#include <sched.h>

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
} // namespace
