#include "platform/render_d3d8/SD8RasterWorkers.h"

SD8RasterWorkers::SD8RasterWorkers(int count) : m_Count(count < 1 ? 1 : count)
{
    for (int i = 1; i < m_Count; ++i)
        m_Threads.emplace_back(&SD8RasterWorkers::ThreadMain, this, i);
}

SD8RasterWorkers::~SD8RasterWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Start.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void SD8RasterWorkers::Run(Job job, void* context)
{
    if (m_Count == 1)
    {
        job(context, 0, 1);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Job = job;
        m_Context = context;
        m_Pending = m_Count - 1;
        ++m_Generation;
    }
    m_Start.notify_all();
    job(context, 0, m_Count);
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Pending == 0; });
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
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            last = --m_Pending == 0;
        }
        if (last)
            m_Done.notify_one();
    }
}
