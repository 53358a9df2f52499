// The generated game folder, read the way the game reads it: pictures, fonts
// and level lists through the files manager from the zip archive and decoded by
// the program's own codecs; sounds, music and effects from disk.
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "game/app/KVRGameConstants.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <unzip.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kData = KELVARA_DATA_DIR;

std::string Numbered(const char* format, int n)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Every skin (colour .jpg + _alpha.png) the game reads.
std::vector<std::string> Skins()
{
    std::vector<std::string> s = {
        "field_borders", "level_complete", "game_over", "no_moves", "time_out",
        "gui\\mainmenu_back", "gui\\gametitle", "gui\\scoreup", "gui\\hint_arrow_hor", "gui\\hint_arrow_ver",
        "gui\\btn_arrow", "gui\\btn_big", "gui\\btn_small", "gui\\btn_gamelogicmenu", "gui\\btn_gamemenuhint",
        "gui\\btn_map_red", "gui\\btn_map_yellow", "gui\\btn_gametype_logic", "gui\\btn_gametype_quest",
        "gui\\btn_gametype_relax", "gui\\checkbox", "gui\\trackbar", "gui\\money", "gui\\scroll_slider",
        "gui\\ctrl_timer", "gui\\dlg_continue", "gui\\dlg_gamemenu", "gui\\dlg_gamemenulogic",
        "gui\\dlg_gamesaved", "gui\\dlg_information", "gui\\dlg_menu", "gui\\dlg_logic_solved",
        "gui\\dlg_mainmenu", "gui\\dlg_newprofile", "gui\\dlg_options", "gui\\dlg_profile", "gui\\dlg_quit",
        "gui\\dlg_relaxrating", "gui\\dlg_highscores", "gui\\dlg_achievements", "gui\\btn_logic1",
        "gui\\btn_logic2", "gui\\logic_items", "gui\\cursor", "gui\\trophy\\trophy_newtext",
    };
    for (int n = 1; n <= 8; ++n)
        s.push_back(Numbered("items\\game_item_%02d", n));
    for (int n = 1; n <= 5; ++n)
    {
        s.push_back(Numbered("items\\bonuses\\bonus_%02d", n));
        s.push_back(Numbered("gui\\btn_bonus_%02d", n));
        s.push_back(Numbered("items\\icecube\\icecube_%d", n));
    }
    for (int n = 1; n <= 3; ++n)
        s.push_back(Numbered("gui\\penguin_%02d", n));
    for (int n = 1; n <= 10; ++n)
        s.push_back(Numbered("items\\Personages\\animal_%02d", n));
    for (int n = 0; n < KVR_TROPHY_COUNT; ++n)
        s.push_back(Numbered("gui\\trophy\\trophy_%02d", n));
    return s;
}

std::vector<std::string> PlainPictures()
{
    std::vector<std::string> s = {"logo_game.jpg", "gui\\mainmenu_clouds.jpg", "gui\\dlg_map.jpg",
                                  "gui\\help_logic_back.jpg", "gui\\help_quest_back.jpg",
                                  "gui\\help_relax_back.jpg", "field_quad_states.bmp", "font_base_1.tga",
                                  "font_base_2.tga", "items\\lock_animation.tga", "gui\\red_line_hor.tga",
                                  "gui\\red_line_ver.tga", "gui\\btn_logic1_back.tga"};
    for (int n = 1; n <= 10; ++n)
        s.push_back(Numbered("back%d.jpg", n));
    return s;
}

// A crystal must stand out from every plate of the board and from every other
// crystal. The figures are CIE94 colour differences: about 2 is the smallest
// step anyone notices, 20 tells two colours apart at a glance.
constexpr double kMinOutlineContrast = 33;
constexpr double kMinCrystalDistance = 20;

bool IsPowerOfTwo(int v) { return v >= 4 && (v & (v - 1)) == 0; }

