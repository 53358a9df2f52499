#include "bench/render_d3d8/CoreWait.h"

#include "tests/fakes/SharedCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
// A thread that sleeps waits for no core; one that shares its core with a
// busy thread waits about half the time.
TEST(CoreWaitTest, TheShareOfTimeAThreadWaitsForACore)
{
    double asleep = -1, beside = -1;
    // On a thread of its own: the test's thread is left as it was.
    std::thread([&] {
        CoreWait wait;
        // A sleep's figure holds the wait for a core once it wakes too, which
        // a loaded machine makes long now and then: the least of a few.
        for (int nap = 0; nap < 3; ++nap)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double share = wait.Share();
            asleep = nap == 0 ? share : std::min(asleep, share);
        }
        const SharedCore shared;
        wait.Share();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
             std::chrono::steady_clock::now() < end;)
        {
        }
        beside = wait.Share();
    }).join();
    EXPECT_GE(asleep, 0.0);
    EXPECT_LT(asleep, 0.05);
    if (beside == 0.0)
        GTEST_SKIP() << "the system keeps no figures of a thread's wait for a core";
    EXPECT_GT(beside, 0.2);
    EXPECT_LE(beside, 1.0);
}
} // namespace
