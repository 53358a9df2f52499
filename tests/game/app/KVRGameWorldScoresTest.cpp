// The high-score table: its file read in every state it may be found in, the
// insertion of a score, the file written after it, and the dialog.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "game/app/KVRGameWorldScores.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/fakes/WriterChild.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Row
{
    int score;
    std::string name;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.score << " " << row.name;
}

// One record as the file holds it: score little-endian, 20 name bytes.
std::string RecordBytes(int32_t score, const std::string& name)
{
    std::string bytes(24, '\0');
    const auto u = static_cast<uint32_t>(score);
    for (int b = 0; b < 4; ++b)
        bytes[static_cast<size_t>(b)] = static_cast<char>((u >> (8 * b)) & 0xff);
    std::memcpy(&bytes[4], name.data(), std::min<size_t>(name.size(), 20));
    return bytes;
}

std::string FileOf(const std::vector<Row>& rows)
{
    std::string bytes;
    for (const Row& row : rows)
        bytes += RecordBytes(row.score, row.name);
    return bytes;
}

std::vector<Row> Defaults()
{
    std::vector<Row> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({1000 * i, "Anonymous"});
    return rows;
}

class Scores : public KVRWorldTest
{
protected:
    std::vector<Row> Table() const
    {
        std::vector<Row> rows;
        for (const KVRScoreRecord& record : world->scores.records)
            rows.push_back({record.score, std::string(record.name, strnlen(record.name, sizeof record.name))});
        return rows;
    }

    std::string File() const { return log.Directory().ReadFile("Data/Scores.dat"); }

    void Player(const std::string& name)
    {
        KVRProfile profile;
        profile.name = name;
        world->profiles = {profile};
        world->currentProfile = 0;
    }
};

TEST_F(Scores, AMissingFileIsCreatedWithTheDefaults)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    EXPECT_EQ(Table(), Defaults());
    const std::string file = File();
    ASSERT_EQ(file.size(), 240u);
    // Names are zero-filled after their terminator: the bytes are the same on every run.
    EXPECT_EQ(file, FileOf(Defaults()));
}

// The data folder cannot take the file: the working folder does, as for a
// read-only install.
TEST_F(Scores, WithoutADataFolderTheDefaultsAreWrittenInTheWorkingFolder)
{
    world->Scores_Load();
    EXPECT_EQ(Table(), Defaults());
    EXPECT_FALSE(log.Contains("Can't create file"));
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Data"));
    EXPECT_EQ(log.Directory().ReadFile("Scores.dat"), FileOf(Defaults()));
}

TEST_F(Scores, WhenTheFolderSavesLandInRefusesTheFileTheDefaultsStayInMemoryAndTheFailureIsLogged)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data" / "Scores.dat.tmp");
    world->Scores_Load();
    EXPECT_EQ(Table(), Defaults());
    EXPECT_TRUE(log.Contains("Can't create file Data\\Scores.dat: Is a directory.")) << log.Page();
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Scores.dat")) << "the other place is not tried";
}

