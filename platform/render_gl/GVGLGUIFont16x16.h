#pragma once

#include "engine/render/GVGUIFont.h"

class GVGLRenderSystem;

// The OpenGL bitmap font: one display list per glyph, each drawing the glyph's
// quad of width x cell units with its bottom-left at the pen and moving the
// pen on by width + spacing. Draw drops the 2D mode's model-view offset and
// scales the lists by the font's scale; the caller binds GetTexture() and
// switches texturing on first.
class GVGLGUIFont16x16 final : public GVGUIFont
{
public:
    explicit GVGLGUIFont16x16(GVGLRenderSystem* renderSystem);
    ~GVGLGUIFont16x16() override;

    void Release() override;
    void Dump() override {}

    bool Create(const GVString& name, GVImage* glyphSheet) override;
    void Draw(float x, float y, const char* format, ...) override __attribute__((format(printf, 4, 5)));

    unsigned GetListBase() const { return m_ListBase; }

private:
    GVGLRenderSystem* m_RenderSystem;
    unsigned m_ListBase = 0;
};
