// The folder lock of the executable: a second copy is refused wherever the
// first could write the same files (also in a folder the player cannot write
// or list, taken in a child that plays as another user, and from another game
// folder whose Data/ leads to the same folder), it names the first only from
// a record that copy holds or from the kernel's list of locks, and nothing
// planted in the record's place is written through. Two locks of one process
// stand for two copies: flocks taken through two openings of a folder exclude
// each other.
#include "apps/kelvara/KelvaraFolderLock.h"

#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* StateName(KelvaraFolderLock::State state)
{
    switch (state)
    {
    case KelvaraFolderLock::State::Held:
        return "held";
    case KelvaraFolderLock::State::InUse:
        return "in use";
    case KelvaraFolderLock::State::Unlocked:
        return "unlocked";
    }
    return "?";
}

// The names in the folder, sorted.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Pid()
{
    return std::to_string(getpid());
}

// A copy that holds the folder and wrote no record (it could not): a flock
// on a reading of the folder, as the lock takes it.
class FolderHolder
{
public:
    explicit FolderHolder(const fs::path& folder) : m_Fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY))
    {
        m_Held = m_Fd >= 0 && flock(m_Fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~FolderHolder()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;
    bool Held() const { return m_Held; }

private:
    int m_Fd;
    bool m_Held = false;
};

// What the child that plays as another user reports when it cannot be one.
constexpr int kNoOtherUser = 254;

// Runs body in a child that plays as another user (under root, the user
// nobody), in the working folder, which is open to everyone so that body may
// leave what it saw there. The child starts in it rather than reaching it by
// its path, so a temporary folder under one closed to others does as well.
// Returns body's result, -1 when the child did not end normally, or
// kNoOtherUser.
int AsAnotherUser(const std::function<int()>& body)
{
    std::error_code error;
    const fs::path here = fs::current_path();
    const fs::perms mode = fs::status(here, error).permissions();
    fs::permissions(here, fs::perms::all, error);
    const pid_t child = fork();
    if (child == 0)
        _exit(BecomeAnotherUser() && geteuid() != 0 ? body() & 0xFF : kNoOtherUser);
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    fs::permissions(here, mode, error);
    return ended ? WEXITSTATUS(status) : -1;
}

// Two copies started in the folder "game" of the working folder, one after
// the other; what describe makes of them is left in "seen" beside it, so that
// a child that plays as another user can tell what it saw. 0; 2 when the
// folder cannot be entered, 3 when "seen" cannot be written.
int TakeTwoInTheGameFolder(const std::function<std::string(const KelvaraFolderLock& first,
                                                           KelvaraFolderLock::State firstState,
                                                           const KelvaraFolderLock& second,
                                                           KelvaraFolderLock::State secondState)>& describe)
{
    if (chdir("game") != 0)
        return 2;
    KelvaraFolderLock first;
    KelvaraFolderLock second;
    const KelvaraFolderLock::State firstState = first.Take();
    const KelvaraFolderLock::State secondState = second.Take();
    const std::string seen = describe(first, firstState, second, secondState);
    std::FILE* out = std::fopen("../seen", "w");
    if (out == nullptr)
        return 3;
    std::fputs(seen.c_str(), out);
    return std::fclose(out) == 0 ? 0 : 3;
}
}

TEST(KelvaraFolderLock, ASecondCopyIsRefusedAndNamesTheFirst)
{
    TempWorkingDirectory dir;
    {
        KelvaraFolderLock first;
        ASSERT_EQ(first.Take(), KelvaraFolderLock::State::Held);
        EXPECT_EQ(first.Note(), "");
        EXPECT_EQ(dir.ReadFile("kelvara.lock"), Pid() + "\n");

        KelvaraFolderLock second;
        EXPECT_EQ(second.Take(), KelvaraFolderLock::State::InUse);
        EXPECT_EQ(second.OwnerProcess(), getpid());
        EXPECT_EQ(second.Note(), "");
        // The record was written beside its place and renamed there.
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"kelvara.lock"});
    }
    // The first one ended: its record is still there and names nobody.
    KelvaraFolderLock next;
    EXPECT_EQ(next.Take(), KelvaraFolderLock::State::Held);
}

