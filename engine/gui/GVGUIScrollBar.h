#pragma once

#include "engine/gui/GVGUIWindow.h"

// An integer position between a minimum and a maximum, with two arrow buttons
// (which step by 1 on release) and a thumb that can be dragged; horizontal or
// vertical. Reports changes with (bar, 0, 0). A bar whose range is empty
// draws its thumb at the start and ignores drags.
class GVGUIScrollBar : public GVGUIWindow
{
public:
    GVGUIScrollBar();
    ~GVGUIScrollBar() override;
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;

    virtual void SetCallback(GVGUICallback callback) { m_Callback = callback; }
    virtual void SetMax(int max) { m_Max = max; }
    virtual void SetMin(int min) { m_Min = min; }
    // Clamped to the range; no callback.
    virtual void SetPos(int position);
    virtual void SetStep(int step) { m_Step = step; }
    virtual int GetMax() { return m_Max; }
    virtual int GetMin() { return m_Min; }
    virtual int GetPos() { return m_Pos; }
    virtual int GetStep() { return m_Step; }
    virtual void SetHorizontal() { m_Horizontal = 1; }
    virtual void SetVertical() { m_Horizontal = 0; }

    // The value's position hides the window's; keep those reachable.
    using GVGUIWindow::GetPos;
    using GVGUIWindow::SetPos;

    // Geometry at the drawing position, in GUI coordinates.
    struct Rect
    {
        int x1, y1, x2, y2;
        bool Holds(int x, int y) const;
    };
    struct Geometry
    {
        float track;       // L
        float thumb;       // T
        Rect first;        // decrease (horizontal) or increase (vertical)
        Rect second;
        Rect thumbRect;    // drawn
        Rect thumbHit;     // pressed: the full thickness across the bar
    };
    Geometry ComputeGeometry();

    int IsDragging() const { return m_Dragging; }
    int IsPressed() const { return m_Pressed; }

protected:
    bool HasRange() const { return m_Max > m_Min; }

    // The state is the skinned scroll bar's too, which lays out and draws
    // its parts its own way.
    GVGUICallback m_Callback = nullptr;
    int m_Pressed = 0;
    int m_Dragging = 0;
    int m_Hovered = 0;
    int m_Horizontal = 1;
    int m_DragStartPos = 0;
    int m_DragStartX = 0;
    int m_DragStartY = 0;
    int m_Min = 0;
    int m_Max = 10;
    int m_Pos = 5;
    int m_Step = 5;
    int m_LastX = -1;
    int m_LastY = -1;

private:
    void SetDefaults(int position, int step);
};
