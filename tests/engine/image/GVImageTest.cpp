/*
 * Checks a picture's pixel storage and the operations that rewrite it: allocation, pixel access by
 * format, alpha taken from a mask, flipping, resampling, resizing and mip levels. Many tests fill
 * level 0 through MakeImage from a formula over column, row and byte, so an expected value can be
 * worked out by hand from the coordinates. Grey pictures serve for several checks because their
 * single byte reads back through GetAlpha. Resampling and mip building are held to the same
 * averaging rule, so the same 4 x 4 values appear in the tests of both.
 */
#include "engine/image/GVImage.h"

#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An image of one level whose byte i of pixel (x, y) is fill(x, y, i).
template <typename Fill>
void MakeImage(GVImage& image, int format, int width, int height, Fill fill)
{
    EXPECT_TRUE(image.Allocate(format, width, height));
    const int bpp = GVImage::BytesPerPixel(format);
    // One pointer runs through the level, so rows must lie top to bottom without padding; a value
    // over 255 keeps its low byte.
    uint8_t* p = image.GetLevel(0)->Pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < bpp; ++i)
                *p++ = static_cast<uint8_t>(fill(x, y, i));
}
}

TEST(GVImage, StartsEmptyAsRgbAndReleaseEmptiesIt)
{
    GVImage image;
    EXPECT_EQ(0, image.GetLevelCount());
    EXPECT_EQ(GV_IMAGE_FORMAT_RGB, image.GetFormat());
    ASSERT_TRUE(image.Allocate(GV_IMAGE_FORMAT_RGBA, 4, 4));
    image.Release();
    EXPECT_EQ(0, image.GetLevelCount());
    EXPECT_EQ(GV_IMAGE_FORMAT_RGB, image.GetFormat());
}

TEST(GVImage, AllocateRefusesSizesItCannotHold)
{
    GVImage image;
    EXPECT_FALSE(image.Allocate(GV_IMAGE_FORMAT_RGB, 0, 4));
    EXPECT_FALSE(image.Allocate(GV_IMAGE_FORMAT_RGB, 4, -1));
    EXPECT_FALSE(image.Allocate(30, 4, 4));
    // 65536 * 65536 * 4 is 2^34 bytes, which is 0 in 32-bit arithmetic, so the size has to be
    // checked in a wider type or before multiplying.
    EXPECT_FALSE(image.Allocate(GV_IMAGE_FORMAT_RGBA, 65536, 65536));
    EXPECT_EQ(0, image.GetLevelCount());
}

TEST(GVImage, PixelAccessFollowsTheFormat)
{
    GVImage rgb;
    MakeImage(rgb, GV_IMAGE_FORMAT_RGB, 4, 4, [](int x, int y, int i) { return x * 16 + y * 4 + i; });
    EXPECT_EQ((GVRGB{2 * 16 + 4, 2 * 16 + 5, 2 * 16 + 6}), rgb.GetPixel(2, 1));
    // A format without alpha reads as 0 and not as an opaque 255.
    EXPECT_EQ(0, rgb.GetAlpha(2, 1));
    // The alpha of 6 has no place in an RGB pixel and is dropped.
    rgb.SetPixel(3, 3, GVColor(9, 8, 7, 6));
    EXPECT_EQ((GVRGB{9, 8, 7}), rgb.GetPixel(3, 3));

    GVImage rgba;
    MakeImage(rgba, GV_IMAGE_FORMAT_RGBA, 4, 4, [](int, int, int i) { return 10 + i; });
    EXPECT_EQ((GVRGB{10, 11, 12}), rgba.GetPixel(1, 1));
    EXPECT_EQ(13, rgba.GetAlpha(1, 1));
    rgba.SetPixel(0, 0, GVColor(1, 2, 3, 4));
    EXPECT_EQ(4, rgba.GetAlpha(0, 0));

    GVImage grey;
    MakeImage(grey, GV_IMAGE_FORMAT_GREY, 4, 4, [](int x, int y, int) { return x + 4 * y; });
    // A grey picture reads as black; its one byte counts as alpha, here 1 + 4 * 2 = 9.
    EXPECT_EQ((GVRGB{0, 0, 0}), grey.GetPixel(1, 2));
    EXPECT_EQ(9, grey.GetAlpha(1, 2));
    // SetPixel has no effect on a grey picture: the 9 stays.
    grey.SetPixel(1, 2, GVColor(200, 200, 200, 200));
    EXPECT_EQ(9, grey.GetAlpha(1, 2));
}