// The record a second copy reads: only a record its holder flocks is
// believed, and only as much as a process id can fill.
TEST(KelvaraFolderLock, ARefusalNamesTheOtherCopyOnlyFromARecordItHolds)
{
    struct Case
    {
        std::string name;
        std::string record;
        bool held; // flocked, as a running copy holds its record
        int owner;
        std::string note;
    };
    const std::string noId = "kelvara.lock holds no process id: the copy there is not named.";
    const std::string tooLong = "kelvara.lock holds more than a process id (";
    const Case cases[] = {
        {"a record its holder keeps", "4242\n", true, 4242, ""},
        {"the largest id a record holds", "2147483647\n", true, 2147483647, ""},
        {"a record nobody holds (an ended copy's, or put there)", "99999\n", false, 0, ""},
        {"an empty record", "", true, 0, noId},
        {"garbage", "abc\n", true, 0, noId},
        {"a number and garbage", "12abc\n", true, 0, noId},
        {"a negative number", "-5\n", true, 0, noId},
        {"zero", "0\n", true, 0, noId},
        {"leading zeros", "0042\n", true, 0, noId},
        {"no line end", "4242", true, 0, noId},
        {"one past the largest", "2147483648\n", true, 0, noId},
        {"a huge number", "99999999999999999999\n", true, 0, tooLong + "21 bytes"},
        {"a file of a mebibyte", std::string(1 << 20, '7'), true, 0, tooLong + "1048576 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        FolderHolder first(dir.Path());
        ASSERT_TRUE(first.Held());
        dir.WriteFile("kelvara.lock", c.record);
        const int record = open("kelvara.lock", O_RDONLY);
        ASSERT_GE(record, 0);
        if (c.held)
        {
            ASSERT_EQ(flock(record, LOCK_EX | LOCK_NB), 0);
        }

        KelvaraFolderLock second;
        EXPECT_EQ(second.Take(), KelvaraFolderLock::State::InUse);
        EXPECT_EQ(second.OwnerProcess(), c.owner);
        EXPECT_EQ(second.Note().substr(0, c.note.size()), c.note);
        EXPECT_EQ(second.Note().empty(), c.note.empty()) << second.Note();
        close(record);
        EXPECT_EQ(dir.ReadFile("kelvara.lock"), c.record) << "a refused copy writes nothing";
    }
}

// Planted in the record's place by anyone who could write the game folder:
// nothing outside the folder changes, and the lock holds all the same.
TEST(KelvaraFolderLock, NothingPlantedInTheRecordsPlaceIsWrittenThrough)
{
    enum class Planted
    {
        Link,
        HardLink,
        Fifo,
        Folder
    };
    struct Case
    {
        std::string name;
        Planted planted;
        std::string target; // of a link, in the folder outside
        // The record afterwards: the copy's own, or what was there.
        bool replaced;
        std::string note;
    };
    const Case cases[] = {
        {"a link to a file outside", Planted::Link, "notes.txt", true, "kelvara.lock was a symbolic link to "},
        {"a dangling link", Planted::Link, "made.txt", true, "kelvara.lock was a symbolic link to "},
        {"a second name of a file outside", Planted::HardLink, "notes.txt", true,
         "kelvara.lock was a second name (a hard link) of another file: replaced"},
        {"a FIFO", Planted::Fifo, "", true, "kelvara.lock was not a plain file: replaced"},
        {"a folder", Planted::Folder, "", false, "kelvara.lock is a folder: it is left as it is"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        fs::create_directory(dir.Path() / "game");
        dir.WriteFile("outside/notes.txt", "the player's own notes\n");
        const fs::path record = dir.Path() / "game/kelvara.lock";
        if (c.planted == Planted::Link)
            fs::create_symlink(dir.Path() / "outside" / c.target, record);
        else if (c.planted == Planted::HardLink)
            fs::create_hard_link(dir.Path() / "outside" / c.target, record);
        else if (c.planted == Planted::Fifo)
            ASSERT_EQ(mkfifo(record.c_str(), 0644), 0);
        else
            fs::create_directory(record);
        fs::current_path(dir.Path() / "game");
        KelvaraFolderLock first;
        KelvaraFolderLock second;
        const KelvaraFolderLock::State firstState = first.Take();
        const KelvaraFolderLock::State secondState = second.Take();
        fs::current_path(dir.Path());

        EXPECT_EQ(StateName(firstState), std::string("held"));
        EXPECT_EQ(first.Note().substr(0, c.note.size()), c.note);
        EXPECT_EQ(StateName(secondState), std::string("in use"));
        EXPECT_EQ(second.OwnerProcess(), c.replaced ? getpid() : 0);
        EXPECT_EQ(dir.ReadFile("outside/notes.txt"), "the player's own notes\n");
        EXPECT_FALSE(fs::exists(dir.Path() / "outside/made.txt"));
        EXPECT_EQ(Names(dir.Path() / "outside"), std::vector<std::string>{"notes.txt"});
        if (c.replaced)
        {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
            EXPECT_EQ(dir.ReadFile("game/kelvara.lock"), Pid() + "\n");
        }
        EXPECT_EQ(Names(dir.Path() / "game"), std::vector<std::string>{"kelvara.lock"});
    }
}

// Folders another user cannot write or list (a root-owned install): the
// second copy is refused all the same, and names the first only where the
// first could leave a record.
TEST(KelvaraFolderLock, AFolderThePlayerCannotWriteOrListIsLockedAllTheSame)
{
    struct Case
    {
        std::string name;
        fs::perms mode; // of the game folder, which root owns
        std::string record; // root's, left there before ("" for none)
        // What the child saw: the two states, whether the second named the
        // child, and the first one's reason.
        std::string seen;
        std::string recordAfter; // "pid" for the child's own id
    };
    const fs::perms readOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    const fs::perms notListable = fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                                  fs::perms::others_write | fs::perms::others_exec;
    const fs::perms neither = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
    const Case cases[] = {
        {"read-only, no record", readOnly, "", "held, in use, unnamed; ", ""},
        {"read-only, a record of root's", readOnly, "99999\n", "held, in use, unnamed; ", "99999\n"},
        {"not listable: the record's flock", notListable, "", "held, in use, named; ", "pid"},
        {"neither listable nor writable", neither, "", "unlocked, unlocked, unnamed; the folder: Permission denied; "
                                                       "kelvara.lock: Permission denied", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        fs::create_directory(dir.Path() / "game");
        if (!c.record.empty())
            dir.WriteFile("game/kelvara.lock", c.record);
        fs::permissions(dir.Path() / "game", c.mode);
        // The child tells what it saw through a file of the working folder.
        const int result = AsAnotherUser([] {
            return TakeTwoInTheGameFolder([](const KelvaraFolderLock& first, KelvaraFolderLock::State firstState,
                                             const KelvaraFolderLock& second, KelvaraFolderLock::State secondState) {
                return std::string(StateName(firstState)) + ", " + StateName(secondState) + ", " +
                       (second.OwnerProcess() == getpid() ? "named" : "unnamed") + "; " + first.Reason() + "\n" +
                       std::to_string(getpid());
            });
        });
        fs::permissions(dir.Path() / "game", fs::perms::owner_all);
        if (result == kNoOtherUser)
            GTEST_SKIP() << "no other user to play as";
        ASSERT_EQ(result, 0) << "the child could not reach " << dir.Path() << " or write there";
        const std::string seen = dir.ReadFile("seen");
        const std::string childPid = seen.substr(seen.find('\n') + 1);
        EXPECT_EQ(seen.substr(0, seen.find('\n')), c.seen);
        EXPECT_EQ(dir.ReadFile("game/kelvara.lock"), c.recordAfter == "pid" ? childPid + "\n" : c.recordAfter);
        EXPECT_EQ(fs::exists(dir.Path() / "game/kelvara.lock"), !c.recordAfter.empty());
    }
}

// Two game folders whose Data/ leads to one folder would save over each
// other's players: a copy in the second is refused on the data folder, names
// the holder while it runs, and leaves its own game folder as it found it.
TEST(KelvaraFolderLock, ASecondCopyOnTheSameDataFolderFromAnotherGameFolderIsRefused)
{
    enum class Holder
    {
        Copy,        // a copy of the game in the first folder
        EndedHelper, // a flock taken by a child that has ended, for a descriptor its parent keeps
    };
    struct Case
    {
        std::string name;
        Holder holder;
        std::string firstData; // the first game folder's Data: "link" to the shared folder, or "own"
        bool named;
    };
    const Case cases[] = {
        {"both Data links to one folder", Holder::Copy, "link", true},
        {"a link to the first game folder's own Data", Holder::Copy, "own", true},
        {"held for the data refresh by its ended flock command", Holder::EndedHelper, "link", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        fs::create_directories(dir.Path() / "first");
        fs::create_directories(dir.Path() / "second");
        const fs::path shared = c.firstData == "own" ? dir.Path() / "first/Data" : dir.Path() / "saves";
        fs::create_directories(shared);
        if (c.firstData == "link")
            fs::create_directory_symlink(shared, dir.Path() / "first/Data");
        fs::create_directory_symlink(shared, dir.Path() / "second/Data");

        fs::current_path(dir.Path() / "first");
        KelvaraFolderLock first;
        int helperFd = -1;
        if (c.holder == Holder::Copy)
        {
            ASSERT_EQ(StateName(first.Take()), std::string("held"));
            EXPECT_TRUE(first.DataFolderHeld());
            EXPECT_EQ(first.DataReason(), "");
        }
        else
        {
            helperFd = open(shared.c_str(), O_RDONLY | O_DIRECTORY);
            const pid_t helper = fork();
            if (helper == 0)
                _exit(flock(helperFd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
            int status = 0;
            ASSERT_EQ(waitpid(helper, &status, 0), helper);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        fs::current_path(dir.Path() / "second");
        KelvaraFolderLock second;
        const KelvaraFolderLock::State state = second.Take();
        fs::current_path(dir.Path());

        EXPECT_EQ(StateName(state), std::string("in use"));
        EXPECT_TRUE(second.DataFolderInUse());
        EXPECT_EQ(second.DataFolderPath(), fs::canonical(shared).string());
        EXPECT_EQ(second.OwnerProcess(), c.named ? getpid() : 0);
        EXPECT_EQ(Names(dir.Path() / "second"), std::vector<std::string>{"Data"}) << "a refused copy writes nothing";
        EXPECT_TRUE(FolderHolder(dir.Path() / "second").Held()) << "a refused copy holds its game folder no longer";
        if (helperFd >= 0)
            close(helperFd);
    }
}

// The data folder's lock never stands in the way of the game folder's: one
// that leads back to the game folder does not refuse its own copy, and one
// that cannot be opened or flocked leaves the game folder locked as before,
// with the reason for the log.
TEST(KelvaraFolderLock, ADataFolderThatCannotBeLockedLeavesTheGameFoldersLock)
{
    enum class Data
    {
        None,
        File,
        TheGameFolder,
        Unreadable, // mode 0333 of root's, to another user
    };
    struct Case
    {
        std::string name;
        Data data;
        std::string reason;
    };
    const Case cases[] = {
        {"no data folder", Data::None, "No such file or directory"},
        {"a file named Data", Data::File, "Not a directory"},
        {"a link back to the game folder", Data::TheGameFolder, ""},
        {"a data folder the player may not read", Data::Unreadable, "Permission denied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        fs::create_directory(dir.Path() / "game");
        fs::permissions(dir.Path() / "game", fs::perms::all);
        if (c.data == Data::File)
            dir.WriteFile("game/Data", "");
        if (c.data == Data::TheGameFolder)
            fs::create_directory_symlink(".", dir.Path() / "game/Data");
        if (c.data == Data::Unreadable)
        {
            fs::create_directory(dir.Path() / "game/Data");
            fs::permissions(dir.Path() / "game/Data",
                            fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
        }
        const auto body = [] {
            return TakeTwoInTheGameFolder([](const KelvaraFolderLock& first, KelvaraFolderLock::State firstState,
                                             const KelvaraFolderLock& second, KelvaraFolderLock::State secondState) {
                return std::string(StateName(firstState)) + ", " + StateName(secondState) + ", " +
                       (second.DataFolderInUse() ? "data" : "game") + ", " +
                       (first.DataFolderHeld() ? "data held" : "data not held") + "; " + first.DataReason();
            });
        };
        const int result = c.data == Data::Unreadable ? AsAnotherUser(body) : body();
        fs::current_path(dir.Path());
        fs::permissions(dir.Path() / "game", fs::perms::owner_all);
        if (result == kNoOtherUser)
            GTEST_SKIP() << "no other user to play as";
        ASSERT_EQ(result, 0);
        EXPECT_EQ(dir.ReadFile("seen"), "held, in use, game, data not held; " + c.reason);
    }
}
