/*
 * Turns a 16 x 16 glyph sheet into per-character metrics and uses them to measure and draw text.
 * TakeSheet sets the cell size, then the scale, then scans the pixels for each glyph's left edge
 * and width. Text width, texture coordinates and drawing all read that table, so they give
 * meaningful results only after a sheet has been taken. Formatted text passes through one static
 * buffer, which the next formatting call overwrites.
 */
#include "engine/render/GVGUIFont.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"

#include <cstdio>
#include <cstring>

namespace
{
// The formatting buffer of every font: drawing happens on one thread, one text
// at a time.
char g_TextBuffer[GVGUIFont::TextBufferSize];

// Decides which pixels belong to a glyph. It holds a reference to the sheet, so it must not
// outlive it.
struct InkTest
{
    const GVImage& Sheet;
    GVRGB Background;

    bool IsInk(int x, int y) const
    {
        if (Sheet.GetFormat() == GV_IMAGE_FORMAT_RGBA)
            return Sheet.GetAlpha(x, y) != 0;
        if (Sheet.GetFormat() == GV_IMAGE_FORMAT_RGB)
            return Sheet.GetPixel(x, y) != Background;
        return false;
    }

    bool ColumnHasInk(int x, int rowFirst, int rowLast) const
    {
        for (int y = rowFirst; y <= rowLast; ++y)
            if (IsInk(x, y))
                return true;
        return false;
    }
};
}

bool GVGUIFont::IsSquareSheet(const GVImage* sheet)
{
    return sheet != nullptr && sheet->GetLevelCount() > 0 && sheet->GetLevel(0)->Width == sheet->GetLevel(0)->Height;
}

void GVGUIFont::SetHeight(int height)
{
    // The height is kept even without a cell size, but the scale then stays as it was. With a cell
    // of 16, height 24 gives scale 1.5.
    m_Height = height;
    if (m_CellSize > 0)
        m_Scale = static_cast<float>(static_cast<double>(height) / static_cast<double>(m_CellSize));
}

int GVGUIFont::GetTextWidth(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t n = std::strlen(text);
    int sum = 0;
    // The cast keeps codes above 127 from becoming negative indexes where char is signed. Widths
    // 5, 6 and 7 with spacing 2 and scale 1.5 give (4 + 18) * 1.5 = 33.
    for (size_t i = 0; i < n; ++i)
        sum += m_Glyphs[static_cast<unsigned char>(text[i])].Width;
    const int gaps = static_cast<int>((static_cast<float>(n) - 1.0f) * m_Spacing);
    return static_cast<int>(static_cast<float>(gaps + sum) * m_Scale);
}

void GVGUIFont::TakeSheet(const GVString& name, const GVImage& sheet)
{
    SetName(name);
    // The order matters: SetHeight divides by the cell size and MeasureGlyphs steps by it. A
    // 256-pixel sheet gives cells of 16.
    m_CellSize = sheet.GetLevel(0)->Width / 16;
    SetHeight(m_CellSize);
    MeasureGlyphs(sheet);
}

