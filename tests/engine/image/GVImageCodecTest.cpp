#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecBMP.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVImageCodecTGA.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/image/jpeg/GVImageCodecJPG.h"
#include "engine/image/png/GVImageCodecPNG.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string kFixtures = std::string(KELVARA_TEST_SOURCE_DIR) + "/engine/image/fixtures/";

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(kFixtures + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixtures' picture, 5 x 3. Image row y is file row r = 2 - y.
GVColor Expected(int x, int y)
{
    const int r = 2 - y;
    return GVColor(static_cast<uint8_t>(50 * x), static_cast<uint8_t>(100 * r + 20),
                   static_cast<uint8_t>(200 - 40 * x), static_cast<uint8_t>(60 * x + 10 * r));
}

// ImageMagick's grey values of the picture, top row first.
const int kTgaGrey[15] = {29, 36, 44, 52, 60, 100, 108, 116, 123, 131, 172, 180, 187, 195, 203};
const int kPngGrey[15] = {28, 36, 44, 51, 59, 100, 108, 115, 123, 131, 171, 179, 187, 195, 202};

class ImageCodecTest : public ::testing::Test
{
protected:
    ImageCodecTest()
    {
        m_Services.Set(&m_Files);
        m_Codecs.RegisterWith(m_Manager);
    }

    // Files written by a test land in the temporary working directory, found
    // under their plain name.
    void Write(const std::string& name, const std::string& bytes) { m_Log.Directory().WriteFile(name, bytes); }

    std::unique_ptr<GVImage> Load(const std::string& name) { return std::unique_ptr<GVImage>(m_Manager.LoadImage(name)); }
    std::unique_ptr<GVImage> LoadFixture(const std::string& name) { return Load(kFixtures + name); }

    LogCapture m_Log;
    ServiceOverride m_Services;
    GVFilesManager m_Files;
    GVStandardImageCodecs m_Codecs;
    GVImageCodecManager m_Manager;
};

void ExpectPicture(const GVImage& image, int format, const std::string& what)
{
    ASSERT_EQ(1, image.GetLevelCount()) << what;
    ASSERT_EQ(format, image.GetFormat()) << what;
    ASSERT_EQ(5, image.GetLevel(0)->Width) << what;
    ASSERT_EQ(3, image.GetLevel(0)->Height) << what;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const GVColor c = Expected(x, y);
            EXPECT_EQ((GVRGB{c.R, c.G, c.B}), image.GetPixel(x, y)) << what << " at " << x << "," << y;
            if (format == GV_IMAGE_FORMAT_RGBA)
            {
                EXPECT_EQ(c.A, image.GetAlpha(x, y)) << what << " at " << x << "," << y;
            }
        }
}

void ExpectGrey(const GVImage& image, const int* topRowFirst, const std::string& what)
{
    ASSERT_EQ(GV_IMAGE_FORMAT_GREY, image.GetFormat()) << what;
    ASSERT_EQ(5, image.GetLevel(0)->Width) << what;
    ASSERT_EQ(3, image.GetLevel(0)->Height) << what;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(topRowFirst[(2 - y) * 5 + x], image.GetAlpha(x, y)) << what << " at " << x << "," << y;
}

std::string Tga(int type, int depth, int width, int height, int descriptor, const std::string& body,
                const std::string& palette = "", int mapType = 0)
{
    std::string h(18, '\0');
    h[1] = static_cast<char>(mapType);
    h[2] = static_cast<char>(type);
    const int entries = static_cast<int>(palette.size() / 3);
    h[5] = static_cast<char>(entries & 255);
    h[6] = static_cast<char>(entries >> 8);
    h[7] = static_cast<char>(mapType ? 24 : 0);
    h[12] = static_cast<char>(width);
    h[14] = static_cast<char>(height);
    h[16] = static_cast<char>(depth);
    h[17] = static_cast<char>(descriptor);
    return h + palette + body;
}
}