std::vector<uint8_t> ReadDisk(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AssetDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kData / "kelvara.zip"))
            GTEST_SKIP() << "no generated data in " << kData << " (build the default preset first)";
        m_Files.RegisterArchiveCodec(&m_Zip);
        m_Files.SetSearchPath(kData.string(), true);
        m_Services.Set(&m_Files, &m_Manager);
        m_Codecs.RegisterWith(m_Manager);
    }

    std::unique_ptr<GVImage> Load(const std::string& name)
    {
        return std::unique_ptr<GVImage>(GetImageCodecManager()->LoadImage(name));
    }

    // Loose files must not hide the archive: the pictures are read from it.
    bool OnlyInArchive(const std::string& name) const
    {
        std::string path = name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return !std::filesystem::exists(kData / path);
    }

    LogCapture m_Log;
    ServiceOverride m_Services;
    SERIALIZE::GVZipArchiveCodec m_Zip;
    GVFilesManager m_Files;
    GVStandardImageCodecs m_Codecs;
    GVImageCodecManager m_Manager;
};

TEST_F(AssetDataTest, EverySkinIsAColourJpegWithAGreyMaskOfTheSameSize)
{
    for (const std::string& skin : Skins())
    {
        SCOPED_TRACE(skin);
        EXPECT_TRUE(OnlyInArchive(skin + ".jpg"));
        auto colour = Load(skin + ".jpg");
        auto mask = Load(skin + "_alpha.png");
        ASSERT_NE(nullptr, colour);
        ASSERT_NE(nullptr, mask);
        EXPECT_EQ(GV_IMAGE_FORMAT_RGB, colour->GetFormat());
        EXPECT_EQ(GV_IMAGE_FORMAT_GREY, mask->GetFormat());
        const GVMipLevel* c = colour->GetLevel(0);
        const GVMipLevel* m = mask->GetLevel(0);
        EXPECT_EQ(c->Width, m->Width);
        EXPECT_EQ(c->Height, m->Height);
        EXPECT_TRUE(IsPowerOfTwo(c->Width) && IsPowerOfTwo(c->Height)) << c->Width << "x" << c->Height;
        EXPECT_TRUE(colour->SetAlphaFromImage(mask.get()));
    }
}

TEST_F(AssetDataTest, EveryOtherPictureDecodesWithPowerOfTwoSides)
{
    for (const std::string& name : PlainPictures())
    {
        SCOPED_TRACE(name);
        auto image = Load(name);
        ASSERT_NE(nullptr, image);
        const GVMipLevel* level = image->GetLevel(0);
        EXPECT_TRUE(IsPowerOfTwo(level->Width) && IsPowerOfTwo(level->Height))
            << level->Width << "x" << level->Height;
        const bool tga = name.size() > 4 && name.substr(name.size() - 4) == ".tga";
        if (tga && name != "gui\\btn_logic1_back.tga")
        {
            EXPECT_EQ(GV_IMAGE_FORMAT_RGBA, image->GetFormat()); // never a grey texture
        }
        else if (!tga)
        {
            EXPECT_EQ(GV_IMAGE_FORMAT_RGB, image->GetFormat());
        }
    }
}

TEST_F(AssetDataTest, EveryMaskInTheArchiveHasItsColourPicture)
{
    unzFile zip = unzOpen((kData / "kelvara.zip").string().c_str());
    ASSERT_NE(nullptr, zip);
    std::set<std::string> members;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip))
    {
        unz_file_info info;
        char name[512];
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        members.insert(name);
    }
    unzClose(zip);
    int masks = 0;
    const std::string suffix = "_alpha.png";
    for (const std::string& member : members)
        if (member.size() > suffix.size() && member.substr(member.size() - suffix.size()) == suffix)
        {
            ++masks;
            EXPECT_EQ(1u, members.count(member.substr(0, member.size() - suffix.size()) + ".jpg")) << member;
        }
    EXPECT_EQ(static_cast<int>(Skins().size()), masks);
}