// Tests run as root, which writes anywhere: the score is entered by another
// user, for whom the data folder is read-only. The next start shows it.
TEST_F(Scores, AReadOnlyDataFolderKeepsTheNewScoreInTheWorkingFolderAndTheNextStartLoadsIt)
{
    WriteFile("Data/Scores.dat", FileOf(Defaults()));
    world->Scores_Load();
    Player("ANNA");
    std::vector<Row> expected = Defaults();
    expected[0] = {1000, "Anonymous"};
    expected[4] = {4500, "ANNA"};
    for (int i = 1; i < 4; ++i)
        expected[static_cast<size_t>(i)] = {1000 * (i + 1), "Anonymous"};
    // The score and the next start by the same player, for whom the data
    // folder stays read-only.
    const int entered = RunWithAReadOnlyFolder(log.Directory().Path() / "Data", [&] {
        if (world->Scores_Add(4500) != 1 || log.Contains("Can't create file"))
            return 2;
        KVRGameWorld restarted;
        restarted.Scores_Load();
        std::vector<Row> read;
        for (const KVRScoreRecord& record : restarted.scores.records)
            read.push_back({record.score, std::string(record.name, strnlen(record.name, sizeof record.name))});
        return read == expected ? 1 : 0;
    });
    if (entered == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    ASSERT_EQ(entered, 1) << log.Page();
    EXPECT_EQ(File(), FileOf(Defaults())) << "the old copy stays whole";
}

// A table the load found short is kept aside before the first write over it,
// under a name that says so, never over a copy kept by an earlier run.
TEST_F(Scores, AShortFileIsKeptAsideBeforeTheFirstWriteOverItTwiceInARow)
{
    const std::string cut = FileOf(Defaults()).substr(0, 100);
    WriteFile("Data/Scores.dat", cut);
    world->Scores_Load();
    Player("ANNA");
    ASSERT_EQ(world->Scores_Add(4500), 1);
    EXPECT_EQ(log.Directory().ReadFile("Data/Scores.dat.damaged"), cut);
    EXPECT_TRUE(log.Contains("The damaged file Data\\Scores.dat is kept as Data\\Scores.dat.damaged."));
    EXPECT_EQ(File().size(), 240u);
    ASSERT_EQ(world->Scores_Add(4600), 1);
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Data/Scores.dat.damaged.2")) << "once a run";

    const std::string cutAgain = File().substr(0, 200);
    WriteFile("Data/Scores.dat", cutAgain);
    KVRGameWorld next;
    next.Scores_Load();
    next.profiles = world->profiles;
    next.currentProfile = 0;
    ASSERT_EQ(next.Scores_Add(4700), 1);
    EXPECT_EQ(log.Directory().ReadFile("Data/Scores.dat.damaged.2"), cutAgain);
    EXPECT_EQ(log.Directory().ReadFile("Data/Scores.dat.damaged"), cut);
}

// A folder in the table's place is never moved or written over: the write
// fails, is logged, and says so to the game (which tells the player).
TEST_F(Scores, AFolderInTheTablesPlaceIsLeftAsItIs)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data" / "Scores.dat");
    world->Scores_Load();
    Player("ANNA");
    EXPECT_EQ(world->Scores_Add(4500), 1);
    EXPECT_EQ(Table()[4], (Row{4500, "ANNA"}));
    EXPECT_EQ(world->scoresSaveFailing, 1);
    EXPECT_TRUE(log.Contains("Can't create file Data\\Scores.dat: Is a directory.")) << log.Page();
    EXPECT_TRUE(std::filesystem::is_directory(log.Directory().Path() / "Data" / "Scores.dat"));
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Scores.dat"));
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Data" / "Scores.dat.tmp"));
}

// A table another user left that this player may not read (what one run with
// sudo leaves): the player sees the defaults, and the first score moves it
// aside whole (a rename needs no read) before the new table takes its place.
TEST_F(Scores, AnUnreadableTableIsKeptAsideWholeByTheFirstWrite)
{
    namespace fs = std::filesystem;
    const fs::path folder = log.Directory().Path();
    std::vector<Row> theirs = Defaults();
    theirs[9] = {99000, "ROOT"};
    WriteFile("Data/Scores.dat", FileOf(theirs));
    fs::permissions(folder / "Data/Scores.dat", fs::perms::none);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "Data", fs::perms::all);
    Player("ANNA");
    std::string outcome;
    ASSERT_TRUE(RunAsAnotherUser(
        [this] {
            world->Scores_Load();
            const bool defaults = Table() == Defaults();
            return std::to_string(defaults) + " " + std::to_string(world->Scores_Add(4500)) + " " +
                   std::to_string(world->scoresSaveFailing);
        },
        outcome));
    EXPECT_EQ("1 1 0", outcome);
    EXPECT_EQ(log.Directory().ReadFile("Data/Scores.dat.unread"), FileOf(theirs));
    EXPECT_EQ(File().size(), 240u);
    EXPECT_TRUE(log.Contains("The file Data\\Scores.dat, which the game did not read, is kept as "
                             "Data\\Scores.dat.unread."))
        << log.Page();
}

