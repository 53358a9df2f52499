#pragma once

#include <sched.h>

#include <atomic>
#include <thread>

// The calling thread and a busy thread of its own share one core while the
// object lives, so that the system keeps the caller waiting for it.
class SharedCore
{
public:
    SharedCore()
    {
        sched_getaffinity(0, sizeof m_Before, &m_Before);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_Before))
            {
                CPU_SET(cpu, &one);
                break;
            }
        m_Busy = std::thread([this, one] {
            sched_setaffinity(0, sizeof one, &one);
            while (!m_Stop.load(std::memory_order_relaxed))
            {
            }
        });
        sched_setaffinity(0, sizeof one, &one);
    }
    ~SharedCore()
    {
        m_Stop = true;
        m_Busy.join();
        sched_setaffinity(0, sizeof m_Before, &m_Before);
    }
    SharedCore(const SharedCore&) = delete;
    SharedCore& operator=(const SharedCore&) = delete;

private:
    cpu_set_t m_Before;
    std::atomic<bool> m_Stop{false};
    std::thread m_Busy;
};
