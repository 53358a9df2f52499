#pragma once

#include "engine/gui/GVGUIStatic.h"

// A bar filled in proportion to its value between a minimum and a maximum,
// horizontally or vertically, with the percentage as its caption. A bar whose
// range is empty shows 0.
class GVGUIProgressBar : public GVGUIStatic
{
public:
    GVGUIProgressBar();
    ~GVGUIProgressBar() override;
    void Release() override;
    void Render() override;

    virtual void SetHorizontal() { m_Horizontal = 1; }
    virtual void SetVertical() { m_Horizontal = 0; }
    virtual void SetMax(float max) { m_Max = max; }
    virtual void SetMin(float min) { m_Min = min; }
    // Clamps to the range and writes the percentage ("%2.1f") as the caption.
    virtual void SetValue(float value);
    virtual float GetMax() { return m_Max; }
    virtual float GetMin() { return m_Min; }
    virtual float GetValue() { return m_Value; }
    // Stored without clamping and without changing the caption.
    virtual void SetPercent(float percent);
    virtual float GetPercent();
    virtual void SetShowText(int show) { m_ShowText = show; }
    virtual int GetShowText() { return m_ShowText; }

private:
    void SetDefaults();

    float m_Max = 100.0f;
    float m_Min = 0.0f;
    float m_Value = 0.0f;
    int m_Horizontal = 1;
    int m_ShowText = 1;
    GVString m_BarColorName = "COLOR_WND_CAPTION_INACTIVE";
};
