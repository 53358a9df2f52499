#pragma once

#include <cstdint>

// Asks the system to run a thread in short turns while the object lives,
// and gives it back the length of turn it had after. Beside busy threads, a
// thread that must run every frame waits for a core at the end of each turn;
// with a short turn asked for, it is run again sooner, so no frame waits a
// whole time slice for it. A system that does not take the request (an
// older kernel, another policy than the ordinary one) leaves the thread as
// it was.
class SD8ShortTurns
{
public:
    // For the calling thread; 0 asks for nothing. The turn is given back
    // when the object ends on the same thread.
    explicit SD8ShortTurns(uint32_t microseconds);
    ~SD8ShortTurns();
    SD8ShortTurns(const SD8ShortTurns&) = delete;
    SD8ShortTurns& operator=(const SD8ShortTurns&) = delete;

    // The system runs the thread in the turns asked for.
    bool IsGranted() const { return m_Asked && TurnOf(m_Thread) == m_Turn; }
    // The length of turn the system gives a thread of the ordinary policy,
    // in microseconds; 0 where it does not say.
    static uint32_t TurnOf(int thread);
    static int CallingThread();

private:
    int m_Thread = 0;
    uint32_t m_Turn = 0;
    uint64_t m_Before = 0; // in nanoseconds
    bool m_Asked = false;
};
