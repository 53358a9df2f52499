#include "engine/serialize/GVSavedCopies.h"

#include "engine/serialize/GVFilesManager.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A sitting, then what the player was told of two copies: "|read|holder|why"
// for each notice.
std::string SittingTold(const std::string& saves)
{
    std::string said = Sitting(saves);
    for (SERIALIZE::GVSavedNotice notice; SERIALIZE::GVSavedCopies::TakeNotice(notice);)
        said += "|" + notice.Read + "|" + notice.Other + (notice.BothChanged ? "|changed" : "|found");
    return said;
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
// next one), change the save (still read), change both, or take away or
// spoil the record (the copy saves land in is read, the other kept aside at
// once and the player told where).
TEST_F(SavedCopies, CopiesChangedByOutsideHands)
{
    struct Case
    {
        const char* name;
        bool changeData, changeSave, dataWritable;
        // What becomes of the record: nullptr leaves it, "" removes it, else
        // its new bytes.
        const char* record;
        std::string read;
        std::vector<std::string> beside; // after the next sitting's save
        std::string notice;              // what the player is told, "read|holder|why"
    };
    const Case cases[] = {
        {"the data folder's copy changed", true, false, true, nullptr, "whole data'", {"profiles.dat.unread"}, ""},
        // A save replaced by hand is no save of the record's: nothing whole
        // is given up for it.
        {"the save changed", false, true, true, nullptr, "whole data", {"profiles.dat.unread"},
         "Data\\profiles.dat|profiles.dat.unread|found"},
        {"the save changed, Data/ read-only", false, true, false, nullptr, "whole save'", {"profiles.dat.beside"},
         "profiles.dat|Data\\profiles.dat|found"},
        {"both changed", true, true, true, nullptr, "whole data'", {"profiles.dat.unread"},
         "Data\\profiles.dat|profiles.dat.unread|changed"},
        {"both changed, Data/ read-only", true, true, false, nullptr, "whole save'", {"profiles.dat.beside"},
         "profiles.dat|Data\\profiles.dat|changed"},
        {"the record removed", false, false, true, "", "whole data", {"profiles.dat.unread"},
         "Data\\profiles.dat|profiles.dat.unread|found"},
        {"the record with CR LF line ends", false, false, true, "data 1 2 3 -\r\nsaved 1 2 3 -\r\n", "whole data",
         {"profiles.dat.unread"}, "Data\\profiles.dat|profiles.dat.unread|found"},
        {"the record garbage, Data/ read-only", false, false, false, "garbage", "whole save",
         {"profiles.dat.beside"}, "profiles.dat|Data\\profiles.dat|found"},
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
        if (c.record && !*c.record)
            fs::remove(game / "profiles.dat.beside");
        else if (c.record)
            Put(game / "profiles.dat.beside", c.record);
        fs::permissions(game / "Data", c.dataWritable ? fs::perms::all : fs::perms(0555));
        std::string outcome;
        ASSERT_TRUE(RunAsAnotherUser([] { return SittingTold("whole next"); }, outcome));
        fs::permissions(game / "Data", fs::perms::all);
        EXPECT_EQ(c.read + "|" + std::strerror(0) + (c.notice.empty() ? "" : "|" + c.notice), outcome);
        EXPECT_EQ(c.beside, Beside(game));
    }
}

// A save in the game folder lands with the record the next start needs to
// read it, or not at all: where the record cannot be written, the save fails
// and the next start reads the last save that landed. A save stopped between
// its record and its rename leaves that last save read as well.
TEST_F(SavedCopies, ASaveBesideTheDataFolderLandsWithItsRecordOrNotAtAll)
{
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        // The file size limit of the sitting, 0 for none.
        rlim_t limit;
        std::string error;
        // Also played over an earlier save and its record (a folder in the
        // record's place takes that record away: two copies no record orders).
        bool overEarlier;
    };
    const Case cases[] = {
        {"a folder in the record's place", [this] { fs::create_directories(game / "profiles.dat.beside"); }, 0,
         std::strerror(EISDIR), false},
        {"a folder in the place of the record's temporary",
         [this] { fs::create_directories(game / "profiles.dat.beside.tmp"); }, 0, std::strerror(EISDIR), true},
        {"room for the save but not for its record", [] {}, 16, std::strerror(EFBIG), true},
    };
    for (const bool earlierSave : {false, true})
        for (const Case& c : cases)
        {
            if (earlierSave && !c.overEarlier)
                continue;
            SCOPED_TRACE(std::string(c.name) + (earlierSave ? ", over an earlier save" : ""));
            for (const std::string& name : Beside(game))
                fs::remove_all(game / name);
            fs::remove(game / "profiles.dat");
            Put(game / "Data/profiles.dat", "whole 0");
            std::string last = "whole 0";
            if (earlierSave)
            {
                ASSERT_EQ("whole 0|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole 1"));
                last = "whole 1";
            }
            const std::vector<std::string> besideBefore = Beside(game);
            c.spoil();
            fs::permissions(game / "Data", fs::perms(0555));
            std::string outcome;
            const rlim_t limit = c.limit;
            ASSERT_TRUE(RunAsAnotherUser(
                [limit] {
                    if (limit != 0)
                    {
                        signal(SIGXFSZ, SIG_IGN);
                        const rlimit most{limit, limit};
                        setrlimit(RLIMIT_FSIZE, &most);
                    }
                    return Sitting("whole new");
                },
                outcome));
            fs::permissions(game / "Data", fs::perms::all);
            EXPECT_EQ(last + "|" + c.error, outcome) << "the save is told as not saved";
            EXPECT_EQ(last == "whole 0" ? "-" : last, Slurp(game / "profiles.dat"));
            for (const std::string& name : Beside(game))
                EXPECT_TRUE(std::find(besideBefore.begin(), besideBefore.end(), name) != besideBefore.end() ||
                            name == "profiles.dat.beside" || name == "profiles.dat.beside.tmp")
                    << name;
            fs::remove_all(game / "profiles.dat.beside.tmp");
            if (fs::is_directory(game / "profiles.dat.beside"))
                fs::remove_all(game / "profiles.dat.beside");
            EXPECT_EQ(last + "|" + std::strerror(0), Sit(Who::Player, "whole next")) << "the next start";
        }

    // Stopped after the record of "whole 2" was written and before its rename:
    // the save's temporary stays beside "whole 1", which the record names as
    // the save it replaces. The next start reads "whole 1" and, once its save
    // lands in Data/, leaves nothing beside it. A file put there by hand
    // afterwards is no save of the record's: both copies are kept.
    struct Kill
    {
        const char* name;
        bool byHand;
        std::string read;
        std::vector<std::string> beside;
    };
    const Kill kills[] = {
        {"the earlier save left in place", false, "whole 1|" + std::string(std::strerror(0)), {}},
        {"then a file put there by hand", true,
         "whole 0|" + std::string(std::strerror(0)) + "|Data\\profiles.dat|profiles.dat.unread|found",
         {"profiles.dat.unread"}},
    };
    for (const Kill& kill : kills)
    {
        SCOPED_TRACE(kill.name);
        for (const std::string& name : Beside(game))
            fs::remove_all(game / name);
        fs::remove(game / "profiles.dat");
        Put(game / "Data/profiles.dat", "whole 0");
        ASSERT_EQ("whole 0|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole 1"));
        const std::string landed = Slurp(game / "profiles.dat");
        ASSERT_EQ("whole 1|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole 2"));
        fs::rename(game / "profiles.dat", game / "profiles.dat.tmp");
        Put(game / "profiles.dat", kill.byHand ? "whole other" : landed);
        std::string outcome;
        ASSERT_TRUE(RunAsAnotherUser([] { return SittingTold("whole 3"); }, outcome));
        EXPECT_EQ(kill.read, outcome);
        EXPECT_EQ(kill.beside, Beside(game));
        EXPECT_EQ("whole 3", Slurp(game / "Data/profiles.dat"));
        if (kill.byHand)
        {
            EXPECT_EQ("whole other", Slurp(game / "profiles.dat.unread"));
        }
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

