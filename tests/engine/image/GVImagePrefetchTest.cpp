// Pictures read ahead and decoded on worker threads: every load gives what it
// gave without the read-ahead, pixels and log lines alike, whatever the file.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ImagePtr = std::unique_ptr<GVImage>;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
// without a failure here, so the tests notice it only through their own checks.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KELVARA_TEST_SOURCE_DIR) + "/engine/image/fixtures/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 32-bit Targa header declaring a picture far past what the engine decodes.
std::string HugeTga()
{
    // Only 64 bytes follow the header, where 20000 x 20000 pixels of 4 bytes would take
    // 1,600,000,000; the size exists in the header alone.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(0x20);
    tga[13] = static_cast<char>(0x4E); // 20000
    tga[14] = static_cast<char>(0x20);
    tga[15] = static_cast<char>(0x4E);
    tga[16] = 32;
    return tga + std::string(64, '\0');
}

// Format, size and every byte of level 0; "null" for no picture.
std::string Describe(const GVImage* image)
{
    if (image == nullptr)
        return "null";
    const GVMipLevel* level = image->GetLevel(0);
    // The length is passed on to the string because pixel bytes may be zero.
    const size_t bytes = GVImage::PixelBytes(image->GetFormat(), level->Width, level->Height);
    return std::to_string(image->GetFormat()) + " " + std::to_string(level->Width) + "x" +
           std::to_string(level->Height) + " " + std::string(reinterpret_cast<const char*>(level->Pixels), bytes);
}

class ImagePrefetch : public ::testing::Test
{
protected:
    ImagePrefetch()
    {
        m_Files.SetSearchPath("Pictures", false);
        m_Services.Set(&m_Files, &m_Manager);
        m_Codecs.RegisterWith(m_Manager);
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        m_Log.Directory().WriteFile("Pictures/" + name, bytes);
    }

    std::vector<std::string> LoadAll(const std::vector<std::string>& names)
    {
        std::vector<std::string> pictures;
        for (const std::string& name : names)
            pictures.push_back(Describe(ImagePtr(m_Manager.LoadImage(name)).get()));
        return pictures;
    }

    LogCapture m_Log;
    ServiceOverride m_Services;
    GVFilesManager m_Files;
    GVStandardImageCodecs m_Codecs;
    // Declared last and so destroyed first, while m_Files and m_Codecs still exist, even if a test
    // ends with pictures still held.
    GVImageCodecManager m_Manager;
};
}

TEST_F(ImagePrefetch, EveryLoadGivesThePictureAndTheLinesOfALoadWithoutIt)
{
    // The order counts: the loop below takes the first nine by index as the ones that must give a
    // picture, so a new damaged file belongs after them.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"colour.jpg", Fixture("jpeg_rgb.jpg")},
        {"grey.jpg", Fixture("jpeg_grey.jpg")},
        {"rgba.png", Fixture("png_rgba.png")},
        {"mask.png", Fixture("skin_alpha.png")},
        {"sheet.tga", Fixture("tga32.tga")},
        {"runs.tga", Fixture("tga24_rle.tga")},
        {"plain.bmp", Fixture("bmp24_v3.bmp")},
        // Refused by the codec its name picks, decoded by the one its content fits.
        {"really_png.jpg", Fixture("png_rgb.png")},
        {"really_bmp.tga", Fixture("bmp24_v5.bmp")},
        // Damaged: no picture, and the lines the codecs give.
        {"broken.jpg", "not a jpeg at all"},
        {"broken.png", Fixture("png_rgba.png").substr(0, 60)},
        {"short.tga", std::string(10, '\0')},
        {"broken.bmp", "BM" + std::string(20, '\x7f')},
        {"palette.bmp", Fixture("bmp8.bmp")},
        {"huge.tga", HugeTga()},
        {"empty.png", ""},
    };
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
    {
        Write(name, bytes);
        names.push_back(name);
    }
    // Never written, so the read-ahead also meets names without a file.
    names.push_back("missing.jpg");
    names.push_back("missing.png");

    // The loads before Prefetch are the reference for both pixels and log lines.
    const std::vector<std::string> serial = LoadAll(names);
    const std::vector<std::string> serialLines = m_Log.Lines();
    // Without a single line in the first run, comparing the logs would prove nothing.
    ASSERT_FALSE(serialLines.empty());
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NE(serial[i], "null") << names[i];
    // Each of these is named once, by the files manager or its codec.
    for (const char* named : {"huge.tga", "broken.bmp", "palette.bmp", "missing.jpg", "missing.png"})
    {
        // A match adds 1, so a name that is never logged fails as well as one logged twice.
        int count = 0;
        for (const std::string& line : serialLines)
            count += line.find(named) != std::string::npos;
        EXPECT_EQ(count, 1) << named;
    }

    m_Manager.Prefetch(names);
    EXPECT_EQ(m_Log.Lines(), serialLines) << "reading ahead logs nothing";
    const std::vector<std::string> ahead = LoadAll(names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ahead[i], serial[i]) << names[i];
    // The log still holds the first run, so the whole must be those lines twice in the same order:
    // messages from decoding appear when a picture is loaded, not when a worker finishes.
    std::vector<std::string> twice = serialLines;
    twice.insert(twice.end(), serialLines.begin(), serialLines.end());
    EXPECT_EQ(m_Log.Lines(), twice);
}

