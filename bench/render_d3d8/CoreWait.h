#pragma once

#include <chrono>

// How much of the time a thread waits for a core: runnable, but not run,
// because other threads have the cores. Read where the system keeps the
// figure; elsewhere it is always 0.
class CoreWait
{
public:
    // For the calling thread.
    CoreWait();
    ~CoreWait();
    CoreWait(const CoreWait&) = delete;
    CoreWait& operator=(const CoreWait&) = delete;

    // The share (0 to 1) of the time since the last call that the thread
    // spent waiting for a core; the first call measures from construction.
    double Share();

private:
    long long Waited() const; // nanoseconds, so far

    int m_File = -1;
    long long m_Waited = 0;
    std::chrono::steady_clock::time_point m_At;
};