TEST(GVImage, SetAlphaFromImageTakesTheMaskValueOfEachFormat)
{
    struct Case
    {
        int maskFormat;
        // Grey gives its byte, RGB the mean of its three bytes, (21 + 22 + 23) / 3 = 22, and RGBA
        // its own alpha, 21 + 3 = 24.
        int expectedAlphaAt21;
    };
    // Mask bytes at (2, 1): 10 * 2 + 1 + i, i = byte index.
    const Case cases[] = {
        {GV_IMAGE_FORMAT_GREY, 21},
        {GV_IMAGE_FORMAT_RGB, (21 + 22 + 23) / 3},
        {GV_IMAGE_FORMAT_RGBA, 24},
    };
    for (const Case& c : cases)
    {
        GVImage image;
    // The colour at (2, 1) starts at 100 + 2 + 1 = 103 and must survive the widening from three
    // bytes to four.
    MakeImage(image, GV_IMAGE_FORMAT_RGB, 4, 4, [](int x, int y, int i) { return 100 + x + y + i; });
        GVImage mask;
    MakeImage(mask, c.maskFormat, 4, 4, [](int x, int y, int i) { return 10 * x + y + i; });
        ASSERT_TRUE(image.SetAlphaFromImage(&mask));
        EXPECT_EQ(GV_IMAGE_FORMAT_RGBA, image.GetFormat());
        EXPECT_EQ(c.expectedAlphaAt21, image.GetAlpha(2, 1)) << "mask format " << c.maskFormat;
        EXPECT_EQ((GVRGB{103, 104, 105}), image.GetPixel(2, 1));
    }
}

TEST(GVImage, SetAlphaFromAnRgbMaskTruncatesTheMean)
{
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGB, 4, 4, [](int, int, int) { return 0; });
    GVImage mask;
    // The mean is (2 + 0 + 0) / 3 = 0.67, which rounding would turn into 1.
    MakeImage(mask, GV_IMAGE_FORMAT_RGB, 4, 4, [](int, int, int i) { return i == 0 ? 2 : 0; });
    ASSERT_TRUE(image.SetAlphaFromImage(&mask));
    EXPECT_EQ(0, image.GetAlpha(0, 0));
}

TEST(GVImage, SetAlphaFromImageRewritesOnlyTheAlphaOfRgbaAndTheValueOfGrey)
{
    GVImage rgba;
    MakeImage(rgba, GV_IMAGE_FORMAT_RGBA, 4, 4, [](int, int, int i) { return 50 + i; });
    GVImage mask;
    MakeImage(mask, GV_IMAGE_FORMAT_GREY, 4, 4, [](int x, int, int) { return x; });
    ASSERT_TRUE(rgba.SetAlphaFromImage(&mask));
    EXPECT_EQ((GVRGB{50, 51, 52}), rgba.GetPixel(3, 0));
    EXPECT_EQ(3, rgba.GetAlpha(3, 0));

    GVImage grey;
    MakeImage(grey, GV_IMAGE_FORMAT_GREY, 4, 4, [](int, int, int) { return 77; });
    // A grey picture is not widened: its byte 77 itself becomes the mask's value, 2 at column 2.
    ASSERT_TRUE(grey.SetAlphaFromImage(&mask));
    EXPECT_EQ(GV_IMAGE_FORMAT_GREY, grey.GetFormat());
    EXPECT_EQ(2, grey.GetAlpha(2, 3));
}

TEST(GVImage, ALargerMaskIsReadAtThePicturesCoordinates)
{
    // The mask's rows are longer than the picture's: each row of alpha must
    // start at the mask's own row, not at the picture's stride.
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGB, 4, 4, [](int, int, int) { return 7; });
    GVImage mask;
    // Taken at the picture's stride, (0, 1) would read mask pixel (4, 0) and give 4; the right
    // value is 10.
    MakeImage(mask, GV_IMAGE_FORMAT_GREY, 8, 8, [](int x, int y, int) { return 10 * y + x; });
    ASSERT_TRUE(image.SetAlphaFromImage(&mask));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(10 * y + x, image.GetAlpha(x, y)) << x << "," << y;
}

