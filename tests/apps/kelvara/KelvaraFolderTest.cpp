// The real executable, started as a player starts it, on SDL's dummy drivers:
// one copy to a game folder (a second start there is refused before it
// touches a file of the first, a lock left by a killed copy does not count,
// a folder the player cannot write is locked all the same, the data refresh
// copies nothing under a running copy), a second copy from another game
// folder on the same Data/ is refused, nothing planted in the place of the
// lock's record or the log is written through, and a start without its data
// folder or its archive ends at once with the reason.
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
// How a run starts: the executable, and whether it plays as another user
// (under root, the user nobody) with the environment given.
struct Start
{
    std::string Exe = KELVARA_EXE;
    bool AnotherUser = false;
    std::vector<std::string> Environment;
};

// A run of the executable in the working folder, its standard error kept in
// a file of the test's own beside it.
class Program
{
public:
    Program(const std::vector<std::string>& words, const fs::path& errorFile, const Start& start = {})
    {
        std::vector<std::string> args{start.Exe};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : args)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (start.AnotherUser)
        {
            std::vector<std::string> variables = start.Environment;
            std::vector<char*> envp;
            for (std::string& variable : variables)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
            // Only calls that are safe between fork and exec.
            m_Pid = fork();
            if (m_Pid == 0)
            {
                const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (error < 0 || dup2(error, 2) != 2 || !BecomeAnotherUser())
                    _exit(127);
                execve(argv[0], argv.data(), envp.data());
                _exit(127);
            }
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (m_Pid > 0 && m_Status < 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    void Signal(int signal) const { kill(m_Pid, signal); }
    // The exit code, or -1 when the program still runs after the wait (or
    // was ended by a signal: 128 + the signal).
    int Wait(int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_Status < 0 && std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
                m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_Status;
    }

private:
    pid_t m_Pid = -1;
    int m_Status = -1;
};

// The program got through its start into the message loop.
bool WaitForLine(const TempWorkingDirectory& dir, const std::string& file, const std::string& text, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (dir.ReadFile(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Every file of the folder but the data and the test's own.
std::map<std::string, std::string> FolderFiles(const TempWorkingDirectory& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("stderr", 0) != 0)
            files[name] = dir.ReadFile(name);
    }
    return files;
}

// The regular files under folder, by their path there, never through a link
// (the generated data a game folder's Data/ leads to).
std::map<std::string, std::string> SavedFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (!entry.is_symlink() && entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

int CountIn(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

constexpr const char* kStarted = "engine started";

// A copy of the generated data in folder/Data, its own files rather than
// links, so that a player who cannot enter the build tree reads them. The
// generator's own record is left out. False when there is none.
bool CopyGameData(const std::string& source, const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(fs::path(source) / "kelvara.zip", error))
        return false;
    fs::create_directories(folder / "Data", error);
    for (const auto& entry : fs::directory_iterator(source, error))
        if (entry.path().filename().string().front() != '.')
            fs::copy(entry.path(), folder / "Data" / entry.path().filename(), fs::copy_options::recursive, error);
    return !error;
}

// A game folder that root owns and another user may only read (mode 755),
// with a Data/ that user may write, in the test's folder, and the program
// beside it: what a player who is not root needs, where that player can reach
// it even when the checkout lies under a folder closed to others. The player's
// runs start in the game folder and name the program by a path from there, so
// that not even the temporary folder's own path need be open to others. Their
// environment is this one, with a sanitizer's suppressions file (if any)
// copied beside the program and named the same way.
struct ReadOnlyInstall
{
    fs::path Game;
    Start Player;
    std::string Skipped; // why it cannot be had here
};

ReadOnlyInstall MakeReadOnlyInstall(const TempWorkingDirectory& dir)
{
    ReadOnlyInstall install;
    if (geteuid() != 0)
    {
        install.Skipped = "the test is not run by root, so no folder can be root's and another user's to play in";
        return install;
    }
    std::error_code error;
    install.Game = dir.Path() / "game";
    fs::create_directory(install.Game, error);
    if (!CopyGameData(KELVARA_DATA_DIR, install.Game))
    {
        install.Skipped = std::string("no generated data in ") + KELVARA_DATA_DIR;
        return install;
    }
    const fs::path exe = dir.Path() / "kelvara";
    fs::create_hard_link(KELVARA_EXE, exe, error);
    if (error)
        fs::copy_file(KELVARA_EXE, exe, error);
    install.Player.Exe = "../kelvara";
    install.Player.AnotherUser = true;
    for (char** variable = environ; *variable; ++variable)
    {
        std::string text = *variable;
        const std::string key = "suppressions=";
        const size_t at = text.rfind("LSAN_OPTIONS=", 0) == 0 ? text.find(key) : std::string::npos;
        if (at != std::string::npos)
        {
            const size_t end = std::min(text.find(':', at), text.size());
            const std::string file = text.substr(at + key.size(), end - at - key.size());
            const fs::path name = fs::path(file).filename();
            fs::copy_file(file, dir.Path() / name, fs::copy_options::overwrite_existing, error);
            text.replace(at + key.size(), end - at - key.size(), (".." / name).string());
        }
        install.Player.Environment.push_back(text);
    }
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.Path(), open, error);
    for (const auto& entry : fs::recursive_directory_iterator(install.Game, error))
        if (entry.is_directory())
            fs::permissions(entry.path(), open, error);
    fs::permissions(install.Game / "Data", fs::perms::all, error);
    // Whether the player reaches it from the folder the runs start in.
    const pid_t child = fork();
    if (child == 0)
        _exit(BecomeAnotherUser() && chdir("game") == 0 && access(install.Player.Exe.c_str(), X_OK) == 0 &&
                      access("Data/kelvara.zip", R_OK) == 0
                  ? 0
                  : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        install.Skipped = "another user cannot reach the program or the data in " + dir.Path().string();
    return install;
}
}

TEST(KelvaraFolder, ASecondStartOnAFolderInUseIsRefusedBeforeItTouchesAFile)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    Program first({}, dir.Path() / "stderr_first");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForLine(dir, "syslog.html", kStarted, 60)) << "the first copy did not start";
    const std::map<std::string, std::string> before = FolderFiles(dir);
    ASSERT_EQ(before.count("options.ini"), 1u);

    // The editors read and write the same files.
    for (const char* word : {"", "-editor", "-pseditor"})
    {
        SCOPED_TRACE(word);
        std::vector<std::string> words;
        if (*word)
            words.push_back(word);
        Program second(words, dir.Path() / "stderr_second");
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Wait(30), 1);
        const std::string error = dir.ReadFile("stderr_second");
        EXPECT_EQ(CountIn(error, "\n"), 1) << error;
        EXPECT_EQ(error.rfind("kelvara: Can't start: the game folder " + dir.Path().string() +
                                  " is in use by another copy of the game",
                              0),
                  0u)
            << error;
        EXPECT_EQ(CountIn(dir.ReadFile("syslog_refused.html"), "is in use by another copy of the game"), 1);

        for (const auto& [name, bytes] : before)
        {
            const std::string now = dir.ReadFile(name);
            // The first copy's log may only have grown by lines of its own.
            if (name == "syslog.html")
                EXPECT_EQ(now.compare(0, bytes.size(), bytes), 0) << "the first copy's log was rewritten";
            else
                EXPECT_EQ(now, bytes) << name;
        }
    }

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30), 0);
    EXPECT_EQ(CountIn(dir.ReadFile("syslog.html"), "engine shutdown"), 1);
}

