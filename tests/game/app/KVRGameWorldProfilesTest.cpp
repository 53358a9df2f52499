#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfilesFile.h"

#include "engine/core/GVServices.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/WriterChild.h"
#include "tests/support/image/TestGolden.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int kBody = static_cast<int>(KVRProfileBody::FileSize);

std::string GoldenPath()
{
    return std::string(KELVARA_GOLDEN_DIR) + "/profiles/one_profile.dat";
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Int32Bytes(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string BodyBytes(const KVRProfileBody& body)
{
    return std::string(reinterpret_cast<const char*>(&body), KVRProfileBody::FileSize);
}

// One record of a profiles file: length, name, body.
std::string Record(const std::string& name, const KVRProfileBody& body = KVRProfileBody())
{
    return Int32Bytes(static_cast<int32_t>(name.size())) + name + BodyBytes(body);
}

std::string Header(int32_t count, int32_t current)
{
    return Int32Bytes(count) + Int32Bytes(current);
}

// A record whose every field holds its own value, so that a field written at
// the wrong place or in the wrong order shows in the bytes.
KVRProfile DistinctProfile()
{
    KVRProfile p;
    p.name = "ANNA";
    p.questScore = 1000001;
    p.relaxScore = 1000002;
    for (int k = 0; k < 5; ++k)
        p.bonusCounts[k] = 11 + k;
    for (int t = 0; t < KVR_TROPHY_COUNT; ++t)
    {
        KVRTrophyRecord& r = p.trophies[t];
        r.earned = t % 2 == 0 ? 1 : 0;
        const auto u = static_cast<uint16_t>(t);
        r.earnedAt = GVSystemTime{static_cast<uint16_t>(2000 + u), static_cast<uint16_t>(1 + u % 12),
                                  static_cast<uint16_t>(u % 7), static_cast<uint16_t>(1 + u), u,
                                  static_cast<uint16_t>(10 + u), static_cast<uint16_t>(20 + u),
                                  static_cast<uint16_t>(500 + u)};
    }
    p.crystalsDestroyed = 123456;
    p.questHintShown = 1;
    for (int i = 0; i < 100; ++i)
        p.logicSolved[i] = static_cast<uint8_t>(i + 1);
    p.logicPage = 7;
    p.logicLevel = 37;
    p.logicNewPage = 1;
    p.logicShowHelp = 61;
    p.relaxTime = 1234.5f;
    p.relaxGroups = 321;
    p.relaxCrystals = 4321;
    auto fill = [](KVRSavedGame& s, int bonus, int level, float play, int flags, auto cell) {
        s.valid = 1;
        for (int k = 0; k < 5; ++k)
            s.bonusCounts[k] = bonus + k;
        s.levelIndex = level;
        s.playTime = play;
        s.wrongMove = flags;
        s.cleanLevels = flags + 1;
        s.trophyAwarded = flags + 2;
        s.hintUsed = flags + 3;
        for (int i = 0; i < 100; ++i)
            s.cells[i] = cell(i);
    };
    fill(p.relaxSave, 21, 17, 0.25f, 31, [](int i) { return KVRSavedCell{i % 9 - 1, (i / 9) % 4, (i / 36) % 2}; });
    p.relaxShowHelp = 62;
    fill(p.questSave, 41, 42, 87.5f, 51,
         [](int i) { return KVRSavedCell{(i + 3) % 9 - 1, (i + 1) % 4, (i + 1) % 2}; });
    p.questProgress = 23;
    p.questPenguins = 2;
    p.questShowHelp = 63;
    return p;
}

class KVRGameWorldProfiles : public ::testing::Test
{
protected:
    KVRGameWorldProfiles() { services.Set(&files); }

    const TempWorkingDirectory& Dir() const { return log.Directory(); }
    // The log's lines that hold the text.
    int CountLines(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : log.Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    LogCapture log;
    ServiceOverride services;
    GVFilesManager files;
    KVRGameWorld world;
};
}

// The file's bytes are fixed by the format, not by this code: the golden file
// was made from the format's field list on its own.
TEST_F(KVRGameWorldProfiles, WritesTheBodyByteForByte)
{
    world.profiles = {DistinctProfile()};
    world.currentProfile = 0;
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    const std::string written = Dir().ReadFile("profiles.dat");
    const GoldenCheck check = UpdateGoldenFile(written, GoldenPath());
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    KELVARA_SKIP_IF_GOLDEN_WRITTEN(check);
    const std::string golden = ReadHostFile(GoldenPath());
    ASSERT_EQ(golden.size(), 8u + 4u + 4u + KVRProfileBody::FileSize);
    for (size_t i = 0; i < golden.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(written[i]), static_cast<unsigned char>(golden[i])) << "byte " << i;
    EXPECT_EQ(written.size(), golden.size());

    Dir().WriteFile("Data/profiles.dat", golden);
    files.SetSearchPath("Data", false);
    KVRGameWorld reader;
    ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(reader.profiles.size(), 1u);
    EXPECT_EQ(reader.profiles[0].name, "ANNA");
    // Every field the game writes as it was; the flags, solved marks and the
    // Relax slot's time, which no game writes so (they tell the fields apart
    // in the bytes), as the game reads them.
    KVRProfile expected = DistinctProfile();
    for (uint8_t& solved : expected.logicSolved)
        solved = 1;
    expected.logicShowHelp = expected.relaxShowHelp = expected.questShowHelp = 1;
    for (KVRSavedGame* slot : {&expected.relaxSave, &expected.questSave})
        slot->wrongMove = slot->trophyAwarded = slot->hintUsed = 1;
    expected.relaxSave.playTime = 0.0f;
    EXPECT_EQ(BodyBytes(reader.profiles[0].Body()), BodyBytes(expected.Body()));
}

TEST_F(KVRGameWorldProfiles, NewProfileReadsBackAsANewPlayer)
{
    ASSERT_EQ(world.Profile_Add("ZOE"), 1);
    world.currentProfile = 0;
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    KVRGameWorld reader;
    ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(reader.profiles.size(), 1u);
    EXPECT_EQ(reader.currentProfile, 0);
    const KVRProfile& p = reader.profiles[0];
    EXPECT_EQ(p.name, "ZOE");
    EXPECT_EQ(p.questScore, 0);
    EXPECT_EQ(p.relaxScore, 0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(p.bonusCounts[k], 0);
    for (const KVRTrophyRecord& t : p.trophies)
        EXPECT_EQ(t.earned, 0);
    EXPECT_EQ(p.logicShowHelp, 1);
    EXPECT_EQ(p.relaxShowHelp, 1);
    EXPECT_EQ(p.questShowHelp, 1);
    EXPECT_EQ(p.questPenguins, 3);
    EXPECT_EQ(p.questSave.hintUsed, 1);
    for (const KVRSavedGame* slot : {&p.relaxSave, &p.questSave})
        for (const KVRSavedCell& c : slot->cells)
        {
            EXPECT_EQ(c.type, -1);
            EXPECT_EQ(c.ice, 0);
            EXPECT_EQ(c.lock, 0);
        }
    // The fields a new player leaves unset are written as zeros.
    EXPECT_EQ(p.relaxSave.hintUsed, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.trophies[KVR_TROPHY_FOUR_GROUPS].earnedAt), 16),
              std::string(16, '\0'));
}

TEST_F(KVRGameWorldProfiles, FileSizeFollowsTheNamesAndLongNamesSurvive)
{
    world.Profile_Add("ABC");
    world.Profile_Add("XYZ");
    world.currentProfile = 1;
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    EXPECT_EQ(Dir().ReadFile("profiles.dat").size(), 6014u);

    world.profiles.clear();
    world.Profile_Add("SIXTEEN_LETTERS!");
    world.Profile_Add("");
    // Longer than the file holds: cut, so that the profiles after it are not lost.
    world.Profile_Add(std::string(30, 'L'));
    world.Profile_Add("LAST");
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    KVRGameWorld reader;
    ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(reader.profiles.size(), 4u);
    EXPECT_EQ(reader.profiles[0].name, "SIXTEEN_LETTERS!");
    EXPECT_EQ(reader.profiles[1].name, "");
    EXPECT_EQ(reader.profiles[2].name, std::string(27, 'L'));
    EXPECT_EQ(reader.profiles[3].name, "LAST");
    EXPECT_EQ(reader.currentProfile, 1);
}

namespace
{
KVRProfileBody ScoredBody(int32_t score)
{
    KVRProfileBody body;
    body.questScore = score;
    body.questPenguins = 1;
    return body;
}

struct DamagedCase
{
    const char* name;
    std::string bytes;
    int result;
    std::vector<std::string> names;
    int32_t current;
};

std::vector<DamagedCase> DamagedCases()
{
    const std::string two = Header(2, 1) + Record("ANN", ScoredBody(5)) + Record("BOB", ScoredBody(7));
    const std::string oneGood = Record("ANN", ScoredBody(5));
    return {
        // Cut 100 bytes into the second body: the second record keeps what
        // was there (its name, its score) and a new player's values after it.
        {"TruncatedInsideTheSecondRecord", two.substr(0, two.size() - kBody + 100), 1, {"ANN", "BOB"}, 1},
        {"TruncatedInsideTheSecondName", two.substr(0, 8 + 4 + 3 + kBody + 4 + 1), 1, {"ANN", "B"}, 1},
        {"Empty", "", 0, {}, -1},
        {"OnlyHalfTheCount", std::string("\x02\x00", 2), 0, {}, -1},
        {"CountZero", Header(0, 0), 0, {}, -1},
        {"NegativeCount", Header(-3, 0) + oneGood, 0, {}, -1},
        {"CountFarBeyondTheFile", Header(INT32_MAX, 0) + oneGood, 1, {"ANN"}, 0},
        {"CountOneMoreThanTheRecords", Header(3, 2) + oneGood + Record("BOB"), 1, {"ANN", "BOB"}, 0},
        {"NameLength28", Header(2, 0) + oneGood + Int32Bytes(28) + std::string(28, 'N') + BodyBytes({}), 1,
         {"ANN"}, 0},
        {"NameLength28First", Header(1, 0) + Int32Bytes(28) + std::string(28, 'N') + BodyBytes({}), 0, {}, -1},
        {"NameLengthMinusOne", Header(2, 0) + oneGood + Int32Bytes(-1) + BodyBytes({}), 1, {"ANN"}, 0},
        {"NameLength27", Header(1, 0) + Record(std::string(27, 'N')), 1, {std::string(27, 'N')}, 0},
        {"NameEndsAtAZeroByte", Header(1, 0) + Record(std::string("AB\0CD", 5)), 1, {"AB"}, 0},
        {"CurrentFiveOfTwo", Header(2, 5) + oneGood + Record("BOB"), 1, {"ANN", "BOB"}, 0},
        {"CurrentMinusOneOfTwo", Header(2, -1) + oneGood + Record("BOB"), 1, {"ANN", "BOB"}, 0},
        {"CurrentMissing", Int32Bytes(1), 0, {}, -1},
    };
}
}

class KVRGameWorldProfilesDamaged : public KVRGameWorldProfiles, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(KVRGameWorldProfilesDamaged, LoadsWhatTheFileHoldsAndNamesAProfileOrNone)
{
    const DamagedCase& c = GetParam();
    Dir().WriteFile("profiles.dat", c.bytes);
    EXPECT_EQ(world.Profiles_Load("profiles.dat"), c.result);
    std::vector<std::string> names;
    for (const KVRProfile& p : world.profiles)
        names.push_back(p.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(world.currentProfile, c.current);
    // The first record is whole in every case that has one.
    if (!world.profiles.empty())
    {
        EXPECT_EQ(world.profiles[0].questScore, world.profiles[0].name == "ANN" ? 5 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KVRGameWorldProfilesDamaged, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(KVRGameWorldProfiles, ARecordTheFileEndsInsideKeepsANewPlayersValuesForTheRest)
{
    const std::string two = Header(2, 1) + Record("ANN", ScoredBody(5)) + Record("BOB", ScoredBody(7));
    Dir().WriteFile("profiles.dat", two.substr(0, two.size() - kBody + 100));
    ASSERT_EQ(world.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(world.profiles.size(), 2u);
    EXPECT_EQ(world.profiles[0].questPenguins, 1);
    const KVRProfile& cut = world.profiles[1];
    EXPECT_EQ(cut.questScore, 7);
    EXPECT_EQ(cut.questPenguins, 3);
    EXPECT_EQ(cut.questSave.hintUsed, 1);
    EXPECT_TRUE(log.Contains("ends inside profile 1"));
}

// The reader takes only the bytes it is given, whatever lies after them: a
// view that ends inside the second record reads as a file cut there.
TEST_F(KVRGameWorldProfiles, TheReaderStopsWhereItsBytesEndNotWhereTheirBufferDoes)
{
    const std::string two = Header(2, 1) + Record("ANN", ScoredBody(5)) + Record("BOB", ScoredBody(7));
    const size_t cut = two.size() - kBody + 100;
    std::vector<KVRProfile> read;
    int32_t current = -1;
    bool damaged = false;
    ASSERT_EQ(KVRReadProfiles(std::string_view(two).substr(0, cut), "profiles.dat", read, current, &damaged), 2);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(read[1].name, "BOB");
    EXPECT_EQ(read[1].questScore, 7);
    EXPECT_EQ(read[1].questPenguins, 3) << "past the bytes given, a new player's value";
    EXPECT_EQ(BodyBytes(read[1].Body()).substr(100), BodyBytes(KVRProfileBody()).substr(100));
    EXPECT_TRUE(log.Contains("ends inside profile 1"));
}

TEST_F(KVRGameWorldProfiles, ABadNameLengthIsLogged)
{
    Dir().WriteFile("profiles.dat", Header(1, 0) + Int32Bytes(-1));
    EXPECT_EQ(world.Profiles_Load("profiles.dat"), 0);
    EXPECT_TRUE(log.Contains("Warning: The profiles file profiles.dat gives profile 0 a name of -1 bytes"));
}

TEST_F(KVRGameWorldProfiles, NoFileLoadsNothing)
{
    EXPECT_EQ(world.Profiles_Load("profiles.dat"), 0);
    EXPECT_TRUE(world.profiles.empty());
    EXPECT_EQ(world.currentProfile, -1);
    EXPECT_TRUE(log.Contains("Can't open file profiles.dat."));
}

TEST_F(KVRGameWorldProfiles, DeleteRefusesTheOnlyProfileAndIndicesOutsideTheList)
{
    struct Case
    {
        int count;
        int index;
        int result;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {3, 0, 1, {"P1", "P2"}}, {3, 2, 1, {"P0", "P1"}}, {1, 0, 0, {"P0"}},
        {3, 3, 0, {"P0", "P1", "P2"}}, {3, -1, 0, {"P0", "P1", "P2"}}, {0, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("delete " + std::to_string(c.index) + " of " + std::to_string(c.count));
        world.profiles.clear();
        for (int i = 0; i < c.count; ++i)
            world.profiles.emplace_back().name = "P" + std::to_string(i);
        world.currentProfile = 2;
        EXPECT_EQ(world.Profile_Delete(c.index), c.result);
        std::vector<std::string> left;
        for (const KVRProfile& p : world.profiles)
            left.push_back(p.name);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(world.currentProfile, 2);
    }
}

TEST_F(KVRGameWorldProfiles, AddAppendsANewPlayerAndLeavesTheCurrentIndex)
{
    world.Profile_Add("ONE");
    world.profiles[0].relaxScore = 4;
    world.currentProfile = 0;
    EXPECT_EQ(world.Profile_Add("TWO"), 1);
    ASSERT_EQ(world.profiles.size(), 2u);
    EXPECT_EQ(world.profiles[0].relaxScore, 4);
    EXPECT_EQ(world.profiles[1].name, "TWO");
    EXPECT_EQ(BodyBytes(world.profiles[1].Body()), BodyBytes(KVRProfileBody()));
    EXPECT_EQ(world.currentProfile, 0);
}

TEST_F(KVRGameWorldProfiles, ASaveThatCannotOpenIsReportedAndChangesNothing)
{
    Dir().WriteFile("profiles.dat/keep", "x");
    world.Profile_Add("ANN");
    EXPECT_EQ(world.Profiles_Save("profiles.dat"), 0);
    EXPECT_TRUE(
        log.Contains("Profiles_Save() - Can't write file profiles.dat: Is a directory; the previous one is kept."));
    EXPECT_EQ(Dir().ReadFile("profiles.dat/keep"), "x");

    services.Clear<GVFilesManager>();
    EXPECT_EQ(world.Profiles_Save("other.dat"), 0);
    EXPECT_EQ(world.Profiles_Load("other.dat"), 0);
}

TEST_F(KVRGameWorldProfiles, AFailedWriteIsReportedAndKeepsThePreviousFile)
{
    const std::string previous = Header(1, 0) + Record("OLD");
    Dir().WriteFile("profiles.dat", previous);
    for (int i = 0; i < 5; ++i)
        world.Profile_Add("NEW" + std::to_string(i));
    EXPECT_EQ(0, RunOnAFullDisk([this] { return world.Profiles_Save("profiles.dat"); }))
        << "the save reported success";
    EXPECT_EQ(Dir().ReadFile("profiles.dat"), previous);
    EXPECT_FALSE(std::filesystem::exists(Dir().Path() / "profiles.dat.tmp"));
    EXPECT_TRUE(
        log.Contains("Profiles_Save() - Can't write file profiles.dat: File too large; the previous one is kept."));
}

// Every save that fails is logged with its reason, however many failed
// before it: the log names each save the player made that did not land.
TEST_F(KVRGameWorldProfiles, EverySaveThatFailsIsLogged)
{
    // Two profiles are more than the full disk takes.
    world.Profile_Add("ANN");
    world.Profile_Add("BOB");
    world.currentProfile = 0;
    const auto failures = [this] { return CountLines("Profiles_Save() - Can't"); };
    EXPECT_EQ(0, RunOnAFullDisk([this] {
        const int first = world.Profiles_Save("profiles.dat");
        const int second = world.Profiles_Save("profiles.dat");
        return first + second;
    }));
    EXPECT_EQ(2, failures());
    EXPECT_TRUE(log.Contains("Can't write file profiles.dat: File too large; the previous one is kept."));
    // In this process: two refused, one that lands, one refused again.
    std::filesystem::create_directories(Dir().Path() / "profiles.dat.tmp");
    EXPECT_EQ(0, world.Profiles_Save("profiles.dat"));
    EXPECT_EQ(0, world.Profiles_Save("profiles.dat"));
    EXPECT_EQ(4, failures());
    EXPECT_TRUE(log.Contains("Can't write file profiles.dat: Is a directory; the previous one is kept."));
    std::filesystem::remove(Dir().Path() / "profiles.dat.tmp");
    EXPECT_EQ(1, world.Profiles_Save("profiles.dat"));
    EXPECT_EQ(4, failures());
    std::filesystem::create_directories(Dir().Path() / "profiles.dat.tmp");
    EXPECT_EQ(0, world.Profiles_Save("profiles.dat"));
    EXPECT_EQ(5, failures());
}

// A file whose load found damage is kept aside before the first save over it,
// under a name that says so, never over a copy kept by an earlier run.
TEST_F(KVRGameWorldProfiles, ADamagedFileIsKeptAsideBeforeTheFirstSaveOverItTwiceInARow)
{
    const std::string garbage = Header(-3, 0) + Record("ANN", ScoredBody(5));
    Dir().WriteFile("profiles.dat", garbage);
    ASSERT_EQ(world.Profiles_Load("profiles.dat"), 0) << "no profile: the new-profile dialog follows";
    world.Profile_Add("NEW");
    world.currentProfile = 0;
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    EXPECT_EQ(Dir().ReadFile("profiles.dat.damaged"), garbage);
    EXPECT_TRUE(log.Contains("The damaged file profiles.dat is kept as profiles.dat.damaged."));
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    EXPECT_FALSE(std::filesystem::exists(Dir().Path() / "profiles.dat.damaged.2")) << "once a run";

    // The next run finds the file cut short: its whole record loads, and the
    // cut file is kept beside the first kept one.
    const std::string whole = Header(2, 1) + Record("ANN", ScoredBody(5)) + Record("BOB", ScoredBody(7));
    const std::string cut = whole.substr(0, whole.size() - 100);
    Dir().WriteFile("profiles.dat", cut);
    KVRGameWorld next;
    ASSERT_EQ(next.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(next.profiles.size(), 2u);
    ASSERT_EQ(next.Profiles_Save("profiles.dat"), 1);
    EXPECT_EQ(Dir().ReadFile("profiles.dat.damaged.2"), cut);
    EXPECT_EQ(Dir().ReadFile("profiles.dat.damaged"), garbage);
    EXPECT_TRUE(log.Contains("The damaged file profiles.dat is kept as profiles.dat.damaged.2."));

    // A whole file is written over without a kept copy.
    KVRGameWorld third;
    ASSERT_EQ(third.Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(third.Profiles_Save("profiles.dat"), 1);
    EXPECT_FALSE(std::filesystem::exists(Dir().Path() / "profiles.dat.damaged.3"));
}

// The same damage before each of 120 starts (more than any earlier limit on
// kept copies): every save lands, the whole record always loads, and three
// copies of the damage are kept, the oldest given up for each newer one.
TEST_F(KVRGameWorldProfiles, TheSameDamageAtEveryStartIsKeptOnceAndNeverStopsASave)
{
    const std::string whole = Header(2, 0) + Record("ANN", ScoredBody(5)) + Record("BOB", ScoredBody(7));
    const std::string cut = whole.substr(0, whole.size() - 100);
    for (int start = 1; start <= 120; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        Dir().WriteFile("profiles.dat", cut);
        KVRGameWorld next;
        ASSERT_EQ(next.Profiles_Load("profiles.dat"), 1);
        ASSERT_EQ(next.profiles[0].name, "ANN");
        ASSERT_EQ(next.Profiles_Save("profiles.dat"), 1);
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir().Path()))
        kept += entry.path().filename().string().rfind("profiles.dat.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(kept, 1) << "the same bytes are kept once";
    EXPECT_EQ(Dir().ReadFile("profiles.dat.damaged"), cut);
    EXPECT_TRUE(log.Contains("holds the bytes of profiles.dat.damaged: it is not kept twice."));
    EXPECT_FALSE(log.Contains("could not be kept aside"));
}

// Tests run as root, which writes anywhere: the save runs as another user for
// whom the data folder is read-only. The next start loads what it wrote.
TEST_F(KVRGameWorldProfiles, AReadOnlyDataFolderKeepsTheSaveInTheWorkingFolderAndTheNextStartLoadsIt)
{
    files.SetSearchPath("Data", false);
    KVRProfileBody body = ScoredBody(5);
    Dir().WriteFile("Data/profiles.dat", Header(1, 0) + Record("ANN", body));
    ASSERT_EQ(world.Profiles_Load("profiles.dat"), 1);
    world.profiles[0].relaxScore = 2720;
    world.profiles[0].relaxSave.valid = 1;
    // The save and the next start by the same player, for whom the data
    // folder stays read-only.
    const int loaded = RunWithAReadOnlyFolder(Dir().Path() / "Data", [this] {
        if (world.Profiles_Save("profiles.dat") != 1)
            return 2;
        GVFilesManager restartedFiles;
        ServiceOverride restartedServices(&restartedFiles);
        restartedFiles.SetSearchPath("Data", false);
        KVRGameWorld restarted;
        return restarted.Profiles_Load("profiles.dat") == 1 && restarted.profiles.size() == 1 &&
                       restarted.profiles[0].relaxScore == 2720 && restarted.profiles[0].relaxSave.valid == 1
                   ? 1
                   : 0;
    });
    if (loaded == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    ASSERT_EQ(loaded, 1) << "the next start loads the save";
    EXPECT_EQ(Dir().ReadFile("Data/profiles.dat"), Header(1, 0) + Record("ANN", body)) << "the old copy stays whole";
}

// A child saves the list again and again, each generation with its own names
// and scores; killed at a random moment after the first finished save, the
// file loads as one whole generation from the first on.
TEST_F(KVRGameWorldProfiles, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    constexpr int kProfiles = 60;
    for (int i = 0; i < kProfiles; ++i)
        world.Profile_Add("OLD");
    world.currentProfile = 0;
    ASSERT_EQ(world.Profiles_Save("profiles.dat"), 1);
    std::mt19937 random(23);
    std::uniform_int_distribution<unsigned> delay(0, 4000);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = KillWriterDuringItsSaves(
            [this](int generation) {
                for (KVRProfile& p : world.profiles)
                {
                    p.name = "G" + std::to_string(generation);
                    p.questScore = generation;
                    // Late in the record, and a value the game writes: the reader keeps it.
                    p.questSave.levelIndex = generation;
                }
                world.currentProfile = generation % kProfiles;
                return world.Profiles_Save("profiles.dat") == 1;
            },
            delay(random));
        ASSERT_GT(first, 0);

        KVRGameWorld reader;
        ASSERT_EQ(reader.Profiles_Load("profiles.dat"), 1);
        ASSERT_EQ(reader.profiles.size(), static_cast<size_t>(kProfiles));
        const int32_t generation = reader.profiles[0].questScore;
        EXPECT_GE(generation, first);
        EXPECT_EQ(reader.currentProfile, generation % kProfiles);
        for (const KVRProfile& p : reader.profiles)
        {
            ASSERT_EQ(p.name, "G" + std::to_string(generation));
            ASSERT_EQ(p.questScore, generation);
            ASSERT_EQ(p.questSave.levelIndex, generation);
        }
    }
}
