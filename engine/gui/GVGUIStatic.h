#pragma once

#include "engine/gui/GVGUIWindow.h"
#include "engine/render/GVColor.h"

class GVGUIFont;

// A text label: draws its caption from its position, or centred in its
// rectangle, in the caption colours or an explicit text colour. Leaves the
// current colour opaque white.
class GVGUIStatic : public GVGUIWindow
{
public:
    GVGUIStatic();
    ~GVGUIStatic() override;
    // Keeps the centred flag.
    void Release() override;
    void Render() override;

    virtual void SetFontHeight(int height) { m_FontHeight = height; }
    virtual int GetFontHeight() { return m_FontHeight; }
    virtual void SetFontName(GVString name) { m_FontName = std::move(name); }
    virtual GVString GetFontName() { return m_FontName; }

    // Opaque black stands for no explicit colour.
    void SetTextColor(GVColor color) { m_TextColor = color; }
    void SetCentered(int centered) { m_Centered = centered; }

protected:
    // The label's font: its own name, else the GUI manager's.
    GVGUIFont* SelectOwnFont();

    int m_Centered = 0;
    int m_FontHeight = 16;
    GVString m_FontName;
    GVColor m_TextColor = GVColor(0, 0, 0, 255);
};