TEST_F(AssetDataTest, JpegAndPngPicturesAreStoredAndTheRestDeflated)
{
    // The start inflates nothing that is compressed already; glyph sheets,
    // lists and levels still shrink.
    unzFile zip = unzOpen((kData / "kelvara.zip").string().c_str());
    ASSERT_NE(nullptr, zip);
    int stored = 0;
    int deflated = 0;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip))
    {
        unz_file_info info;
        char name[512];
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        const std::string member = name;
        const std::string extension = member.substr(member.rfind('.') + 1);
        if (extension == "jpg" || extension == "png")
        {
            EXPECT_EQ(0u, info.compression_method) << member;
            ++stored;
        }
        else if (info.uncompressed_size >= 256)
        {
            EXPECT_EQ(static_cast<unsigned long>(Z_DEFLATED), info.compression_method) << member;
            ++deflated;
        }
    }
    unzClose(zip);
    EXPECT_GT(stored, 100);
    EXPECT_GT(deflated, 10);
}

TEST_F(AssetDataTest, FontSheetsHoldEveryPrintableGlyphInsideItsCell)
{
    for (const char* name : {"font_base_1.tga", "font_base_2.tga"})
    {
        SCOPED_TRACE(name);
        auto sheet = Load(name);
        ASSERT_NE(nullptr, sheet);
        const GVMipLevel* level = sheet->GetLevel(0);
        ASSERT_EQ(512, level->Width);
        ASSERT_EQ(512, level->Height);
        const int cell = 32;
        for (int g = 33; g < 256; ++g)
        {
            if (g == 127)
                continue;
            int ink = 0, edge = 0;
            // Glyph row 0 is the top of the picture; image row 0 is its bottom.
            const int x0 = (g % 16) * cell, y0 = (15 - g / 16) * cell;
            for (int y = y0; y < y0 + cell; ++y)
                for (int x = x0; x < x0 + cell; ++x)
                    if (sheet->GetAlpha(x, y) != 0)
                    {
                        ++ink;
                        if (x == x0 || y == y0 || x == x0 + cell - 1 || y == y0 + cell - 1)
                            ++edge;
                    }
            EXPECT_GT(ink, 0) << "glyph " << g;
            EXPECT_EQ(0, edge) << "glyph " << g;
        }
    }
    // White ink: the code colours the text.
    auto gui = Load("font_base_1.tga");
    ASSERT_NE(nullptr, gui);
    for (int y = 0; y < 512; y += 7)
        for (int x = 0; x < 512; x += 7)
            ASSERT_EQ((GVRGB{255, 255, 255}), gui->GetPixel(x, y)) << x << "," << y;
}

// CIE L*a*b* of an sRGB colour (D65): distances in it follow what the eye sees
// far better than distances in RGB, which overrate a blue-against-black change.
struct Lab
{
    double L = 0, a = 0, b = 0;
};

