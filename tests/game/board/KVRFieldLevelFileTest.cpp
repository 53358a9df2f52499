/*
 * Tests how a level is written, read back, rejected and kept on disk. The first fixture's tests
 * work on byte vectors, partly built by hand, so that the byte layout is fixed independently of
 * the board's own writer. The second fixture uses the default host and a files manager in a
 * temporary directory, which brings in paths, errno, a full disk, a kill during a save and the
 * log. A load takes only a file of the current mode, so tests set the mode before they load.
 */
#include "tests/game/board/BoardTestKit.h"

#include <cstring>

namespace
{
class KVRFieldLevelFile : public BoardTest
{
protected:
    static int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(bytes.at(offset + static_cast<size_t>(i))) << (8 * i);
        return static_cast<int32_t>(u);
    }

    // Low byte first, whatever the machine's own order. The cast to unsigned makes the shifts
    // plain for negative values too: -1 becomes four bytes of 255.
    static void PutInt32(std::vector<uint8_t>& bytes, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }

    // A level file written byte by byte: cells k = 0 .. 99 with the given
    // (ice, type) where listed, holes elsewhere; patterns of the given value.
    static std::vector<uint8_t> HandMade(int mode, int sensitivity, const std::map<int, std::pair<int, int>>& cells,
                                         int layoutValue, int shuffleValue)
    {
        // The order is the mode, the sensitivity in Quest only, 100 cells, the layout pattern and
        // the shuffle pattern. A hole takes one byte, a cell nine (a 1, its ice, its type), so the
        // place of a later cell depends on how many cells precede it.
        std::vector<uint8_t> bytes;
        PutInt32(bytes, mode);
        if (mode == KVR_MODE_QUEST)
            PutInt32(bytes, sensitivity);
        for (int k = 0; k < 100; ++k)
        {
            auto it = cells.find(k);
            if (it == cells.end())
            {
                bytes.push_back(0);
                continue;
            }
            bytes.push_back(1);
            PutInt32(bytes, it->second.first);
            PutInt32(bytes, it->second.second);
        }
        for (int k = 0; k < 100; ++k)
            PutInt32(bytes, layoutValue);
        for (int k = 0; k < 100; ++k)
            PutInt32(bytes, shuffleValue);
        return bytes;
    }
};

TEST_F(KVRFieldLevelFile, ByteLayoutOfEachMode)
{
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
    {
        SetMode(mode);
        SetBoard({"3.", "_5"}); // (0,1) type 3, (0,0) empty, (1,0) type 5
        Item(0, 1)->ice = 2;
        Item(1, 0)->ice = 1;
        board->locksSensitivity = 7;
        for (int k = 0; k < 100; ++k)
        {
            board->layoutPattern[k] = -1;
            board->shufflePattern[k] = 6;
        }
        // Cells run from the top row down and left to right, k = (9 - y) * 10 + x: (0, 1) is 80,
        // (0, 0) is 90, (1, 0) is 91. An empty cell is still a cell and is stored with type -1;
        // only a hole is a lone 0 byte.
        const std::vector<uint8_t> expected =
            HandMade(mode, 7, {{80, {2, 3}}, {90, {0, -1}}, {91, {1, 5}}}, -1, 6);
        EXPECT_EQ(KVRField::WriteLevelData(), expected) << "mode " << mode;
        // 97 holes of one byte, three cells of nine and 200 pattern numbers of four, after a
        // header of 4 bytes, or 8 in Quest.
        EXPECT_EQ(expected.size(),
                  static_cast<size_t>(mode == KVR_MODE_QUEST ? 4 + 4 + 97 + 27 + 800 : 4 + 97 + 27 + 800));
    }
}

TEST_F(KVRFieldLevelFile, SizesOfAnEmptyAndAFullBoard)
{
    SetMode(KVR_MODE_RELAX);
    KVRField::EditDeleteAllCells();
    // The least a Relax file can have: 4 for the mode, 100 holes and 800 for the patterns. The
    // full Quest board below is the other end, 8 + 900 + 800.
    EXPECT_EQ(KVRField::WriteLevelData().size(), 904u);
    SetMode(KVR_MODE_QUEST);
    KVRField::EditCreateAllCells();
    EXPECT_EQ(KVRField::WriteLevelData().size(), 1708u);
}

