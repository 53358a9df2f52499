#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The device's raster threads. Run hands one job to every worker and to the
// calling thread (worker 0) and returns when all have finished it, so the
// device's caller still sees one thread. The threads sleep between jobs.
class SD8RasterWorkers
{
public:
    using Job = void (*)(void* context, int worker, int workerCount);

    // count >= 1; count - 1 threads are started.
    explicit SD8RasterWorkers(int count);
    ~SD8RasterWorkers();
    SD8RasterWorkers(const SD8RasterWorkers&) = delete;
    SD8RasterWorkers& operator=(const SD8RasterWorkers&) = delete;

    int GetCount() const { return m_Count; }
    void Run(Job job, void* context);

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
    int m_Pending = 0;
    bool m_Quit = false;
};