Lab ToLab(double r, double g, double b)
{
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double R = linear(r), G = linear(g), B = linear(b);
    const double X = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double Z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// CIE94 colour difference (graphic-arts weights) from a reference colour: unlike
// the plain Lab distance it does not count a saturated navy against a grey as a
// big step, which the eye barely sees on a dark board. Between two crystals,
// neither being the reference, the weights take the geometric mean chroma.
double Distance(const Lab& reference, const Lab& q, bool symmetric = false)
{
    const double c1 = std::hypot(reference.a, reference.b), c2 = std::hypot(q.a, q.b);
    const double dL = reference.L - q.L, dC = c1 - c2;
    const double dA = reference.a - q.a, dB = reference.b - q.b;
    const double dH2 = std::max(0.0, dA * dA + dB * dB - dC * dC);
    const double c = symmetric ? std::sqrt(c1 * c2) : c1;
    const double sC = 1 + 0.045 * c, sH = 1 + 0.015 * c;
    return std::sqrt(dL * dL + (dC / sC) * (dC / sC) + dH2 / (sH * sH));
}

// How a crystal stands out from a plate. A shape is read by its outline: a
// ring of the crystal that differs from the plate around it all the way round,
// be it a dark edge on pale ice or a light rim on the dark floor. Rings are the
// crystal's pixels (mask at least half) at 1 .. 5 pixels from the outside; each
// is laid over the plate as the board draws it and compared with the bare plate
// there, and the best ring counts. A bright gloss spot in the middle of a
// crystal whose edge melts into the plate does not pass it.
struct Contrast
{
    double outline = 0; // mean delta E94 of the best ring
    Lab mean;           // mean colour of the whole crystal
};

Contrast Measure(const GVImage& colour, const GVImage& mask, int cellX, int cellY, const GVImage& plates,
                 int plateX, int plateY, int size)
{
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && mask.GetAlpha(cellX + x, cellY + y) >= 128;
    };
    constexpr int kRings = 5;
    double ring[kRings + 1] = {}, ringCount[kRings + 1] = {};
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            if (!inside(x, y))
                continue;
            const int alpha = mask.GetAlpha(cellX + x, cellY + y);
            const GVRGB top = colour.GetPixel(cellX + x, cellY + y);
            r += top.R;
            g += top.G;
            b += top.B;
            ++count;
            int depth = 1;
            while (depth <= kRings)
            {
                bool outside = false;
                for (int dy = -depth; dy <= depth && !outside; ++dy)
                    for (int dx = -depth; dx <= depth && !outside; ++dx)
                        outside = !inside(x + dx, y + dy);
                if (outside)
                    break;
                ++depth;
            }
            if (depth > kRings)
                continue;
            const GVRGB under = plates.GetPixel(plateX + x * 64 / size, plateY + y * 64 / size);
            const auto over = [alpha](int t, int u) { return (t * alpha + u * (255 - alpha)) / 255.0; };
            const Lab seen = ToLab(over(top.R, under.R), over(top.G, under.G), over(top.B, under.B));
            ring[depth] += Distance(ToLab(under.R, under.G, under.B), seen);
            ++ringCount[depth];
        }
    Contrast c;
    for (int d = 1; d <= kRings; ++d)
        if (ringCount[d] > 0)
            c.outline = std::max(c.outline, ring[d] / ringCount[d]);
    if (count > 0)
        c.mean = ToLab(r / count, g / count, b / count);
    return c;
}

TEST_F(AssetDataTest, EveryCrystalStandsOutAgainstEveryPlateAndEveryOtherCrystal)
{
    auto plates = Load("field_quad_states.bmp");
    ASSERT_NE(nullptr, plates);
    ASSERT_EQ(128, plates->GetLevel(0)->Width);
    // The plates of ice 0 .. 3 lie top-left, top-right, bottom-right, bottom-left
    // (image row 0 is the picture's bottom).
    const int plateX[4] = {0, 64, 64, 0}, plateY[4] = {64, 64, 0, 0};
    Lab means[8];
    for (int type = 0; type < 8; ++type)
    {
        const std::string name = Numbered("items\\game_item_%02d", type + 1);
        auto colour = Load(name + ".jpg");
        auto mask = Load(name + "_alpha.png");
        ASSERT_NE(nullptr, colour);
        ASSERT_NE(nullptr, mask);
        // Frame 0, the idle crystal, is the sheet's top-left 64 x 64 cell.
        const int cell = colour->GetLevel(0)->Width / 8;
        for (int ice = 0; ice < 4; ++ice)
        {
            const Contrast c =
                Measure(*colour, *mask, 0, colour->GetLevel(0)->Height - cell, *plates, plateX[ice], plateY[ice], cell);
            std::printf("crystal %d on ice %d: outline delta E %.1f\n", type + 1, ice, c.outline);
            EXPECT_GE(c.outline, kMinOutlineContrast) << "crystal " << type + 1 << " on ice " << ice;
            means[type] = c.mean;
        }
    }
    for (int p = 0; p < 8; ++p)
        for (int q = p + 1; q < 8; ++q)
        {
            const double distance = Distance(means[p], means[q], true);
            std::printf("crystal %d against %d: delta E %.1f\n", p + 1, q + 1, distance);
            EXPECT_GE(distance, kMinCrystalDistance) << "crystals " << p + 1 << " and " << q + 1;
        }
}