TEST_F(ImageCodecTest, LosslessFixturesLoadWithTheirExactPixels)
{
    struct Case
    {
        const char* file;
        int format;
    };
    const Case cases[] = {
        {"bmp24_v3.bmp", GV_IMAGE_FORMAT_RGB},     {"bmp24_v5.bmp", GV_IMAGE_FORMAT_RGB},
        {"tga24.tga", GV_IMAGE_FORMAT_RGB},        {"tga24_rle.tga", GV_IMAGE_FORMAT_RGB},
        {"tga_palette.tga", GV_IMAGE_FORMAT_RGB},  {"tga_palette_rle.tga", GV_IMAGE_FORMAT_RGB},
        {"tga32.tga", GV_IMAGE_FORMAT_RGBA},       {"tga32_topleft.tga", GV_IMAGE_FORMAT_RGBA},
        {"png_rgb.png", GV_IMAGE_FORMAT_RGB},
        {"png_palette.png", GV_IMAGE_FORMAT_RGB},  {"png_rgb16.png", GV_IMAGE_FORMAT_RGB},
        {"png_rgba.png", GV_IMAGE_FORMAT_RGBA},
    };
    for (const Case& c : cases)
    {
        auto image = LoadFixture(c.file);
        ASSERT_NE(nullptr, image) << c.file;
        ExpectPicture(*image, c.format, c.file);
    }
}

TEST_F(ImageCodecTest, GreyFixturesBecomeOneByteImages)
{
    const struct
    {
        const char* file;
        const int* values;
    } cases[] = {
        {"tga_grey.tga", kTgaGrey},
        {"tga_grey_rle.tga", kTgaGrey},
        {"png_grey.png", kPngGrey},
        // Grey with alpha keeps the grey value and drops the alpha.
        {"png_grey_alpha.png", kPngGrey},
    };
    for (const auto& c : cases)
    {
        auto image = LoadFixture(c.file);
        ASSERT_NE(nullptr, image) << c.file;
        ExpectGrey(*image, c.values, c.file);
    }
}

TEST_F(ImageCodecTest, APngOfOneBitGreyIsExpandedToBytes)
{
    auto image = LoadFixture("png_grey1.png");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(GV_IMAGE_FORMAT_GREY, image->GetFormat());
    ASSERT_EQ(8, image->GetLevel(0)->Width);
    // White at (1, top row) and (7, bottom row); black elsewhere.
    EXPECT_EQ(255, image->GetAlpha(1, 3));
    EXPECT_EQ(255, image->GetAlpha(7, 0));
    EXPECT_EQ(0, image->GetAlpha(0, 3));
    EXPECT_EQ(0, image->GetAlpha(7, 3));
}

TEST_F(ImageCodecTest, APalettePngWithATransparencyChunkBecomesRgba)
{
    auto image = LoadFixture("png_palette_trns.png");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(GV_IMAGE_FORMAT_RGBA, image->GetFormat());
    EXPECT_EQ(0, image->GetAlpha(0, 2));
    EXPECT_EQ(255, image->GetAlpha(1, 2));
    EXPECT_EQ((GVRGB{50, 20, 160}), image->GetPixel(1, 2));
}

TEST_F(ImageCodecTest, JpegColourIsDecodedBottomRowFirst)
{
    auto image = LoadFixture("jpeg_rgb.jpg");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(GV_IMAGE_FORMAT_RGB, image->GetFormat());
    ASSERT_EQ(16, image->GetLevel(0)->Width);
    ASSERT_EQ(16, image->GetLevel(0)->Height);
    // Blocks, picture top first: red, green / blue, white. Image row 0 is the
    // bottom, so (0, 0) is in the blue block.
    const struct
    {
        int x, y;
        GVRGB colour;
    } blocks[] = {{3, 12, {200, 30, 40}}, {12, 12, {20, 180, 60}}, {3, 3, {30, 40, 220}}, {12, 3, {240, 240, 240}}};
    for (const auto& b : blocks)
    {
        const GVRGB p = image->GetPixel(b.x, b.y);
        EXPECT_NEAR(b.colour.R, p.R, 3) << b.x << "," << b.y;
        EXPECT_NEAR(b.colour.G, p.G, 3) << b.x << "," << b.y;
        EXPECT_NEAR(b.colour.B, p.B, 3) << b.x << "," << b.y;
    }
}

