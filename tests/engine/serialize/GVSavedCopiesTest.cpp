#include "engine/serialize/GVSavedCopies.h"

#include "engine/serialize/GVFilesManager.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string Slurp(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        return "-";
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file beside the two copies of profiles.dat other than the copies
// themselves: kept copies and the record.
std::vector<std::string> Beside(const fs::path& game)
{
    std::vector<std::string> names;
    for (const char* folder : {"Data/", ""})
        for (const auto& entry : fs::directory_iterator(game / folder))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("profiles.dat.", 0) == 0)
                names.push_back(folder + name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

// A profiles file of this test is whole when it says so; "garbage" holds no
// record.
SERIALIZE::GVSavedWorth Worth(const std::string& bytes)
{
    if (bytes.rfind("whole", 0) == 0)
        return SERIALIZE::GVSavedWorth::Whole;
    return bytes.rfind("garbage", 0) == 0 ? SERIALIZE::GVSavedWorth::Nothing : SERIALIZE::GVSavedWorth::Part;
}

// One start of the program in the game folder: it reads the profiles as the
// game does, marks a copy that is not whole as damaged, and saves what it
// played. What it read, or "-" when nothing, and the save's errno.
std::string Sitting(const std::string& saves)
{
    const GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 100, Worth);
    if (read.Result == GVFilesManager::SavedRead::Read && Worth(read.Bytes) != SERIALIZE::GVSavedWorth::Whole)
        GVFilesManager::NoteDamaged(read.HostPath);
    const int error = GVFilesManager::SaveFile("Data\\", "profiles.dat", saves.data(), saves.size(), nullptr, Worth);
    return (read.Result == GVFilesManager::SavedRead::Read ? read.Bytes : "-") + "|" + std::strerror(error);
}

// A game folder of a player under a test that runs as root: the folders are
// opened to everyone, so that the player (another user) reaches them, and
// Data/ is read-only to the player when a sitting says so.
class SavedCopies : public ::testing::Test
{
protected:
    SavedCopies()
    {
        fs::create_directories(game / "Data");
        fs::permissions(dir.Path(), fs::perms::all);
        fs::permissions(game, fs::perms::all);
        fs::current_path(game);
    }
    ~SavedCopies() override
    {
        fs::permissions(game / "Data", fs::perms::all);
        fs::current_path(dir.Path());
    }

    enum class Who
    {
        Player,         // Data/ writable to the player
        PlayerReadOnly, // Data/ read-only to the player
        Root,           // a run with sudo: writes anywhere
    };

    // A sitting that saves saves; what it read.
    std::string Sit(Who who, const std::string& saves)
    {
        fs::permissions(game / "Data", who == Who::PlayerReadOnly ? fs::perms(0555) : fs::perms::all);
        std::string outcome;
        const auto body = [&saves] { return Sitting(saves); };
        const bool ran = who == Who::Root ? RunInAChild(body, outcome) : RunAsAnotherUser(body, outcome);
        fs::permissions(game / "Data", fs::perms::all);
        EXPECT_TRUE(ran);
        return outcome;
    }

    TempWorkingDirectory dir;
    const fs::path game = dir.Path() / "game";
};
}

