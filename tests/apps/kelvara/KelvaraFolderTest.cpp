// The real executable, started as a player starts it, on SDL's dummy drivers:
// one copy to a game folder (a second start there is refused before it
// touches a file of the first, a lock left by a killed copy does not count),
// and a start without its data folder ends at once with the reason.
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
// A run of the executable in the working folder, its standard error kept in
// a file of the test's own beside it.
class Program
{
public:
    Program(const std::vector<std::string>& words, const std::filesystem::path& errorFile)
    {
        std::vector<std::string> args{KELVARA_EXE};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : args)
            argv.push_back(word.data());
        argv.push_back(nullptr);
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

int CountIn(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

constexpr const char* kStarted = "engine started";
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

// Without its data the start used to open a black window that never ended.
TEST(KelvaraFolder, AStartWithoutItsDataFolderEndsWithOneAndSaysWhere)
{
    TempWorkingDirectory dir;
    Program program({}, dir.Path() / "stderr");
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.Wait(30), 1);
    const std::string line = "Can't start: the data folder Data was not found in the working folder " +
                             dir.Path().string() + ".";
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
