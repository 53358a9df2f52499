#pragma once

#include "engine/core/GVNamedObject.h"
#include "engine/core/GVString.h"

#include <cstdarg>
#include <cstdint>

class GVImage;
class GVIRenderSystem;
class GVIRenderTexture;

// The font base of the GUI: a bitmap font made from a square glyph sheet of
// 16 x 16 cells. The glyph of code c sits in column c mod 16 and row c div 16,
// rows counted from the top of the picture. Each glyph has a left column inside
// its cell and a width in sheet pixels; text is drawn proportionally, each
// character advancing the pen by (width + spacing) * scale. The render systems
// make the concrete fonts (GVIRenderSystem::CreateFont); this class holds what
// both share: the metrics, the measuring rule, the glyph measurement of a sheet,
// the formatting buffer and the drawing as one textured rectangle per glyph.
// Callers switch texturing on, bind GetTexture() and set the height before
// Draw; the text takes the render system's current colour.
class GVGUIFont : public GVNamedObject
{
public:
    struct Glyph
    {
        uint8_t Left = 0;
        uint8_t Width = 0;
    };

    static constexpr int GlyphCount = 256;
    // The formatted text of Draw holds at most TextBufferSize - 1 characters.
    static constexpr int TextBufferSize = 256;

    GVGUIFont() = default;
    ~GVGUIFont() override = default;

    // Frees the glyph texture and the device data, clears the glyph table and
    // the name.
    void Release() override = 0;

    // Makes the glyph texture from the sheet, stores the name, sets the cell
    // size and the height (to the cell size, so the scale is 1.0) and measures
    // the glyphs. The sheet stays the caller's. False after an error line.
    virtual bool Create(const GVString& name, GVImage* glyphSheet) = 0;
    // Null before Create.
    virtual GVIRenderTexture* GetTexture() { return m_pTexture; }
    // The line height in pixels; the scale becomes height / cell size.
    virtual void SetHeight(int height);
    virtual int GetHeight() { return m_Height; }
    // Draws the formatted text (cut at 255 characters) as one line with its
    // bottom-left corner at (x, y). A null format draws nothing. A text that is
    // not itself a format goes in as the argument of "%s".
    virtual void Draw(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
    // The drawn width without the spacing after the last glyph:
    // trunc((trunc((n - 1) * spacing) + sum of glyph widths) * scale). An empty
    // text gives trunc(-spacing * scale); a null text 0.
    virtual int GetTextWidth(const char* text);

    // Whether level 0 of the sheet is square, as every glyph sheet must be;
    // false for a null sheet or one without levels.
    static bool IsSquareSheet(const GVImage* sheet);

    float GetSpacing() const { return m_Spacing; }
    float GetScale() const { return m_Scale; }
    int GetCellSize() const { return m_CellSize; }
    const Glyph& GetGlyph(unsigned char code) const { return m_Glyphs[code]; }

protected:
    // What every Create does to the base once the glyph texture is made: stores
    // the name, takes the cell size from level 0 of the sheet (which must have
    // one), sets the height to it and measures the glyphs.
    void TakeSheet(const GVString& name, const GVImage& sheet);
    // Fills the glyph table from level 0 of the sheet with m_CellSize set. Ink is
    // a pixel with non-zero alpha (RGBA sheet) or one whose colour differs from
    // image pixel (0, 0) (RGB sheet); another format has no ink. The left edge
    // is the first inked column from the cell's left edge rightwards (the scan
    // runs on to the sheet's right edge), the right edge the first from the
    // cell's right edge leftwards (on to column 0); left and width are kept as
    // bytes. The space (32) is always left 0 and width cell / 2.
    void MeasureGlyphs(const GVImage& sheet);
    // Texture coordinates s0, t0, s1, t1 of the glyph's rectangle in the sheet
    // measured last (its width, m_SheetWidth).
    void GetGlyphTexCoords(unsigned char code, float uv[4]) const;
    // Formats into the one buffer shared by every font (cut at 255 characters,
    // always terminated). Null for a null format. Not reentrant.
    static const char* FormatText(const char* format, va_list args);
    // Draws the text as one textured rectangle per glyph with the texture bound
    // last: corners (trunc(pen), trunc(y)) and (trunc(pen + width * scale),
    // trunc(y + cell * scale)) at depth 0; pen += (width + spacing) * scale.
    void DrawGlyphRects(GVIRenderSystem& renderSystem, float x, float y, const char* text) const;
    // What every Release does to the base: releases and deletes the texture,
    // clears the glyph table and the name.
    void ReleaseBase();

    GVIRenderTexture* m_pTexture = nullptr;
    int m_Height = 0;
    float m_Spacing = 2.0f;
    float m_Scale = 0.0f;
    int m_CellSize = 0;
    int m_SheetWidth = 0;
    Glyph m_Glyphs[GlyphCount] = {};
};
