#include "platform/render_d3d8/SD8FrameJob.h"

#include "platform/render_d3d8/SD8RasterWorkers.h"

#include <algorithm>
#include <thread>

namespace
{
constexpr int kBandHeight = 16;
// Pauses (some tens of microseconds) before a thread waiting for a band's
// copy gives its core away.
constexpr int kLooksBeforeYield = 1000;
} // namespace

SD8FrameJob::SD8FrameJob(int workers) : m_Workers(std::make_unique<SD8RasterWorkers>(workers, Work, this)) {}

SD8FrameJob::~SD8FrameJob()
{
    Wait();
    m_Workers.reset();
}

void SD8FrameJob::SetWorkerCount(int workers)
{
    Wait();
    if (m_Workers->GetCount() != workers)
    {
        m_Workers.reset();
        m_Workers = std::make_unique<SD8RasterWorkers>(workers, Work, this);
    }
}

int SD8FrameJob::GetWorkerCount() const { return m_Workers->GetCount(); }

void SD8FrameJob::Start(const SD8FrameTarget& target, const SD8Command* commands, int count, uint8_t* window,
                        int windowPitch)
{
    m_Target = target;
    m_Commands = commands;
    m_Count = count;
    m_Window = window;
    m_WindowPitch = window != nullptr ? windowPitch : 0;
    // One thread draws the frame as one band, which saves walking the
    // commands once a band.
    m_BandHeight = m_Workers->GetCount() <= 1 ? target.Height : kBandHeight;
    m_Bands = (target.Height + m_BandHeight - 1) / m_BandHeight;
    m_CopyBands = (target.Height + kBandHeight - 1) / kBandHeight;
    if (m_Copied.size() < static_cast<size_t>(m_CopyBands))
        m_Copied = std::vector<std::atomic<uint32_t>>(static_cast<size_t>(m_CopyBands));
    if (++m_Generation == 0)
        m_Generation = 1; // 0 is what a band copied by no job holds
    m_Copies.Open(m_Window != nullptr ? m_CopyBands : 0);
    m_Draws.Open(m_Count != 0 ? m_Bands : 0);
    m_Started = true;
    m_Workers->Start();
}

bool SD8FrameJob::Over() const { return !m_Started || (m_Copies.Over() && m_Draws.Over()); }

void SD8FrameJob::CopyIntoWindow()
{
    for (int band; m_Copies.Take(&band);)
    {
        SD8CopyBand(m_Target, m_Window, m_WindowPitch, SD8Band{band, m_CopyBands, kBandHeight});
        m_Copied[static_cast<size_t>(band)].store(m_Generation, std::memory_order_release);
        m_Copies.Finish();
    }
}

void SD8FrameJob::TakeBands()
{
    // The copy first: every band drawn waits for its rows to be copied.
    CopyIntoWindow();
    for (int band; m_Draws.Take(&band);)
    {
        // Another thread may still be copying rows of the band: for a
        // moment, unless the system put it aside, and then it needs a core.
        if (m_Window != nullptr)
        {
            const int first = band * m_BandHeight / kBandHeight;
            const int last = std::min(m_CopyBands, ((band + 1) * m_BandHeight + kBandHeight - 1) / kBandHeight);
            for (int copy = first; copy < last; ++copy)
                for (int look = 0; m_Copied[static_cast<size_t>(copy)].load(std::memory_order_acquire) != m_Generation;
                     ++look)
                    if (look < kLooksBeforeYield)
                        SD8Pause();
                    else
                        std::this_thread::yield();
        }
        SD8RasterizeBand(m_Target, m_Commands, m_Count, SD8Band{band, m_Bands, m_BandHeight});
        m_Draws.Finish();
    }
}

void SD8FrameJob::Work(void* context, int, int) { static_cast<SD8FrameJob*>(context)->TakeBands(); }

void SD8FrameJob::WaitForCopy()
{
    // This thread copies too: it has nothing else to do until the window has
    // the frame, and the workers draw only the rows already copied.
    CopyIntoWindow();
    m_Copies.WaitOver();
}

void SD8FrameJob::Wait()
{
    if (!m_Started)
        return;
    // Bands no worker has taken yet are drawn here rather than waited for:
    // a worker woken late, or put aside by the system, then finds none left,
    // and only a band already being drawn is waited for.
    TakeBands();
    m_Copies.WaitOver();
    m_Draws.WaitOver();
    m_Started = false;
}
