#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// A moment's wait for another thread's store, without giving the core away:
// beside a busy thread a yielded core comes back only at a later time slice.
inline void SD8Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The bands of one job, taken in turn by whichever thread asks first: the
// raster workers and the caller's thread alike. The generation and the bands
// left are one word, so a thread that takes no band touches nothing else of
// the job: a worker the system woke late finds the job over (or takes bands of
// the next one), and the job is over once every band taken is finished,
// whichever threads have not run yet.
class SD8BandQueue
{
public:
    // Opens a job of `count` bands; the previous job must be over. Whatever
    // the bands read is written before, and published by this call.
    void Open(int count)
    {
        m_Count = count;
        m_Finished.store(0, std::memory_order_relaxed);
        const uint64_t generation = (m_Word.load(std::memory_order_relaxed) >> 32) + 1;
        m_Word.store(generation << 32 | static_cast<uint32_t>(count), std::memory_order_release);
    }
    // Takes the next band from the top; false when none is left.
    bool Take(int* band)
    {
        uint64_t word = m_Word.load(std::memory_order_acquire);
        while (static_cast<uint32_t>(word) != 0)
            if (m_Word.compare_exchange_weak(word, word - 1, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                // The job cannot be over, nor the next opened, before this band is finished.
                *band = m_Count - static_cast<int>(static_cast<uint32_t>(word));
                return true;
            }
        return false;
    }
    // A band taken is drawn.
    void Finish()
    {
        // Read first: once the last band is counted the owner may open the next job.
        const int count = m_Count;
        if (m_Finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
            m_Finished.notify_all();
    }
    // The owner's thread only, as WaitOver.
    bool Over() const { return m_Finished.load(std::memory_order_acquire) == m_Count; }
    // Returns once every band is finished (taking none: the caller takes
    // what is left first if it would rather draw than wait).
    void WaitOver() const
    {
        // The last band in hand is mostly finished soon after the owner runs
        // out of bands to take. Sleeping would give the core away, and beside
        // a busy thread the owner would have it back only at a later time
        // slice: so it watches a while first.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kWatchMicros);
        for (int look = 1; m_Finished.load(std::memory_order_acquire) != m_Count; ++look)
        {
            SD8Pause();
            if (look % 64 == 0 && std::chrono::steady_clock::now() >= until)
                break;
        }
        for (int finished; (finished = m_Finished.load(std::memory_order_acquire)) != m_Count;)
            m_Finished.wait(finished, std::memory_order_acquire);
    }

private:
    static constexpr int kWatchMicros = 200;

    std::atomic<uint64_t> m_Word{0}; // generation << 32 | bands not yet taken
    std::atomic<int> m_Finished{0};
    int m_Count = 0;
};
