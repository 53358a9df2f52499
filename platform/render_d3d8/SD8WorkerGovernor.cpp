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

void SD8WorkerGovernor::Record(uint32_t micros)
{
    ++m_FramesAt[static_cast<size_t>(m_Active)];
    if (m_Active == m_Kept)
    {
        m_KeptTimes[m_KeptNext] = micros;
        m_KeptNext = (m_KeptNext + 1) % kWindow;
        m_KeptFilled = std::min(kWindow, m_KeptFilled + 1);
        m_SinceTrial += micros;
        if (m_KeptFilled < kWindow || m_SinceTrial < kProbeMicros || m_Pool == 0)
            return;
        if (m_Kept + m_Direction < 0 || m_Kept + m_Direction > m_Pool)
            m_Direction = -m_Direction;
        m_Active = m_Kept + m_Direction;
        m_TrialFilled = 0;
        m_TrialSettled = false;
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
    if (m_TrialFilled < kWindow)
        return;
    // Better by more than 1/32, so that noise does not move the count.
    if (uint64_t{Median(m_TrialTimes)} * 32 < uint64_t{Median(m_KeptTimes)} * 31)
    {
        // Kept, and the next trial goes on the same way at once.
        m_Kept = m_Active;
        std::copy(std::begin(m_TrialTimes), std::end(m_TrialTimes), m_KeptTimes);
        m_KeptNext = 0;
        m_SinceTrial = kProbeMicros;
        return;
    }
    m_Active = m_Kept;
    m_Direction = -m_Direction;
    m_SinceTrial = 0;
}
