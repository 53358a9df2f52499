#include "platform/render_d3d8/SD8RasterWorkers.h"

#include "platform/render_d3d8/SD8BandQueue.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
// Jobs of bands taken by the workers and the caller alike, as the device
// takes its bands: each band marks itself with the job's number.
struct Jobs
{
    SD8BandQueue Bands;
    std::vector<std::atomic<int>> Marks = std::vector<std::atomic<int>>(64);
    int Number = 0;
    // Held at the first band a worker takes, while Hold is set.
    std::atomic<bool> Hold{false};
    std::atomic<bool> Held{false};
    // Workers that have run the job to its end and gone back to the pool.
    std::atomic<int> Left{0};

    void Take(bool worker)
    {
        for (int band; Bands.Take(&band);)
        {
            if (worker && Hold.load())
            {
                Held.store(true);
                while (Hold.load())
                    std::this_thread::yield();
            }
            Marks[static_cast<size_t>(band)].fetch_add(Number + 1);
            Bands.Finish();
        }
    }
    static void Work(void* context, int, int)
    {
        auto* jobs = static_cast<Jobs*>(context);
        jobs->Take(true);
        jobs->Left.fetch_add(1);
    }
};

// Labelled tsan: workers late to a job take nothing of it, or bands of the next.
TEST(SD8RasterWorkers, EveryBandOfEveryJobIsDrawnOnceWhoeverTakesIt)
{
    struct Case
    {
        int workers, bands;
    };
    const Case cases[] = {{1, 1}, {1, 48}, {3, 0}, {3, 1}, {3, 48}, {8, 5}, {8, 64}};
    for (const Case& c : cases)
    {
        Jobs jobs;
        auto workers = std::make_unique<SD8RasterWorkers>(c.workers, Jobs::Work, &jobs);
        for (int job = 0; job < 200; ++job)
        {
            jobs.Number = job;
            for (std::atomic<int>& mark : jobs.Marks)
                mark.store(0);
            jobs.Bands.Open(c.bands);
            workers->Start();
            // The caller's part: what is left, then the bands being drawn.
            jobs.Take(false);
            jobs.Bands.WaitOver();
            ASSERT_TRUE(jobs.Bands.Over());
            for (int band = 0; band < 64; ++band)
                ASSERT_EQ(jobs.Marks[static_cast<size_t>(band)].load(), band < c.bands ? job + 1 : 0)
                    << c.workers << " workers, " << c.bands << " bands, job " << job << ", band " << band;
        }
        workers.reset();
    }
}

// Labelled tsan: a worker the system does not run does not hold the job.
TEST(SD8RasterWorkers, TheCallerDrawsWhatAHeldWorkerLeavesAndWaitsOnlyForItsBand)
{
    Jobs jobs;
    auto workers = std::make_unique<SD8RasterWorkers>(1, Jobs::Work, &jobs);
    jobs.Hold.store(true);
    jobs.Bands.Open(48);
    workers->Start();
    while (!jobs.Held.load())
        std::this_thread::yield();
    // The worker sits on one band: the caller draws the other 47.
    jobs.Take(false);
    int drawn = 0;
    for (const std::atomic<int>& mark : jobs.Marks)
        drawn += mark.load();
    EXPECT_EQ(drawn, 47);
    EXPECT_FALSE(jobs.Bands.Over());
    jobs.Hold.store(false);
    jobs.Bands.WaitOver();
    drawn = 0;
    for (const std::atomic<int>& mark : jobs.Marks)
        drawn += mark.load();
    EXPECT_EQ(drawn, 48);
    // Once the worker sleeps in the pool again, a job it is not started for
    // is the caller's alone: each band drawn once, and over as soon as the
    // caller has drawn it.
    while (jobs.Left.load() == 0)
        std::this_thread::yield();
    jobs.Number = 1;
    for (std::atomic<int>& mark : jobs.Marks)
        mark.store(0);
    jobs.Bands.Open(8);
    jobs.Take(false);
    EXPECT_TRUE(jobs.Bands.Over());
    for (int band = 0; band < 64; ++band)
        EXPECT_EQ(jobs.Marks[static_cast<size_t>(band)].load(), band < 8 ? 2 : 0) << "band " << band;
    workers.reset();
}

// A worker woken beside busy threads waits for a free core or its turn
// rather than putting aside the thread that presents.
TEST(SD8RasterWorkers, TheWorkersRunInBatchTurnsAndTheCallerKeepsItsOwn)
{
    struct Policies
    {
        std::atomic<int> Seen[3] = {-1, -1, -1};
        std::atomic<int> Left{0};
        static void Work(void* context, int worker, int)
        {
            auto* p = static_cast<Policies*>(context);
            p->Seen[worker].store(sched_getscheduler(0));
            p->Left.fetch_add(1);
        }
    } policies;
    const int before = sched_getscheduler(0);
    auto workers = std::make_unique<SD8RasterWorkers>(3, Policies::Work, &policies);
    workers->Start();
    while (policies.Left.load() < 3)
        std::this_thread::yield();
    workers.reset();
    for (int worker = 0; worker < 3; ++worker)
        EXPECT_EQ(policies.Seen[worker].load(), SCHED_BATCH) << "worker " << worker;
    EXPECT_EQ(sched_getscheduler(0), before);
}
} // namespace
