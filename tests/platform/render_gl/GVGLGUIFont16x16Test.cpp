/*
 * Checks how a font is made from a sheet of glyph cells, through the render system and directly.
 * MakeSheet inks two letters at known columns and rows, from which the expected widths and pixels
 * follow. The drawing test measures first and then reads the screen; the other two hand in sheets
 * that fail at different steps and tell them apart by the log.
 */
#include "platform/render_gl/GVGLGUIFont16x16.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderTexture.h"
#include "tests/fakes/LogCapture.h"
#include "tests/platform/render_gl/GLTestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A 256 x 256 sheet with 16-pixel cells; 'A' is inked in its cell's columns 3
// to 9, full height, and 'B' in columns 0 to 15 of its lower half.
std::unique_ptr<GVImage> MakeSheet()
{
    auto sheet = std::make_unique<GVImage>();
    EXPECT_TRUE(sheet->Allocate(GV_IMAGE_FORMAT_RGBA, 256, 256));
    const auto inkCell = [&](int code, int firstColumn, int lastColumn, int firstRow, int lastRow) {
        const int cellX = (code % 16) * 16;
        // Codes run from the top row of cells down, while image row 0 is the bottom: 'A' is 65, so
        // column 1 and row 4, with its corner at (16, 176).
        const int cellY = (15 - code / 16) * 16;
        for (int y = firstRow; y <= lastRow; ++y)
            for (int x = firstColumn; x <= lastColumn; ++x)
                sheet->SetPixel(cellX + x, cellY + y, GVColor(255, 255, 255, 255));
    };
    inkCell('A', 3, 9, 0, 15);
    inkCell('B', 0, 15, 0, 7);
    return sheet;
}

struct FontDeleter
{
    // unique_ptr calls this only for a font that was made, so a refused one needs no check here.
    void operator()(GVGUIFont* font) const
    {
        font->Release();
        delete font;
    }
};

class GVGLGUIFont16x16Test : public GLTestWindow
{
};
}

TEST_F(GVGLGUIFont16x16Test, MeasuresGlyphsAndDrawsThemOnScreen)
{
    auto sheet = MakeSheet();
    std::unique_ptr<GVGUIFont, FontDeleter> font(m_RenderSystem.CreateFont("FONT_TEST", sheet.get()));
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("FONT_TEST", font->GetName());
    EXPECT_EQ(16, font->GetHeight());
    EXPECT_EQ(3, font->GetGlyph('A').Left);
    EXPECT_EQ(7, font->GetGlyph('A').Width);
    // A space has no ink to measure and counts as half a cell.
    EXPECT_EQ(8, font->GetGlyph(' ').Width);
    EXPECT_EQ(7 + 2 + 7, font->GetTextWidth("AA"));

    BeginFrame();
    m_RenderSystem.EnableTexturing();
    m_RenderSystem.SetTexture(font->GetTexture());
    font->Draw(20.0f, 20.0f, "A%c", 'A');
    // Each glyph is 7 wide and 16 high; the second starts 9 further on.
    EXPECT_TRUE(IsLit(23, 27));
    EXPECT_TRUE(IsLit(32, 27));
    EXPECT_FALSE(IsLit(28, 27)) << "the gap between the glyphs";
    EXPECT_FALSE(IsLit(23, 40)) << "above the line";
    EXPECT_FALSE(IsLit(45, 27)) << "after the text";

    // Twice the height draws twice the size.
    font->SetHeight(32);
    m_RenderSystem.SetColor(GVColor(255, 255, 255, 255));
    font->Draw(60.0f, 60.0f, "%s", "B");
    EXPECT_TRUE(IsLit(70, 64));
    // At twice the size B is 32 wide, from 60 to 91; unscaled it would end at 75 and leave this
    // pixel dark.
    EXPECT_TRUE(IsLit(88, 74));
    EXPECT_FALSE(IsLit(70, 82)) << "the upper half of B's cell is empty";
}

TEST_F(GVGLGUIFont16x16Test, RefusesSheetsThatAreNotSquare)
{
    LogCapture log;
    GVImage sheet;
    ASSERT_TRUE(sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 100, 60));
    EXPECT_EQ(nullptr, m_RenderSystem.CreateFont("FONT_BAD", &sheet));
    EXPECT_FALSE(log.Contains("FONT_BAD")) << "the render system refuses it silently";

    // Created directly, past the render system's own refusal, the font logs the reason.
    GVGLGUIFont16x16 font(&m_RenderSystem);
    EXPECT_FALSE(font.Create("FONT_BAD", &sheet));
    EXPECT_TRUE(log.Contains("Can't create GVGLGUIFont16x16(Name: FONT_BAD). Image is not a valid image: 100x60"));
}

TEST_F(GVGLGUIFont16x16Test, ASheetThatMakesNoTextureMakesNoFont)
{
    LogCapture log;
    GVImage sheet;
    // Square, so it passes the check that stops 100 x 60, but 48 is no power of two and the
    // texture is refused.
    ASSERT_TRUE(sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 48, 48));
    EXPECT_EQ(nullptr, m_RenderSystem.CreateFont("FONT_ODD", &sheet));
    EXPECT_TRUE(log.Contains("GVGLGUIFont16x16::Create() Can't create texture."));
    EXPECT_TRUE(log.Contains("GVGLRenderSystem::CreateFont(FONT_ODD) Can't create font from image."));
}
