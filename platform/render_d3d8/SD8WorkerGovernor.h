#pragma once

#include <cstdint>
#include <vector>

// Chooses how many of the device's raster workers to wake for a frame, from
// the times of the frames before. Beside other busy threads every hand-over
// between threads waits for a core (a worker woken, the caller woken when the
// last band is drawn), and a frame drawn by fewer threads then comes sooner;
// on a quiet machine every worker helps. So the count climbs the hill: now and
// then another count is tried for a few frames and kept when its frames come
// sooner on average than the kept count's. An average over some milliseconds,
// not a median of a few frames: on a busy machine frames come in the system's
// time slices (a run of short ones, then one that waited for a core), and a
// median of a few of them says more about where the slices fell than about
// the count. A trial of a worse count costs slow frames, so it ends at the
// first frame twice as slow as the kept count's average, and once every
// count tried from the kept one has lost, the trials come ever less often,
// until the frames change and a load that came or went is noticed within a
// second or so. It owns no threads and reads no clock: it is fed the times.
class SD8WorkerGovernor
{
public:
    // Counts from 0 (the caller alone) to `pool` workers; all of them at first.
    explicit SD8WorkerGovernor(int pool);

    // The workers to wake for the next frame.
    int GetActive() const { return m_Active; }
    // A frame drawn with GetActive() workers took `micros` microseconds.
    void Record(uint32_t micros);
    // Frames come again after a spell of none recorded: those held are of
    // another time, and a trial under way is over.
    void Resume();
    // The frames recorded with `count` workers since the governor was made.
    uint32_t GetFramesAt(int count) const;
    int GetPool() const { return m_Pool; }

private:
    // A measure of a count is at least this many frames over at least this
    // long (a few of the system's time slices); the kept count's newest frames
    // are held for it.
    static constexpr uint32_t kLeastFrames = 8;
    static constexpr uint64_t kLeastMicros = 32000;
    static constexpr uint32_t kHeld = 64;
    // The time at the kept count between trials at first, and at most once
    // the trials keep losing; how far, in sixteenths, the kept average may
    // drift from the one the count settled with before the trials come
    // quickly again (a load came or went, or another screen).
    static constexpr uint64_t kProbeMicros = 500000;
    static constexpr uint64_t kLongestProbeMicros = 4000000;
    static constexpr uint64_t kDriftSixteenths = 6;

    struct Measure
    {
        uint64_t micros = 0;
        uint32_t frames = 0;
        // Frames so short that all the held ones are not that long are enough too.
        bool Enough() const { return frames >= kLeastFrames && (micros >= kLeastMicros || frames >= kHeld); }
        // Average microseconds a frame, times 32 for the comparisons.
        uint64_t Average32() const { return frames == 0 ? 0 : micros * 32 / frames; }
    };

    // The kept count's newest frames, enough of them to be a measure; not
    // Enough() until there are.
    Measure Kept() const;
    // The count to try after `tried` losing trials from the kept count, or -1
    // when every one has been tried.
    int Candidate(int tried) const;
    void StartTrial();
    // `badly`: by a slow frame, or half as slow again on average.
    void EndTrial(bool won, bool badly);
    // The frames changed: the kept count is tried against the others soon.
    void ProbeSoon();

    int m_Pool;
    int m_Kept;
    int m_Active;         // m_Kept, or the count on trial
    int m_Direction = -1; // of the next one-step trial
    int m_Tried = 0;      // trials lost from the kept count since it changed
    uint32_t m_Held[kHeld] = {};
    uint32_t m_HeldCount = 0;
    uint32_t m_HeldNext = 0;
    Measure m_Trial;
    uint64_t m_TrialAgainst32 = 0; // the kept count's Average32() when the trial began
    bool m_TrialSettled = false;
    uint64_t m_Interval = kProbeMicros;
    uint64_t m_SettledAverage32 = 0; // 0 until the trials from the kept count lost
    // The first trial comes as soon as there is a measure to beat: a device
    // made beside a load should not wait for it.
    uint64_t m_SinceTrial = kProbeMicros;
    std::vector<uint32_t> m_FramesAt;
};