TEST_F(KVRFieldLevelFile, SaveAndLoadGiveBackTheSameBoard)
{
    SetMode(KVR_MODE_QUEST);
    SetBoard({"0.1_", "2345", "67.0"});
    Item(3, 2)->ice = 3;
    Item(1, 0)->ice = 1;
    board->locksSensitivity = 12;
    board->layoutPattern[5] = 4;
    board->shufflePattern[99] = 2;
    ASSERT_EQ(KVRField::SaveLevel("round"), 1);
    const std::string before = Types(3);
    ASSERT_EQ(HostRecord().files.count("Levels\\round.lvl"), 1u);

    // What was saved is wiped first, so the checks below can pass only if the load brings the
    // values back.
    KVRField::EditDeleteAllCells();
    board->locksSensitivity = 0;
    board->layoutPattern[5] = 0;
    board->shufflePattern[99] = 0;
    ASSERT_EQ(KVRField::LoadLevel("round"), 1);
    EXPECT_EQ(Types(3), before);
    EXPECT_EQ(Item(3, 2)->ice, 3);
    EXPECT_EQ(Item(1, 0)->ice, 1);
    EXPECT_EQ(Item(0, 0)->ice, 0);
    EXPECT_EQ(board->locksSensitivity, 12);
    EXPECT_EQ(board->layoutPattern[5], 4);
    EXPECT_EQ(board->shufflePattern[99], 2);
    EXPECT_EQ(Item(0, 0)->lock, 0);
}

TEST_F(KVRFieldLevelFile, RelaxDropsTheStoredCrystalsAndLogicShowsTheShufflePattern)
{
    SetMode(KVR_MODE_RELAX);
    HostRecord().files["Levels\\r.lvl"] = HandMade(KVR_MODE_RELAX, 0, {{90, {2, 4}}, {91, {0, 5}}}, -1, 3);
    ASSERT_EQ(KVRField::LoadLevel("r"), 1);
    // Relax keeps the cells and their ice but empties them: the stored types 4 and 5 both become
    // -1.
    EXPECT_EQ(Item(0, 0)->type, -1);
    EXPECT_EQ(Item(0, 0)->ice, 2);
    EXPECT_EQ(Item(1, 0)->type, -1);

    SetMode(KVR_MODE_LOGIC);
    HostRecord().files["Levels\\l.lvl"] = HandMade(KVR_MODE_LOGIC, 0, {{90, {0, 4}}, {91, {0, 5}}}, -1, 3);
    board->levelIndex = 7;
    ASSERT_EQ(KVRField::LoadLevel("l"), 1);
    // In Logic the shuffle pattern's 3 replaces the stored 4 and 5 on the board.
    EXPECT_EQ(Item(0, 0)->type, 3);
    EXPECT_EQ(Item(1, 0)->type, 3);
    EXPECT_EQ(HostRecord().logicButtons[3], 1);
    EXPECT_EQ(HostRecord().logicButtons[1], 0);
    EXPECT_EQ(FakeWorld().Count("Dialog_LogicSolved_Show"), 0);
    // The dialog depends on the solved mark at levelIndex, so the same file that showed none above
    // shows it now.
    Profile().logicSolved[7] = 1;
    ASSERT_EQ(KVRField::LoadLevel("l"), 1);
    EXPECT_EQ(FakeWorld().Count("Dialog_LogicSolved_Show"), 1);
    // In the editor even a solved level shows no dialog, so the count stays at 1. The flag is
    // global and must go back to 0, or later tests would run as the editor.
    g_LevelEditorMode = 1;
    KVRField::LoadLevel("l");
    g_LevelEditorMode = 0;
    EXPECT_EQ(FakeWorld().Count("Dialog_LogicSolved_Show"), 1);
}