TEST(GVImage, SetAlphaFromImageWidensEveryMipLevel)
{
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGB, 8, 8, [](int, int, int) { return 1; });
    GVImage mask;
    MakeImage(mask, GV_IMAGE_FORMAT_GREY, 8, 8, [](int, int, int) { return 200; });
    ASSERT_TRUE(image.BuildMipmaps());
    ASSERT_TRUE(mask.BuildMipmaps());
    ASSERT_TRUE(image.SetAlphaFromImage(&mask));
    // The 8 x 8 picture has four levels. The last pixel of each is probed, because a level that
    // was widened only in part would miss it.
    for (int level = 0; level < image.GetLevelCount(); ++level)
    {
        const GVMipLevel* l = image.GetLevel(level);
        EXPECT_EQ(200, image.GetAlpha(l->Width - 1, l->Height - 1, level)) << level;
        EXPECT_EQ((GVRGB{1, 1, 1}), image.GetPixel(l->Width - 1, l->Height - 1, level)) << level;
    }
}

TEST(GVImage, AMaskSmallerThanThePictureIsRefusedWithAWarning)
{
    LogCapture log;
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGB, 8, 8, [](int, int, int) { return 1; });
    GVImage narrow;
    MakeImage(narrow, GV_IMAGE_FORMAT_GREY, 4, 8, [](int, int, int) { return 9; });
    GVImage lowLevels;
    MakeImage(lowLevels, GV_IMAGE_FORMAT_GREY, 8, 8, [](int, int, int) { return 9; });
    ASSERT_TRUE(image.BuildMipmaps());
    EXPECT_FALSE(image.SetAlphaFromImage(&narrow));
    // Its level 0 is large enough, but the picture has four levels and this mask one, so the lower
    // levels have no mask.
    EXPECT_FALSE(image.SetAlphaFromImage(&lowLevels));
    EXPECT_FALSE(image.SetAlphaFromImage(nullptr));
    // A refused mask must leave the picture as it was, even when, as with lowLevels, the mismatch
    // lies below level 0.
    EXPECT_EQ(GV_IMAGE_FORMAT_RGB, image.GetFormat());
    EXPECT_TRUE(log.Contains("Warning: GVImage::SetAlphaFromImage() The alpha mask is smaller than the image."));
}

TEST(GVImage, FlipVerticalKeepsTheMiddleRowOfAnOddHeight)
{
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_GREY, 4, 5, [](int, int y, int) { return y; });
    image.FlipVertical();
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(4 - y, image.GetAlpha(1, y));
}

TEST(GVImage, ResampleEnlargingInterpolatesAndKeepsTheCorners)
{
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 16);
    // The 0xEE fill makes a destination byte that was never written stand out.
    std::vector<uint8_t> destination(64, 0xEE);
    ASSERT_TRUE(GVImage::Resample(GV_IMAGE_FORMAT_GREY, 4, 4, source.data(), 8, 8, destination.data()));
    // The step is (4 - 1) / (8 - 1) = 3/7, so destination corners fall on source corners: index 63
    // reads source 15, which holds 15 * 16 = 240.
    EXPECT_EQ(0, destination[0]);
    EXPECT_EQ(48, destination[7]);
    EXPECT_EQ(192, destination[56]);
    EXPECT_EQ(240, destination[63]);
    // (1, 0): px = 3/7, value = 16 * 3/7 = 6.857..., truncated.
    EXPECT_EQ(6, destination[1]);
}

