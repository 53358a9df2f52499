#pragma once

#include <atomic>
#include <thread>
#include <vector>

// Busy threads of ordinary priority beside the benchmark, standing for the
// other work of a player's machine (a browser, a build, a video call). They
// share the process's cores (taskset narrows them) and spin on arithmetic
// until the count changes or the load ends.
class BackgroundLoad
{
public:
    BackgroundLoad() = default;
    ~BackgroundLoad() { SetThreads(0); }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    // Stops the threads running and starts `count` anew.
    void SetThreads(int count);
    int GetThreads() const { return static_cast<int>(m_Threads.size()); }

private:
    void Spin();

    std::vector<std::thread> m_Threads;
    std::atomic<bool> m_Stop{false};
    std::atomic<unsigned> m_Sink{0};
};
