/*
 * Reading and writing of options.ini are checked through the seven values of the world's options.
 * Options_Load takes the lines in a fixed order and stops at the first that does not match,
 * leaving the remaining values as they were; Options_Save writes the lines in that same order. A
 * LogCapture comes first in each test, because it supplies both the directory in which the
 * relative file name is found and the log that is searched. The last tests break a save off, by a
 * full disk or a kill, and require the file to hold one complete record.
 */
#include "game/app/KVRGameWorld.h"

#include "tests/fakes/LogCapture.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <random>
#include <string>

namespace
{
// What a fresh world saves, down to the blanks and line ends. It also serves as the earlier file
// that a failed save must leave intact.
const char* const kDefaults = "MUSIC VOLUME : 80\n"
                              "SOUND VOLUME : 100\n"
                              "WIDTH : 1024\n"
                              "HEIGHT : 768\n"
                              "BPP : 32\n"
                              "RENDER : DX8\n"
                              "FULLSCREEN : 0\n";

// music, sound, width, height, bpp, full screen, render class id
using Record = std::array<int, 7>;

// The order must follow Record. Full screen comes before the render class here, while the file has
// RENDER before FULLSCREEN.
Record RecordOf(const KVRGameWorld& world)
{
    return {world.musicVolume, world.soundVolume, world.screenWidth, world.screenHeight,
            world.bitsPerPixel, world.fullScreen, world.renderClassId};
}

struct ReadCase
{
    const char* name;
    // The file exactly as given, line ends included. Blanks are optional in matching, so
    // MUSICVOLUME:50 is read as well as the spaced form.
    const char* text;
    // Values the text does not set keep the defaults of a new world: 80, 100, 1024, 768, 32, 0 and
    // 6.
    Record expected;
};

// Two kinds of bad input must stay apart. A number out of range is corrected or ignored and
// reading goes on: a width of 639 keeps 1024, and the height after it is still taken. Text that is
// no number ends the reading: after 12abc the volume is 12, but the leftover abc stands where the
// next label should, so the sound volume stays 100. The renderer compares three characters with
// case: OGLX counts as OGL, while ogl changes nothing. 4294967297 is 2^32 + 1 and would wrap to 1,
// so it must give INT_MAX instead.
const ReadCase kReadCases[] = {
    {"AllLines",
     "MUSIC VOLUME : 10\nSOUND VOLUME : 20\nWIDTH : 800\nHEIGHT : 600\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n",
     {10, 20, 800, 600, 16, 1, 5}},
    {"NoBlanks", "MUSICVOLUME:50\n", {50, 100, 1024, 768, 32, 0, 6}},
    {"LowerCaseRenderToken",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 800\nHEIGHT : 600\nBPP : 5\nRENDER : ogl\nFULLSCREEN : 1\n",
     {1, 2, 800, 600, 5, 1, 6}},
    {"LongRenderTokenComparesThreeCharacters",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 800\nHEIGHT : 600\nBPP : 5\nRENDER : OGLX\nFULLSCREEN : 1\n",
     {1, 2, 800, 600, 5, 1, 5}},
    {"EndsAfterHeight", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 800\nHEIGHT : 600\n", {1, 2, 800, 600, 32, 0, 6}},
    {"WidthNotANumber",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : abc\nHEIGHT : 4\nBPP : 5\nRENDER : OGL\nFULLSCREEN : 1\n",
     {1, 2, 1024, 768, 32, 0, 6}},
    {"Empty", "", {80, 100, 1024, 768, 32, 0, 6}},
    {"WindowsLineEnds", "MUSIC VOLUME : 7\r\nSOUND VOLUME : 8\r\n", {7, 8, 1024, 768, 32, 0, 6}},
    {"NegativeValuesAreNotChecked",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 800\nHEIGHT : 600\nBPP : -5\nRENDER : OGL\nFULLSCREEN : -1\n",
     {1, 2, 800, 600, -5, -1, 5}},
    // A volume is read into the range of the dialog's bars.
    {"AVolumeBelowZeroIsReadAsZeroAndReadingGoesOn", "MUSIC VOLUME : -5\nSOUND VOLUME : -1\nWIDTH : 800\n",
     {0, 0, 800, 768, 32, 0, 6}},
    {"AVolumeAbove100IsReadAs100AndReadingGoesOn", "MUSIC VOLUME : 9999999999\nSOUND VOLUME : 101\nWIDTH : 800\n",
     {100, 100, 800, 768, 32, 0, 6}},
    {"TheEndsOfTheVolumesAreTaken", "MUSIC VOLUME : 0\nSOUND VOLUME : 100\n", {0, 100, 1024, 768, 32, 0, 6}},
    {"WindowSidesOfZeroOrLessAreIgnoredAndReadingGoesOn",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 0\nHEIGHT : -600\nBPP : 5\nRENDER : OGL\nFULLSCREEN : 1\n",
     {1, 2, 1024, 768, 5, 1, 5}},
    // The smallest entry of the options dialog's table is the smallest window.
    {"TheSmallestWindowIsTaken", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 640\nHEIGHT : 480\n",
     {1, 2, 640, 480, 32, 0, 6}},
    {"AWidthBelow640IsIgnoredAndReadingGoesOn",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 639\nHEIGHT : 480\nBPP : 16\n", {1, 2, 1024, 480, 16, 0, 6}},
    {"AHeightBelow480IsIgnoredAndReadingGoesOn",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 640\nHEIGHT : 479\nBPP : 16\n", {1, 2, 640, 768, 16, 0, 6}},
    {"AOnePixelWindowIsIgnored", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 1\nHEIGHT : 1\n",
     {1, 2, 1024, 768, 32, 0, 6}},
    // Numbers past the range of an int read as the nearest int, never wrapped.
    {"AWidthPastTheRangeOfAnIntDoesNotWrapToOnePixel", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 4294967297\n",
     {1, 2, INT_MAX, 768, 32, 0, 6}},
    {"ANumberPastTheRangeOfAnIntStaysAtTheLargestAndReadingGoesOn",
     "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 800\nHEIGHT : 600\nBPP : 99999999999999\nRENDER : OGL\n"
     "FULLSCREEN : 1\n",
     {1, 2, 800, 600, INT_MAX, 1, 5}},
    {"AVolumePastTheRangeOfAnIntIsReadAs100AndReadingGoesOn", "MUSIC VOLUME : 99999999999999\nSOUND VOLUME : 7\n",
     {100, 7, 1024, 768, 32, 0, 6}},
    {"ANegativeNumberPastTheRangeOfAnIntStaysAtTheSmallest",
     "MUSIC VOLUME : -99999999999999999999999999\nSOUND VOLUME : -2147483648\nWIDTH : -4294967297\nHEIGHT : 600\n"
     "BPP : -99999999999999999999\nRENDER : OGL\nFULLSCREEN : -2147483649\n",
     {0, 0, 1024, 600, INT_MIN, INT_MIN, 5}},
    {"ASignedNumber", "MUSIC VOLUME : +12\nSOUND VOLUME : 2147483647\nWIDTH : +800\nHEIGHT : 600\nBPP : 2147483647\n",
     {12, 100, 800, 600, INT_MAX, 0, 6}},
    {"ASignWithoutDigitsStopsTheReading", "MUSIC VOLUME : -\nSOUND VOLUME : 7\n", {80, 100, 1024, 768, 32, 0, 6}},
    {"DigitsFollowedByLettersStopTheNextLine", "MUSIC VOLUME : 12abc\nSOUND VOLUME : 7\n",
     {12, 100, 1024, 768, 32, 0, 6}},
};
}

class KVRGameWorldOptionsRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(KVRGameWorldOptionsRead, TakesTheLinesUpToTheFirstThatDoesNotMatch)
{
    LogCapture log;
    log.Directory().WriteFile("options.ini", GetParam().text);
    // A new world for each case, so that values not read show the defaults.
    KVRGameWorld world;
    // The result is 1 even for an empty file or one that stops early; it says that the file could
    // be opened, not that all the lines were read.
    EXPECT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_EQ(RecordOf(world), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, KVRGameWorldOptionsRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KVRGameWorldOptions, RenderLineWithLongDx8TokenStillReadsFullScreen)
{
    LogCapture log;
    log.Directory().WriteFile(
        "options.ini", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 3\nHEIGHT : 4\nBPP : 5\nRENDER : DX8X\nFULLSCREEN : 1\n");
    KVRGameWorld world;
    // The renderer starts as OpenGL, so the 6 below can only come from the file. Width 3 and
    // height 4 are too small and ignored, and must not keep FULLSCREEN from being read.
    world.renderClassId = 5;
    ASSERT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_EQ(world.renderClassId, 6);
    EXPECT_EQ(world.fullScreen, 1);
}

TEST(KVRGameWorldOptions, AnIgnoredWindowSideIsLoggedWithItsValueAsWritten)
{
    LogCapture log;
    log.Directory().WriteFile("options.ini", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 0\nHEIGHT : -600\n");
    KVRGameWorld world;
    // With 800 instead of the default 1024, the message has to name the value the world really
    // keeps.
    world.screenWidth = 800;
    ASSERT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_TRUE(log.Contains("Warning: KVRGameWorld::Options_Load() - WIDTH : 0 ignored, the window must be at least "
                             "640 x 480; it stays 800."));
    EXPECT_TRUE(log.Contains("Warning: KVRGameWorld::Options_Load() - HEIGHT : -600 ignored, the window must be at "
                             "least 640 x 480; it stays 768."));
    // The log still holds the first load's messages, so the second file uses other numbers.
    // -4294967297 does not fit an int, yet it must be logged as written and not as the clamped
    // value.
    log.Directory().WriteFile("options.ini", "MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 639\nHEIGHT : "
                                             "-4294967297\n");
    ASSERT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_TRUE(log.Contains("WIDTH : 639 ignored, the window must be at least 640 x 480; it stays 800."));
    EXPECT_TRUE(log.Contains("HEIGHT : -4294967297 ignored, the window must be at least 640 x 480; it stays 768."));
}

TEST(KVRGameWorldOptions, AVolumeOutOfRangeIsLoggedWithItsValueAsWritten)
{
    LogCapture log;
    // One volume lies above the range and one below it. The first does not even fit an int, and
    // the log must still show its digits.
    log.Directory().WriteFile("options.ini", "MUSIC VOLUME : 9999999999\nSOUND VOLUME : -7\n");
    KVRGameWorld world;
    ASSERT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_TRUE(log.Contains("Warning: KVRGameWorld::Options_Load() - MUSIC VOLUME : 9999999999 out of range, a "
                             "volume goes from 0 to 100; it is read as 100."))
        << log.Page();
    EXPECT_TRUE(log.Contains("Warning: KVRGameWorld::Options_Load() - SOUND VOLUME : -7 out of range, a volume goes "
                             "from 0 to 100; it is read as 0."))
        << log.Page();

    // A second capture is needed because the first page already contains the words searched for. 0
    // and 100 belong to the range and must give no warning.
    LogCapture quiet;
    quiet.Directory().WriteFile("options.ini", "MUSIC VOLUME : 0\nSOUND VOLUME : 100\n");
    ASSERT_EQ(world.Options_Load("options.ini"), 1);
    EXPECT_FALSE(quiet.Contains("out of range")) << quiet.Page();
}

TEST(KVRGameWorldOptions, AFolderInTheFilesPlaceIsLoggedAndReadsNothing)
{
    LogCapture log;
    // The path exists but is a folder, which gets its own wording in the log, apart from that of a
    // missing file.
    std::filesystem::create_directory(log.Directory().Path() / "options.ini");
    KVRGameWorld world;
    // 33 is not the default, so finding it afterwards shows that a failed load neither changes the
    // record nor resets it.
    world.musicVolume = 33;
    EXPECT_EQ(world.Options_Load("options.ini"), 0);
    EXPECT_EQ(world.musicVolume, 33);
    EXPECT_TRUE(log.Contains("Error: KVRGameWorld::Options_Load() - Can't open file options.ini: it is not a file."));
}

TEST(KVRGameWorldOptions, MissingFileLogsAndKeepsTheRecord)
{
    LogCapture log;
    KVRGameWorld world;
    world.musicVolume = 33;
    EXPECT_EQ(world.Options_Load("options.ini"), 0);
    EXPECT_EQ(world.musicVolume, 33);
    // Here the message ends after the file name, without the reason given for a folder.
    EXPECT_TRUE(log.Contains("KVRGameWorld::Options_Load() - Can't open file options.ini."));
}

TEST(KVRGameWorldOptions, DefaultsAreWrittenByteForByte)
{
    LogCapture log;
    KVRGameWorld world;
    ASSERT_EQ(world.Options_Save("options.ini"), 1);
    EXPECT_EQ(log.Directory().ReadFile("options.ini"), kDefaults);
    // No temporary file may be left beside the result.
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "options.ini.tmp"));
}

TEST(KVRGameWorldOptions, RenderLineNamesDx8OnlyForDirect3D)
{
    LogCapture log;
    // Only 6 is written as DX8. 7 stands for any other id and is written as OGL. The line end in
    // the token keeps a longer word from passing.
    for (const auto& [id, token] : {std::pair{6, "RENDER : DX8\n"}, {5, "RENDER : OGL\n"}, {7, "RENDER : OGL\n"}})
    {
        KVRGameWorld world;
        world.renderClassId = id;
        ASSERT_EQ(world.Options_Save("options.ini"), 1);
        EXPECT_NE(log.Directory().ReadFile("options.ini").find(token), std::string::npos) << id;
    }
}

TEST(KVRGameWorldOptions, SavedRecordReadsBackTheSame)
{
    LogCapture log;
    KVRGameWorld written;
    // Each value differs from its default, so a field that was not written or not read back would
    // show. All lie within the limits the loader checks, or the record could not come back
    // unchanged.
    written.musicVolume = 0;
    written.soundVolume = 55;
    written.screenWidth = 1280;
    written.screenHeight = 1024;
    written.bitsPerPixel = 16;
    written.fullScreen = 1;
    written.renderClassId = 5;
    ASSERT_EQ(written.Options_Save("options.ini"), 1);
    KVRGameWorld read;
    ASSERT_EQ(read.Options_Load("options.ini"), 1);
    EXPECT_EQ(RecordOf(read), RecordOf(written));
}

TEST(KVRGameWorldOptions, UnwritableFileLogsAndFails)
{
    LogCapture log;
    // A folder in the file's place makes the save fail, and the failed attempt must not leave its
    // temporary file behind either.
    std::filesystem::create_directory(log.Directory().Path() / "options.ini");
    KVRGameWorld world;
    EXPECT_EQ(world.Options_Save("options.ini"), 0);
    EXPECT_TRUE(log.Contains("KVRGameWorld::Options_Save() - Can't open file options.ini."));
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "options.ini.tmp"));
}

TEST(KVRGameWorldOptions, AFullDiskKeepsThePreviousFile)
{
    LogCapture log;
    log.Directory().WriteFile("options.ini", kDefaults);
    KVRGameWorld world;
    // The new record differs from the file on disk, so a save that replaced or cut the old file
    // would be noticed.
    world.musicVolume = 7;
    // The save must return 0 when the disk runs full instead of reporting success for a file it
    // could not finish.
    EXPECT_EQ(0, RunOnAFullDisk([&world] { return world.Options_Save("options.ini"); }, 16))
        << "the save reported success";
    EXPECT_EQ(log.Directory().ReadFile("options.ini"), kDefaults);
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "options.ini.tmp"));
}