TEST(KelvaraFolder, ALockLeftByAKilledCopyDoesNotStopTheNextStart)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    {
        Program killed({}, dir.Path() / "stderr_killed");
        ASSERT_TRUE(killed.Started());
        ASSERT_TRUE(WaitForLine(dir, "syslog.html", kStarted, 60)) << "the first copy did not start";
        killed.Signal(SIGKILL);
        EXPECT_EQ(killed.Wait(30), 128 + SIGKILL);
    }
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "kelvara.lock"));
    std::filesystem::remove(dir.Path() / "syslog.html");

    Program next({}, dir.Path() / "stderr_next");
    ASSERT_TRUE(next.Started());
    EXPECT_TRUE(WaitForLine(dir, "syslog.html", kStarted, 60)) << dir.ReadFile("stderr_next");
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(30), 0);
    EXPECT_EQ(dir.ReadFile("stderr_next").find("in use"), std::string::npos);
}

// Without its data, or with a data folder that lacks the archive (empty, or
// a copy that stopped early), the start used to open a black window that
// never ended.
TEST(KelvaraFolder, AStartWithoutItsDataOrItsArchiveEndsWithOneAndSaysWhat)
{
    enum class Data
    {
        None,
        Empty,
        WithoutTheArchive,
        ArchiveCutShort
    };
    struct Case
    {
        std::string name;
        Data data;
        std::string line; // after "Can't start: ", before the folder
    };
    const std::string missing = "the game's archive Data\\kelvara.zip was not found in the working folder ";
    const Case cases[] = {
        {"no data folder", Data::None, "the data folder Data was not found in the working folder "},
        {"an empty data folder", Data::Empty, missing},
        {"a copy that stopped before the archive", Data::WithoutTheArchive, missing},
        {"a copy that stopped inside the archive", Data::ArchiveCutShort,
         "the game's archive Data\\kelvara.zip in the working folder "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        if (c.data == Data::Empty)
            fs::create_directory(dir.Path() / "Data");
        if (c.data == Data::WithoutTheArchive || c.data == Data::ArchiveCutShort)
        {
            if (!CopyGameData(KELVARA_DATA_DIR, dir.Path()))
                GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
            const fs::path archive = dir.Path() / "Data/kelvara.zip";
            if (c.data == Data::WithoutTheArchive)
                fs::remove(archive);
            else
                fs::resize_file(archive, fs::file_size(archive) / 2);
        }
        Program program({}, dir.Path() / "stderr");
        ASSERT_TRUE(program.Started());
        EXPECT_EQ(program.Wait(10), 1);
        std::string line = "Can't start: " + c.line + dir.Path().string();
        line += c.data == Data::ArchiveCutShort
                    ? " can't be read as a zip archive (cut short, damaged or not readable)."
                    : ".";
        EXPECT_EQ(dir.ReadFile("stderr"), "kelvara: " + line + "\n");
        const std::string page = dir.ReadFile("syslog.html");
        EXPECT_EQ(CountIn(page, "Error: "), 1) << page;
        EXPECT_EQ(CountIn(page, line), 1);
        EXPECT_EQ(CountIn(page, kStarted), 0);
        // Nothing of a game was written: no options, no profiles.
        std::vector<std::string> names;
        for (const auto& [name, bytes] : FolderFiles(dir))
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"kelvara.lock", "syslog.html"}));
    }
}

