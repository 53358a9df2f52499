#pragma once

#include "engine/render/GVGUIFont.h"

class RecordingRenderSystem;

// The bitmap font of RecordingRenderSystem. It is built as the real fonts are
// (a clamped, mipmapped glyph texture, glyphs measured from the sheet) and
// draws one textured rectangle per glyph through its render system, which
// also records each text drawn with the font's name, position and height.
class RecordingFont final : public GVGUIFont
{
public:
    explicit RecordingFont(RecordingRenderSystem* owner) : m_pOwner(owner) {}
    ~RecordingFont() override;

    void Release() override;
    bool Create(const GVString& name, GVImage* glyphSheet) override;
    __attribute__((format(printf, 4, 5))) void Draw(float x, float y, const char* format, ...) override;

private:
    RecordingRenderSystem* m_pOwner;
};