TEST(GVImage, ResampleAtTheSameSizeAveragesTwoByTwoBlocks)
{
    const uint8_t source[16] = {0, 40, 0, 0, 80, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    uint8_t destination[16] = {};
    // Equal sizes are not a plain copy: the step is 1, and each pixel is averaged with its right
    // and lower neighbours, clipped at the last row and column.
    ASSERT_TRUE(GVImage::Resample(GV_IMAGE_FORMAT_GREY, 4, 4, source, 4, 4, destination));
    EXPECT_EQ(60, destination[0]);  // (0 + 40 + 80 + 120) / 4
    EXPECT_EQ(40, destination[1]);  // (40 + 0 + 120 + 0) / 4
    EXPECT_EQ(100, destination[15]); // the last pixel is its own block
    EXPECT_EQ(50, destination[11]);  // (0 + 100) / 2 at the last column
}

TEST(GVImage, ResampleShrinkingAveragesTheBlockAtTheScaledPosition)
{
    // RGB, channel i of (x, y) = 10 * x + y + i.
    std::vector<uint8_t> source(8 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int i = 0; i < 3; ++i)
                source[static_cast<size_t>((y * 8 + x) * 3 + i)] = static_cast<uint8_t>(10 * x + y + i);
    std::vector<uint8_t> destination(4 * 4 * 3);
    // The step is (8 - 1) / (4 - 1) = 7/3, and its products are cut to whole numbers: column 1
    // starts at 2 and row 2 at 4.
    ASSERT_TRUE(GVImage::Resample(GV_IMAGE_FORMAT_RGB, 8, 8, source.data(), 4, 4, destination.data()));
    auto at = [&](int x, int y, int i) { return destination[static_cast<size_t>((y * 4 + x) * 3 + i)]; };
    // (1, 2): block x 2..3, y 4..5: mean 10 * 2.5 + 4.5 = 29.5.
    EXPECT_EQ(29, at(1, 2, 0));
    EXPECT_EQ(31, at(1, 2, 2));
    // (3, 3): x = y = trunc(3 * 7/3) = 7, a single pixel.
    EXPECT_EQ(77, at(3, 3, 0));
}

TEST(GVImage, ResampleRefusesAnUnknownFormat)
{
    uint8_t source[16] = {};
    uint8_t destination[16] = {1};
    EXPECT_FALSE(GVImage::Resample(30, 2, 2, source, 2, 2, destination));
    EXPECT_EQ(1, destination[0]);
}

TEST(GVImage, ResizeReplacesLevelZeroOnly)
{
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGBA, 8, 8, [](int, int, int i) { return 10 * i; });
    ASSERT_TRUE(image.BuildMipmaps());
    image.Resize(4, 2);
    EXPECT_EQ(4, image.GetLevel(0)->Width);
    EXPECT_EQ(2, image.GetLevel(0)->Height);
    EXPECT_EQ(30, image.GetAlpha(3, 1));
    // Still half of the old 8 x 8 picture and now taller than level 0: Resize leaves the lower
    // levels out of step with it.
    EXPECT_EQ(4, image.GetLevel(1)->Width);
    EXPECT_EQ(4, image.GetLevel(1)->Height);
}

TEST(GVImage, BuildMipmapsNeedsPowerOfTwoSidesOfAtLeastFour)
{
    // 2 x 2 has powers of two but is too small, 1 x 8 and 8 x 1 have one short side, and 6 is no
    // power of two.
    const int sizes[][2] = {{2, 2}, {1, 8}, {8, 1}, {6, 8}};
    for (const auto& size : sizes)
    {
        GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_RGB, size[0], size[1], [](int, int, int) { return 0; });
        EXPECT_FALSE(image.BuildMipmaps()) << size[0] << "x" << size[1];
        EXPECT_EQ(1, image.GetLevelCount());
    }
}

TEST(GVImage, BuildMipmapsHalvesDownToOneByOne)
{
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_GREY, 256, 64, [](int, int, int) { return 0; });
    ASSERT_TRUE(image.BuildMipmaps());
    // A side that reaches 1 stays there while the other goes on halving; 256 is 2^8, which makes 8
    // + 1 levels.
    const int expected[][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    ASSERT_EQ(9, image.GetLevelCount());
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(expected[i][0], image.GetLevel(i)->Width);
        EXPECT_EQ(expected[i][1], image.GetLevel(i)->Height);
    }
}

TEST(GVImage, MipPixelsAreTheMeanOfTwoByTwoBlocksAndARebuildStartsFromLevelZero)
{
    const uint8_t pixels[16] = {0, 40, 0, 0, 80, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    GVImage image;
    MakeImage(image, GV_IMAGE_FORMAT_GREY, 4, 4, [&](int x, int y, int) { return pixels[y * 4 + x]; });
    ASSERT_TRUE(image.BuildMipmaps());
    ASSERT_EQ(3, image.GetLevelCount());
    EXPECT_EQ(60, image.GetAlpha(0, 0, 1));
    // The step factor is 3: pixel (1, 1) of level 1 is the block at (3, 3),
    // clipped to that one pixel at the last row and column.
    EXPECT_EQ(100, image.GetAlpha(1, 1, 1));
    EXPECT_EQ(0, image.GetAlpha(1, 0, 1));
    // Level 2 is the mean of level 1: (60 + 0 + 0 + 100) / 4.
    EXPECT_EQ(40, image.GetAlpha(0, 0, 2));

    // The block becomes (240 + 40 + 80 + 120) / 4 = 120 after the rebuild. The chain is replaced,
    // so the count stays at 3 and does not grow to 5.
    image.GetLevel(0)->Pixels[0] = 240;
    ASSERT_TRUE(image.BuildMipmaps());
    EXPECT_EQ(3, image.GetLevelCount());
    EXPECT_EQ(120, image.GetAlpha(0, 0, 1));
    image.FreeMipmaps();
    EXPECT_EQ(1, image.GetLevelCount());
}
