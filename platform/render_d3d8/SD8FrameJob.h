#pragma once

#include "platform/render_d3d8/SD8BandQueue.h"
#include "platform/render_d3d8/SD8Raster.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class SD8RasterWorkers;

// A frame's hand-over to the device's raster workers: draws into the back
// buffer and, first, a copy of it into the window's pixels (either may be
// empty). The bands are taken in turn by whichever thread is free, the
// caller's too when it comes to wait for them, so that a worker the system
// holds back, or has not woken yet, does not hold the frame back; a band is
// drawn only once its rows are copied. The copy goes in bands of 16 rows
// whatever the height of the drawing's bands. One job at a time, started and
// waited for on one thread.
class SD8FrameJob
{
public:
    // Starts `workers` raster threads (at least one).
    explicit SD8FrameJob(int workers);
    // Waits for the started job; the workers go before the job they read.
    ~SD8FrameJob();
    SD8FrameJob(const SD8FrameJob&) = delete;
    SD8FrameJob& operator=(const SD8FrameJob&) = delete;

    // Waits for the started job; a count other than the pool's replaces the
    // workers.
    void SetWorkerCount(int workers);
    int GetWorkerCount() const;

    // Hands the job to the workers and returns: `count` commands drawn into
    // `target` and, with `window` (pixels of the target's size and layout,
    // `windowPitch` bytes a row), the target copied into it first. Whatever
    // it reads stays put until Wait returns. The previous job must be waited
    // for.
    void Start(const SD8FrameTarget& target, const SD8Command* commands, int count, uint8_t* window,
               int windowPitch);
    // Whether the started job's bands are all drawn (Wait would not block).
    bool Over() const;
    // Returns once the job's copy into the window is complete.
    void WaitForCopy();
    // Returns once the started job is done, drawing the bands that no worker
    // has taken yet on this thread.
    void Wait();

private:
    // Copies bands into the window while there are any left to take.
    void CopyIntoWindow();
    // Copies, then draws, bands while there are any left to take.
    void TakeBands();
    static void Work(void* context, int worker, int workers);

    // What the workers read, published by the queues' Open.
    SD8FrameTarget m_Target;
    const SD8Command* m_Commands = nullptr;
    int m_Count = 0;
    uint8_t* m_Window = nullptr;
    int m_WindowPitch = 0;
    int m_Bands = 1;
    int m_BandHeight = 1;
    int m_CopyBands = 1;
    uint32_t m_Generation = 0;                      // marks the bands this job has copied
    std::vector<std::atomic<uint32_t>> m_Copied;    // per copy band
    SD8BandQueue m_Copies;
    SD8BandQueue m_Draws;

    bool m_Started = false; // and not yet waited for
    std::unique_ptr<SD8RasterWorkers> m_Workers;
};