TEST_F(ImageCodecTest, AGreyJpegIsWidenedToRgb)
{
    auto image = LoadFixture("jpeg_grey.jpg");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(GV_IMAGE_FORMAT_RGB, image->GetFormat());
    const GVRGB p = image->GetPixel(0, 15);
    EXPECT_EQ(p.R, p.G);
    EXPECT_EQ(p.G, p.B);
    EXPECT_NEAR(67, p.R, 2);
}

TEST_F(ImageCodecTest, AJpegThatEndsEarlyEndsThePictureCleanly)
{
    const std::string whole = ReadFixture("jpeg_rgb.jpg");
    // Cut a few bytes into the scan, after every table.
    const size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(std::string::npos, scan);
    Write("cut.jpg", whole.substr(0, scan + 20));
    auto image = Load("cut.jpg");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(16, image->GetLevel(0)->Width);
    Write("empty.jpg", "");
    EXPECT_EQ(nullptr, Load("empty.jpg"));
    Write("header.jpg", whole.substr(0, 20));
    EXPECT_EQ(nullptr, Load("header.jpg"));
}

TEST_F(ImageCodecTest, ADamagedPngGivesNull)
{
    const std::string whole = ReadFixture("png_rgb.png");
    Write("cut.png", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(nullptr, Load("cut.png"));
    std::string corrupt = whole;
    corrupt[40] = static_cast<char>(corrupt[40] ^ 0x55);
    Write("crc.png", corrupt);
    EXPECT_EQ(nullptr, Load("crc.png"));
}

TEST_F(ImageCodecTest, BmpInfoHeaderOf108BytesIsRead)
{
    // The 40-byte header widened to the 108 bytes of the version 4 header.
    std::string v3 = ReadFixture("bmp24_v3.bmp");
    std::string v4 = v3.substr(0, 54) + std::string(68, '\0') + v3.substr(54);
    v4[14] = 108;
    v4[10] = static_cast<char>(54 + 68);
    Write("v4.bmp", v4);
    auto image = Load("v4.bmp");
    ASSERT_NE(nullptr, image);
    ExpectPicture(*image, GV_IMAGE_FORMAT_RGB, "v4");
}

TEST_F(ImageCodecTest, ATopDownBmpEndsBottomRowFirst)
{
    // A negative height: the same rows stored in the opposite order.
    const std::string v3 = ReadFixture("bmp24_v3.bmp");
    std::string topDown = v3.substr(0, 54);
    for (int row = 2; row >= 0; --row)
        topDown += v3.substr(54 + 16 * static_cast<size_t>(row), 16);
    topDown[22] = static_cast<char>(-3);
    topDown[23] = topDown[24] = topDown[25] = static_cast<char>(0xFF);
    Write("topdown.bmp", topDown);
    auto image = Load("topdown.bmp");
    ASSERT_NE(nullptr, image);
    ExpectPicture(*image, GV_IMAGE_FORMAT_RGB, "top-down");
}

TEST_F(ImageCodecTest, BadBmpFilesFailWithTheirMessage)
{
    const std::string v3 = ReadFixture("bmp24_v3.bmp");
    auto patched = [&](size_t offset, const std::string& bytes) {
        std::string s = v3;
        s.replace(offset, bytes.size(), bytes);
        return s;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a.bmp", ReadFixture("bmp8_rle.bmp"), "GVImageCodecBMP::LoadImage() Compressed bmp file is not supported. Loading failed. a.bmp"},
        {"b.bmp", ReadFixture("bmp8.bmp"), "GVImageCodecBMP::LoadImage() Only 24 bit bmp files supported. Loading failed. b.bmp"},
        {"c.bmp", patched(28, std::string("\x20\x00", 2)), "GVImageCodecBMP::LoadImage() Only 24 bit bmp files supported. Loading failed. c.bmp"},
        {"d.bmp", patched(14, std::string("\x0C\x00", 2)), "GVImageCodecBMP::LoadImage() Unknown bitmap type. Loading d.bmp failed."},
        {"e.bmp", patched(0, "XM"), "GVImageCodecBMP::LoadImage() e.bmp is not a valid bitmap."},
        {"f.bmp", v3.substr(0, 80), "GVImageCodecBMP::LoadImage() f.bmp is truncated."},
        {"g.bmp", patched(18, std::string("\xFF\xFF\x00\x00", 4)), "GVImageCodecBMP::LoadImage() Invalid bitmap size 65535x3. Loading g.bmp failed."},
        {"h.bmp", patched(18, std::string("\x00\x10\x00\x00", 4)), "GVImageCodecBMP::LoadImage() h.bmp is truncated."},
        {"i.bmp", patched(22, std::string("\x00\x00\x00\x00", 4)), "GVImageCodecBMP::LoadImage() Invalid bitmap size 5x0. Loading i.bmp failed."},
    };
    for (const auto& c : cases)
    {
        Write(c.name, c.bytes);
        EXPECT_EQ(nullptr, Load(c.name)) << c.name;
        EXPECT_TRUE(m_Log.Contains(std::string("Error: ") + c.message)) << c.message;
    }
}

// A few hundred bytes of a compressed file can declare any size; every codec
// refuses more than 16384 a side or 64 M pixels from the header, before it
// allocates, and says so.
TEST_F(ImageCodecTest, AHugeDeclaredSizeIsRefusedFromTheHeaderWithALogLine)
{
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto le16 = [](uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    auto le32 = [&](uint32_t v) { return le16(v) + le16(v >> 16); };
    auto png = [&](uint32_t w, uint32_t h) {
        std::string s = ReadFixture("png_rgba.png");
        s.replace(16, 8, be32(w) + be32(h));
        return s;
    };
    auto jpeg = [&](uint32_t w, uint32_t h) {
        std::string s = ReadFixture("jpeg_rgb.jpg");
        const size_t frame = s.find("\xFF\xC0");
        s.replace(frame + 5, 4, std::string{static_cast<char>(h >> 8), static_cast<char>(h),
                                            static_cast<char>(w >> 8), static_cast<char>(w)});
        return s;
    };
    auto tga = [&](uint32_t w, uint32_t h) {
        std::string s = ReadFixture("tga32.tga");
        s.replace(12, 4, le16(w) + le16(h));
        return s;
    };
    auto bmp = [&](uint32_t w, uint32_t h) {
        std::string s = ReadFixture("bmp24_v3.bmp");
        s.replace(18, 8, le32(w) + le32(h));
        return s;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"square.png", png(16384, 16384), "GVImageCodecPNG::LoadImage() square.png declares 16384x16384 pixels"},
        {"wide.png", png(16385, 1), "GVImageCodecPNG::LoadImage() wide.png declares 16385x1 pixels"},
        {"many.png", png(16384, 4097), "GVImageCodecPNG::LoadImage() many.png declares 16384x4097 pixels"},
        {"square.jpg", jpeg(65535, 65535), "GVImageCodecJPG::LoadImage() square.jpg declares 65535x65535 pixels"},
        {"many.jpg", jpeg(16384, 4097), "GVImageCodecJPG::LoadImage() many.jpg declares 16384x4097 pixels"},
        {"wide.tga", tga(65535, 2), "GVImageCodecTGA::LoadImage() wide.tga declares 65535x2 pixels"},
        {"many.bmp", bmp(16384, 4097), "GVImageCodecBMP::LoadImage() Invalid bitmap size 16384x4097. Loading many.bmp failed."},
    };
    for (const auto& c : cases)
    {
        ASSERT_LT(c.bytes.size(), 2000u) << c.name;
        Write(c.name, c.bytes);
        EXPECT_EQ(nullptr, Load(c.name)) << c.name;
        EXPECT_TRUE(m_Log.Contains(std::string("Error: ") + c.message)) << c.message;
    }
    // The largest accepted sizes pass the check (the files then fail on their data).
    EXPECT_TRUE(GVImage::CheckDeclaredSize("GVImageCodecPNG", "limit.png", 16384, 4096));
    EXPECT_TRUE(GVImage::CheckDeclaredSize("GVImageCodecPNG", "limit.png", 1, 16384));
    EXPECT_FALSE(GVImage::CheckDeclaredSize("GVImageCodecPNG", "empty.png", 0, 5));
}

TEST_F(ImageCodecTest, BmpSavingWritesEveryLevel)
{
    GVFilesManager plainFiles; // no search path: files go to the working directory
    ServiceOverride plain(&plainFiles);
    auto source = LoadFixture("png_rgba.png");
    ASSERT_NE(nullptr, source);
    source->Resize(8, 4);
    ASSERT_TRUE(source->BuildMipmaps());
    GVImageCodecBMP bmp;
    ASSERT_TRUE(bmp.SaveImage(source.get(), "out.bmp"));

    const std::string bytes = m_Log.Directory().ReadFile("out.bmp");
    ASSERT_EQ(54u + 24u * 4u, bytes.size());
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ("BM", bytes.substr(0, 2));
    EXPECT_EQ(54u + 24u * 4u, u32(2));
    EXPECT_EQ(54u, u32(10));
    EXPECT_EQ(40u, u32(14));
    EXPECT_EQ(8u, u32(18));
    EXPECT_EQ(4u, u32(22));
    EXPECT_EQ(72u, u32(38));
    EXPECT_EQ(72u, u32(42));

    auto reloaded = std::unique_ptr<GVImage>(m_Manager.LoadImage("out.bmp"));
    ASSERT_NE(nullptr, reloaded);
    EXPECT_EQ(GV_IMAGE_FORMAT_RGB, reloaded->GetFormat());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(source->GetPixel(x, y), reloaded->GetPixel(x, y));

    // Level 3 of 8 x 4 is 1 x 1: one pixel and three fill bytes.
    EXPECT_EQ(58u, m_Log.Directory().ReadFile("mip_3_out.bmp").size());
    auto mip = std::unique_ptr<GVImage>(m_Manager.LoadImage("mip_1_out.bmp"));
    ASSERT_NE(nullptr, mip);
    EXPECT_EQ(4, mip->GetLevel(0)->Width);
    EXPECT_EQ(source->GetPixel(1, 1, 1), mip->GetPixel(1, 1));
}

TEST_F(ImageCodecTest, SixteenBitTgaChannelsAreShiftedToEightBits)
{
    // Pixels (little-endian): white, pure blue, pure green, pure red.
    const std::string body("\xFF\x7F\x1F\x00\xE0\x03\x00\x7C", 8);
    Write("c16.tga", Tga(2, 16, 4, 1, 0, body));
    auto image = Load("c16.tga");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(GV_IMAGE_FORMAT_RGB, image->GetFormat());
    EXPECT_EQ((GVRGB{248, 248, 248}), image->GetPixel(0, 0));
    EXPECT_EQ((GVRGB{0, 0, 248}), image->GetPixel(1, 0));
    EXPECT_EQ((GVRGB{0, 248, 0}), image->GetPixel(2, 0));
    EXPECT_EQ((GVRGB{248, 0, 0}), image->GetPixel(3, 0));
}

TEST_F(ImageCodecTest, TgaRunLengthPacketsRepeatOrCopy)
{
    // 0x85: the next grey value six times; 0x05: six values follow.
    const std::string body = std::string("\x85\x09", 2) + std::string("\x05\x01\x02\x03\x04\x05\x06", 7);
    Write("rle.tga", Tga(11, 8, 12, 1, 0, body));
    auto image = Load("rle.tga");
    ASSERT_NE(nullptr, image);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(9, image->GetAlpha(x, 0));
    for (int x = 6; x < 12; ++x)
        EXPECT_EQ(x - 5, image->GetAlpha(x, 0));

    // 16-bit values are expanded while decoding.
    Write("rle16.tga", Tga(10, 16, 4, 1, 0, std::string("\x83\x00\x7C", 3)));
    auto red = Load("rle16.tga");
    ASSERT_NE(nullptr, red);
    EXPECT_EQ((GVRGB{248, 0, 0}), red->GetPixel(3, 0));
}

TEST_F(ImageCodecTest, ATopLeftTgaIsFlippedAndABottomLeftOneIsNot)
{
    // 32-bit, 1 x 2: file rows (B, G, R, A) 1, 2, 3, 4 then 5, 6, 7, 8.
    const std::string body("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    Write("tl.tga", Tga(2, 32, 1, 2, 0x28, body));
    Write("bl.tga", Tga(2, 32, 1, 2, 0x08, body));
    auto topLeft = Load("tl.tga");
    auto bottomLeft = Load("bl.tga");
    ASSERT_NE(nullptr, topLeft);
    ASSERT_NE(nullptr, bottomLeft);
    EXPECT_EQ((GVRGB{7, 6, 5}), topLeft->GetPixel(0, 0));
    EXPECT_EQ(8, topLeft->GetAlpha(0, 0));
    EXPECT_EQ((GVRGB{3, 2, 1}), bottomLeft->GetPixel(0, 0));
}

TEST_F(ImageCodecTest, TgaPaletteIndicesPastThePaletteTakeItsLastEntry)
{
    const std::string palette("\x10\x20\x30\x40\x50\x60", 6);
    Write("pal.tga", Tga(1, 8, 3, 1, 0, std::string("\x00\x01\xFF", 3), palette, 1));
    auto image = Load("pal.tga");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ((GVRGB{0x30, 0x20, 0x10}), image->GetPixel(0, 0));
    EXPECT_EQ((GVRGB{0x60, 0x50, 0x40}), image->GetPixel(1, 0));
    EXPECT_EQ((GVRGB{0x60, 0x50, 0x40}), image->GetPixel(2, 0));
}

TEST_F(ImageCodecTest, TgaColourMapOfATrueColourFileIsSkipped)
{
    const std::string palette("\x10\x20\x30", 3);
    Write("tcmap.tga", Tga(2, 24, 1, 1, 0, std::string("\x01\x02\x03", 3), palette, 1));
    auto image = Load("tcmap.tga");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ((GVRGB{3, 2, 1}), image->GetPixel(0, 0));
}

TEST_F(ImageCodecTest, TgaPacketsPastThePictureAreCut)
{
    Write("over.tga", Tga(11, 8, 3, 1, 0, std::string("\xFF\x07", 2)));
    auto image = Load("over.tga");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(7, image->GetAlpha(2, 0));
}

TEST_F(ImageCodecTest, BadTgaFilesGiveNull)
{
    const std::string cases[] = {
        Tga(2, 24, 4, 4, 0, std::string(10, '\0')),                    // raw data ends early
        Tga(10, 24, 4, 4, 0, std::string("\x83\x01\x02", 3)),          // run-length data ends early
        Tga(3, 16, 1, 1, 0, std::string(2, '\0')),                     // grey of 16 bits
        Tga(2, 8, 1, 1, 0, std::string(1, '\0')),                      // true colour of 8 bits
        Tga(5, 24, 1, 1, 0, std::string(3, '\0')),                     // unknown type
        Tga(1, 8, 1, 1, 0, std::string(1, '\0'), std::string(3, '\0'), 0), // palette type without a map
        Tga(2, 24, 0, 4, 0, ""),                                       // no width
        std::string(10, '\0'),                                         // shorter than a header
        Tga(10, 32, 255, 255, 0, std::string("\xFF\x00\x00\x00\x00", 5)), // claims far more than it holds
    };
    int i = 0;
    for (const std::string& bytes : cases)
    {
        const std::string name = "bad" + std::to_string(i++) + ".tga";
        Write(name, bytes);
        EXPECT_EQ(nullptr, Load(name)) << name;
    }
}

TEST_F(ImageCodecTest, TheExtensionChoosesTheCodecInAnyCase)
{
    const std::string jpeg = ReadFixture("jpeg_rgb.jpg");
    for (const char* name : {"photo.JPG", "photo.jpg", "photo.Jpg"})
    {
        Write(name, jpeg);
        EXPECT_NE(nullptr, Load(name)) << name;
    }
    // No codec has the extension and the JPEG content test is always false.
    Write("photo.jpeg", jpeg);
    EXPECT_EQ(nullptr, Load("photo.jpeg"));
    Write("a.tga.jpg", jpeg);
    EXPECT_NE(nullptr, Load("a.tga.jpg"));
}

TEST_F(ImageCodecTest, ContentTestsCatchWhatTheExtensionMisses)
{
    Write("x.tga", ReadFixture("png_rgb.png"));
    auto png = Load("x.tga");
    ASSERT_NE(nullptr, png);
    ExpectPicture(*png, GV_IMAGE_FORMAT_RGB, "png as tga");

    Write("x.dat", ReadFixture("bmp24_v3.bmp"));
    EXPECT_NE(nullptr, Load("x.dat"));
    Write("nodot", ReadFixture("png_rgba.png"));
    EXPECT_NE(nullptr, Load("nodot"));
    // A TGA has no content test.
    Write("y.dat", ReadFixture("tga24.tga"));
    EXPECT_EQ(nullptr, Load("y.dat"));
    EXPECT_EQ(nullptr, Load("missing.png"));
}

// Each problem of a picture is one line of the log, whichever codecs the
// manager asks: a missing file names the file once, a refused file is
// refused once.
TEST_F(ImageCodecTest, EachProblemIsLoggedOnce)
{
    auto count = [this](const std::string& text) {
        const std::string page = m_Log.Page();
        int n = 0;
        for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1))
            ++n;
        return n;
    };
    for (const char* name : {"gone.png", "gone.jpg", "gone.bmp", "gone.tga", "gone.dat", "gone"})
    {
        EXPECT_EQ(nullptr, Load(name)) << name;
        EXPECT_EQ(1, count(std::string("Can't open file ") + name + ".<")) << name;
    }
    std::string huge = ReadFixture("png_rgba.png");
    huge.replace(16, 8, std::string("\x00\x00\x40\x00\x00\x00\x40\x00", 8));
    Write("huge.png", huge);
    EXPECT_EQ(nullptr, Load("huge.png"));
    EXPECT_EQ(1, count("huge.png declares 16384x16384 pixels"));
    std::string bmp = ReadFixture("bmp24_v3.bmp");
    bmp.replace(18, 8, std::string("\x00\x40\x00\x00\x01\x10\x00\x00", 8));
    Write("huge.dat", bmp);
    EXPECT_EQ(nullptr, Load("huge.dat"));
    EXPECT_EQ(1, count("Invalid bitmap size 16384x4097. Loading huge.dat failed."));

    // A picture under another format's extension is still found by its content.
    Write("bitmap.png", ReadFixture("bmp24_v3.bmp"));
    ASSERT_NE(nullptr, Load("bitmap.png"));
    EXPECT_EQ(0, count("Can't open file bitmap.png"));
}

