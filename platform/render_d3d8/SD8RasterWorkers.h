#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The device's raster threads. Start wakes every worker to run a job and
// returns at once, so the calling thread can present a frame while the
// workers draw the next. The pool does not wait for its workers: the job
// takes its work from its context (an SD8BandQueue) and returns when none is
// left, and the caller learns from the context that the work is done, taking
// what is left itself rather than waiting for a worker that the system has
// not run yet. So a worker may still be in a job, finding nothing to take,
// after its work is over. The threads sleep between jobs. They run in the
// system's batch turns, so that one woken waits for a free core or its turn
// rather than putting aside a thread already running.
class SD8RasterWorkers
{
public:
    using Job = void (*)(void* context, int worker, int workerCount);

    // count >= 1 threads are started.
    explicit SD8RasterWorkers(int count);
    // Joins the threads, each once out of its job.
    ~SD8RasterWorkers();
    SD8RasterWorkers(const SD8RasterWorkers&) = delete;
    SD8RasterWorkers& operator=(const SD8RasterWorkers&) = delete;

    int GetCount() const { return m_Count; }
    // Every worker runs job(context) once more, after the job it is in if
    // any. The context lives as long as the pool: a worker late to a job
    // reads it after its work is over. Starts come from one thread.
    void Start(Job job, void* context);

private:
    void ThreadMain(int worker);

    int m_Count;
    std::vector<std::thread> m_Threads;
    // The workers wait on the generation, which a start raises (odd while
    // its job and context are written): woken together, they take no lock,
    // so none waits behind another that the system has not run yet.
    std::atomic<uint32_t> m_Generation{0};
    std::atomic<Job> m_Job{nullptr};
    std::atomic<void*> m_Context{nullptr};
    std::atomic<bool> m_Quit{false};
};