// However the folders' modes change between sittings, each sitting reads the
// one before it, and nothing is set aside: a save in the game folder is read
// while the data folder's copy beside it is unchanged, and the first save
// that lands in the data folder removes it with its record.
TEST_F(SavedCopies, EverySittingReadsTheLastSaveWhateverTheModesDidBetween)
{
    struct Case
    {
        const char* name;
        std::vector<Who> sittings;
    };
    const Who rw = Who::Player, ro = Who::PlayerReadOnly, root = Who::Root;
    const Case cases[] = {
        {"read-only twice, then writable, three times over", {rw, ro, ro, rw, ro, ro, rw, ro, ro, rw}},
        {"a run with sudo between two of the player's", {ro, root, ro, ro, root, rw}},
        {"writable, read-only, writable, every other sitting", {ro, rw, ro, rw, ro, rw}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(game / "Data");
        fs::create_directories(game / "Data");
        for (const char* file : {"profiles.dat", "profiles.dat.beside"})
            fs::remove(game / file);
        Put(game / "Data/profiles.dat", "whole 0");
        for (size_t i = 0; i < c.sittings.size(); ++i)
        {
            SCOPED_TRACE("sitting " + std::to_string(i + 1));
            const std::string saves = "whole " + std::to_string(i + 1);
            EXPECT_EQ("whole " + std::to_string(i) + "|" + std::strerror(0), Sit(c.sittings[i], saves));
            if (c.sittings[i] == ro)
            {
                EXPECT_EQ(saves, Slurp(game / "profiles.dat"));
                EXPECT_EQ(std::vector<std::string>{"profiles.dat.beside"}, Beside(game));
            }
            else
            {
                EXPECT_EQ(saves, Slurp(game / "Data/profiles.dat"));
                EXPECT_EQ("-", Slurp(game / "profiles.dat")) << "the save beside the data folder's is removed";
                EXPECT_EQ(std::vector<std::string>{}, Beside(game));
            }
        }
    }
}

// A copy of the folder, as cp -r copies it without its modes (new times, a
// writable Data/), keeps the record by the copies' bytes.
TEST_F(SavedCopies, ACopyOfTheFolderReadsTheSaveBesideTheDataFolder)
{
    Put(game / "Data/profiles.dat", "whole 0");
    ASSERT_EQ("whole 0|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole 1"));
    const fs::path copy = dir.Path() / "copy";
    fs::copy(game, copy, fs::copy_options::recursive);
    fs::permissions(copy, fs::perms::all);
    fs::permissions(copy / "Data", fs::perms(0755));
    fs::current_path(copy);
    std::string outcome;
    ASSERT_TRUE(RunInAChild([] { return Sitting("whole 2"); }, outcome));
    fs::current_path(game);
    EXPECT_EQ("whole 1|" + std::string(std::strerror(0)), outcome);
    EXPECT_EQ("whole 2", Slurp(copy / "Data/profiles.dat"));
    EXPECT_EQ("-", Slurp(copy / "profiles.dat"));
    EXPECT_FALSE(fs::exists(copy / "profiles.dat.beside"));
    EXPECT_FALSE(fs::exists(copy / "profiles.dat.unread"));
}

// What outside hands may do to the two copies after a save beside the data
// folder's: change the data folder's (it is read, the save kept aside by the
// next one), change the save (still read), or change both (the copy saves
// land in is read, the other kept aside at once and the player told where).
TEST_F(SavedCopies, CopiesChangedByOutsideHands)
{
    struct Case
    {
        const char* name;
        bool changeData, changeSave, dataWritable;
        std::string read;
        std::vector<std::string> beside; // after the next sitting's save
        std::string notice;              // what the player is told, "read|holder"
    };
    const Case cases[] = {
        {"the data folder's copy changed", true, false, true, "whole data'", {"profiles.dat.unread"}, ""},
        {"the save changed", false, true, true, "whole save'", {}, ""},
        {"both changed", true, true, true, "whole data'", {"profiles.dat.unread"},
         "Data\\profiles.dat|profiles.dat.unread"},
        {"both changed, Data/ read-only", true, true, false, "whole save'", {"profiles.dat.beside"},
         "profiles.dat|Data\\profiles.dat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Beside(game))
            fs::remove(game / name);
        Put(game / "Data/profiles.dat", "whole data");
        fs::remove(game / "profiles.dat");
        ASSERT_EQ("whole data|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole save"));
        if (c.changeData)
            Put(game / "Data/profiles.dat", "whole data'");
        if (c.changeSave)
            Put(game / "profiles.dat", "whole save'");
        fs::permissions(game / "Data", c.dataWritable ? fs::perms::all : fs::perms(0555));
        std::string outcome;
        ASSERT_TRUE(RunAsAnotherUser(
            [] {
                std::string said = Sitting("whole next");
                for (SERIALIZE::GVSavedNotice notice; SERIALIZE::GVSavedCopies::TakeNotice(notice);)
                    said += "|" + notice.Read + "|" + notice.Other;
                return said;
            },
            outcome));
        fs::permissions(game / "Data", fs::perms::all);
        EXPECT_EQ(c.read + "|" + std::strerror(0) + (c.notice.empty() ? "" : "|" + c.notice), outcome);
        EXPECT_EQ(c.beside, Beside(game));
    }
}