// Whatever shape the file is in, loading keeps the file as it was and takes
// every whole record it holds, in ascending order.
TEST_F(Scores, DamagedFilesLoadSafelyAndAreNeverOverwritten)
{
    const std::vector<Row> mixed = {{500, "Eve"},   {100, "Bob"},  {900, "Ann"},  {300, "Cid"}, {700, "Dot"},
                                    {200, "Fay"},   {800, "Gus"},  {400, "Hal"},  {600, "Ivy"}, {0, "Jo"}};
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<Row> table;
        bool warns;
    };
    std::vector<Row> sorted = mixed;
    std::sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.score < b.score; });
    std::vector<Row> firstFour = {{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""},
                                  {100, "Bob"}, {300, "Cid"}, {500, "Eve"}, {900, "Ann"}};
    std::string unterminated = FileOf(Defaults());
    std::memset(&unterminated[24 * 9 + 4], 'Z', 20);
    std::vector<Row> longName = Defaults();
    longName[9].name = std::string(19, 'Z');
    const Case cases[] = {
        {"empty", "", std::vector<Row>(10, Row{0, ""}), true},
        {"100 bytes", FileOf(mixed).substr(0, 100), firstFour, true},
        {"241 bytes", FileOf(Defaults()) + "x", Defaults(), false},
        {"unterminated name", unterminated, longName, false},
        {"out of order", FileOf(mixed), sorted, false},
    };
    for (const Case& c : cases)
    {
        WriteFile("Data/Scores.dat", c.bytes);
        world->scores = KVRScoreTable{};
        const std::string before = log.Page();
        world->Scores_Load();
        EXPECT_EQ(Table(), c.table) << c.what;
        EXPECT_EQ(File(), c.bytes) << c.what;
        EXPECT_EQ(log.Page().size() > before.size(), c.warns) << c.what;
    }
}

TEST_F(Scores, AFileThatWillNotReadIsKeptAndTheDefaultsAreUsed)
{
    // A folder in the file's place: it exists, and it cannot be read as a file.
    std::filesystem::create_directories(log.Directory().Path() / "Data" / "Scores.dat");
    world->Scores_Load();
    EXPECT_EQ(Table(), Defaults());
    EXPECT_TRUE(std::filesystem::is_directory(log.Directory().Path() / "Data" / "Scores.dat"));
    EXPECT_TRUE(log.Contains("Can't read file Data\\Scores.dat"));
}

TEST_F(Scores, AScoreEntersAboveTheLowestAndTakesItsRowFromTheTop)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    Player("ANNA");
    struct Case
    {
        int score;
        int entered;
        int place;
    };
    // Each runs on the table the previous ones left.
    const Case cases[] = {
        {0, 0, -1},    // not above the lowest (0)
        {1, 1, 9},     // replaces the 0 on the bottom row
        {5500, 1, 4},  // fifth from the top
        {5500, 1, 5},  // below the first 5500
        {9001, 1, 0},  // the best
        {1, 0, -1},    // the lowest is now 1000
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(world->Scores_Add(c.score), c.entered) << c.score;
        EXPECT_EQ(world->scores.lastPlace, c.place) << c.score;
    }
    const std::vector<Row> expected = {{3000, "Anonymous"}, {4000, "Anonymous"}, {5000, "Anonymous"},
                                       {5500, "ANNA"},      {5500, "ANNA"},      {6000, "Anonymous"},
                                       {7000, "Anonymous"}, {8000, "Anonymous"}, {9000, "Anonymous"},
                                       {9001, "ANNA"}};
    EXPECT_EQ(Table(), expected);
    EXPECT_EQ(File(), FileOf(expected));
}

TEST_F(Scores, ALongNameIsStoredCutToNineteenCharacters)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    Player("ABCDEFGHIJKLMNOPQRST");
    ASSERT_EQ(world->Scores_Add(100), 1);
    EXPECT_EQ(Table()[0], (Row{100, "ABCDEFGHIJKLMNOPQRS"}));
    EXPECT_EQ(File().substr(4, 20), std::string("ABCDEFGHIJKLMNOPQRS") + '\0');
}

TEST_F(Scores, AFailedWriteKeepsTheOldFileWholeAndTheNewEntryInMemory)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    Player("ANNA");
    // The write goes to a file beside the table first; a folder there makes it
    // fail, and the working folder is not tried.
    std::filesystem::create_directories(log.Directory().Path() / "Data" / "Scores.dat.tmp");
    EXPECT_EQ(world->Scores_Add(4500), 1);
    EXPECT_EQ(world->scores.lastPlace, 5);
    EXPECT_EQ(Table()[4], (Row{4500, "ANNA"}));
    EXPECT_EQ(File(), FileOf(Defaults()));
    EXPECT_EQ(world->scoresSaveFailing, 1);
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Scores.dat"));
    EXPECT_TRUE(log.Contains("Can't create file Data\\Scores.dat: Is a directory.")) << log.Page();
    std::filesystem::remove(log.Directory().Path() / "Data" / "Scores.dat.tmp");
    EXPECT_EQ(world->Scores_Add(4600), 1);
    EXPECT_EQ(world->scoresSaveFailing, 0) << "the next write tries again";
}

