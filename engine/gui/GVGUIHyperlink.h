#pragma once

#include "engine/gui/GVGUIStatic.h"

// A label that opens its target (or, without one, its caption) when clicked,
// coloured by its colour names and sized to its text on every drawing.
class GVGUIHyperlink : public GVGUIStatic
{
public:
    GVGUIHyperlink() = default;
    ~GVGUIHyperlink() override;
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;

    virtual void SetColorName(GVString name) { m_ColorName = std::move(name); }
    virtual GVString GetColorName() { return m_ColorName; }
    virtual void SetHoverColorName(GVString name) { m_HoverColorName = std::move(name); }
    virtual GVString GetHoverColorName() { return m_HoverColorName; }
    virtual void SetTarget(GVString target) { m_Target = std::move(target); }
    virtual GVString GetTarget() { return m_Target; }

private:
    int m_Pressed = 0;
    int m_Hovered = 0;
    GVString m_Target;
    GVString m_ColorName;
    GVString m_HoverColorName;
};