// A damaged copy where saves land gives way to a whole one in the other
// folder; the next save keeps the damaged one aside and removes the one read.
TEST_F(SavedCopies, ADamagedCopyNeverHidesAWholeOne)
{
    Put(game / "Data/profiles.dat", "garbage");
    Put(game / "profiles.dat", "whole Ada");
    EXPECT_EQ("whole Ada|" + std::string(std::strerror(0)), Sit(Who::Player, "whole Ada played"));
    EXPECT_EQ("whole Ada played", Slurp(game / "Data/profiles.dat"));
    EXPECT_EQ("garbage", Slurp(game / "Data/profiles.dat.damaged"));
    EXPECT_EQ("-", Slurp(game / "profiles.dat"));

    // Where neither is whole, the first is read as it is, and the other is
    // kept as unread, not removed.
    Put(game / "Data/profiles.dat", "part one");
    Put(game / "profiles.dat", "part two");
    EXPECT_EQ("part one|" + std::string(std::strerror(0)), Sit(Who::Player, "whole again"));
    EXPECT_EQ("part one", Slurp(game / "Data/profiles.dat.damaged.2"));
    EXPECT_EQ("part two", Slurp(game / "profiles.dat.unread"));
}

// The copy a run read is known by what a chmod or chown leaves alone, as it
// was when read; a level or effect read from disk is read like any other.
TEST_F(SavedCopies, AModeChangedWhileTheGameRunsKeepsTheCopyRead)
{
    Put(game / "Data/profiles.dat", "whole");
    Put(game / "Data/Levels/mine.lvl", "level");
    Put(game / "Data/ps/PS_MINE", "effect");
    std::string outcome;
    ASSERT_TRUE(RunInAChild(
        [this] {
            GVFilesManager files;
            files.SetSearchPath("Data", false);
            std::string read = GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 100).Bytes;
            read += files.ReadFile("Levels\\mine.lvl", 100).Bytes;
            read += GVFilesManager::ReadSavedFile("Data\\", "ps\\PS_MINE", 100).Bytes;
            fs::permissions(game / "Data/profiles.dat", fs::perms(0600));
            chown((game / "Data/Levels/mine.lvl").c_str(), 65534, 65534);
            return read + "|" + std::to_string(GVFilesManager::SaveFile("Data\\", "profiles.dat", "new", 3)) +
                   std::to_string(GVFilesManager::SaveFile("Data\\", "Levels\\mine.lvl", "new", 3)) +
                   std::to_string(GVFilesManager::SaveFile("Data\\", "ps\\PS_MINE", "new", 3));
        },
        outcome));
    EXPECT_EQ("wholeleveleffect|000", outcome);
    for (const char* kept : {"Data/profiles.dat.unread", "Data/Levels/mine.lvl.unread", "Data/ps/PS_MINE.unread"})
        EXPECT_FALSE(fs::exists(game / kept)) << kept;
}

namespace
{
// Plants a file nobody read in the data folder's place and saves over it.
int PlantAndSave(const std::string& planted)
{
    std::ofstream("Data/profiles.dat", std::ios::binary | std::ios::trunc) << planted;
    return GVFilesManager::SaveFile("Data\\", "profiles.dat", "whole save", 10, nullptr, Worth);
}
}

