#pragma once

#include "engine/render/GVGUIFont.h"

// The Direct3D 8 bitmap font: its glyph sheet is a clamped texture sampled
// from level 0, each glyph drawn as one textured rectangle with whole-pixel
// corners, with the device's clipping off while a text is drawn.
class GVD3D8GUIFont16x16 final : public GVGUIFont
{
public:
    GVD3D8GUIFont16x16() = default;
    ~GVD3D8GUIFont16x16() override;

    void Release() override;
    void Dump() override {}
    bool Create(const GVString& name, GVImage* glyphSheet) override;
    void Draw(float x, float y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
};
