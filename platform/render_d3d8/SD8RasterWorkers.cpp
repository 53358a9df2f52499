#include "platform/render_d3d8/SD8RasterWorkers.h"

#include <sched.h>

SD8RasterWorkers::SD8RasterWorkers(int count, Job job, void* context, uint32_t startsBefore)
    : m_Count(count < 1 ? 1 : count), m_Job(job), m_Context(context), m_Starts(startsBefore)
{
    // Each worker waits from the count the pool was made with, not from the
    // count it finds when the system first runs it: a start before that
    // would be lost.
    for (int i = 0; i < m_Count; ++i)
        m_Threads.emplace_back(&SD8RasterWorkers::ThreadMain, this, i, startsBefore);
}

SD8RasterWorkers::~SD8RasterWorkers()
{
    m_Quit.store(true, std::memory_order_relaxed);
    m_Starts.fetch_add(1, std::memory_order_release);
    m_Starts.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void SD8RasterWorkers::Start()
{
    m_Starts.fetch_add(1, std::memory_order_release);
    m_Starts.notify_all();
}

void SD8RasterWorkers::ThreadMain(int worker, uint32_t seen)
{
    // In batch turns a worker woken takes no core at once from a running
    // thread: beside busy threads, it would take it from the thread that
    // records and presents, or from the display server taking the frame,
    // and the frame would wait for their next turn. Where the system refuses,
    // the worker stays as it is.
    sched_param ordinary{};
    sched_setscheduler(0, SCHED_BATCH, &ordinary);
    for (;;)
    {
        // Only a change of the count wakes a worker, so the count passing its
        // top is a start like any other. Starts missed while in the last job
        // come to one run, which sees what the latest start published.
        m_Starts.wait(seen, std::memory_order_relaxed);
        seen = m_Starts.load(std::memory_order_acquire);
        if (m_Quit.load(std::memory_order_relaxed))
            return;
        m_Job(m_Context, worker, m_Count);
    }
}
