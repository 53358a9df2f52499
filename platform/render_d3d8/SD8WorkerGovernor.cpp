#include "platform/render_d3d8/SD8WorkerGovernor.h"

#include <algorithm>

SD8WorkerGovernor::SD8WorkerGovernor(int pool)
    : m_Pool(std::max(0, pool)), m_Kept(m_Pool), m_Active(m_Pool), m_FramesAt(static_cast<size_t>(m_Pool) + 1)
{
}

uint32_t SD8WorkerGovernor::GetFramesAt(int count) const
{
    return count < 0 || count > m_Pool ? 0 : m_FramesAt[static_cast<size_t>(count)];
}

void SD8WorkerGovernor::Resume()
{
    m_Active = m_Kept;
    m_HeldCount = 0;
    m_HeldNext = 0;
}

void SD8WorkerGovernor::ProbeSoon()
{
    m_SettledAverage32 = 0;
    m_Interval = kProbeMicros;
    m_SinceTrial = kProbeMicros;
}

SD8WorkerGovernor::Measure SD8WorkerGovernor::Kept() const
{
    Measure kept;
    for (uint32_t i = 0; i < m_HeldCount && !kept.Enough(); ++i)
    {
        const uint32_t micros = m_Held[(m_HeldNext + kHeld - 1 - i) % kHeld];
        kept.micros += micros;
        ++kept.frames;
    }
    return kept;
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
        // And the full count from anywhere, as a quiet machine wants it.
        order[count++] = m_Kept + m_Direction;
        order[count++] = m_Kept - m_Direction;
        order[count++] = m_Pool;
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
    const int next = Candidate(m_Tried);
    if (next < 0)
    {
        // Every count lost: the kept one has settled, and the next round of
        // trials waits longer.
        m_Tried = 0;
        m_SettledAverage32 = Kept().Average32();
        m_Interval = std::min(kLongestProbeMicros, m_Interval * 2);
        m_SinceTrial = 0;
        return;
    }
    m_Active = next;
    m_Trial = Measure{};
    m_TrialAgainst32 = Kept().Average32();
    m_TrialSettled = false;
}

void SD8WorkerGovernor::EndTrial(bool won, bool badly)
{
    const int tried = m_Active;
    m_Active = won ? tried : m_Kept;
    if (won)
    {
        // Kept, and the next trial goes on the same way as soon as the new
        // count has a measure of its own.
        m_Direction = tried < m_Kept ? -1 : 1;
        m_Kept = tried;
        m_HeldCount = 0;
        m_HeldNext = 0;
        m_Tried = 0;
        ProbeSoon();
        return;
    }
    ++m_Tried;
    m_SinceTrial = 0;
    // One worker far slower than the kept count: the caller alone would be
    // slower still, and its frames slow ones.
    if (tried == 1 && badly && Candidate(m_Tried) == 0)
        ++m_Tried;
    if (Candidate(m_Tried) < 0)
        StartTrial();
}

void SD8WorkerGovernor::Record(uint32_t micros)
{
    ++m_FramesAt[static_cast<size_t>(m_Active)];
    if (m_Active == m_Kept)
    {
        m_Held[m_HeldNext] = micros;
        m_HeldNext = (m_HeldNext + 1) % kHeld;
        m_HeldCount = std::min(kHeld, m_HeldCount + 1);
        m_SinceTrial += micros;
        const Measure kept = Kept();
        if (!kept.Enough() || m_Pool == 0)
            return;
        if (m_SettledAverage32 != 0)
        {
            const uint64_t average = kept.Average32(), settled = m_SettledAverage32;
            if (average * 16 > settled * (16 + kDriftSixteenths) || average * 16 < settled * (16 - kDriftSixteenths))
                ProbeSoon();
        }
        if (m_SinceTrial >= m_Interval)
            StartTrial();
        return;
    }
    const uint64_t against = m_TrialAgainst32;
    // A frame slower than twice the kept average is a slow frame: the rest of
    // the trial would only cost more of them, even where the kept count makes
    // some of its own beside a load.
    const bool slow = uint64_t{micros} * 32 > against * 2;
    // The first frame after a change still carries the old count's threads
    // (a worker waking from a long sleep, or one still in the last job).
    if (!m_TrialSettled)
    {
        m_TrialSettled = true;
        if (slow)
            EndTrial(false, true);
        return;
    }
    m_Trial.micros += micros;
    ++m_Trial.frames;
    // So does an average half as slow again as the kept count's, over two
    // frames or more (one may be a slice's wait): neither can win.
    if (slow || (m_Trial.frames >= 2 && m_Trial.Average32() * 2 > against * 3))
    {
        EndTrial(false, true);
        return;
    }
    if (!m_Trial.Enough())
        return;
    // Fewer workers must be better by more than an eighth: beside a load,
    // averages of counts that draw alike differ by about that from one trial
    // to the next, and each change of count costs a frame that still carries
    // the old one. More workers by a sixteenth, so that a quiet machine gets
    // them back from a trial that noise or a change of screen made lose.
    const uint64_t sixteenths = m_Active < m_Kept ? 14 : 15;
    EndTrial(m_Trial.Average32() * 16 < against * sixteenths, false);
}