void GVGUIFont::MeasureGlyphs(const GVImage& sheet)
{
    // Cleared before the checks, so a rejected sheet leaves zero-width glyphs instead of the
    // previous font's metrics.
    for (Glyph& glyph : m_Glyphs)
        glyph = Glyph{};
    if (sheet.GetLevelCount() == 0 || m_CellSize <= 0)
        return;
    const GVMipLevel& level = *sheet.GetLevel(0);
    m_SheetWidth = level.Width;
    const int cell = m_CellSize;
    // Only the 16 x 16 cells are read, so a sheet smaller than that is not a
    // sheet at all.
    if (level.Pixels == nullptr || level.Width < cell * 16 || level.Height < cell * 16)
        return;

    const InkTest ink{sheet, sheet.GetFormat() == GV_IMAGE_FORMAT_RGB ? sheet.GetPixel(0, 0) : GVRGB{}};
    for (int column = 0; column < 16; ++column)
    {
        for (int row = 0; row < 16; ++row)
        {
            const int code = column + 16 * row;
            if (code == ' ')
            {
                m_Glyphs[code] = Glyph{0, static_cast<uint8_t>(cell / 2)};
                continue;
            }
            // Image row 0 is the bottom of the picture while glyph rows count from the top, hence
            // the flip. With cells of 16, 'A' (65) is column 1, row 4, and covers image rows 176
            // to 191.
            const int rowFirst = (15 - row) * cell;
            const int rowLast = (16 - row) * cell - 1;
            // Both scans run on past the cell: an empty cell takes its edges
            // from its neighbours, as the sheets were always measured.
            int left = column * cell;
            while (left < level.Width && !ink.ColumnHasInk(left, rowFirst, rowLast))
                ++left;
            int right = (column + 1) * cell - 1;
            while (right > 0 && !ink.ColumnHasInk(right, rowFirst, rowLast))
                --right;
            // Both edges become relative to the cell. For 'A' in column 1 with ink in sheet
            // columns 18 to 27, start is 2 and width 27 - 16 - 2 + 1 = 10.
            const int start = left - column * cell;
            const int width = right - column * cell - start + 1;
            m_Glyphs[code] = Glyph{static_cast<uint8_t>(start), static_cast<uint8_t>(width)};
        }
    }
}

void GVGUIFont::GetGlyphTexCoords(unsigned char code, float uv[4]) const
{
    // The sheet is square, so its width also scales t. On a 256-pixel sheet, 'A' with left 2 and
    // width 10 gets s from 18/256 to 28/256 and t from 0.6875 to 0.75. The fallback of 1 avoids
    // dividing by zero before a sheet is measured.
    const Glyph& glyph = m_Glyphs[code];
    const float sheetWidth = static_cast<float>(m_SheetWidth > 0 ? m_SheetWidth : 1);
    const float columnS = static_cast<float>(code % 16) / 16.0f;
    const float t1 = 1.0f - static_cast<float>(code / 16) / 16.0f;
    uv[0] = static_cast<float>(glyph.Left) / sheetWidth + columnS;
    uv[1] = t1 - static_cast<float>(m_CellSize) / sheetWidth;
    uv[2] = static_cast<float>(glyph.Left + glyph.Width) / sheetWidth + columnS;
    uv[3] = t1;
}

const char* GVGUIFont::FormatText(const char* format, va_list args)
{
    if (format == nullptr)
        return nullptr;
    // Longer text is cut and still terminated; a negative result means formatting failed, and the
    // text becomes empty.
    const int written = std::vsnprintf(g_TextBuffer, sizeof(g_TextBuffer), format, args);
    if (written < 0)
        g_TextBuffer[0] = '\0';
    return g_TextBuffer;
}

void GVGUIFont::DrawGlyphRects(GVIRenderSystem& renderSystem, float x, float y, const char* text) const
{
    if (text == nullptr)
        return;
    const float cellHeight = static_cast<float>(m_CellSize) * m_Scale;
    float pen = x;
    for (const char* p = text; *p != '\0'; ++p)
    {
        const unsigned char code = static_cast<unsigned char>(*p);
        const Glyph& glyph = m_Glyphs[code];
        float uv[4];
        GetGlyphTexCoords(code, uv);
        // The pen stays fractional and only corners are truncated, so rounding does not build up:
        // width 5, spacing 2 and scale 1.5 start glyphs at 0, 10 and 21.
        renderSystem.DrawTexturedRectUV(nullptr, static_cast<int>(pen), static_cast<int>(y),
                                        static_cast<int>(pen + static_cast<float>(glyph.Width) * m_Scale),
                                        static_cast<int>(y + cellHeight), uv, 0.0f);
        pen += (static_cast<float>(glyph.Width) + m_Spacing) * m_Scale;
    }
}

void GVGUIFont::ReleaseBase()
{
    if (m_pTexture != nullptr)
    {
        // The pointer is nulled afterwards, so a repeated call skips the texture.
        m_pTexture->Release();
        delete m_pTexture;
        m_pTexture = nullptr;
    }
    for (Glyph& glyph : m_Glyphs)
        glyph = Glyph{};
    m_Name.clear();
}
