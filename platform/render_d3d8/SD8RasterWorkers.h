#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The device's raster threads. Start hands one job to every worker and
// returns at once, so the calling thread can present a frame while the
// workers draw the next; Wait returns when all have finished the job. The
// calling thread never runs a job itself, and the device's caller still sees
// one thread: it starts the jobs and waits for them. The threads sleep
// between jobs.
class SD8RasterWorkers
{
public:
    using Job = void (*)(void* context, int worker, int workerCount);

    // count >= 1 threads are started.
    explicit SD8RasterWorkers(int count);
    // Waits for a job still running.
    ~SD8RasterWorkers();
    SD8RasterWorkers(const SD8RasterWorkers&) = delete;
    SD8RasterWorkers& operator=(const SD8RasterWorkers&) = delete;

    int GetCount() const { return m_Count; }
    // The context must live until Wait; a job still running is waited for.
    void Start(Job job, void* context);
    void Wait();
    // Whether a started job has not been waited for.
    bool Running() const { return m_Running; }
    // Whether every worker has finished the started job (Wait would not block).
    bool Finished() const { return m_Pending.load(std::memory_order_acquire) == 0; }
    void Run(Job job, void* context)
    {
        Start(job, context);
        Wait();
    }

private:
    void ThreadMain(int worker);

    int m_Count;
    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Start;
    std::condition_variable m_Done;
    Job m_Job = nullptr;
    void* m_Context = nullptr;
    uint64_t m_Generation = 0;
    std::atomic<int> m_Pending{0};
    bool m_Running = false; // the caller's thread only
    bool m_Quit = false;
};