// A score whose write failed stays due: each later save writes the table
// again, logging every failure, until one lands; after that nothing is due.
TEST_F(Scores, ATableWhoseWriteFailedIsWrittenAgainUntilAWriteLands)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    Player("ANNA");
    const std::filesystem::path blocker = log.Directory().Path() / "Data" / "Scores.dat.tmp";
    std::filesystem::create_directories(blocker);
    ASSERT_EQ(world->Scores_Add(4500), 1);
    EXPECT_EQ(world->Scores_SaveAgain(), 0);
    EXPECT_EQ(world->Scores_SaveAgain(), 0);
    int failures = 0;
    for (const std::string& line : log.Lines())
        failures += line.find("Can't create file Data\\Scores.dat: Is a directory.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failures, 3) << "the entry's write and both retries";
    EXPECT_EQ(File(), FileOf(Defaults()));

    std::filesystem::remove(blocker);
    EXPECT_EQ(world->Scores_SaveAgain(), 1);
    std::vector<Row> expected = Defaults();
    expected[0] = {1000, "Anonymous"};
    for (int i = 1; i < 4; ++i)
        expected[static_cast<size_t>(i)] = {1000 * (i + 1), "Anonymous"};
    expected[4] = {4500, "ANNA"};
    EXPECT_EQ(File(), FileOf(expected));

    // Nothing is due any more: bytes put there by other hands stay.
    WriteFile("Data/Scores.dat", FileOf(Defaults()));
    EXPECT_EQ(world->Scores_SaveAgain(), 1);
    EXPECT_EQ(File(), FileOf(Defaults()));
}

// Without a player's score left out of the file, nothing is written again:
// not the defaults a start could not write, and not over a table the load
// could not read.
TEST_F(Scores, NothingIsWrittenAgainWithoutAPlayersScoreTheFileLacks)
{
    namespace fs = std::filesystem;
    const fs::path data = log.Directory().Path() / "Data";
    struct Case
    {
        const char* what;
        fs::path atLoad; // a folder made before the load, removed after it
        fs::path left;   // a folder that stays
    };
    const Case cases[] = {
        {"the defaults not written at the start", data / "Scores.dat.tmp", {}},
        {"a table that will not read", {}, data / "Scores.dat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        for (const fs::path& folder : {c.atLoad, c.left})
            if (!folder.empty())
                fs::create_directories(folder);
        world->Scores_Load();
        if (!c.atLoad.empty())
            fs::remove(c.atLoad);
        const size_t lines = log.Lines().size();
        EXPECT_EQ(world->Scores_SaveAgain(), 1);
        EXPECT_EQ(log.Lines().size(), lines) << log.Page();
        EXPECT_EQ(fs::exists(data / "Scores.dat"), !c.left.empty());
        if (!c.left.empty())
        {
            EXPECT_TRUE(fs::is_directory(c.left));
        }
        EXPECT_FALSE(fs::exists(log.Directory().Path() / "Scores.dat"));
    }
}

// A child enters a score again and again over a table of its generation;
// killed at a random moment after the first finished entry, the file loads as
// the whole table of one generation from the first on.
TEST_F(Scores, AKillDuringAWriteLeavesTheOldOrTheNewTable)
{
    std::filesystem::create_directories(log.Directory().Path() / "Data");
    world->Scores_Load();
    std::mt19937 random(43);
    std::uniform_int_distribution<unsigned> delay(0, 3000);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = KillWriterDuringItsSaves(
            [this](int generation) {
                const std::string name = "G" + std::to_string(generation);
                Player(name);
                for (int i = 0; i < 10; ++i)
                {
                    world->scores.records[i].score = 100 * generation + i;
                    std::snprintf(world->scores.records[i].name, sizeof world->scores.records[i].name, "%s",
                                  name.c_str());
                }
                // The lowest row goes, the rest stay: the table written is the generation's own.
                return world->Scores_Add(100 * generation + 50) == 1 && !log.Contains("Can't create file");
            },
            delay(random));
        ASSERT_GT(first, 0);

        ASSERT_EQ(File().size(), 240u);
        KVRGameWorld reader;
        reader.Scores_Load();
        const int generation = reader.scores.records[9].score / 100;
        EXPECT_GE(generation, first);
        std::vector<Row> expected;
        for (int i = 1; i < 10; ++i)
            expected.push_back({100 * generation + i, "G" + std::to_string(generation)});
        expected.insert(expected.begin() + 9, Row{100 * generation + 50, "G" + std::to_string(generation)});
        std::vector<Row> read;
        for (const KVRScoreRecord& record : reader.scores.records)
            read.push_back({record.score, std::string(record.name, strnlen(record.name, sizeof record.name))});
        ASSERT_EQ(read, expected);
    }
}

