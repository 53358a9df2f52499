// The loading screen's read-ahead: its pictures decoded on worker threads and
// made into textures while the logo shows. Whatever the data holds (the
// generated data, damaged pictures over it, a folder missing most of them),
// the load ends with the caches, menu pictures, fonts and log lines of a load
// without it.
#include "game/app/KVRGameWorld.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// One start of the world, on services of its own.
class WorldRun : public KVRWorldTest
{
public:
    // gtest leaves TestBody pure virtual, so this empty body makes the fixture a concrete class.
    // Start can then build it as a plain local, outside gtest's runner, which means gtest calls no
    // SetUp or TearDown on it.
    void TestBody() override {}

    using KVRWorldTest::files;
    using KVRWorldTest::fonts;
    using KVRWorldTest::Frame;
    using KVRWorldTest::log;
    using KVRWorldTest::world;
    using KVRWorldTest::WriteFile;
    using KVRWorldTest::WriteJpeg;
    using KVRWorldTest::WriteTga;

    // A PNG mask of one grey level under "Data/".
    void WriteMask(const std::string& name, int width, int height, uint8_t level)
    {
        // The four channels get the same level, so the stored grey does not depend on which of
        // them the format keeps.
        GVImage mask;
        mask.Allocate(GV_IMAGE_FORMAT_GREY, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.SetPixel(x, y, GVColor(level, level, level, level));
        // WriteMask puts "Data/" in front of the name itself, while the names given to WriteFile
        // in this file already carry it. Names may hold subfolders such as "items/bonuses/", so
        // the parent folders are made first.
        const std::filesystem::path path = log.Directory().Path() / "Data" / name;
        std::filesystem::create_directories(path.parent_path());
        // A failed ASSERT returns from WriteMask alone; the setup that called it goes on, with the
        // failure already recorded.
        ASSERT_TRUE(WriteTestPng(mask, path.string())) << name;
    }

    // Start registers this codec by its address, so it is a member that lives with the run.
    SERIALIZE::GVZipArchiveCodec zip;
};

// Format, level sizes and pixels of a texture, or "none".
std::string Describe(const GVIRenderTexture* texture)
{
    // The cast gives null both for a null texture and for one of another type, so either is
    // described as "none".
    const auto* recorded = dynamic_cast<const RecordingRenderTexture*>(texture);
    if (recorded == nullptr)
        return "none";
    std::string text = std::to_string(recorded->GetFormat());
    for (int level = 0; level < recorded->LevelCount(); ++level)
    {
        const GVMipLevel& size = recorded->Levels()[static_cast<size_t>(level)];
        const std::vector<uint8_t>& pixels = recorded->LevelPixels(level);
        // Each level adds its size and a hash of its bytes, as in " 32x16:" and a number.
        // std::hash need only give equal results within one run of the program, so these texts may
        // be compared between two starts here but not stored as expected values.
        text += " " + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ":" +
                std::to_string(std::hash<std::string>()(std::string(pixels.begin(), pixels.end())));
    }
    return text;
}

// Holds copies in the form of texts and counts, with no pointer into the world, because the run
// and its textures are destroyed when Start returns. An outcome with no textures at all means that
// the setup failed.
struct Outcome
{
    std::map<std::string, std::string> textures;
    std::vector<std::string> lines;
    std::string font;
    // Size of texturesAhead after the logo frames, before the load takes from it.
    size_t madeAhead = 0;
    // Size of texturesAhead after the load; anything above zero is a texture that was made early
    // and not claimed.
    size_t leftAhead = 0;
};

using DataSetup = std::function<bool(WorldRun&)>;

// The start, two logo frames, the load.
Outcome Start(const DataSetup& setup, bool readAhead)
{
    // A fresh world for each call, so the two starts of a case share neither caches nor log lines.
    WorldRun run;
    Outcome outcome;
    // The data must lie in its folder before Startup. On a failed setup the empty outcome goes
    // back, which the test recognises by its empty texture map.
    if (!setup(run))
        return outcome;
    // Registered ahead of Startup and the load, so that it is there for whatever either of them
    // reads from an archive.
    run.files.RegisterArchiveCodec(&run.zip);
    run.world->Startup();
    // Set between Startup and the first frame, so that no logo frame runs with the read-ahead on.
    // The test checks that it worked by expecting madeAhead to be 0 for this start.
    if (!readAhead)
        run.world->picturesReadAhead = 2;
    run.Frame(16);
    run.Frame(16);
    // The count has to be taken here: the load empties texturesAhead, and afterwards there would
    // be nothing left to show that any work was done early.
    outcome.madeAhead = run.world->texturesAhead.size();
    run.world->Resources_Load();
    outcome.leftAhead = run.world->texturesAhead.size();

    // The prefix records which cache held the texture. A picture that lands in the wrong cache
    // therefore changes the map, even if its key and pixels are right.
    for (const auto& [key, texture] : run.world->texturesKept)
        outcome.textures["kept " + key] = Describe(texture);
    for (const auto& [key, texture] : run.world->texturesDialog)
        outcome.textures["dialog " + key] = Describe(texture);
    outcome.textures["menu back"] = Describe(run.world->menuBackTexture);
    outcome.textures["menu title"] = Describe(run.world->menuTitleTexture);
    outcome.textures["menu clouds"] = Describe(run.world->menuCloudsTexture);
    outcome.textures["logo"] = Describe(run.world->logoTexture);
    // GetFont's result is dereferenced at once, so HasFont is asked first; a font that could not
    // be made is recorded as "none".
    for (const char* name : {"FONT_BASE_1", "FONT_BASE_2"})
        outcome.textures[name] = run.fonts.HasFont(name) ? Describe(run.fonts.GetFont(name)->GetTexture()) : "none";
    outcome.font = run.fonts.GetCurrentFont() ? run.fonts.GetCurrentFont()->GetName() : "none";
    outcome.lines = run.log.Lines();
    return outcome;
}

// Counts lines, not occurrences: a line that holds the text twice still adds 1.
int CountLinesWith(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos;
    return count;
}

struct Case
{
    const char* name;
    // Such a case is skipped when the generated archive is absent; a case without the mark writes
    // its own pictures and runs anywhere.
    bool generated; // over the generated data
    DataSetup setup;
    // Texts the log holds once each, with or without the read-ahead.
    std::vector<std::string> namedOnce;
};

// Hands on whether the linking worked, so that a failure ends Start early with an empty outcome.
bool LinkData(WorldRun& run)
{
    return LinkGeneratedData(run.log.Directory().Path());
}
}

