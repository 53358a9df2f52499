/*
 * Builds a font whose glyph texture comes from the owning render system, so creating a font also
 * records a texture creation there. Drawing formats the text, reports it to the owner, then draws
 * the glyphs through the same owner, which must therefore outlive any drawing.
 */
#include "tests/fakes/RecordingFont.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "tests/fakes/RecordingRenderSystem.h"

RecordingFont::~RecordingFont()
{
    Release();
}

void RecordingFont::Release()
{
    ReleaseBase();
}

bool RecordingFont::Create(const GVString& name, GVImage* glyphSheet)
{
    if (!IsSquareSheet(glyphSheet))
    {
        GetLog()->Error("Can't create RecordingFont(Name: %s). Image is not a valid image.", name.c_str());
        return false;
    }
    m_pTexture = m_pOwner->CreateTexture(glyphSheet, &GV_TEXTURE_PARAMS_CLAMP);
    if (m_pTexture == nullptr)
    {
        GetLog()->Error("RecordingFont::Create() Can't create texture.");
        return false;
    }
    TakeSheet(name, *glyphSheet);
    return true;
}

void RecordingFont::Draw(float x, float y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* text = FormatText(format, args);
    va_end(args);
    if (text == nullptr)
        return;
    // The state is copied into the record before the glyphs are drawn, so BoundTexture is what the
    // caller had left bound.
    const RecordingRenderSystem::State& state = m_pOwner->GetState();
    m_pOwner->OnTextDrawn(RecordingRenderSystem::Text{m_Name, x, y, m_Height, text, state.CurrentColor,
                                                      state.BoundTexture, state.Texturing});
    DrawGlyphRects(*m_pOwner, x, y, text);
}
