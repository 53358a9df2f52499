#include "apps/kelvara/KelvaraFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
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
}

KelvaraFolderLock::~KelvaraFolderLock()
{
    if (m_RecordFd >= 0)
        close(m_RecordFd);
    if (m_FolderFd >= 0)
        close(m_FolderFd);
}

KelvaraFolderLock::State KelvaraFolderLock::Take()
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
        PublishRecord();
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
    const std::string pid = ProcessRecord();
    const bool written = ftruncate(record, 0) == 0 && pwrite(record, pid.data(), pid.size(), 0) > 0;
    static_cast<void>(written);
    return State::Held;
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
    std::string temporary = std::string(FileName) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return; // a folder the player cannot write: no record, the folder's flock holds all the same
    const std::string pid = ProcessRecord();
    const std::string replaced = WhatStandsThere();
    const bool ready = write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size()) &&
                       fchmod(fd, 0644) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!ready || rename(temporary.c_str(), FileName) != 0)
    {
        unlink(temporary.c_str());
        close(fd);
        if (!replaced.empty())
            m_Note = std::string(FileName) + " is " + replaced + ": it is left as it is, and nothing is written "
                                                                 "through it.";
        return;
    }
    m_RecordFd = fd;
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