// Links planted in the game folder in the place of the lock's record and the
// log: the game runs, replaces them with files of its own and says so, and
// nothing outside the folder changes or appears.
TEST(KelvaraFolder, NothingPlantedInTheFolderIsWrittenThrough)
{
    struct Case
    {
        std::string name;
        std::string planted; // the file of the game folder that is a link
        std::string target;  // in the folder outside
        std::string warning;
    };
    const Case cases[] = {
        {"the lock's record, a link to a file outside", "kelvara.lock", "notes.txt",
         "Warning: kelvara.lock was a symbolic link to "},
        {"the lock's record, a dangling link", "kelvara.lock", "made.txt",
         "Warning: kelvara.lock was a symbolic link to "},
        {"the log, a link to a file outside", "syslog.html", "notes.txt",
         "Warning: The log file syslog.html was a symbolic link to "},
        {"the log, a dangling link", "syslog.html", "made.txt",
         "Warning: The log file syslog.html was a symbolic link to "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        const fs::path game = dir.Path() / "game";
        if (!LinkGameData(KELVARA_DATA_DIR, game))
            GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
        dir.WriteFile("outside/notes.txt", "the player's own notes\n");
        fs::create_symlink(dir.Path() / "outside" / c.target, game / c.planted);
        fs::current_path(game);
        Program program({}, dir.Path() / "stderr");
        fs::current_path(dir.Path());
        ASSERT_TRUE(program.Started());
        const bool started = WaitForLine(dir, "game/syslog.html", kStarted, 60);
        program.Signal(SIGTERM);
        EXPECT_EQ(program.Wait(30), 0);
        EXPECT_TRUE(started) << dir.ReadFile("stderr");

        EXPECT_EQ(dir.ReadFile("outside/notes.txt"), "the player's own notes\n");
        EXPECT_FALSE(fs::exists(dir.Path() / "outside/made.txt"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game / "kelvara.lock")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game / "syslog.html")));
        EXPECT_EQ(dir.ReadFile("game/kelvara.lock"), std::to_string(program.Pid()) + "\n");
        const std::string page = dir.ReadFile("game/syslog.html");
        EXPECT_EQ(CountIn(page, c.warning + (dir.Path() / "outside" / c.target).string()), 1) << page;
        EXPECT_EQ(CountIn(page, "engine shutdown"), 1);
    }
}

