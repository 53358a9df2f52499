#include "bench/render_d3d8/BackgroundLoad.h"

void BackgroundLoad::SetThreads(int count)
{
    m_Stop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : m_Threads)
        thread.join();
    m_Threads.clear();
    m_Stop.store(false, std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        m_Threads.emplace_back(&BackgroundLoad::Spin, this);
}

void BackgroundLoad::Spin()
{
    unsigned x = 1;
    while (!m_Stop.load(std::memory_order_relaxed))
    {
        // Long enough between looks at the flag that the look costs nothing.
        for (int i = 0; i < 100000; ++i)
            x = x * 1664525u + 1013904223u;
        m_Sink.store(x, std::memory_order_relaxed); // keeps the loop
    }
}