TEST_F(ImageCodecTest, ACodecNameIsRegisteredOnce)
{
    GVImageCodecBMP another;
    EXPECT_EQ(0, m_Manager.RegisterCodec(&another));
    EXPECT_TRUE(m_Log.Contains("Warning: Image codec BMPCodec was already registered."));
    ASSERT_EQ(4u, m_Manager.GetCodecs().size());
    EXPECT_EQ("BMPCodec", m_Manager.GetCodecs()[0]->GetName());
    EXPECT_EQ("JPGCodec", m_Manager.GetCodecs()[1]->GetName());
    EXPECT_EQ("PNGCodec", m_Manager.GetCodecs()[2]->GetName());
    EXPECT_EQ("TGACodec", m_Manager.GetCodecs()[3]->GetName());
}

TEST(ImageCodecNames, ExtensionIsWhatFollowsTheLastDot)
{
    EXPECT_EQ("png", GetFileExtension("gui\\btn.big\\skin.png"));
    EXPECT_EQ("", GetFileExtension("gui\\skin"));
    EXPECT_EQ("", GetFileExtension("skin."));
    EXPECT_EQ("v2\\alpha\\skin", GetFileExtension("gui.v2\\alpha\\skin"));
    EXPECT_EQ("SKIN_ALPHA.PNG", ToUpperCase("skin_Alpha.png"));
}