// A root-owned install the player may not write, with a Data/ the player may:
// two copies there would write the same files, so the second is refused. It
// names no process: the first could leave no record, and one a run as root
// left there (99999) belongs to nobody running.
TEST(KelvaraFolder, ASecondCopyInAFolderThePlayerCannotWriteIsRefused)
{
    struct Case
    {
        std::string name;
        std::string record; // root's kelvara.lock, "" for none
    };
    const Case cases[] = {
        {"no record", ""},
        {"a record a run as root left", "99999\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        const ReadOnlyInstall install = MakeReadOnlyInstall(dir);
        if (!install.Skipped.empty())
            GTEST_SKIP() << install.Skipped;
        if (!c.record.empty())
            dir.WriteFile("game/kelvara.lock", c.record);

        fs::current_path(install.Game);
        Program first({}, dir.Path() / "stderr_first", install.Player);
        // The log cannot be written there: its lines go to standard error.
        const bool started = WaitForLine(dir, "stderr_first", kStarted, 60);
        Program second({}, dir.Path() / "stderr_second", install.Player);
        fs::current_path(dir.Path());
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(started) << dir.ReadFile("stderr_first");
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Wait(30), 1);
        const std::string error = dir.ReadFile("stderr_second");
        EXPECT_EQ(CountIn(error, "kelvara: Can't start: the game folder " + install.Game.string() +
                                     " is in use by another copy of the game; end that one first.\n"),
                  1)
            << error;
        EXPECT_EQ(CountIn(error, "process"), 0) << error;
        EXPECT_EQ(CountIn(dir.ReadFile("stderr_first"), "would not be refused"), 0);

        first.Signal(SIGTERM);
        EXPECT_EQ(first.Wait(30), 0);
        EXPECT_EQ(dir.ReadFile("game/kelvara.lock"), c.record);
        EXPECT_EQ(fs::exists(install.Game / "kelvara.lock"), !c.record.empty());
    }
}

