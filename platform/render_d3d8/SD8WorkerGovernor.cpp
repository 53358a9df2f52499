#include "platform/render_d3d8/SD8WorkerGovernor.h"

#include <algorithm>
#include <iterator>

SD8WorkerGovernor::SD8WorkerGovernor(int pool)
    : m_Pool(std::max(0, pool)), m_Kept(m_Pool), m_Active(m_Pool), m_FramesAt(static_cast<size_t>(m_Pool) + 1)
{
}

uint32_t SD8WorkerGovernor::GetFramesAt(int count) const
{
    return count < 0 || count > m_Pool ? 0 : m_FramesAt[static_cast<size_t>(count)];
}

uint32_t SD8WorkerGovernor::Median(const uint32_t (&times)[kWindow])
{
    uint32_t sorted[kWindow];
    std::copy(std::begin(times), std::end(times), sorted);
    std::nth_element(sorted, sorted + kWindow / 2, sorted + kWindow);
    return sorted[kWindow / 2];
}

int SD8WorkerGovernor::Candidate(int tried) const
{
    // From the full count, a load that holds the workers back favours the
    // caller alone or one worker: going there a step at a time would cost a
    // trial at each step, and a step may not beat the noise on the way.
    int order[3];
    int count = 0;
    if (m_Kept == m_Pool)
    {
        order[count++] = m_Pool - 1;
        order[count++] = 1;
        order[count++] = 0;
    }
    else
    {
        order[count++] = m_Kept + m_Direction;
        order[count++] = m_Kept - m_Direction;
    }
    int valid = 0;
    for (int i = 0; i < count; ++i)
    {
        const int c = order[i];
        if (c < 0 || c > m_Pool || c == m_Kept || std::find(order, order + i, c) != order + i)
            continue;
        if (valid++ == tried)
            return c;
    }
    return -1;
}

void SD8WorkerGovernor::StartTrial()
{
    int next = Candidate(m_Tried);
    if (next < 0)
    {
        // Every count lost: the kept one has settled, and the next round of
        // trials waits longer.
        m_Tried = 0;
        m_SettledMedian = Median(m_KeptTimes);
        m_Interval = std::min(kLongestProbeMicros, m_Interval * 2);
        m_SinceTrial = 0;
        return;
    }
    m_Active = next;
    m_TrialFilled = 0;
    m_TrialLosing = 0;
    m_TrialSettled = false;
}

void SD8WorkerGovernor::Record(uint32_t micros)
{
    ++m_FramesAt[static_cast<size_t>(m_Active)];
    if (m_Active == m_Kept)
    {
        m_KeptTimes[m_KeptNext] = micros;
        m_KeptNext = (m_KeptNext + 1) % kWindow;
        m_KeptFilled = std::min(kWindow, m_KeptFilled + 1);
        m_SinceTrial += micros;
        if (m_KeptFilled < kWindow || m_Pool == 0)
            return;
        if (m_SettledMedian != 0)
        {
            const uint64_t median = Median(m_KeptTimes), settled = m_SettledMedian;
            if (median * 8 > settled * (8 + kDriftEighths) || median * 8 < settled * (8 - kDriftEighths))
            {
                m_SettledMedian = 0;
                m_Interval = kProbeMicros;
                m_SinceTrial = kProbeMicros;
            }
        }
        if (m_SinceTrial < m_Interval)
            return;
        StartTrial();
        return;
    }
    // The first frame after a change still carries the old count's threads
    // (a worker waking from a long sleep, or one still in the last job).
    if (!m_TrialSettled)
    {
        m_TrialSettled = true;
        return;
    }
    m_TrialTimes[m_TrialFilled++] = micros;
    m_TrialFastest = m_TrialFilled == 1 ? micros : std::min(m_TrialFastest, micros);
    const uint64_t kept = Median(m_KeptTimes);
    // Better by more than 1/32, so that noise does not move the count.
    m_TrialLosing += uint64_t{micros} * 32 >= kept * 31;
    if (m_TrialLosing > kWindow / 2)
    {
        // The median can no longer win: the rest of the window would only
        // cost more slow frames.
        const int lost = m_Active;
        m_Active = m_Kept;
        ++m_Tried;
        m_SinceTrial = 0;
        // One worker far slower than the kept count (a quiet machine): the
        // caller alone would be slower still, and its frames slow ones.
        if (lost == 1 && uint64_t{m_TrialFastest} * 2 > kept * 3 && Candidate(m_Tried) == 0)
            ++m_Tried;
        if (Candidate(m_Tried) < 0)
            StartTrial();
        return;
    }
    if (m_TrialFilled < kWindow)
        return;
    // Kept, and the next trial goes on the same way at once.
    m_Direction = m_Active < m_Kept ? -1 : 1;
    m_Kept = m_Active;
    std::copy(std::begin(m_TrialTimes), std::end(m_TrialTimes), m_KeptTimes);
    m_KeptNext = 0;
    m_Tried = 0;
    m_SettledMedian = 0;
    m_Interval = kProbeMicros;
    m_SinceTrial = kProbeMicros;
}