// A kept copy never replaces a name it cannot see: in a folder that can be
// written but not listed, the names taken are found by trying them.
TEST_F(SavedCopies, AKeptCopyNeverReplacesANameItCannotSee)
{
    Put(game / "Data/profiles.dat.unread", "whole A");
    fs::permissions(game / "Data", fs::perms(0333));
    std::string outcome;
    ASSERT_TRUE(RunAsAnotherUser([] { return std::to_string(PlantAndSave("whole B")); }, outcome));
    fs::permissions(game / "Data", fs::perms::all);
    EXPECT_EQ("0", outcome);
    EXPECT_EQ("whole A", Slurp(game / "Data/profiles.dat.unread"));
    EXPECT_EQ("whole B", Slurp(game / "Data/profiles.dat.unread.2"));
    EXPECT_EQ("whole save", Slurp(game / "Data/profiles.dat"));
}

// A save that landed in Data/ removes the game folder's copy it read; where
// that copy cannot be removed (a run with sudo left it in a folder whose
// sticky bit lets only owners remove), it stays with its record, which then
// tells the next start that the save in Data/ is the later: the next start
// reads it and has nothing to tell.
TEST_F(SavedCopies, ACopyThatCannotBeRemovedKeepsItsRecord)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the copy to another owner needs root";
    Put(game / "Data/profiles.dat", "whole 0");
    ASSERT_EQ("whole 0|" + std::string(std::strerror(0)), Sit(Who::PlayerReadOnly, "whole 1"));
    ASSERT_EQ(0, chown((game / "profiles.dat").c_str(), 0, 0));
    fs::permissions(game, fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ("whole 1|" + std::string(std::strerror(0)), Sit(Who::Player, "whole 2"));
    EXPECT_EQ(std::vector<std::string>{"profiles.dat.beside"}, Beside(game));
    std::string outcome;
    EXPECT_TRUE(RunAsAnotherUser([] { return SittingTold("whole 3"); }, outcome));
    fs::permissions(game, fs::perms::all);
    EXPECT_EQ("whole 2|" + std::string(std::strerror(0)), outcome) << "the save in Data/ is read, and nothing told";
    EXPECT_EQ("whole 3", Slurp(game / "Data/profiles.dat"));
}