TEST_F(KVRFieldLevelFile, APresentByteOfTwoIsACell)
{
    SetMode(KVR_MODE_RELAX);
    std::vector<uint8_t> bytes = HandMade(KVR_MODE_RELAX, 0, {{95, {1, 2}}}, -1, -1);
    // The mode takes 4 bytes and the 95 holes before this cell one each, so its present byte is at
    // 99.
    bytes[4 + 95] = 2;
    HostRecord().files["Levels\\p.lvl"] = bytes;
    ASSERT_EQ(KVRField::LoadLevel("p"), 1);
    ASSERT_NE(Item(5, 0), nullptr);
    EXPECT_EQ(Item(5, 0)->ice, 1);
}

TEST_F(KVRFieldLevelFile, ADamagedOrForeignFileLeavesTheBoardAsItWas)
{
    SetMode(KVR_MODE_RELAX);
    const std::vector<uint8_t> good = HandMade(KVR_MODE_RELAX, 0, {{0, {1, 2}}, {55, {0, 3}}}, -1, -1);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each entry breaks one rule: the file must be complete, be of the current mode, and hold ice
    // from 0 to 3 and types from -1 to 7. The type is checked even in Relax, which then drops it,
    // and the patterns have a range as well.
    std::vector<Case> cases;
    cases.push_back({"truncated in the cells", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
    cases.push_back({"truncated in the patterns", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"empty", {}});
    cases.push_back({"a Quest file", HandMade(KVR_MODE_QUEST, 3, {{0, {1, 2}}}, -1, -1)});
    cases.push_back({"ice 4", HandMade(KVR_MODE_RELAX, 0, {{0, {4, 2}}}, -1, -1)});
    cases.push_back({"ice -1", HandMade(KVR_MODE_RELAX, 0, {{0, {-1, 2}}}, -1, -1)});
    cases.push_back({"type 8", HandMade(KVR_MODE_RELAX, 0, {{0, {0, 8}}}, -1, -1)});
    cases.push_back({"type -2", HandMade(KVR_MODE_RELAX, 0, {{0, {0, -2}}}, -1, -1)});
    cases.push_back({"pattern type 9", HandMade(KVR_MODE_RELAX, 0, {{0, {0, 1}}}, 9, -1)});
    for (const Case& c : cases)
    {
        SetBoard({"012", "345"});
        Item(2, 0)->ice = 2;
        board->layoutPattern[0] = 6;
        HostRecord().files["Levels\\bad.lvl"] = c.bytes;
        EXPECT_EQ(KVRField::LoadLevel("bad"), 0) << c.what;
        // Nothing may be applied before the whole file has been checked: in the pattern cases all
        // 100 cells read well before the fault appears, and yet the old crystals, ice and pattern
        // must remain.
        EXPECT_EQ(Types(2), "012.......\n345.......") << c.what;
        EXPECT_EQ(Item(2, 0)->ice, 2) << c.what;
        EXPECT_EQ(board->layoutPattern[0], 6) << c.what;
    }
    EXPECT_EQ(KVRField::LoadLevel("missing"), 0);
}
}

#include "engine/core/GVLog.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <cerrno>
#include <filesystem>
#include <random>

namespace
{
class KVRFieldLevelFileOnDisk : public BoardTest
{
protected:
    KVRFieldLevelFileOnDisk()
    {
        FieldHost() = DefaultFieldHost();
        services.Set(&files);
    }

    // Members are destroyed in reverse order, so the files manager goes before the directory it
    // works in.
    TempWorkingDirectory dir;
    GVFilesManager files;
};

TEST_F(KVRFieldLevelFileOnDisk, LevelsGoThroughTheFilesManagerUnderTheirFolder)
{
    // The empty file is there to make the folder exist before the save.
    dir.WriteFile("Data/Levels/keep.txt", "");
    files.SetSearchPath("Data", false);
    SetMode(KVR_MODE_QUEST);
    SetBoard({"01", "2."});
    Item(0, 0)->ice = 3;
    board->locksSensitivity = 5;
    ASSERT_EQ(KVRField::SaveLevel("disk"), 1);
    EXPECT_EQ(dir.ReadFile("Data/Levels/disk.lvl").size(), 4u + 4u + 97u + 27u + 800u);
    KVRField::EditDeleteAllCells();
    ASSERT_EQ(KVRField::LoadLevel("disk"), 1);
    EXPECT_EQ(Types(2), "01........\n2.........");
    EXPECT_EQ(Item(0, 0)->ice, 3);
}

// The editor's log line gives errno as the reason a save failed, so a save
// that stops before it writes sets it too, whatever an earlier call left.
TEST_F(KVRFieldLevelFileOnDisk, ASaveThatCannotBeginSaysWhy)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"01"});
    {
        // Lives only in this block, so the files manager is back for the second half and the
        // missing field is the sole reason for that failure.
        ServiceOverride noFiles;
        noFiles.Clear<GVFilesManager>();
        // A value that neither failure gives, so an errno left untouched would show.
        errno = EAGAIN;
        EXPECT_EQ(KVRField::SaveLevel("nowhere"), 0);
        EXPECT_EQ(errno, ENOENT);
    }

    KVRField* const played = world->field;
    world->field = nullptr;
    errno = EAGAIN;
    EXPECT_EQ(KVRField::SaveLevel("nowhere"), 0);
    EXPECT_EQ(errno, EINVAL);
    // Put back at once, since the field was only borrowed from the world.
    world->field = played;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Data/Levels/nowhere.lvl"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Levels/nowhere.lvl"));
}

