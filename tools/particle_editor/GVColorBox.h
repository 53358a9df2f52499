#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "engine/render/GVColor.h"

#include <cstdint>

// A rectangle filled with a smooth blend between two colours, left to right
// or bottom to top: the particle editor's colour bar. It takes no input and
// draws no caption. Made with new and handed to the GUI manager with
// AttachWindow; the owner writes the three fields directly.
class GVColorBox : public GVGUIStatic
{
public:
    GVColorBox() = default;
    ~GVColorBox() override;

    // The three fields back to their defaults, and nothing else.
    void Release() override;
    void Render() override;

    // On the bottom edge, or the left edge when Horizontal is nonzero.
    GVColor ColorFrom = GVColor(0, 0, 0, 255);
    // On the top edge, or the right edge when Horizontal is nonzero.
    GVColor ColorTo = GVColor(255, 255, 255, 255);
    int32_t Horizontal = 1;

private:
    void SetDefaults();
};
