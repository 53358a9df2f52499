#pragma once

#include <cstdint>
#include <vector>

// Chooses how many of the device's raster workers to wake for a frame, from
// the times of the frames before. Beside other busy threads, a worker may be
// woken late or put aside mid-band, and a frame drawn by fewer threads then
// comes sooner; on a quiet machine every worker helps. So the count climbs
// the hill: now and then another count is tried for a few frames and kept
// when its median frame time beats the count's own. A trial of a worse count
// costs slow frames, so a trial ends as soon as it can no longer win, and
// once every count tried from the kept one has lost, the trials come ever
// less often, until the frames change and a load that came or went is
// noticed within a second or so. It owns no threads and reads no clock: it
// is fed the times.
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
    // Frames a median is taken of; the time at the kept count between trials
    // at first, and at most once the trials keep losing; how far the kept
    // median may drift from the one the count settled with before the trials
    // come quickly again (a load came or went).
    static constexpr int kWindow = 7;
    static constexpr uint64_t kProbeMicros = 500000;
    static constexpr uint64_t kLongestProbeMicros = 4000000;
    static constexpr uint32_t kDriftEighths = 1;

    static uint32_t Median(const uint32_t (&times)[kWindow]);
    // The count to try after `tried` losing trials from the kept count, or -1
    // when every one has been tried.
    int Candidate(int tried) const;
    void StartTrial();

    int m_Pool;
    int m_Kept;
    int m_Active;         // m_Kept, or the count on trial
    int m_Direction = -1; // of the next one-step trial
    int m_Tried = 0;      // trials lost from the kept count since it changed
    uint32_t m_KeptTimes[kWindow] = {};
    int m_KeptFilled = 0;
    int m_KeptNext = 0;
    uint32_t m_TrialTimes[kWindow] = {};
    int m_TrialFilled = 0;
    int m_TrialLosing = 0; // trial frames no faster than the kept median
    uint32_t m_TrialFastest = 0;
    bool m_TrialSettled = false;
    uint64_t m_Interval = kProbeMicros;
    uint32_t m_SettledMedian = 0; // 0 until the trials from the kept count lost
    // The first trial comes as soon as there is a median to beat: a device
    // made beside a load should not wait for it.
    uint64_t m_SinceTrial = kProbeMicros;
    std::vector<uint32_t> m_FramesAt;
};
