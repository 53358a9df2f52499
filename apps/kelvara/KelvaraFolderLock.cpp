#include "apps/kelvara/KelvaraFolderLock.h"

#include "engine/core/GVWholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{
// Never through a link; never waiting on a FIFO planted in the record's
// place; close-on-exec, so that a browser started from the game does not hold
// the folder after the game has ended.
constexpr int kNoSurprises = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// A process id in decimal (no sign, no leading zero) and a line feed; 0 when
// the text is anything else or the number does not fit.
int ParseRecord(std::string_view text)
{
    if (text.size() < 2 || text.back() != '\n' || text.front() < '1' || text.front() > '9')
        return 0;
    text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool IsPlainFileOfItsOwn(int fd)
{
    struct stat status{};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// What stands at the record's name, for the log, when it is not a plain file.
std::string WhatStandsThere()
{
    struct stat status{};
    if (lstat(KelvaraFolderLock::FileName, &status) != 0 || (S_ISREG(status.st_mode) && status.st_nlink == 1))
        return "";
    if (S_ISLNK(status.st_mode))
    {
        char target[512] = {};
        const ssize_t n = readlink(KelvaraFolderLock::FileName, target, sizeof target - 1);
        return std::string("a symbolic link") + (n > 0 ? std::string(" to ") + target : std::string());
    }
    if (S_ISREG(status.st_mode))
        return "a second name (a hard link) of another file";
    return S_ISDIR(status.st_mode) ? "a folder" : "not a plain file";
}

std::string ProcessRecord()
{
    return std::to_string(getpid()) + "\n";
}

// The running process that holds a flock on the file, from the kernel's list
// of locks ("1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF"); 0 when none
// is listed or the one listed has ended, as a short-lived helper that took
// the lock for a descriptor its parent keeps (the flock command of the data
// refresh).
int FlockHolder(const struct stat& file)
{
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%lu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long>(file.st_ino));
    int holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks))
    {
        // A waiter's line reads "1: -> FLOCK ...", and is passed over.
        char kind[16] = {};
        char node[64] = {};
        int pid = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %d %63s", kind, &pid, node) == 3 &&
            std::strcmp(kind, "FLOCK") == 0 && std::strcmp(node, wanted) == 0 && pid > 0 &&
            (kill(pid, 0) == 0 || errno == EPERM))
            holder = pid;
    }
    std::fclose(locks);
    return holder;
}
}

KelvaraFolderLock::~KelvaraFolderLock()
{
    if (m_DataFd >= 0)
        close(m_DataFd);
    if (m_RecordFd >= 0)
        close(m_RecordFd);
    if (m_FolderFd >= 0)
        close(m_FolderFd);
}

KelvaraFolderLock::State KelvaraFolderLock::Take(const std::string& dataFolder)
{
    // The game folder, then the data folder, as the data refresh takes them.
    // No flock waits, so two holders never wait on each other; one order
    // keeps a start and a refresh from each holding one and refusing the
    // other.
    const State state = TakeGameFolder();
    if (state == State::InUse)
        return state;
    if (!TakeDataFolder(dataFolder))
    {
        // Refused: the game folder is left as it was found, for the next start.
        if (m_RecordFd >= 0)
            close(m_RecordFd);
        if (m_FolderFd >= 0)
            close(m_FolderFd);
        m_RecordFd = m_FolderFd = -1;
        return State::InUse;
    }
    if (m_FolderFd >= 0)
    {
        PublishRecord();
    }
    else if (m_RecordFd >= 0)
    {
        const std::string pid = ProcessRecord();
        const bool written = ftruncate(m_RecordFd, 0) == 0 && pwrite(m_RecordFd, pid.data(), pid.size(), 0) > 0;
        static_cast<void>(written);
    }
    return state;
}