// The options dialog's APPLY run again and again in a child, each generation
// with its own values (the width tells the generation: a volume stays within
// 0 .. 100); killed at a random moment after the first finished save, the
// file holds the seven lines of one generation from the first on.
TEST(KVRGameWorldOptions, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    LogCapture log;
    KVRGameWorld world;
    // A complete file exists before the first round.
    ASSERT_EQ(world.Options_Save("options.ini"), 1);
    auto textOf = [](int generation) {
        // 101 possible volumes, 0 to 100, repeat while the width keeps growing: generation 150 has
        // volume 49 and width 790. Widths start at 640, the smallest the loader accepts, so none
        // is ignored.
        const std::string g = std::to_string(generation % 101);
        return "MUSIC VOLUME : " + g + "\nSOUND VOLUME : " + g + "\nWIDTH : " + std::to_string(640 + generation) +
               "\nHEIGHT : 768\nBPP : 32\nRENDER : DX8\nFULLSCREEN : 0\n";
    };
    // The fixed seed gives the same series of delays in each run; only the scheduling of the child
    // varies.
    std::mt19937 random(41);
    std::uniform_int_distribution<unsigned> delay(0, 1500);
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = KillWriterDuringItsSaves(
            [&world](int generation) {
                // These assignments must agree with textOf, which rebuilds the expected file from
                // the generation alone.
                world.musicVolume = generation % 101;
                world.soundVolume = generation % 101;
                world.screenWidth = 640 + generation;
                return world.Options_Save("options.ini") == 1;
            },
            delay(random));
        // Without at least one finished save, the round would say nothing about the file.
        ASSERT_GT(first, 0);

        KVRGameWorld reader;
        ASSERT_EQ(reader.Options_Load("options.ini"), 1);
        // The width is the only value that names the generation unambiguously, as the volumes
        // repeat.
        const int generation = reader.screenWidth - 640;
        // An older generation than this would mean that a save already reported as finished was
        // lost.
        EXPECT_GE(generation, first);
        // Comparing the complete text catches a file mixed from two generations, or cut short,
        // that would still load.
        ASSERT_EQ(log.Directory().ReadFile("options.ini"), textOf(generation));
    }
}
