#include "platform/render_d3d8/SD8RasterWorkers.h"

#include "platform/render_d3d8/SD8BandQueue.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

// What each worker made of the starts: its runs of the job, and the number of
// the start its last run saw. The number is a plain int that the test writes
// before a start and the workers read in their run, so ThreadSanitizer sees a
// race if a start does not publish it.
struct Runs
{
    static constexpr int kWorkers = 8;
    int Start = 0;
    std::atomic<int> Count[kWorkers] = {};
    int Seen[kWorkers] = {};
    // Worker 0 is held in its first run while Hold is set.
    std::atomic<bool> Hold{false};
    std::atomic<bool> Held{false};

    static void Work(void* context, int worker, int)
    {
        auto* runs = static_cast<Runs*>(context);
        runs->Seen[worker] = runs->Start;
        if (worker == 0 && runs->Count[0].load() == 0 && runs->Hold.load())
        {
            runs->Held.store(true);
            while (runs->Hold.load())
                std::this_thread::yield();
        }
        runs->Count[worker].fetch_add(1);
    }
    // Whether every one of `workers` has run `count` times, waiting for it a
    // long while: a start lost fails here rather than hanging the test.
    bool AllRan(int workers, int count) const
    {
        return Within([&] {
            for (int worker = 0; worker < workers; ++worker)
                if (Count[worker].load() < count)
                    return false;
            return true;
        });
    }
    static bool Within(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};

// The top of the pool's count of starts. The tables count from none and from
// at or just below the top, where a worker that ordered the counts rather
// than seeing them change would sleep through the starts past it.
constexpr uint32_t kTop = UINT32_MAX;

std::string Case(int workers, uint32_t startsBefore)
{
    return std::to_string(workers) + " workers, counting from " + std::to_string(startsBefore);
}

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

// Labelled tsan: a start made as soon as the pool is, before the system has
// run its workers, is run by each of them once.
TEST(SD8RasterWorkers, AStartBeforeTheWorkersFirstRunIsNotLost)
{
    for (const int count : {1, 3, 8})
        for (const uint32_t before : {0u, kTop})
            for (int pool = 0; pool < 20; ++pool)
            {
                SCOPED_TRACE(Case(count, before) + ", pool " + std::to_string(pool));
                Runs runs;
                auto workers = std::make_unique<SD8RasterWorkers>(count, Runs::Work, &runs, before);
                runs.Start = 1;
                workers->Start();
                ASSERT_TRUE(runs.AllRan(count, 1));
                workers.reset();
                for (int worker = 0; worker < count; ++worker)
                {
                    EXPECT_EQ(runs.Count[worker].load(), 1) << "worker " << worker;
                    EXPECT_EQ(runs.Seen[worker], 1) << "worker " << worker;
                }
            }
}

// Labelled tsan: starts one after another, on either side of the counter's
// top: every worker runs once a start and sees what was written before it.
TEST(SD8RasterWorkers, EveryWorkerRunsOnceAStartAndSeesWhatCameBeforeIt)
{
    for (const int count : {1, 3})
        for (const uint32_t before : {0u, kTop - 4, kTop})
        {
            SCOPED_TRACE(Case(count, before));
            Runs runs;
            auto workers = std::make_unique<SD8RasterWorkers>(count, Runs::Work, &runs, before);
            for (int start = 1; start <= 10; ++start)
            {
                runs.Start = start;
                workers->Start();
                ASSERT_TRUE(runs.AllRan(count, start)) << "start " << start;
                for (int worker = 0; worker < count; ++worker)
                {
                    EXPECT_EQ(runs.Count[worker].load(), start) << "worker " << worker;
                    EXPECT_EQ(runs.Seen[worker], start) << "worker " << worker;
                }
            }
        }
}

// Labelled tsan: the starts made while a worker is held in its job, past the
// counter's top or not, come to one run more once it is let go, and that run
// sees what was written before the latest.
TEST(SD8RasterWorkers, AWorkerHeldThroughManyStartsRunsOnceMoreForTheLatest)
{
    for (const uint32_t before : {0u, kTop - 500})
    {
        SCOPED_TRACE(Case(1, before));
        Runs runs;
        runs.Hold.store(true);
        auto workers = std::make_unique<SD8RasterWorkers>(1, Runs::Work, &runs, before);
        runs.Start = 1;
        workers->Start();
        ASSERT_TRUE(Runs::Within([&] { return runs.Held.load(); }));
        for (int start = 2; start <= 1000; ++start)
        {
            runs.Start = start;
            workers->Start();
        }
        runs.Hold.store(false);
        ASSERT_TRUE(runs.AllRan(1, 2));
        workers.reset();
        EXPECT_EQ(runs.Count[0].load(), 2);
        EXPECT_EQ(runs.Seen[0], 1000);
    }
}

// Labelled tsan: the pool destroyed while its workers wait, whether they have
// run a job or not (or the system has run them at all yet), and with the wake
// that ends them past the counter's top or not: the destructor returns, and
// no worker runs the job for it.
TEST(SD8RasterWorkers, DestroyedWhileItsWorkersWaitThePoolRunsNoJobForIt)
{
    for (const int count : {1, 3, 8})
        for (const uint32_t before : {0u, kTop - 1, kTop})
            for (const int starts : {0, 2})
                for (int pool = 0; pool < 10; ++pool)
                {
                    SCOPED_TRACE(Case(count, before) + ", " + std::to_string(starts) + " starts");
                    Runs runs;
                    auto workers = std::make_unique<SD8RasterWorkers>(count, Runs::Work, &runs, before);
                    for (int start = 1; start <= starts; ++start)
                    {
                        runs.Start = start;
                        workers->Start();
                        ASSERT_TRUE(runs.AllRan(count, start));
                    }
                    workers.reset();
                    for (int worker = 0; worker < count; ++worker)
                        EXPECT_EQ(runs.Count[worker].load(), starts) << "worker " << worker;
                }
}
} // namespace