TEST(ReadAhead, TheLoadEndsAsWithoutIt)
{
    const std::vector<Case> cases = {
        {"the generated data", true, LinkData, {}},
        {"damaged pictures over the generated data",
         true,
         [](WorldRun& run) {
             // The links come first and the damaged files are then laid over them; the pictures
             // not named below stay good.
             if (!LinkData(run))
                 return false;
             // Folders of the data that are not links: found before the archive.
             run.WriteFile("Data/gui/cursor.jpg", "not a picture");
             // The eight signature bytes are those of a real PNG, so the file can be told for one
             // and the failure comes from what follows them. The explicit length 8 keeps just
             // these bytes.
             run.WriteFile("Data/gui/penguin_01_alpha.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
             run.WriteMask("items/bonuses/bonus_01_alpha.png", 2, 2, 128); // smaller than its colour
             run.WriteFile("Data/gui/gametitle.jpg", "");
             run.WriteFile("Data/font_base_2.tga", "short");
             std::string huge(18, '\0');
             // The buffer is a bare TGA header. Type 2 is uncompressed true colour, and bytes 13
             // and 15 are the high bytes of width and height, so 0x4E gives 0x4E00 = 19968. At 32
             // bits a pixel the header promises 19968 x 19968 x 4 bytes, about 1.6 GB, with none
             // of them in the file.
             huge[2] = 2;
             huge[13] = huge[15] = static_cast<char>(0x4E); // 19968 a side
             huge[16] = 32;
             run.WriteFile("Data/items/lock_animation.tga", huge);
             return true;
         },
         {"Can't make texture KVR_CURSOR_TEX from gui\\cursor.",
          "Can't make texture KVR_PENGUIN1_TEX from gui\\penguin_01.",
          "Can't make texture KVR_BONUS_01 from items\\bonuses\\bonus_01.", "The alpha mask is smaller",
          "Can't make the menu picture gui\\gametitle.jpg.", "Can't make font FONT_BASE_2",
          "Can't make texture KVR_LOCK_ANIM_TEX from items\\lock_animation.tga."}},
        {"a folder missing most pictures",
         false,
         [](WorldRun& run) {
             run.WriteJpeg("logo_game.jpg", 32, 16, GVColor(200, 120, 40));
             run.WriteTga("font_base_1.tga", 256, 256, GVColor(255, 255, 255, 255));
             run.WriteJpeg("items/game_item_01.jpg", 16, 16, GVColor(10, 200, 30));
             run.WriteMask("items/game_item_01_alpha.png", 16, 16, 77);
             run.WriteJpeg("gui/cursor.jpg", 32, 32, GVColor(250, 250, 250));
             run.WriteMask("gui/cursor_alpha.png", 32, 32, 200);
             // Colour without its mask, unlike item 01 above: this is what makes KVR_ITEM_02 fail
             // and its missing alpha file appear in the log.
             run.WriteJpeg("items/game_item_02.jpg", 16, 16, GVColor(1, 2, 3));
             run.WriteTga("gui/red_line_hor.tga", 8, 4, GVColor(255, 0, 0, 255));
             run.WriteJpeg("gui/mainmenu_clouds.jpg", 64, 32, GVColor(90, 90, 200));
             return true;
         },
         {"Can't open file items\\game_item_02_alpha.png.", "Can't open file gui\\mainmenu_back.jpg.",
          "Can't make texture KVR_ITEM_02 from items\\game_item_02.", "Can't open file font_base_2.tga."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the cases over the generated data depend on the archive; the loop still goes on to
        // the one that does not.
        if (c.generated && !std::filesystem::exists(GeneratedDataSource() + "/kelvara.zip"))
            continue;
        const Outcome serial = Start(c.setup, false);
        // A start that got past its setup has at least the menu, logo and font entries, if only as
        // "none", so an empty map can only mean that the setup returned false.
        ASSERT_FALSE(serial.textures.empty()) << "no generated data in " << GeneratedDataSource();
        const Outcome ahead = Start(c.setup, true);
        EXPECT_EQ(serial.madeAhead, 0u);
        // Without this the comparisons below could pass with the read-ahead doing nothing.
        EXPECT_GT(ahead.madeAhead, 0u) << "the textures were made while the logo showed";
        EXPECT_EQ(ahead.leftAhead, 0u);
        EXPECT_EQ(ahead.textures, serial.textures);
        EXPECT_EQ(ahead.font, serial.font);
        // Compares the order of the lines too, so a failure met on a worker thread must still be
        // logged where the serial load logs it.
        EXPECT_EQ(ahead.lines, serial.lines);
        for (const std::string& text : c.namedOnce)
        {
            // Equal logs could both lack a message or both repeat it; counting it in each start
            // rules that out.
            EXPECT_EQ(CountLinesWith(serial.lines, text), 1) << text;
            EXPECT_EQ(CountLinesWith(ahead.lines, text), 1) << text;
        }
    }
}
