#pragma once

#include <cstdint>
#include <vector>

// Chooses how many of the device's raster workers to wake for a frame, from
// the times of the frames before. Beside other busy threads, a worker may be
// woken late or put aside mid-band, and a frame drawn by fewer threads then
// comes sooner; on a quiet machine every worker helps. So the count climbs
// the hill: now and then a neighbouring count is tried for a few frames and
// kept when its median frame time beats the count's own, and the trials go
// on, so a load that comes or goes is noticed within a second or so. It owns
// no threads and reads no clock: it is fed the times.
class SD8WorkerGovernor
{
public:
    // Counts from 0 (the caller alone) to `pool` workers; all of them at first.
    explicit SD8WorkerGovernor(int pool);

    // The workers to wake for the next frame.
    int GetActive() const { return m_Active; }
    // A frame drawn with GetActive() workers took `micros` microseconds.
    void Record(uint32_t micros);
    // The frames recorded with `count` workers since the governor was made.
    uint32_t GetFramesAt(int count) const;
    int GetPool() const { return m_Pool; }

private:
    // Frames a median is taken of, and the time at the kept count between
    // trials (a trial of a worse count costs its frames).
    static constexpr int kWindow = 7;
    static constexpr uint64_t kProbeMicros = 500000;

    static uint32_t Median(const uint32_t (&times)[kWindow]);

    int m_Pool;
    int m_Kept;
    int m_Active;        // m_Kept, or the count on trial
    int m_Direction = -1; // of the next trial
    uint32_t m_KeptTimes[kWindow] = {};
    int m_KeptFilled = 0;
    int m_KeptNext = 0;
    uint32_t m_TrialTimes[kWindow] = {};
    int m_TrialFilled = 0;
    bool m_TrialSettled = false;
    // The first trial comes as soon as there is a median to beat: a device
    // made beside a load should not wait for it.
    uint64_t m_SinceTrial = kProbeMicros;
    std::vector<uint32_t> m_FramesAt;
};
