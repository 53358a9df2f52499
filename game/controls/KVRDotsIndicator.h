#pragma once

#include "engine/gui/GVGUIStatic.h"

// The Logic help page's counting animation: over a six-second cycle nothing
// for a second, then one, two and three dots in a row, one more each second,
// and from the fourth second a yellow, black-outlined "2" below and to the
// right of them. The dots are the small Logic button's badge picture, which
// the loading screen loads (the indicator never does); the measures follow the
// screen size, and the window's own size bounds nothing. The cycle advances
// only while the indicator is drawn.
class KVRDotsIndicator : public GVGUIStatic
{
public:
    KVRDotsIndicator();

    void Render() override;

    float GetCycleTime() const { return m_CycleTime; }
    void SetCycleTime(float seconds) { m_CycleTime = seconds; }

private:
    float m_CycleTime = 0.0f;
};