TEST_F(AssetDataTest, LevelListsNameExactlyTheLevelsOfEachMode)
{
    struct Case
    {
        const char* list;
        size_t minimum, maximum;
    };
    for (const Case& c : {Case{"Levels\\Logic.lst", 100, 100}, Case{"Levels\\Quest.lst", 50, 50},
                          Case{"Levels\\Relax.lst", 20, 1000}})
    {
        SCOPED_TRACE(c.list);
        std::unique_ptr<SERIALIZE::GVFile> file(m_Files.OpenFile(c.list, 25));
        ASSERT_NE(nullptr, file);
        std::string text(static_cast<size_t>(file->GetFileSize()), '\0');
        file->Read(text.data(), file->GetFileSize());
        file->Close();
        std::vector<std::string> names;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\n' || text[i] == '\r')
            {
                if (i > start)
                    names.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        EXPECT_GE(names.size(), c.minimum);
        EXPECT_LE(names.size(), c.maximum);
        std::set<std::string> unique(names.begin(), names.end());
        EXPECT_EQ(names.size(), unique.size());
        for (const std::string& name : names)
        {
            EXPECT_EQ(std::string::npos, name.find(' '));
            EXPECT_NE(name.substr(name.size() - 3), "_00"); // the editor's default save names
            std::unique_ptr<SERIALIZE::GVFile> level(m_Files.OpenFile("Levels\\" + name + ".lvl", 25));
            EXPECT_NE(nullptr, level) << name;
            if (level)
                level->Close();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(kData / "Levels")); // where the editor saves
}

// A sound file decoded to mono samples, as the sound library will play it;
// empty when it is not Ogg Vorbis with the expected number of channels (0: any).
std::vector<float> DecodeOgg(const std::filesystem::path& path, long& rate, int expectedChannels = 0)
{
    std::vector<float> samples;
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0)
        return samples;
    const vorbis_info* info = ov_info(&file, -1);
    rate = info->rate;
    const int channels = info->channels;
    if (expectedChannels != 0 && channels != expectedChannels)
    {
        ov_clear(&file);
        return samples;
    }
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    while ((n = ov_read_float(&file, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
        {
            float mono = 0;
            for (int c = 0; c < channels; ++c)
                mono += pcm[c][i];
            samples.push_back(mono / static_cast<float>(channels));
        }
    ov_clear(&file);
    return samples;
}

double LevelDb(const std::vector<float>& samples, size_t from, size_t count)
{
    double energy = 0;
    for (size_t i = from; i < from + count; ++i)
        energy += static_cast<double>(samples[i]) * samples[i];
    return 10 * std::log10(energy / static_cast<double>(count) + 1e-12);
}

TEST_F(AssetDataTest, EverySampleAndTrackTheLoadingScreenNamesIsOggVorbis)
{
    // The loading screen's table: every sample is tried as ".ogg" first, so an
    // Ogg file for each means no start logs a refused try or a missing sample.
    struct Sample
    {
        const char* key;
        const char* file;
    };
    std::vector<Sample> samples = {
        {"SND_BTNCLICK", "10"},       {"SND_BADMOVE", "17"},        {"SND_LEVELCOMPLETE", "12"},
        {"SND_GAMEOVER", "15"},       {"SND_ICEBREAK", "14"},       {"SND_BONUS_1", "3"},
        {"SND_BONUS_2", "4"},         {"SND_BONUS_3", "5"},         {"SND_BONUS_5", "6"},
        {"SND_BONUS_4", "7"},         {"SND_KEYPRESS", "13"},       {"SND_LOCKBIT", "18"},
        {"SND_TROPHYGET_GAME", "8"},  {"SND_TROPHYGET_ROOM", "9"},  {"SND_LOCK_GET", "16"},
        {"SND_LOCK_BREAK", "21"},     {"SND_TIMER", "20"},
    };
    const char* const pops[10] = {"pop1", "pop2", "pop3", "pop4", "pop5", "pop6", "pop7", "pop8", "pop9", "pop10"};
    for (const char* pop : pops)
        samples.push_back({"SND_POP", pop});
    ASSERT_EQ(27u, samples.size());
    for (const Sample& sample : samples)
    {
        SCOPED_TRACE(std::string(sample.key) + " from " + sample.file);
        const std::filesystem::path path = kData / "Sounds" / (std::string(sample.file) + ".ogg");
        long rate = 0;
        const std::vector<float> pcm = DecodeOgg(path, rate, 1);
        ASSERT_FALSE(pcm.empty()) << path;
        const double seconds = static_cast<double>(pcm.size()) / static_cast<double>(rate);
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 3.0);
        float peak = 0;
        for (float v : pcm)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f); // audible
    }
    for (const char* track : {"menu.ogg", "game.ogg"})
    {
        SCOPED_TRACE(track);
        long rate = 0;
        const std::vector<float> pcm = DecodeOgg(kData / "Music" / track, rate, 2);
        ASSERT_FALSE(pcm.empty());
        const double seconds = static_cast<double>(pcm.size()) / static_cast<double>(rate);
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 180.0);
    }
}

TEST_F(AssetDataTest, EveryMusicLoopJoinsAtTheSameLevel)
{
    // The music loops: its last half second runs straight into its first. A
    // step in loudness there is heard as a seam every minute; within a song the
    // level moves by about as much from one bar to the next.
    constexpr double kMaxStepDb = 4.0;
    for (const char* track : {"menu.ogg", "game.ogg"})
    {
        SCOPED_TRACE(track);
        long rate = 0;
        const std::vector<float> samples = DecodeOgg(kData / "Music" / track, rate);
        ASSERT_GT(samples.size(), static_cast<size_t>(rate) * 10);
        const size_t window = static_cast<size_t>(rate) / 2;
        const double end = LevelDb(samples, samples.size() - window, window);
        const double start = LevelDb(samples, 0, window);
        std::printf("%s: last half second %.1f dB, first %.1f dB\n", track, end, start);
        EXPECT_LE(std::fabs(end - start), kMaxStepDb);
        EXPECT_GT(start, -30.0); // not silence on both sides
        // The waveform goes on across the joint: no jump larger than the
        // steepest step between neighbouring samples just before it.
        float steepest = 0;
        for (size_t i = samples.size() - window; i + 1 < samples.size(); ++i)
            steepest = std::max(steepest, std::fabs(samples[i + 1] - samples[i]));
        EXPECT_LE(std::fabs(samples.front() - samples.back()), steepest);
    }
}

// The effect files, read line by line with the format strings of the engine's
// writer, in its order.
struct EffectFile
{
    float lifetime = 0;
    std::vector<std::string> textures;
    bool complete = false;
};

EffectFile ReadEffect(const std::filesystem::path& path)
{
    EffectFile effect;
    FILE* f = std::fopen(path.string().c_str(), "r");
    if (f == nullptr)
        return effect;
    int count = 0;
    char line[256];
    bool ok = std::fgets(line, sizeof line, f) != nullptr &&
              std::strcmp(line, "//THIS FILE IS GENERATED BY PARTICLE EDITOR\n") == 0 &&
              std::fgets(line, sizeof line, f) != nullptr &&
              std::strcmp(line, "//DO NOT MODIFY IT, IF YOU DON'T KNOW WHAT ARE YOU DOING\n") == 0 &&
              std::fscanf(f, " PSLIFETIME = %f ", &effect.lifetime) == 1 &&
              std::fscanf(f, " EMITERSCOUNT = %d ", &count) == 1 && count > 0;
    for (int e = 0; ok && e < count; ++e)
    {
        char name[100], texture[100];
        int i[8];
        float v[22];
        ok = std::fscanf(f, " [ %99s ] ", name) == 1 && std::fscanf(f, " RENDERABLE = %d ", &i[0]) == 1 &&
             std::fscanf(f, " EMISSION = %d ", &i[1]) == 1 && i[1] > 0 &&
             std::fscanf(f, " LIFE = (%f)(%f) ", &v[0], &v[1]) == 2 &&
             std::fscanf(f, " STARTPOSX = (%f)(%f) ", &v[2], &v[3]) == 2 &&
             std::fscanf(f, " STARTPOSY = (%f)(%f) ", &v[4], &v[5]) == 2 &&
             std::fscanf(f, " DIRECTION = %f ", &v[6]) == 1 && std::fscanf(f, " SPREAD = %f ", &v[7]) == 1 &&
             std::fscanf(f, " SPEEDLIN = (%f)(%f) ", &v[8], &v[9]) == 2 &&
             std::fscanf(f, " SPEEDANG = (%f)(%f) ", &v[10], &v[11]) == 2 &&
             std::fscanf(f, " GRAVITY = (%f)(%f) ", &v[12], &v[13]) == 2 &&
             std::fscanf(f, " ACCELLIN = (%f)(%f) ", &v[14], &v[15]) == 2 &&
             std::fscanf(f, " ACCELANG = (%f)(%f) ", &v[16], &v[17]) == 2 &&
             std::fscanf(f, " SIZE = (%f)(%f)(%f) ", &v[18], &v[19], &v[20]) == 3 &&
             std::fscanf(f, " SPIN = (%f)(%f)(%f) ", &v[0], &v[1], &v[21]) == 3 &&
             std::fscanf(f, " ALPHA = (%f)(%f)(%f) ", &v[0], &v[1], &v[21]) == 3 &&
             std::fscanf(f, " COLORBEG = (%d)(%d)(%d) ", &i[2], &i[3], &i[4]) == 3 &&
             std::fscanf(f, " COLOREND = (%d)(%d)(%d) ", &i[5], &i[6], &i[7]) == 3 &&
             std::fscanf(f, " COLORVAR = (%d)(%d) ", &i[0], &i[1]) == 2 &&
             std::fscanf(f, " TEXTURE = %99s ", texture) == 1;
        if (ok)
            effect.textures.push_back(texture);
    }
    effect.complete = ok && std::fgetc(f) == EOF;
    std::fclose(f);
    return effect;
}

TEST_F(AssetDataTest, EveryEffectIsCompleteAndEndsWhenItsCallerWaitsForIt)
{
    struct Case
    {
        const char* name;
        bool endless;
    };
    const Case cases[] = {
        {"PS_SNOW_MENU", true},          {"PS_SNOW_GAME", true},        {"PS_BONUS_BTN", true},
        {"PS_BONUS_ONEREMOVE", false},   {"PS_BONUS_LINEREMOVE", false}, {"PS_BONUS_DYNAMIT", false},
        {"PS_BONUS_COLORBURN", false},   {"PS_BONUS_SHUFFLE", false},   {"PS_ICECUBE_BREAK", false},
        {"PS_LOGIC_PAGENEW", true},      {"PS_TROPHY_GAME", true},      {"PS_TROPHY_SHOW", true},
        {"PS_TROPHY_SHOW2", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const EffectFile effect = ReadEffect(kData / "ps" / c.name);
        EXPECT_TRUE(effect.complete);
        if (c.endless)
        {
            EXPECT_LT(effect.lifetime, 0.0f);
        }
        else
        {
            EXPECT_GE(effect.lifetime, 0.0f);
        }
        for (const std::string& texture : effect.textures)
        {
            const std::vector<uint8_t> tga = ReadDisk(kData / "ps" / texture);
            ASSERT_GE(tga.size(), 18u) << texture;
            EXPECT_EQ(2, tga[2]);
            EXPECT_EQ(32, tga[16]);
            EXPECT_EQ(0x08, tga[17]);
            EXPECT_TRUE(IsPowerOfTwo(tga[12] | (tga[13] << 8)) && IsPowerOfTwo(tga[14] | (tga[15] << 8)));
        }
    }
}

} // namespace

// The share of a region's pixels that stand out from their row: the frame's
// glass is a plain vertical gradient, so only drawn detail (wells, crystals,
// titles) differs from the row's middle value.
double DetailShare(const GVImage& colour, int x0, int y0, int x1, int y1)
{
    int differing = 0;
    for (int y = y0; y < y1; ++y)
    {
        std::vector<int> row;
        for (int x = x0; x < x1; ++x)
        {
            const GVRGB p = colour.GetPixel(x, y);
            row.push_back(p.R * 3 + p.G * 6 + p.B);
        }
        std::vector<int> sorted = row;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const int middle = sorted[sorted.size() / 2];
        for (int v : row)
            if (std::abs(v - middle) > 400)
                ++differing;
    }
    return static_cast<double>(differing) / ((x1 - x0) * (y1 - y0));
}

TEST_F(AssetDataTest, NoDialogFrameLeavesItsLowerThirdEmpty)
{
    // Below each dialog's lowest buttons the picture itself fills the band down
    // to the rim, so no frame's lower third is plain glass. (The high scores'
    // list and OK button fill theirs.)
    for (const char* skin : {"gui\\dlg_quit", "gui\\dlg_continue", "gui\\dlg_gamesaved", "gui\\dlg_information",
                             "gui\\dlg_menu", "gui\\dlg_logic_solved", "gui\\dlg_mainmenu", "gui\\dlg_newprofile",
                             "gui\\dlg_options", "gui\\dlg_profile", "gui\\dlg_gamemenu"})
    {
        SCOPED_TRACE(skin);
        auto colour = Load(std::string(skin) + ".jpg");
        auto mask = Load(std::string(skin) + "_alpha.png");
        ASSERT_NE(nullptr, colour);
        ASSERT_NE(nullptr, mask);
        // The frame is where the mask is opaque, in the rows around the
        // picture's middle (a picture may keep a piece of plain glass apart
        // from the frame, in rows the frame does not show); its glass lies
        // inside the rim.
        ASSERT_TRUE(colour->SetAlphaFromImage(mask.get()));
        const GVMipLevel* level = colour->GetLevel(0);
        const auto opaqueRow = [&](int y)
        {
            for (int x = 0; x < level->Width; ++x)
                if (colour->GetAlpha(x, y) > 128)
                    return true;
            return false;
        };
        int y0 = level->Height / 2, y1 = level->Height / 2;
        while (y0 > 0 && opaqueRow(y0 - 1))
            --y0;
        while (y1 < level->Height && opaqueRow(y1))
            ++y1;
        int x0 = level->Width, x1 = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < level->Width; ++x)
                if (colour->GetAlpha(x, y) > 128)
                {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                }
        ASSERT_LT(x0, x1);
        const int insetX = (x1 - x0) * 8 / 100, insetY = (y1 - y0) * 8 / 100;
        x0 += insetX;
        x1 -= insetX;
        y0 += insetY;
        y1 -= insetY;
        // Row 0 is the bottom row.
        EXPECT_GT(DetailShare(*colour, x0, y0, x1, y0 + (y1 - y0) / 3), 0.05);
    }
}
