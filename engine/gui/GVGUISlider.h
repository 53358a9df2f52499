#pragma once

#include "engine/gui/GVGUIWindow.h"

// A horizontal float value between a minimum and a maximum, chosen by pressing
// and dragging a round knob; every move while pressed reports (slider, 0, 0).
// A slider whose range is empty draws its knob at the start and ignores drags.
// A value outside the range (a file's, say) is kept as it was set, but read
// back and drawn at the nearer end of the range, so that a range set after it
// still finds it.
class GVGUISlider : public GVGUIWindow
{
public:
    GVGUISlider();
    ~GVGUISlider() override;
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;

    virtual void SetCallback(GVGUICallback callback) { m_Callback = callback; }
    virtual void SetMax(float max) { m_Max = max; }
    virtual void SetMin(float min) { m_Min = min; }
    // Stored unchanged: no clamping, no callback.
    virtual void SetValue(float value) { m_Value = value; }
    virtual float GetMax() { return m_Max; }
    virtual float GetMin() { return m_Min; }
    // The value held within the range, whichever way round its ends were set;
    // a value that is no number reads as the minimum, and a range with no
    // number at either end as 0.
    virtual float GetValue();

    int IsPressed() const { return m_Pressed; }
    // The knob's centre at the drawing position, always within the track.
    GVPoint KnobCentre();

protected:
    // The skinned track bar maps the pointer and draws the knob its own way.
    float m_Max = 100.0f;
    float m_Min = 0.0f;
    float m_Value = 0.0f;
    int m_Pressed = 0;
    int m_Hovered = 0;
    GVGUICallback m_Callback = nullptr;

private:
    void SetDefaults();
};