KelvaraFolderLock::State KelvaraFolderLock::TakeGameFolder()
{
    // Reading a folder is all its flock needs.
    m_FolderFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int folderError = m_FolderFd < 0 ? errno : 0;
    if (m_FolderFd >= 0 && flock(m_FolderFd, LOCK_EX | LOCK_NB) != 0)
    {
        folderError = errno;
        close(m_FolderFd);
        m_FolderFd = -1;
        if (folderError == EWOULDBLOCK)
        {
            ReadOwner();
            return State::InUse;
        }
    }
    if (m_FolderFd >= 0)
    {
        // A copy that could not flock the folder (another user's view of it)
        // locks through the record and is still running there.
        const int old = open(FileName, O_RDONLY | kNoSurprises);
        const bool held = old >= 0 && flock(old, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (old >= 0)
            close(old);
        if (held)
        {
            ReadOwner();
            return State::InUse;
        }
        return State::Held;
    }

    // No flock on the folder here: the record's flock is the lock. It cannot
    // be renamed into place, since every copy must lock the same file.
    const int record = OpenRecord();
    if (record < 0)
    {
        const int recordError = errno;
        m_Reason = std::string("the folder: ") + std::strerror(folderError) + "; " + FileName + ": " +
                   (m_Note.empty() ? std::strerror(recordError) : "not a plain file of its own");
        return State::Unlocked;
    }
    if (flock(record, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(record);
        if (error == EWOULDBLOCK)
        {
            ReadOwner();
            return State::InUse;
        }
        m_Reason = std::string("the folder: ") + std::strerror(folderError) + "; " + FileName + ": " +
                   std::strerror(error);
        return State::Unlocked;
    }
    m_RecordFd = record;
    return State::Held;
}

bool KelvaraFolderLock::TakeDataFolder(const std::string& dataFolder)
{
    // Through its links: the lock belongs to the folder the saves land in,
    // wherever that is. Only its opening follows them; nothing is written.
    const int fd = open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        m_DataReason = std::strerror(errno);
        return true;
    }
    // A data folder that leads back to the game folder is held already: a
    // second flock of it, even by this process, would refuse the start.
    struct stat data{};
    struct stat game{};
    if (fstat(fd, &data) == 0 && stat(".", &game) == 0 && data.st_dev == game.st_dev && data.st_ino == game.st_ino)
    {
        close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        m_DataFd = fd;
        return true;
    }
    const int error = errno;
    if (error == EWOULDBLOCK)
    {
        m_DataInUse = true;
        m_Owner = FlockHolder(data);
        std::error_code resolveError;
        m_DataPath = std::filesystem::canonical(dataFolder, resolveError).string();
        if (resolveError)
            m_DataPath = dataFolder;
    }
    else
    {
        m_DataReason = std::strerror(error);
    }
    close(fd);
    return !m_DataInUse;
}

int KelvaraFolderLock::OpenRecord()
{
    const int fd = open(FileName, O_RDWR | O_CREAT | kNoSurprises, 0644);
    if (fd >= 0 && IsPlainFileOfItsOwn(fd))
        return fd;
    const int error = fd >= 0 ? EPERM : errno;
    if (fd >= 0)
        close(fd);
    const std::string what = WhatStandsThere();
    if (!what.empty())
        m_Note = std::string(FileName) + " is " + what + ": it is left as it is, and nothing is written through it.";
    errno = error;
    return -1;
}

void KelvaraFolderLock::PublishRecord()
{
    // A new file, written whole, flocked and then renamed into place: a
    // reader that finds the record held finds the id in it, and a link or a
    // second name in its place is replaced, never written through.
    GVWholeFile record;
    if (!record.Create(FileName))
        return; // a folder the player cannot write: no record, the folder's flock holds all the same
    const std::string replaced = WhatStandsThere();
    const int fd = fileno(record.Stream());
    const bool ready = record.Write(ProcessRecord()) && record.Sync() == 0 && fchmod(fd, 0644) == 0 &&
                       flock(fd, LOCK_EX | LOCK_NB) == 0;
    // The flock belongs to the open file, which a second descriptor keeps
    // once the record closes its own.
    const int held = ready ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (held < 0 || record.Rename() != 0)
    {
        if (held >= 0)
            close(held);
        if (!replaced.empty())
            m_Note = std::string(FileName) + " is " + replaced + ": it is left as it is, and nothing is written "
                                                                 "through it.";
        return;
    }
    m_RecordFd = held;
    if (!replaced.empty())
        m_Note = std::string(FileName) + " was " + replaced + ": replaced by the game's own record; what it led to is "
                                                             "left as it was.";
}

void KelvaraFolderLock::ReadOwner()
{
    const int fd = open(FileName, O_RDONLY | kNoSurprises);
    if (fd < 0)
        return;
    struct stat status{};
    // Only a record its holder flocks is believed: the holder wrote it whole
    // before taking that lock, and any other (left by an ended copy, put there
    // by someone else) names nobody.
    const bool held = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_SH | LOCK_NB) != 0 &&
                      errno == EWOULDBLOCK;
    if (held)
    {
        // One byte more than a record can hold tells a longer file from a record.
        char text[kRecordLimit + 1] = {};
        const ssize_t n = pread(fd, text, sizeof text, 0);
        if (n > kRecordLimit)
            m_Note = std::string(FileName) + " holds more than a process id (" + std::to_string(status.st_size) +
                     " bytes, a record has at most " + std::to_string(kRecordLimit) + "): the copy there is not named.";
        else if ((m_Owner = ParseRecord(std::string_view(text, n > 0 ? static_cast<size_t>(n) : 0))) == 0)
            m_Note = std::string(FileName) + " holds no process id: the copy there is not named.";
    }
    close(fd);
}
