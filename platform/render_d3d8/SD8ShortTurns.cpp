#include "platform/render_d3d8/SD8ShortTurns.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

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
