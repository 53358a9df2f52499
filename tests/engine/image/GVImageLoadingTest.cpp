// The paths the game takes with its pictures: a skin's colour picture and
// alpha mask merged into one texture, and a glyph sheet made into a font, all
// read through the files manager and the codec manager.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class ImageLoadingTest : public ::testing::Test
{
protected:
    ImageLoadingTest()
    {
        m_Files.SetSearchPath(std::string(KELVARA_TEST_SOURCE_DIR) + "/engine/image/fixtures", false);
        // All members are built before this body runs, so m_Services can take the addresses of
        // objects declared after it; the tests then reach them through the global getters such as
        // GetImageCodecManager().
        m_Services.Set(&m_Files, &m_Manager, &m_RenderSystem, &m_Fonts);
        m_Codecs.RegisterWith(m_Manager);
    }

    LogCapture m_Log;
    ServiceOverride m_Services;
    GVFilesManager m_Files;
    GVStandardImageCodecs m_Codecs;
    GVImageCodecManager m_Manager;
    RecordingRenderSystem m_RenderSystem;
    GVFontManager m_Fonts;
};
}

TEST_F(ImageLoadingTest, ASkinIsItsJpegWithTheAlphaOfItsMask)
{
    std::unique_ptr<GVImage> colour(GetImageCodecManager()->LoadImage("jpeg_rgb.jpg"));
    std::unique_ptr<GVImage> mask(GetImageCodecManager()->LoadImage("skin_alpha.png"));
    ASSERT_NE(nullptr, colour);
    ASSERT_NE(nullptr, mask);
    ASSERT_EQ(GV_IMAGE_FORMAT_GREY, mask->GetFormat());
    ASSERT_TRUE(colour->SetAlphaFromImage(mask.get()));

    std::unique_ptr<GVIRenderTexture> texture(m_RenderSystem.CreateTexture(colour.get(), &GV_TEXTURE_PARAMS_CLAMP));
    ASSERT_NE(nullptr, texture);
    auto* recorded = static_cast<RecordingRenderTexture*>(texture.get());
    EXPECT_EQ(GV_IMAGE_FORMAT_RGBA, recorded->GetFormat());
    EXPECT_EQ(5, recorded->LevelCount()); // 16, 8, 4, 2, 1
    // The levels are made for the texture alone: the picture handed in keeps its single level.
    EXPECT_EQ(1, colour->GetLevelCount());
    EXPECT_EQ(0, recorded->PixelAt(0, 0).A);
    // The three probes follow the column as 17 * x: 0, 119 and 255 at columns 0, 7 and 15. Row 9
    // would give 153, so swapped coordinates show here.
    EXPECT_EQ(17 * 7, recorded->PixelAt(7, 9).A);
    EXPECT_EQ(255, recorded->PixelAt(15, 15).A);
    // JPEG is lossy, so the colour is only near its value, while the PNG's alpha is exact.
    EXPECT_NEAR(240, recorded->PixelAt(15, 0).R, 3);
    texture->Release();
}

// With 16 cells to a row, the code of 'A' is 65 = 4 * 16 + 1, which is row 4, column 1.
TEST_F(ImageLoadingTest, AGlyphSheetFromATgaBecomesAMeasuredFont)
{
    // A 64 x 64 RGBA sheet (4-pixel cells), top-left origin as painting
    // programs write it; glyph 'A' (column 1, row 4) inked in columns 1 to 2.
    std::string tga(18, '\0');
    // Type 2 is uncompressed true colour; the sizes below are 16 bits, low byte first, so 64 needs
    // just its low byte.
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 64;
    tga[16] = 32;
    // Bit 5 puts the first row at the top, and the low four bits declare 8 alpha bits per pixel.
    tga[17] = 0x28;
    std::string pixels(64 * 64 * 4, '\0');
    // Rows 16 to 19 and columns 5 to 6 of the sheet. The + 3 is the alpha byte of a four-byte
    // pixel; the colour stays 0, so the glyph has to be measured by its alpha.
    for (int fileRow = 4 * 4; fileRow < 4 * 4 + 4; ++fileRow)
        for (int x = 4 + 1; x <= 4 + 2; ++x)
            pixels[static_cast<size_t>((fileRow * 64 + x) * 4 + 3)] = static_cast<char>(255);
    m_Log.Directory().WriteFile("font_base_1.tga", tga + pixels);

    std::unique_ptr<GVImage> sheet(GetImageCodecManager()->LoadImage("font_base_1.tga"));
    ASSERT_NE(nullptr, sheet);
    ASSERT_EQ(1, GetFontManager()->CreateFont("FONT_BASE_1", sheet.get()));
    ASSERT_EQ(1, GetFontManager()->SelectFont("FONT_BASE_1"));
    GVGUIFont* font = GetFontManager()->GetCurrentFont();
    EXPECT_EQ(4, font->GetCellSize());
    EXPECT_EQ(1, font->GetGlyph('A').Left);
    EXPECT_EQ(2, font->GetGlyph('A').Width);
    font->SetHeight(8);
    EXPECT_EQ(12, font->GetTextWidth("AA")); // (2 + 2 + 2) * 2
}
