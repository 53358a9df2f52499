#include "bench/render_d3d8/CoreWait.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

// The thread's own line of scheduler figures: time run, time waited for a
// core, turns. The file stays open and is read again from its start, which
// the system writes afresh each time.
CoreWait::CoreWait() : m_File(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
{
    m_Waited = Waited();
    m_At = std::chrono::steady_clock::now();
}

CoreWait::~CoreWait()
{
    if (m_File >= 0)
        close(m_File);
}

long long CoreWait::Waited() const
{
    char text[96];
    const ssize_t size = m_File >= 0 ? pread(m_File, text, sizeof text - 1, 0) : -1;
    if (size <= 0)
        return 0;
    text[size] = '\0';
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? static_cast<long long>(waited) : 0;
}

double CoreWait::Share()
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