class ScoresDialog : public Scores
{
protected:
    ScoresDialog()
    {
        GVImage sheet;
        sheet.Allocate(29, 256, 256);
        fonts.CreateFont("FONT_BASE_1", &sheet);
        std::filesystem::create_directories(log.Directory().Path() / "Data");
        world->Scores_Load();
    }

    // The lines of the table drawn, with their colours, in drawing order (the
    // button's caption is the skin's business). A frame draws only with its skin.
    std::vector<std::pair<std::string, GVColor>> Drawn()
    {
        if (!world->texturesDialog.count("KVRDLG_SCORES_TEX"))
            world->texturesDialog["KVRDLG_SCORES_TEX"] = new RecordingRenderTexture(&render);
        render.ClearCalls();
        gui.Render();
        std::vector<std::pair<std::string, GVColor>> texts;
        for (const auto& text : render.Texts())
            if (text.String != "OK")
                texts.emplace_back(text.String, text.Color);
        return texts;
    }
};

TEST_F(ScoresDialog, ListsTheBestFirstWithTheNewEntryInYellow)
{
    Player("ANNA");
    ASSERT_EQ(world->Scores_Add(5500), 1);
    world->Dialog_Scores_Show();
    const GVColor yellow(255, 255, 0, 255);
    const GVColor white(255, 255, 255, 255);
    std::vector<std::pair<std::string, GVColor>> expected;
    const std::vector<std::pair<std::string, int>> rows = {
        {"Anonymous", 9000}, {"Anonymous", 8000}, {"Anonymous", 7000}, {"Anonymous", 6000}, {"ANNA", 5500},
        {"Anonymous", 5000}, {"Anonymous", 4000}, {"Anonymous", 3000}, {"Anonymous", 2000}, {"Anonymous", 1000}};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const GVColor color = i == 4 ? yellow : white;
        expected.emplace_back(rows[i].first, color);
        expected.emplace_back(std::to_string(rows[i].second), color);
    }
    EXPECT_EQ(Drawn(), expected);

    // Rows step 28 down from 400 inside the centred frame.
    const auto at = [&](const char* id) {
        GVGUIWindow* window = gui.GetWindow(id);
        const GVPoint pos = window ? window->GetPos(nullptr) : GVPoint{-1, -1};
        return std::pair<int, int>(pos.x, pos.y);
    };
    EXPECT_EQ(at("DLG_SCORES"), (std::pair<int, int>(1024 / 2 - 450 / 2, 768 / 2 - 511 / 2)));
    EXPECT_EQ(at("DLG_NAME_STR0"), (std::pair<int, int>(65, 400)));
    EXPECT_EQ(at("DLG_SCORE_STR9"), (std::pair<int, int>(265, 400 - 28 * 9)));
    EXPECT_EQ(at("DLG_SCORES_BTN_OK"), (std::pair<int, int>(155, 64)));
}

TEST_F(ScoresDialog, OkClosesTheDialogAndItsBlockerAndClearsTheHighlight)
{
    Player("ANNA");
    ASSERT_EQ(world->Scores_Add(1), 1);
    world->Dialog_Scores_Show();
    world->Dialog_Scores_Show();
    ASSERT_NE(gui.GetWindow("DLG_SCORES_DUMMY"), nullptr);
    EXPECT_EQ(gui.GetTopLevelWindows().size(), 2u);
    EXPECT_EQ(OnScoresOk(nullptr, 0, 0), 1);
    EXPECT_EQ(gui.GetWindow("DLG_SCORES"), nullptr);
    EXPECT_EQ(gui.GetWindow("DLG_SCORES_DUMMY"), nullptr);
    EXPECT_EQ(world->scores.lastPlace, -1);

    // Opened again (as from the main menu), no row is yellow.
    world->Dialog_Scores_Show();
    for (const auto& text : Drawn())
        EXPECT_NE(text.second, GVColor(255, 255, 0, 255)) << text.first;
}
}
