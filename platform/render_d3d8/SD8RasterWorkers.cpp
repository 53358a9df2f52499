#include "platform/render_d3d8/SD8RasterWorkers.h"

#include "platform/render_d3d8/SD8BandQueue.h"

#include <sched.h>

SD8RasterWorkers::SD8RasterWorkers(int count) : m_Count(count < 1 ? 1 : count)
{
    for (int i = 0; i < m_Count; ++i)
        m_Threads.emplace_back(&SD8RasterWorkers::ThreadMain, this, i);
}

SD8RasterWorkers::~SD8RasterWorkers()
{
    m_Quit.store(true, std::memory_order_relaxed);
    m_Generation.fetch_add(2, std::memory_order_release);
    m_Generation.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void SD8RasterWorkers::Start(Job job, void* context)
{
    // Odd while the job and context are written, so that a worker never
    // reads one start's job with another's context.
    const uint32_t generation = m_Generation.load(std::memory_order_relaxed);
    m_Generation.store(generation + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    m_Job.store(job, std::memory_order_relaxed);
    m_Context.store(context, std::memory_order_relaxed);
    m_Generation.store(generation + 2, std::memory_order_release);
    m_Generation.notify_all();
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
    uint32_t seen = 0; // the generation the pool was made with
    for (;;)
    {
        m_Generation.wait(seen, std::memory_order_acquire);
        // Starts missed while in the last job come to one run of the latest.
        Job job;
        void* context;
        uint32_t generation;
        do
        {
            while ((generation = m_Generation.load(std::memory_order_acquire)) & 1)
                SD8Pause();
            job = m_Job.load(std::memory_order_relaxed);
            context = m_Context.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
        } while (m_Generation.load(std::memory_order_relaxed) != generation);
        seen = generation;
        if (m_Quit.load(std::memory_order_relaxed))
            return;
        job(context, worker, m_Count);
    }
}
