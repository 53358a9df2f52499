/*
 * Forks children that write under a file size limit, beside read-only folders, as another user or
 * until they are killed. The child leaves through _exit, so the test's own exit handlers and
 * buffered output do not run a second time, and the parent reaps it with WaitForChild. Small
 * results travel in the exit status, strings and save numbers through a pipe. Modes changed for a
 * child are recorded first and put back by the parent.
 */
#include "tests/fakes/WriterChild.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool WaitForChild(pid_t child, int& status)
{
    // A failed fork's -1 must not reach waitpid, which takes it as any child and could reap an
    // unrelated one.
    if (child <= 0)
        return false;
    // A fuzzer's alarm interrupts the wait without ending the child.
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) == -1 && errno == EINTR)
    {
    }
    return waited == child;
}

namespace
{
// Reads and writes that a signal the process gets does not cut short.
ssize_t ReadSome(int descriptor, void* bytes, size_t size)
{
    ssize_t n;
    while ((n = read(descriptor, bytes, size)) == -1 && errno == EINTR)
    {
    }
    return n;
}

bool WriteAll(int descriptor, const void* bytes, size_t size)
{
    for (size_t at = 0; at < size;)
    {
        const ssize_t n = write(descriptor, static_cast<const char*>(bytes) + at, size - at);
        if (n == -1 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A write may take only part of the bytes, so the next one starts where this one stopped.
        at += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int descriptor, void* bytes, size_t size)
{
    for (size_t at = 0; at < size;)
    {
        const ssize_t n = ReadSome(descriptor, static_cast<char*>(bytes) + at, size - at);
        // Zero is end of file: the writer has gone before sending the full size.
        if (n <= 0)
            return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Sleeps the whole time, however often a signal wakes it.
void SleepFor(unsigned microseconds)
{
    // 1500000 microseconds become 1 second and 500000000 nanoseconds; an interrupted nanosleep
    // stores the rest in left, so the loop goes on from there.
    timespec left{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000};
    while (nanosleep(&left, &left) == -1 && errno == EINTR)
    {
    }
}
}

int RunOnAFullDisk(const std::function<int()>& body, size_t limit)
{
    const pid_t child = fork();
    if (child == -1)
        return -1;
    if (child == 0)
    {
        // Past the limit a write fails with EFBIG instead of the signal ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &bytes) != 0)
            _exit(255);
        // An exit status carries eight bits, so a body that returns -1 is seen as 255.
        _exit(body() & 0xFF);
    }
    int status = 0;
    if (!WaitForChild(child, status) || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

FolderModes MakeReadOnly(const std::filesystem::path& folder, const std::filesystem::path& gameFolder)
{
    namespace fs = std::filesystem;
    // Folders first, so that the tree can still be walked.
    FolderModes modes;
    // Records the mode before changing it, so each entry holds what the path had at that moment.
    const auto keep = [&modes](const fs::path& path, fs::perms mode) {
        std::error_code error;
        modes.emplace_back(path, fs::status(path, error).permissions());
        fs::permissions(path, mode, error);
    };
    if (geteuid() == 0)
        keep(gameFolder, fs::perms::all);
    std::error_code error;
    std::vector<fs::path> folders{folder};
    // is_directory looks through links, so the second test keeps a linked folder out of the list.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.push_back(it->path());
    // Without write permission on a folder nothing in it can be created, renamed or removed; the
    // execute bits keep its files reachable.
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::path& path : folders)
        keep(path, kReadOnly);
    return modes;
}

void PutModesBack(const FolderModes& modes)
{
    std::error_code error;
    // Newest first matters when a path was recorded twice: if folder is also gameFolder, its
    // second entry holds 0777 and the first its real mode, which must be set last.
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        std::filesystem::permissions(it->first, it->second, error);
}

bool BecomeAnotherUser()
{
    constexpr uid_t kNobody = 65534;
    // Groups go before the user, since setuid takes away the right to change them. Under root
    // there is no way back, so call this in a child.
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

namespace
{
bool RunInAChildAs(bool anotherUser, const std::function<std::string()>& body, std::string& result)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        if (anotherUser && !BecomeAnotherUser())
            _exit(1);
        const std::string answer = body();
        _exit(WriteAll(pipeEnds[1], answer.data(), answer.size()) ? 0 : 1);
    }
    // While the parent held this end open, its reads would never reach end of file.
    close(pipeEnds[1]);
    result.clear();
    char buffer[4096];
    // The pipe is drained before the wait: a child with an answer larger than the pipe holds
    // blocks until someone reads, and waiting first would hang both.
    for (ssize_t n; child > 0 && (n = ReadSome(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    return WaitForChild(child, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

bool RunAsAnotherUser(const std::function<std::string()>& body, std::string& result)
{
    return RunInAChildAs(true, body, result);
}

bool RunInAChild(const std::function<std::string()>& body, std::string& result)
{
    return RunInAChildAs(false, body, result);
}

int RunWithAReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& body)
{
    std::error_code error;
    // Done before the fork, while the process may still change modes; the child gives up its
    // rights afterwards.
    const FolderModes modes = MakeReadOnly(folder, std::filesystem::current_path(error));
    constexpr int kNoOtherUser = 254;
    int result = -1;
    const pid_t child = fork();
    if (child == 0)
        _exit(BecomeAnotherUser() ? body() & 0xFF : kNoOtherUser);
    int status = 0;
    // For a user other than root 254 is body's own result, since BecomeAnotherUser is then true.
    if (WaitForChild(child, status) && WIFEXITED(status))
        result = geteuid() == 0 && WEXITSTATUS(status) == kNoOtherUser ? kNoReadOnlyFolder : WEXITSTATUS(status);
    PutModesBack(modes);
    return result;
}

int KillWriterDuringItsSaves(const std::function<bool(int generation)>& save, unsigned delayMicroseconds)
{
    int finished[2];
    if (pipe(finished) != 0)
        return -1;
    const pid_t child = fork();
    if (child == -1)
    {
        close(finished[0]);
        close(finished[1]);
        return -1;
    }
    if (child == 0)
    {
        close(finished[0]);
        // Each number is sent only after its save returned true, so the parent's first read means
        // that save 1 is complete.
        for (int generation = 1;; ++generation)
            if (!save(generation) || !WriteAll(finished[1], &generation, sizeof generation))
                _exit(2);
    }
    close(finished[1]);
    int first = -1;
    // If save(1) fails, the child exits, the pipe ends and first stays -1, whether the exit or the
    // kill comes first.
    if (!ReadAll(finished[0], &first, sizeof first))
        first = -1;
    if (first > 0)
        SleepFor(delayMicroseconds);
    // The child is not yet reaped, so its number cannot belong to another process. The read end
    // closes only afterwards, or a report could end the child by SIGPIPE before the kill.
    kill(child, SIGKILL);
    close(finished[0]);
    int status = 0;
    if (!WaitForChild(child, status) || !WIFSIGNALED(status))
        return -1;
    return first;
}
