#include "platform/render_d3d8/SD8WorkerGovernor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A machine where a frame with n workers takes times[n] microseconds: the
// governor is fed `frames` frames of it and must keep its count in the pool.
// Returns how many of the frames ran with each count.
std::vector<int> Feed(SD8WorkerGovernor& governor, const std::vector<uint32_t>& times, int frames)
{
    std::vector<int> spent(times.size());
    for (int frame = 0; frame < frames; ++frame)
    {
        const int active = governor.GetActive();
        EXPECT_GE(active, 0);
        EXPECT_LT(active, static_cast<int>(times.size()));
        if (active < 0 || active >= static_cast<int>(times.size()))
            return spent;
        ++spent[static_cast<size_t>(active)];
        governor.Record(times[static_cast<size_t>(active)]);
    }
    return spent;
}

// Feeds frames of the same machine until the governor wakes `count` workers,
// or 10 s of them have gone by; returns the microseconds it took.
uint64_t MicrosUntil(SD8WorkerGovernor& governor, const std::vector<uint32_t>& times, int count)
{
    uint64_t micros = 0;
    while (governor.GetActive() != count && micros < 10000000)
    {
        const uint32_t frame = times[static_cast<size_t>(governor.GetActive())];
        governor.Record(frame);
        micros += frame;
    }
    return micros;
}

TEST(SD8WorkerGovernor, SettlesOnTheCountWithTheShortestFrames)
{
    struct Case
    {
        const char* machine;
        std::vector<uint32_t> times; // by worker count, 0 to the pool
        int best;
    };
    const Case cases[] = {
        {"quiet", {8000, 4500, 3200, 2600}, 3},
        {"busy: the caller alone is fastest", {5000, 6000, 7800, 8100}, 0},
        {"one worker is best", {9000, 5000, 6500, 8000}, 1},
        {"two workers are best", {9000, 5000, 4000, 4600}, 2},
        {"no difference keeps them all", {5000, 5000, 5000, 5000}, 3},
        {"a difference below the noise keeps them all", {4950, 4950, 4950, 5000}, 3},
        {"a step below the noise keeps the count it came to", {5700, 6000, 8000, 8000}, 1},
        {"a step that does not beat the noise, and the caller alone beyond it", {5000, 6000, 8000, 8000}, 0},
        {"a pool of one", {6000, 4000}, 1},
        {"a pool of none", {6000}, 0},
        {"two workers beat one, which beats the caller alone", {9000, 5000, 3900, 4600}, 2},
    };
    for (const Case& c : cases)
    {
        SD8WorkerGovernor governor(static_cast<int>(c.times.size()) - 1);
        const std::vector<int> first = Feed(governor, c.times, 2000);
        // Settled: the trials of other counts are a few frames in a hundred.
        const std::vector<int> spent = Feed(governor, c.times, 2000);
        EXPECT_GE(spent[static_cast<size_t>(c.best)], 1800) << c.machine;
        // It tells what it chose, as a bench prints it.
        for (int count = 0; count <= governor.GetPool(); ++count)
            EXPECT_EQ(governor.GetFramesAt(count), static_cast<uint32_t>(first[static_cast<size_t>(count)] +
                                                                          spent[static_cast<size_t>(count)]))
                << c.machine << ", " << count << " workers";
        EXPECT_EQ(governor.GetFramesAt(-1) + governor.GetFramesAt(governor.GetPool() + 1), 0u) << c.machine;
    }
}

TEST(SD8WorkerGovernor, ASettledCountIsTriedSeldomAndWithoutSlowFrames)
{
    struct Case
    {
        const char* machine;
        std::vector<uint32_t> times; // by worker count, 0 to the pool
    };
    const Case cases[] = {
        {"quiet", {8000, 4500, 3200, 2600}},
        {"busy", {5000, 6000, 7800, 8100}},
        {"two workers are best", {9000, 5000, 4000, 4600}},
        {"a step that does not beat the noise", {5000, 6000, 8000, 8000}},
    };
    for (const Case& c : cases)
    {
        SD8WorkerGovernor governor(static_cast<int>(c.times.size()) - 1);
        const uint32_t best = *std::min_element(c.times.begin(), c.times.end());
        for (int stage = 0; stage < 2; ++stage)
        {
            int trials = 0, slow = 0;
            uint64_t elapsed = 0;
            bool onTrial = false;
            for (int frame = 0; frame < 4000; ++frame)
            {
                const uint32_t micros = c.times[static_cast<size_t>(governor.GetActive())];
                trials += micros != best && !onTrial;
                onTrial = micros != best;
                slow += micros > 2 * best;
                elapsed += micros;
                governor.Record(micros);
            }
            // From the first frame: a slow frame is one more than twice the
            // best count's, as the bench counts them against the median.
            EXPECT_EQ(slow, 0) << c.machine << ", stage " << stage;
            // Settled: a round of trials every 4 s at most, rather than every
            // half second.
            if (stage == 1)
            {
                EXPECT_LE(trials, static_cast<int>(elapsed / 4000000) + 1) << c.machine;
            }
        }
    }
}

TEST(SD8WorkerGovernor, ChoosesTheCountWhoseFramesComeSoonestOnAverage)
{
    // A busy machine hands out cores in time slices: with workers, a few
    // short frames, then one that waited for a core. Their median says the
    // full count is fastest; the player sees fewer frames a second than with
    // the caller alone, whose frames never wait for another thread.
    const std::vector<std::vector<uint32_t>> slices = {
        {3600}, {1000, 9000}, {500, 500, 12500}, {500, 500, 12500}};
    SD8WorkerGovernor governor(3);
    std::vector<size_t> next(slices.size());
    std::vector<int> spent(slices.size());
    for (int frame = 0; frame < 4000; ++frame)
    {
        const size_t active = static_cast<size_t>(governor.GetActive());
        ASSERT_LT(active, slices.size());
        const std::vector<uint32_t>& pattern = slices[active];
        if (frame >= 2000)
            ++spent[active];
        governor.Record(pattern[next[active]++ % pattern.size()]);
    }
    EXPECT_GE(spent[0], 1900);
}

TEST(SD8WorkerGovernor, FollowsALoadThatComesAndGoesWithinASecondOrSo)
{
    const std::vector<uint32_t> quiet = {8000, 4500, 3200, 2600};
    const std::vector<uint32_t> busy = {5000, 6000, 7800, 8100};
    // However long the count has settled and its trials backed off.
    for (const int settle : {1000, 5000})
    {
        SD8WorkerGovernor governor(3);
        EXPECT_EQ(governor.GetActive(), 3);
        for (const auto& [times, best] : {std::pair{busy, 0}, std::pair{quiet, 3}, std::pair{busy, 0}})
        {
            const uint64_t micros = MicrosUntil(governor, times, best);
            EXPECT_EQ(governor.GetActive(), best) << "settled " << settle;
            EXPECT_LT(micros, 2000000u) << "to " << best << " workers, settled " << settle;
            Feed(governor, times, settle);
        }
    }
}
} // namespace
