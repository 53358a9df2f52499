#include "apps/kelvara/KelvaraFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

KelvaraFolderLock::~KelvaraFolderLock()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

KelvaraFolderLock::State KelvaraFolderLock::Take()
{
    // Close-on-exec: a browser started from the game must not hold the folder
    // after the game has ended.
    m_Fd = open(FileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = m_Fd >= 0;
    const int writeError = errno;
    if (!writable)
        m_Fd = open(FileName, O_RDONLY | O_CLOEXEC); // another user's file still locks
    if (m_Fd < 0)
    {
        // No file to fall back on says nothing: the folder refused to make one.
        m_Reason = std::strerror(errno == ENOENT ? writeError : errno);
        return State::Unlocked;
    }
    if (flock(m_Fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        if (error != EWOULDBLOCK)
        {
            m_Reason = std::strerror(error);
            return State::Unlocked;
        }
        char text[24] = {};
        if (pread(m_Fd, text, sizeof text - 1, 0) > 0)
            m_Owner = std::atoi(text);
        return State::InUse;
    }
    // For the refusal message of a second copy; the lock does not depend on it.
    if (writable)
    {
        const std::string pid = std::to_string(getpid()) + "\n";
        const bool written = ftruncate(m_Fd, 0) == 0 && pwrite(m_Fd, pid.data(), pid.size(), 0) > 0;
        static_cast<void>(written);
    }
    return State::Held;
}