TEST_F(KVRFieldLevelFileOnDisk, ASaveWhoseWritesFailReportsItAndKeepsThePreviousFile)
{
    dir.WriteFile("Data/Levels/full.lvl", "previous");
    files.SetSearchPath("Data", false);
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"01"});
    // No file may grow: the disk is full.
    EXPECT_EQ(RunOnAFullDisk([] { return KVRField::SaveLevel("full"); }, 0), 0);
    // The old text must survive whole, so a failed save may not have emptied or cut the file. The
    // same save with room then replaces it: 4 + 18 + 98 + 800 bytes.
    EXPECT_EQ(dir.ReadFile("Data/Levels/full.lvl"), "previous");
    EXPECT_EQ(KVRField::SaveLevel("full"), 1);
    EXPECT_EQ(dir.ReadFile("Data/Levels/full.lvl").size(), 4u + 2u * 9u + 98u + 800u);
}

// The level editor's SAVE run again and again in a child, each generation
// with its own lock setting and patterns; killed at a random moment after the
// first finished save, the file is one whole generation from the first on.
TEST_F(KVRFieldLevelFileOnDisk, AKillDuringASaveLeavesTheOldOrTheNewLevel)
{
    dir.WriteFile("Data/Levels/keep.txt", "");
    files.SetSearchPath("Data", false);
    SetMode(KVR_MODE_QUEST);
    // With all cells present each generation has the same length, so a file cut short is told by
    // its size alone.
    KVRField::EditCreateAllCells();
    ASSERT_EQ(KVRField::SaveLevel("quest_01"), 1);
    constexpr size_t kQuestBytes = 4 + 4 + 100 * 9 + 800;
    // The fixed seed gives the same row of delays on each run with the same library.
    std::mt19937 random(37);
    std::uniform_int_distribution<unsigned> delay(0, 3000);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = KillWriterDuringItsSaves(
            [this](int generation) {
                // The number goes into the header and into all 200 pattern entries, so a file
                // mixed from two saves would disagree with itself.
                board->locksSensitivity = generation;
                for (int k = 0; k < 100; ++k)
                {
                    board->layoutPattern[k] = generation;
                    board->shufflePattern[k] = generation;
                }
                return KVRField::SaveLevel("quest_01") == 1;
            },
            delay(random));
        ASSERT_GT(first, 0);

        const std::string text = dir.ReadFile("Data/Levels/quest_01.lvl");
        ASSERT_EQ(kQuestBytes, text.size());
        auto int32At = [&text](size_t at) {
            uint32_t u = 0;
            // The byte is made unsigned before it is widened: where char is signed, one of 128 or
            // more would otherwise fill the higher bytes with ones.
            for (size_t i = 0; i < 4; ++i)
                u |= static_cast<uint32_t>(static_cast<uint8_t>(text[at + i])) << (8 * i);
            return static_cast<int32_t>(u);
        };
        // The sensitivity, right after the 4 bytes of the mode. The file is read raw and not by
        // LoadLevel, which rejects pattern values such as 9.
        const int32_t generation = int32At(4);
        EXPECT_GE(generation, first);
        for (size_t at = kQuestBytes - 800; at < kQuestBytes; at += 4)
            ASSERT_EQ(generation, int32At(at)) << "at byte " << at;
    }
}

