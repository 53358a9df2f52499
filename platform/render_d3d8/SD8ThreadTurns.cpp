#include "platform/render_d3d8/SD8ThreadTurns.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace
{
// The kernel's scheduling attributes; the C library has no wrapper for them.
struct Attributes
{
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime; // for the ordinary policy, the turn asked for
    uint64_t deadline;
    uint64_t period;
};

bool Read(int thread, Attributes* attributes)
{
    *attributes = Attributes{};
    return syscall(SYS_sched_getattr, thread, attributes, sizeof(Attributes), 0) == 0;
}

bool Write(int thread, Attributes attributes)
{
    attributes.size = sizeof(Attributes);
    return syscall(SYS_sched_setattr, thread, &attributes, 0) == 0;
}
} // namespace

int SD8ShortTurns::CallingThread() { return static_cast<int>(syscall(SYS_gettid)); }

uint32_t SD8ShortTurns::TurnOf(int thread)
{
    Attributes attributes;
    if (!Read(thread, &attributes) || attributes.policy != SCHED_OTHER)
        return 0;
    return static_cast<uint32_t>(attributes.runtime / 1000);
}

SD8ShortTurns::SD8ShortTurns(uint32_t microseconds) : m_Thread(CallingThread()), m_Turn(microseconds)
{
    Attributes attributes;
    // A thread of another policy was put there on purpose: it is left alone.
    if (microseconds == 0 || !Read(m_Thread, &attributes) || attributes.policy != SCHED_OTHER)
        return;
    m_Before = attributes.runtime;
    attributes.runtime = uint64_t{microseconds} * 1000;
    // A system without turns of a thread's own takes the request and
    // ignores it: IsGranted reads back what it did.
    m_Asked = Write(m_Thread, attributes);
}

SD8ShortTurns::~SD8ShortTurns()
{
    Attributes attributes;
    // Given back by the thread itself only (the id of one that has ended may
    // be another's by now), and only while it is of the ordinary policy.
    if (m_Asked && CallingThread() == m_Thread && Read(m_Thread, &attributes) && attributes.policy == SCHED_OTHER)
    {
        attributes.runtime = m_Before;
        Write(m_Thread, attributes);
    }
}

// The thread's own line of scheduler figures: time run, time waited for a
// core, turns. The file stays open and is read again from its start, which
// the system writes afresh each time.
SD8CoreWait::SD8CoreWait() : m_File(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
{
    m_Waited = Waited();
    m_At = std::chrono::steady_clock::now();
}

SD8CoreWait::~SD8CoreWait()
{
    if (m_File >= 0)
        close(m_File);
}

long long SD8CoreWait::Waited() const
{
    char text[96];
    const ssize_t size = m_File >= 0 ? pread(m_File, text, sizeof text - 1, 0) : -1;
    if (size <= 0)
        return 0;
    text[size] = '\0';
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? static_cast<long long>(waited) : 0;
}

double SD8CoreWait::Share()
{
    const long long waited = Waited();
    const std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    const long long spent = std::chrono::duration_cast<std::chrono::nanoseconds>(at - m_At).count();
    const long long waiting = std::max(0LL, waited - m_Waited);
    const double share = spent > 0 ? static_cast<double>(waiting) / static_cast<double>(spent) : 0;
    m_Waited = waited;
    m_At = at;
    return std::min(share, 1.0);
}