TEST_F(ImagePrefetch, ManyPicturesTakenInAnyOrderMatchTheirSerialLoads)
{
    const char* const fixtures[] = {"jpeg_rgb.jpg", "png_rgba.png", "tga32.tga", "png_palette_trns.png",
                                    "tga_palette_rle.tga", "png_rgb16.png"};
    std::vector<std::string> names;
    for (int copy = 0; copy < 8; ++copy)
        for (const char* fixture : fixtures)
        {
            const std::string fixtureName = fixture;
            const std::string name = std::to_string(copy) + "_" + fixtureName;
            Write(name, Fixture(fixtureName));
            names.push_back(name);
        }
    const std::vector<std::string> serial = LoadAll(names);

    m_Manager.Prefetch(names);
    // Asked for from the back, the last picture read ahead is taken first; with 8 * 6 = 48 names,
    // names[0] ends up at ahead[47].
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    std::vector<std::string> ahead = LoadAll(reversed);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ahead[names.size() - 1 - i], serial[i]) << names[i];
    EXPECT_EQ(m_Log.Lines(), std::vector<std::string>{});
}

TEST_F(ImagePrefetch, APictureReadAheadIsHandedOverOnceAndADroppedOneIsReadAgain)
{
    Write("a.png", Fixture("png_rgba.png"));
    Write("b.png", Fixture("png_rgba.png"));
    Write("grey.png", Fixture("png_grey.png"));
    const std::string rgba = LoadAll({"a.png"})[0];
    const std::string grey = LoadAll({"grey.png"})[0];
    // If both fixtures gave the same description, the checks below could not tell old bytes from
    // new.
    ASSERT_NE(rgba, grey);

    // The first load of a.png must still give the old content, so Prefetch has to have read the
    // bytes by the time it returns; decoding may go on later.
    m_Manager.Prefetch({"a.png", "b.png"});
    // The files change after the read-ahead.
    Write("a.png", Fixture("png_grey.png"));
    Write("b.png", Fixture("png_grey.png"));
    EXPECT_EQ(LoadAll({"a.png"})[0], rgba) << "the bytes read ahead";
    EXPECT_EQ(LoadAll({"a.png"})[0], grey) << "the second load reads the file";
    // b.png has not been loaded since the read-ahead, so its old picture is still held at this
    // point.
    m_Manager.DropPrefetched();
    EXPECT_EQ(LoadAll({"b.png"})[0], grey) << "a dropped picture is read again";
}

TEST_F(ImagePrefetch, AManagerReleasedWhileDecodingKeepsNothing)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
    {
        names.push_back("p" + std::to_string(i) + ".jpg");
        Write(names.back(), Fixture("jpeg_rgb.jpg"));
    }
    Write("grey.png", Fixture("png_grey.png"));
    const std::string grey = LoadAll({"grey.png"})[0];
    m_Manager.Prefetch(names);
    // Nothing waits for the workers between these two calls, so with 40 pictures Release can meet
    // decoding that is still going on.
    m_Manager.Release();
    // The file itself is a good JPEG, so a picture here could come only from a kept read-ahead or
    // a kept codec.
    EXPECT_EQ(LoadAll({names[0]})[0], "null") << "no codec, no picture";

    m_Codecs.RegisterWith(m_Manager);
    // PNG bytes under a .jpg name decode by their content, as really_png.jpg does above; the old
    // JPEG picture would not match.
    Write(names[0], Fixture("png_grey.png"));
    EXPECT_EQ(LoadAll({names[0]})[0], grey) << "read again, not the dropped read-ahead";
}