// A copy kept aside for a save that then does not land is put back; where it
// cannot be (another hand put a file in its place meanwhile), the log names
// the file that holds it, which is left as it is.
TEST_F(SavedCopies, ACopyThatCannotBePutBackIsNamedInTheLog)
{
    std::ifstream hardlinks("/proc/sys/fs/protected_hardlinks");
    int protectedLinks = 0;
    if (geteuid() != 0 || !(hardlinks >> protectedLinks) || protectedLinks != 1)
        GTEST_SKIP() << "a copy kept by a rename, not a second name, needs root and protected hard links";
    Put(game / "Data/profiles.dat", "whole data");
    // Root's, so the player may not give it a second name: it is renamed.
    Put(game / "profiles.dat", "garbage");
    fs::create_directories(game / "profiles.dat.beside");
    fs::permissions(game / "Data", fs::perms(0555));
    // Opened here, the log is written through by the other user, who may not
    // make a folder of its own where TMPDIR points.
    LogCapture log;
    fs::current_path(game);
    std::string outcome;
    ASSERT_TRUE(RunAsAnotherUser(
        [] {
            SERIALIZE::GVSavedCopies::SetHook([](SERIALIZE::GVSavedCopies::Moment moment, const GVString&) {
                if (moment == SERIALIZE::GVSavedCopies::Moment::NotLanded)
                    std::ofstream("profiles.dat") << "whole planted";
            });
            return Sitting("whole save");
        },
        outcome));
    fs::permissions(game / "Data", fs::perms::all);
    EXPECT_EQ("whole data|" + std::string(std::strerror(EISDIR)), outcome);
    EXPECT_EQ(1, CountInLog(log, "The file profiles.dat, kept aside for a save that did not land, could not be put "
                                 "back: File exists; it is now profiles.dat.damaged."));
    EXPECT_EQ("garbage", Slurp(game / "profiles.dat.damaged"));
    EXPECT_EQ("whole planted", Slurp(game / "profiles.dat"));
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

namespace
{
// A saved file by its name in the program and its path in the game folder.
struct SavedName
{
    const char* Name;
    const char* InGame;
};
const SavedName kProfilesScoresLevel[] = {
    {"profiles.dat", "profiles.dat"}, {"Scores.dat", "Scores.dat"}, {"Levels\\mine.lvl", "Levels/mine.lvl"}};

// Three sittings in a game folder whose data folder holds files under another
// name: each reads what the one before saved, and after each one copy of each
// is there, with no record beside it and nothing kept aside. What went wrong,
// or "".
std::string ThreeSittingsInOneFolder(const fs::path& game, const std::vector<SavedName>& names)
{
    std::string outcome;
    for (int sitting = 1; sitting <= 3; ++sitting)
    {
        const std::string before = "whole " + std::to_string(sitting - 1);
        const std::string saves = "whole " + std::to_string(sitting);
        for (const SavedName& name : names)
        {
            if (SERIALIZE::GVSavedCopies::Places("Data\\", name.Name).HasOther())
                outcome += std::string(name.Name) + " has two places; ";
            const GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", name.Name, 100, Worth);
            if (read.Bytes != before)
                outcome += std::string(name.Name) + " read \"" + read.Bytes + "\" instead of \"" + before + "\"; ";
            if (const int error =
                    GVFilesManager::SaveFile("Data\\", name.Name, saves.data(), saves.size(), nullptr, Worth))
                outcome += std::string(name.Name) + ": " + std::strerror(error) + "; ";
            if (Slurp(game / name.InGame) != saves)
                outcome += std::string(name.InGame) + " holds \"" + Slurp(game / name.InGame) + "\"; ";
        }
        for (const char* folder : {"", "Levels"})
            for (const auto& entry : fs::directory_iterator(game / folder))
            {
                const std::string name = entry.path().filename().string();
                for (const char* mark : {".beside", ".unread", ".damaged", ".tmp"})
                    if (name.find(mark) != std::string::npos)
                        outcome += name + " is there; ";
            }
    }
    return outcome;
}

// A game folder with the data files of names as an earlier sitting left them.
fs::path GameFolder(const TempWorkingDirectory& dir, const std::vector<SavedName>& names)
{
    const fs::path game = dir.Path() / "game";
    fs::create_directories(game / "Levels");
    for (const SavedName& name : names)
        Put(game / name.InGame, "whole 0");
    return game;
}
}

// A data folder that is the game folder under another name (a link back to
// it, relative or absolute, or a sub-folder linked to the game folder's) is
// one place: every save is read by the next sitting, and no tidy-up takes the
// save for its other copy.
TEST(GVSavedCopies, OneFolderUnderTwoNamesIsOnePlace)
{
    const std::vector<SavedName> all(std::begin(kProfilesScoresLevel), std::end(kProfilesScoresLevel));
    struct Case
    {
        const char* name;
        std::function<void(const fs::path& game)> make;
        std::vector<SavedName> names;
    };
    const Case cases[] = {
        {"Data -> .", [](const fs::path& game) { fs::create_directory_symlink(".", game / "Data"); }, all},
        {"Data -> the game folder's absolute path",
         [](const fs::path& game) { fs::create_directory_symlink(game, game / "Data"); }, all},
        {"Data/Levels -> ../Levels",
         [](const fs::path& game) {
             fs::create_directories(game / "Data");
             fs::create_directory_symlink("../Levels", game / "Data/Levels");
         },
         {kProfilesScoresLevel[2]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        const fs::path game = GameFolder(dir, c.names);
        c.make(game);
        fs::current_path(game);
        std::string outcome;
        ASSERT_TRUE(RunInAChild([&] { return ThreeSittingsInOneFolder(game, c.names); }, outcome));
        fs::current_path(dir.Path());
        EXPECT_EQ("", outcome);
    }
}

// The game folder bound over its own Data/ (a bind mount, in a mount
// namespace of the child's own) is one place too.
TEST(GVSavedCopies, AGameFolderBoundOverItsDataFolderIsOnePlace)
{
    const std::vector<SavedName> all(std::begin(kProfilesScoresLevel), std::end(kProfilesScoresLevel));
    TempWorkingDirectory dir;
    const fs::path game = GameFolder(dir, all);
    fs::create_directories(game / "Data");
    fs::current_path(game);
    std::string outcome;
    ASSERT_TRUE(RunInAChild(
        [&] {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(game.c_str(), (game / "Data").c_str(), nullptr, MS_BIND, nullptr) != 0)
                return std::string("no bind mount here: ") + std::strerror(errno);
            return ThreeSittingsInOneFolder(game, all);
        },
        outcome));
    fs::current_path(dir.Path());
    if (outcome.rfind("no bind mount here", 0) == 0)
        GTEST_SKIP() << outcome;
    EXPECT_EQ("", outcome);
}

// A kept copy's number is read whatever its length, so a copy numbered by
// hand past any int is followed, never renamed over.
TEST(GVSavedCopies, AKeptCopyNeverTakesAnothersName)
{
    struct Case
    {
        std::string planted;
        std::vector<const char*> next;
    };
    const Case cases[] = {
        {"profiles.dat.unread.999999999", {"profiles.dat.unread.1000000000", "profiles.dat.unread.1000000001"}},
        // Numbered at the longest name a folder takes: the next number's name
        // would not fit, so the lowest free numbers are taken.
        {"profiles.dat.unread." + std::string(255 - std::string("profiles.dat.unread.").size(), '9'),
         {"profiles.dat.unread", "profiles.dat.unread.2"}},
        {"profiles.dat.unread.2147483647", {"profiles.dat.unread.2147483648", "profiles.dat.unread.2147483649"}},
        {"profiles.dat.unread.99999999999999999999",
         {"profiles.dat.unread.100000000000000000000", "profiles.dat.unread.100000000000000000001"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.planted.substr(0, 40));
        LogCapture log;
        const fs::path data = log.Directory().Path() / "Data";
        Put(data / c.planted, "whole A");
        ASSERT_EQ(0, PlantAndSave("whole B"));
        ASSERT_EQ(0, PlantAndSave("whole C"));
        EXPECT_EQ("whole A", Slurp(data / c.planted));
        EXPECT_EQ("whole B", Slurp(data / c.next[0]));
        EXPECT_EQ("whole C", Slurp(data / c.next[1]));
        EXPECT_EQ("whole save", Slurp(data / "profiles.dat"));
    }
}