// scripts/refresh-data.sh takes the game's own locks: under a running copy,
// in the game folder or in another whose Data/ leads to the same folder, it
// copies nothing, and once the copy has ended it brings the new files.
TEST(KelvaraFolder, TheDataRefreshCopiesNothingUnderARunningCopy)
{
    struct Case
    {
        std::string name;
        std::string runIn; // the folder the copy of the game runs in
        std::string held;  // what the refresh says is in use
    };
    const Case cases[] = {
        {"a copy in the game folder", "game", "the game folder "},
        {"a copy in another game folder whose Data/ leads here", "other", "the data folder "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        const fs::path game = dir.Path() / "game";
        if (!CopyGameData(KELVARA_DATA_DIR, game))
            GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
        fs::create_directory(dir.Path() / "other");
        fs::create_directory_symlink(game / "Data", dir.Path() / "other/Data");
        // What a newer build generated: one new file.
        dir.WriteFile("generated/Sounds/new.ogg", "a new sound");
        const std::string refresh = "bash '" + std::string(KELVARA_REFRESH_SCRIPT) + "' '" +
                                    (dir.Path() / "generated").string() + "' '" + game.string() + "' 2> '" +
                                    (dir.Path() / "refresh_errors").string() + "'";

        fs::current_path(dir.Path() / c.runIn);
        Program program({}, dir.Path() / "stderr");
        fs::current_path(dir.Path());
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitForLine(dir, c.runIn + "/syslog.html", kStarted, 60)) << dir.ReadFile("stderr");
        const int busy = std::system(refresh.c_str());
        EXPECT_TRUE(WIFEXITED(busy) && WEXITSTATUS(busy) == 3) << busy;
        const fs::path held = c.runIn == "game" ? game : game / "Data";
        EXPECT_NE(dir.ReadFile("refresh_errors").find(c.held + held.string() + " is in use"), std::string::npos)
            << dir.ReadFile("refresh_errors");
        EXPECT_FALSE(fs::exists(game / "Data/Sounds/new.ogg"));
        EXPECT_FALSE(fs::exists(game / "installed-data.sha256"));

        program.Signal(SIGTERM);
        EXPECT_EQ(program.Wait(30), 0);
        EXPECT_EQ(std::system(refresh.c_str()), 0) << dir.ReadFile("refresh_errors");
        EXPECT_EQ(dir.ReadFile("game/Data/Sounds/new.ogg"), "a new sound");
    }
}

// Two game folders whose Data/ is one folder: a copy in the second would save
// its player over the first one's (and set the first one's files aside as
// .unread), so it is refused before it writes a file, and names the first.
TEST(KelvaraFolder, ASecondCopyOnTheSameDataFromAnotherGameFolderIsRefused)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path() / "shared"))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    const fs::path shared = dir.Path() / "shared/Data";
    for (const char* game : {"first", "second"})
    {
        fs::create_directory(dir.Path() / game);
        fs::create_directory_symlink(shared, dir.Path() / game / "Data");
    }
    fs::current_path(dir.Path() / "first");
    Program first({}, dir.Path() / "stderr_first");
    fs::current_path(dir.Path());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForLine(dir, "first/syslog.html", kStarted, 60)) << dir.ReadFile("stderr_first");
    // The high scores are saved once the title screen is up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(shared / "Scores.dat") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::map<std::string, std::string> saved = SavedFiles(shared);
    ASSERT_EQ(saved.count("Scores.dat"), 1u) << "the first copy saved nothing to compare";

    fs::current_path(dir.Path() / "second");
    Program second({}, dir.Path() / "stderr_second");
    fs::current_path(dir.Path());
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(30), 1);
    EXPECT_EQ(dir.ReadFile("stderr_second"), "kelvara: Can't start: the data folder " + fs::canonical(shared).string() +
                                                 " is in use by another copy of the game (process " +
                                                 std::to_string(first.Pid()) + "); end that one first.\n");
    EXPECT_EQ(SavedFiles(shared), saved) << "the first copy's saves were touched";
    // Nothing but its refused start's page: no record, no options.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "second"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "syslog_refused.html"}));

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30), 0);
    EXPECT_EQ(CountIn(dir.ReadFile("first/syslog.html"), "engine shutdown"), 1);
}