TEST_F(KVRFieldLevelFileOnDisk, ARejectedLevelIsNamedInTheLog)
{
    GVLog log;
    ASSERT_EQ(log.Open("syslog.html"), 1);
    ServiceOverride logged(&log);
    SetMode(KVR_MODE_RELAX);
    std::string bytes(904, '\0');
    bytes[0] = 2;
    bytes[4] = 1; // a present cell whose ice and type run into the patterns: ice 0, type 0
    bytes[4 + 1 + 4] = 9;
    // 300 bytes are fewer than the 904 of the shortest Relax level, so the load must fail. No
    // search path is set here, so the file lies in Levels itself.
    dir.WriteFile("Levels/bad.lvl", bytes.substr(0, 300));
    EXPECT_EQ(KVRField::LoadLevel("bad"), 0);
    // Closed before the page is read, so that its lines are in the file.
    log.Close();
    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_NE(page.find("Levels\\bad.lvl"), std::string::npos) << page;
}

// A level file holds at most a full Quest level: of a longer file no more is
// read than that, and the log says so; its first bytes, a whole level, load.
TEST_F(KVRFieldLevelFileOnDisk, OfALongerFileNoMoreThanALevelIsReadAndTheLogSaysSo)
{
    GVLog log;
    ASSERT_EQ(log.Open("syslog.html"), 1);
    // Declared after the log and so destroyed before it: the service does not outlive the object
    // it points to.
    ServiceOverride logged(&log);
    dir.WriteFile("Data/Levels/keep.txt", "");
    files.SetSearchPath("Data", false);
    SetMode(KVR_MODE_QUEST);
    SetBoard({"0123456701", "1234567012", "2345670123", "3456701234", "4567012345", "5670123456", "6701234567",
              "7012345670", "0123456701", "1234567012"});
    ASSERT_EQ(KVRField::SaveLevel("long"), 1);
    std::string bytes = dir.ReadFile("Data/Levels/long.lvl");
    // A full board without holes in Quest is the longest level there is, so whatever is added goes
    // past the limit.
    ASSERT_EQ(bytes.size(), KVRField::LevelFileMost);
    const std::string types = Types(10);
    // 1708 + 1048576 = 1050284 bytes, the length the log line must give.
    dir.WriteFile("Data/Levels/long.lvl", bytes + std::string(1 << 20, '\x7f'));
    KVRField::EditDeleteAllCells();
    // What the files manager's reader handed over.
    static size_t handed;
    // The reader below captures nothing and reaches this variable because it is static. A static
    // keeps its value between runs of the test, hence the reset.
    handed = 0;
    FieldHost().ReadFile = [](const std::string& path, std::vector<uint8_t>* read, size_t most) {
        // Passes the call on unchanged and only notes the size, so the limit seen is the one
        // LoadLevel asked for and the default host kept.
        const int result = DefaultFieldHost().ReadFile(path, read, most);
        handed = read->size();
        return result;
    };
    ASSERT_EQ(KVRField::LoadLevel("long"), 1);
    EXPECT_EQ(handed, KVRField::LevelFileMost);
    EXPECT_EQ(Types(10), types);
    log.Close();
    const std::string page = dir.ReadFile("syslog.html");
    EXPECT_NE(page.find("Levels\\long.lvl is 1050284 bytes long, more than the 1708 bytes its format holds; only "
                        "those are read."),
              std::string::npos)
        << page;
}
}
