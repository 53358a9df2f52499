/*
 * Checks how a font is made from a square sheet of 16 by 16 cells, how its glyphs are measured and
 * how text is sized and drawn. MakeSheet inks known columns of some cells, MakeFont lets the
 * recording render system turn the sheet into a font, and the tests compare the measures and the
 * recorded draw calls with numbers worked out from those columns. Glyph measures are in sheet
 * pixels; the scale, which is the font height divided by the cell size, is applied when text is
 * sized or drawn.
 */
#include "engine/render/GVGUIFont.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderTexture.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A 256 x 256 RGBA sheet with 16-pixel cells. Glyph 'A' (65: column 1, row 4)
// is inked in its cell's columns 3 to 9, glyph 'B' in 0 to 15, glyph 200 in 5
// to 6, 'C' in 0 to 8 and 'D' in 4 to 11; the space cell is fully inked and
// still measures half a cell.
std::unique_ptr<GVImage> MakeSheet(int format = GV_IMAGE_FORMAT_RGBA)
{
    auto sheet = std::make_unique<GVImage>();
    EXPECT_TRUE(sheet->Allocate(format, 256, 256));
    const GVColor ink(255, 255, 255, 255);
    // A code gives its column and row by 16: 'A' is 65, so column 1 and row 4. Its ink lies at y =
    // (15 - 4) * 16 + 7 = 183, a single line of pixels, which is enough because only the inked
    // columns are measured.
    auto inkCell = [&](int code, int first, int last) {
        const int column = code % 16;
        const int row = code / 16;
        // Rows are counted from the top of the picture; image row 0 is the bottom.
        const int y = (15 - row) * 16 + 7;
        for (int x = first; x <= last; ++x)
            sheet->SetPixel(column * 16 + x, y, ink);
    };
    inkCell('A', 3, 9);
    inkCell('B', 0, 15);
    inkCell(200, 5, 6);
    inkCell('C', 0, 8);
    inkCell('D', 4, 11);
    inkCell(' ', 0, 15);
    return sheet;
}

std::unique_ptr<GVGUIFont> MakeFont(RecordingRenderSystem& renderSystem, GVImage& sheet)
{
    // CreateFont returns a plain pointer that the caller owns. A refused sheet gives null, so the
    // tests check the result before using it.
    return std::unique_ptr<GVGUIFont>(renderSystem.CreateFont("FONT", &sheet));
}
}

TEST(GVGUIFont, ASheetOf256PixelsGivesCellsOf16AndScaleOne)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(16, font->GetCellSize());
    EXPECT_EQ(16, font->GetHeight());
    EXPECT_FLOAT_EQ(1.0f, font->GetScale());
    // The cell size stays 16 and only the scale follows the height: 24 / 16 = 1.5.
    font->SetHeight(24);
    EXPECT_FLOAT_EQ(1.5f, font->GetScale());
    EXPECT_EQ("FONT", font->GetName());
    ASSERT_NE(nullptr, font->GetTexture());
    EXPECT_EQ(256, font->GetTexture()->GetWidth());
    // The sheet stays as it was given (the texture's mip chain is not left in it).
    EXPECT_EQ(1, sheet->GetLevelCount());
}

TEST(GVGUIFont, GlyphsAreMeasuredFromTheirInkedColumns)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    // Ink in columns 3 to 9 gives Left 3 and Width 9 - 3 + 1 = 7; both end columns count.
    EXPECT_EQ(3, font->GetGlyph('A').Left);
    EXPECT_EQ(7, font->GetGlyph('A').Width);
    EXPECT_EQ(0, font->GetGlyph('B').Left);
    EXPECT_EQ(16, font->GetGlyph('B').Width);
    EXPECT_EQ(5, font->GetGlyph(200).Left);
    EXPECT_EQ(2, font->GetGlyph(200).Width);
    EXPECT_EQ(0, font->GetGlyph(' ').Left);
    EXPECT_EQ(8, font->GetGlyph(' ').Width);
}

TEST(GVGUIFont, AnRgbSheetInksWhatDiffersFromItsBottomLeftPixel)
{
    RecordingRenderSystem renderSystem;
    auto sheet = std::make_unique<GVImage>();
    ASSERT_TRUE(sheet->Allocate(GV_IMAGE_FORMAT_RGB, 64, 64));
    // Background 10, 20, 30 everywhere; glyph 'A' (column 1, row 4) of 4-pixel
    // cells inked at its columns 1 and 2 in black.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            sheet->SetPixel(x, y, GVColor(10, 20, 30));
    // Cell row 4 starts at image row (15 - 4) * 4 = 44, so the two pixels lie in rows 45 and 46 of
    // the cell at x 4 to 7.
    sheet->SetPixel(4 + 1, (15 - 4) * 4 + 1, GVColor(0, 0, 0));
    // This pixel differs from the background by one step of blue, 31 against 30, and still counts
    // as ink: the comparison has no tolerance.
    sheet->SetPixel(4 + 2, (15 - 4) * 4 + 2, GVColor(10, 20, 31));
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(1, font->GetGlyph('A').Left);
    EXPECT_EQ(2, font->GetGlyph('A').Width);
}

