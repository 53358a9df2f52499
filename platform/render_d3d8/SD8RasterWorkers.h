#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The device's raster threads, each running the pool's one job at every
// start. Start wakes every worker and returns at once, so the calling thread
// can present a frame while the workers draw the next. The pool does not wait
// for its workers: the job takes its work from its context (an SD8BandQueue)
// and returns when none is left, and the caller learns from the context that
// the work is done, taking what is left itself rather than waiting for a
// worker that the system has not run yet. So a worker may still be in a job,
// finding nothing to take, after its work is over. The threads sleep between
// jobs. They run in the system's batch turns, so that one woken waits for a
// free core or its turn rather than putting aside a thread already running.
class SD8RasterWorkers
{
public:
    using Job = void (*)(void* context, int worker, int workerCount);

    // count >= 1 threads are started, to run job(context) at every start.
    // The context lives as long as the pool: a worker late to a start reads
    // it after its work is over. The starts are counted on from
    // `startsBefore`, which only a test sets, to see the count pass its top.
    SD8RasterWorkers(int count, Job job, void* context, uint32_t startsBefore = 0);
    // Joins the threads, each once out of its job.
    ~SD8RasterWorkers();
    SD8RasterWorkers(const SD8RasterWorkers&) = delete;
    SD8RasterWorkers& operator=(const SD8RasterWorkers&) = delete;

    int GetCount() const { return m_Count; }
    // Every worker runs the job once more, after the job it is in if any,
    // and sees what the caller wrote before the start.
    void Start();

private:
    void ThreadMain(int worker, uint32_t seen);

    const int m_Count;
    std::vector<std::thread> m_Threads;
    const Job m_Job;
    void* const m_Context;
    // The workers wait on the count of starts, which a start raises (a
    // release the workers acquire): woken together, they take no lock, so
    // none waits behind another that the system has not run yet.
    std::atomic<uint32_t> m_Starts;
    std::atomic<bool> m_Quit{false};
};
