#include "platform/render_d3d8/SD8RasterWorkers.h"

SD8RasterWorkers::SD8RasterWorkers(int count) : m_Count(count < 1 ? 1 : count)
{
    for (int i = 0; i < m_Count; ++i)
        m_Threads.emplace_back(&SD8RasterWorkers::ThreadMain, this, i);
}

SD8RasterWorkers::~SD8RasterWorkers()
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Start.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void SD8RasterWorkers::Start(Job job, void* context)
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Job = job;
        m_Context = context;
        m_Pending.store(m_Count, std::memory_order_relaxed);
        ++m_Generation;
    }
    m_Running = true;
    m_Start.notify_all();
}

void SD8RasterWorkers::Wait()
{
    if (!m_Running)
        return;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [this] { return m_Pending.load(std::memory_order_acquire) == 0; });
    }
    m_Running = false;
}

void SD8RasterWorkers::ThreadMain(int worker)
{
    uint64_t seen = 0;
    for (;;)
    {
        Job job = nullptr;
        void* context = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Start.wait(lock, [&] { return m_Quit || m_Generation != seen; });
            if (m_Quit)
                return;
            seen = m_Generation;
            job = m_Job;
            context = m_Context;
        }
        job(context, worker, m_Count);
        // The last to finish wakes the caller; taking the lock first means the
        // caller is either before its check or already waiting, never between.
        if (m_Pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Done.notify_all();
        }
    }
}
