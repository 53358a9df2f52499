#include "platform/render_d3d8/SD8RasterWorkers.h"

#include <sched.h>

SD8RasterWorkers::SD8RasterWorkers(int count) : m_Count(count < 1 ? 1 : count)
{
    for (int i = 0; i < m_Count; ++i)
        m_Threads.emplace_back(&SD8RasterWorkers::ThreadMain, this, i);
}

SD8RasterWorkers::~SD8RasterWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void SD8RasterWorkers::Start(Job job, void* context)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Job = job;
        m_Context = context;
        ++m_Generation;
    }
    m_Wake.notify_all();
}

void SD8RasterWorkers::ThreadMain(int worker)
{
    // In batch turns a worker woken takes no core at once from a running
    // thread: beside busy threads, it would take it from the thread that
    // records and presents, or from the display server taking the frame,
    // and the frame would wait for their next turn. Where the system refuses,
    // the worker stays as it is.
    sched_param ordinary{};
    sched_setscheduler(0, SCHED_BATCH, &ordinary);
    uint64_t seen = 0;
    for (;;)
    {
        Job job = nullptr;
        void* context = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_Quit || m_Generation != seen; });
            if (m_Quit)
                return;
            // Starts missed while in the last job come to one run of the
            // latest.
            seen = m_Generation;
            job = m_Job;
            context = m_Context;
        }
        job(context, worker, m_Count);
    }
}