TEST(GVGUIFont, TextWidthCountsTheGapsBetweenGlyphsOnly)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    struct Case
    {
        int height;
        const char* text;
        int width;
    };
    // A width is the sum of the glyph widths and a gap of 2 between neighbours, times the scale,
    // cut to an integer. "A A" has two gaps, hence the 4. The gaps number one less than the
    // characters, so the empty string has -1 of them and measures -2.
    const Case cases[] = {
        {16, "A", 7},
        {24, "A", 10},            // trunc(7 * 1.5)
        {16, "AB", 7 + 2 + 16},
        {24, "AB", 37},           // trunc((2 + 23) * 1.5) = 37
        {16, "\xC8", 2},          // code 200 measures with its own glyph
        {16, "A A", 7 + 8 + 7 + 4},
        {24, "CD", 28},           // trunc((trunc(1 * 2.0) + 9 + 8) * 1.5) = trunc(28.5)
        {16, "", -2},
    };
    for (const Case& c : cases)
    {
        // The height is set in each pass because the font is shared and keeps the height of the
        // case before.
        font->SetHeight(c.height);
        EXPECT_EQ(c.width, font->GetTextWidth(c.text)) << c.text << " at " << c.height;
    }
    // A null text measures 0, unlike the empty string with its -2.
    EXPECT_EQ(0, font->GetTextWidth(nullptr));
}

TEST(GVGUIFont, DrawPutsOneTexturedRectanglePerGlyphAtThePen)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    renderSystem.EnableTexturing();
    renderSystem.SetTexture(font->GetTexture());
    renderSystem.SetColor(GVColor(1, 2, 3, 4));
    font->SetHeight(24);
    // The state is set up before the calls are cleared, so what is recorded from here on comes
    // from Draw.
    renderSystem.ClearCalls();

    font->Draw(10.0f, 20.0f, "%s", "AB");
    const auto rects = renderSystem.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
    ASSERT_EQ(2u, rects.size());
    // The four integers are two opposite corners cut to whole pixels: 10 + 10.5 = 20.5 becomes 20,
    // and 20 + 24 = 44.
    EXPECT_EQ((std::vector<int>{10, 20, 20, 44}), rects[0].Ints);  // 7 * 1.5 = 10.5 wide, 16 * 1.5 high
    // Pen 10 + (7 + 2) * 1.5 = 23.5; 16 * 1.5 = 24 wide.
    EXPECT_EQ((std::vector<int>{23, 20, 47, 44}), rects[1].Ints);
    // 'A' sits in column 1, row 4: s from (16 + 3) / 256 to (16 + 10) / 256,
    // t from 1 - 5/16 to 1 - 4/16.
    EXPECT_FLOAT_EQ(19.0f / 256.0f, rects[0].Floats[0]);
    // The t values grow upwards, as image row 0 is the bottom: the cell's lower edge is at 0.6875
    // and its upper edge at 0.75.
    EXPECT_FLOAT_EQ(1.0f - 5.0f / 16.0f, rects[0].Floats[1]);
    EXPECT_FLOAT_EQ(26.0f / 256.0f, rects[0].Floats[2]);
    EXPECT_FLOAT_EQ(1.0f - 4.0f / 16.0f, rects[0].Floats[3]);
    // The rectangle names no texture of its own and is drawn with the one bound at that moment,
    // here the font's sheet.
    EXPECT_EQ(nullptr, rects[0].Texture);
    EXPECT_EQ(font->GetTexture(), rects[0].BoundTexture);

    ASSERT_EQ(1u, renderSystem.Texts().size());
    const auto& text = renderSystem.Texts()[0];
    EXPECT_EQ("AB", text.String);
    EXPECT_EQ(24, text.Height);
    EXPECT_EQ(GVColor(1, 2, 3, 4), text.Color);
}

TEST(GVGUIFont, DrawFormatsAndCutsAt255Characters)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    font->Draw(0.0f, 0.0f, "%d%%", 50);
    // A percent sign that comes from an argument is plain text and is not formatted a second time.
    font->Draw(0.0f, 0.0f, "%s", "100%");
    const std::string longText(300, 'B');
    font->Draw(0.0f, 0.0f, "%s", longText.c_str());
    font->Draw(0.0f, 0.0f, nullptr);
    // Four calls leave three texts, because a null format draws nothing.
    ASSERT_EQ(3u, renderSystem.Texts().size());
    EXPECT_EQ("50%", renderSystem.Texts()[0].String);
    EXPECT_EQ("100%", renderSystem.Texts()[1].String);
    EXPECT_EQ(std::string(255, 'B'), renderSystem.Texts()[2].String);
}

TEST(GVGUIFont, ReleaseFreesTheTextureAndClearsTheFont)
{
    RecordingRenderSystem renderSystem;
    auto sheet = MakeSheet();
    auto font = MakeFont(renderSystem, *sheet);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(1, renderSystem.LiveTextureCount());
    font->Release();
    EXPECT_EQ(0, renderSystem.LiveTextureCount());
    EXPECT_EQ(nullptr, font->GetTexture());
    EXPECT_EQ("", font->GetName());
    // The object outlives Release, but its glyph table is cleared, so the old width of 7 is no
    // longer answered.
    EXPECT_EQ(0, font->GetGlyph('A').Width);
}

TEST(GVGUIFont, ANonSquareSheetMakesNoFont)
{
    RecordingRenderSystem renderSystem;
    GVImage sheet;
    ASSERT_TRUE(sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 128, 64));
    EXPECT_EQ(nullptr, renderSystem.CreateFont("F", &sheet));
    // The refusal leaves no texture behind.
    EXPECT_EQ(0, renderSystem.LiveTextureCount());
}
