/*
 * Turns tick readings into total and delta times, which keep their last values between updates and
 * after Stop.
 */
#include "engine/core/GVTimer.h"

#include "engine/core/GVClock.h"

void GVTimer::Start()
{
    m_Running = 1;
    Reset();
}

void GVTimer::Reset()
{
    m_StartMs = m_LastMs = GVGetTickCount();
    m_TotalMs = m_DeltaMs = 0;
    m_TotalSeconds = m_DeltaSeconds = 0.0f;
}

void GVTimer::Update()
{
    if (!m_Running)
        return;
    const uint32_t now = GVGetTickCount();
    m_TotalMs = now - m_StartMs;
    // From 0xFFFFFFF0 to 0x10 gives 32.
    m_DeltaMs = now - m_LastMs;
    m_TotalSeconds = static_cast<float>(m_TotalMs) * 0.001f;
    m_DeltaSeconds = static_cast<float>(m_DeltaMs) * 0.001f;
    m_LastMs = now;
}
