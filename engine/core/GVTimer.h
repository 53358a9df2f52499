#pragma once

#include "engine/core/GVObject.h"

#include <cstdint>

// A millisecond timer giving seconds as floats. It does nothing until started;
// Update takes one clock reading and gives the time since Start and since the
// previous Update (unsigned differences, correct across the clock's wrap).
class GVTimer : public GVObject
{
public:
    virtual void Start();
    virtual float GetTime() { return m_TotalSeconds; }
    virtual float GetDelta() { return m_DeltaSeconds; }
    virtual uint32_t GetTimeMs() { return m_TotalMs; }
    virtual uint32_t GetDeltaMs() { return m_DeltaMs; }
    // Restarts counting without changing whether the timer runs.
    virtual void Reset();
    virtual void Stop() { m_Running = 0; }
    virtual void Update();

    int IsRunning() const { return m_Running; }

private:
    uint32_t m_StartMs = 0;
    uint32_t m_LastMs = 0;
    uint32_t m_TotalMs = 0;
    uint32_t m_DeltaMs = 0;
    float m_TotalSeconds = 0.0f;
    float m_DeltaSeconds = 0.0f;
    int m_Running = 0;
};