// Kept copies never delete a whole record: five different whole files are
// all kept, oldest first, a new one after the highest number even where the
// player removed one, and the same bytes are kept once.
TEST(GVSavedCopies, FiveWholeCopiesAreAllKeptAndTheSameBytesOnce)
{
    LogCapture log;
    const fs::path data = log.Directory().Path() / "Data";
    fs::create_directories(data);
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(0, PlantAndSave("whole " + std::to_string(i)));
    EXPECT_EQ("whole 1", Slurp(data / "profiles.dat.unread"));
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ("whole " + std::to_string(i), Slurp(data / ("profiles.dat.unread." + std::to_string(i))));
    EXPECT_EQ(0, CountInLog(log, "given up"));

    fs::remove(data / "profiles.dat.unread");
    ASSERT_EQ(0, PlantAndSave("whole 6"));
    EXPECT_EQ("whole 6", Slurp(data / "profiles.dat.unread.6"));
    EXPECT_FALSE(fs::exists(data / "profiles.dat.unread"));
    ASSERT_EQ(0, PlantAndSave("whole 6"));
    ASSERT_EQ(0, PlantAndSave("whole save"));
    EXPECT_FALSE(fs::exists(data / "profiles.dat.unread.7")) << "the same bytes are kept once";
    EXPECT_EQ(1, CountInLog(log, "The file Data\\profiles.dat, which the game did not read, holds the bytes of "
                                 "Data\\profiles.dat.unread.6: it is not kept twice."));
    EXPECT_EQ(1, CountInLog(log, "The file Data\\profiles.dat, which the game did not read, holds what its save "
                                 "writes: it is not kept twice."));
}

// Beyond three copies of a kind, those that hold no whole record are given
// up, the oldest first; a whole one never is.
TEST(GVSavedCopies, CopiesWithoutAWholeRecordAreGivenUpPastThree)
{
    LogCapture log;
    const fs::path data = log.Directory().Path() / "Data";
    fs::create_directories(data);
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(0, PlantAndSave("garbage " + std::to_string(i)));
    ASSERT_EQ(0, PlantAndSave("whole 6"));
    const std::vector<std::string> kept = {"profiles.dat", "profiles.dat.unread.4", "profiles.dat.unread.5",
                                           "profiles.dat.unread.6"};
    std::vector<std::string> there;
    for (const auto& entry : fs::directory_iterator(data))
        there.push_back(entry.path().filename().string());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(kept, there);
    EXPECT_EQ("whole 6", Slurp(data / "profiles.dat.unread.6"));
    EXPECT_EQ(3, CountInLog(log, "is given up: it holds no whole record."));
    EXPECT_EQ(1, CountInLog(log, "The kept copy Data\\profiles.dat.unread.3 is given up: it holds no whole record."));
}

// A copy planted twice by hand among the kept ones is given up past the
// bound: its bytes are in another copy.
TEST(GVSavedCopies, APlantedTwinPastTheBoundIsGivenUp)
{
    LogCapture log;
    const fs::path data = log.Directory().Path() / "Data";
    Put(data / "profiles.dat.unread", "whole A");
    Put(data / "profiles.dat.unread.2", "whole A");
    Put(data / "profiles.dat.unread.3", "whole B");
    ASSERT_EQ(0, PlantAndSave("whole C"));
    EXPECT_FALSE(fs::exists(data / "profiles.dat.unread"));
    EXPECT_EQ("whole A", Slurp(data / "profiles.dat.unread.2"));
    EXPECT_EQ("whole C", Slurp(data / "profiles.dat.unread.4"));
    EXPECT_EQ(1, CountInLog(log, "The kept copy Data\\profiles.dat.unread is given up: its bytes are also in "
                                 "Data\\profiles.dat.unread.2."));
}
