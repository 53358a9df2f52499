#include "engine/core/GVWholeFile.h"

#include "engine/core/GVStdFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

GVWholeFile::~GVWholeFile()
{
    Discard();
}

bool GVWholeFile::Create(const std::string& path)
{
    Discard();
    m_Path = path;
    m_InPlace = false;
    m_Error = 0;
    // Named only once it is this file's, so that Discard never removes what
    // another left there.
    const std::string temporary = TemporaryOf(path);
    // Another process could put a link back between the removal and the
    // creation; the creation then fails and is tried again a few times.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0)
        {
            m_Stream = fdopen(descriptor, "wb");
            if (m_Stream)
            {
                m_Temporary = temporary;
                return true;
            }
            const int error = errno;
            close(descriptor);
            unlink(temporary.c_str());
            errno = error;
            return false;
        }
        if (errno != EEXIST || unlink(temporary.c_str()) != 0)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool GVWholeFile::Write(std::string_view bytes)
{
    if (!m_Stream)
    {
        Fail(EBADF);
        return false;
    }
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, m_Stream) != 1)
        Fail(errno != 0 ? errno : EIO);
    return m_Error == 0;
}

int GVWholeFile::Fail(int error)
{
    if (m_Error == 0)
        m_Error = error;
    return m_Error;
}

int GVWholeFile::Sync()
{
    if (!m_Stream)
        return Fail(EBADF);
    // The data must be on the disk before the rename makes it the file, or a
    // crash right after the rename could still leave a truncated file.
    errno = 0;
    if (!GVSyncStream(m_Stream))
        Fail(errno != 0 ? errno : EIO);
    return m_Error;
}

int GVWholeFile::Rename()
{
    if (m_Error != 0 || !m_Stream)
        return Fail(EBADF);
    if (std::rename(m_Temporary.c_str(), m_Path.c_str()) != 0)
        return Fail(errno);
    m_InPlace = true;
    GVSyncFolderOf(m_Path.c_str());
    return 0;
}

int GVWholeFile::PutInPlace()
{
    const int error = Sync();
    return error != 0 ? error : Rename();
}

void GVWholeFile::Discard()
{
    if (m_Stream)
    {
        std::fclose(m_Stream);
        m_Stream = nullptr;
    }
    if (!m_InPlace && !m_Temporary.empty())
        unlink(m_Temporary.c_str());
    m_Temporary.clear();
}

int GVWriteWholeFile(const std::string& path, std::string_view bytes)
{
    GVWholeFile file;
    if (!file.Create(path))
        return errno != 0 ? errno : EIO;
    file.Write(bytes);
    return file.PutInPlace();
}
