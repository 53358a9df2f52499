/*
 * Gives the code that compares, keeps and records saved copies its shared reading of whole files,
 * a hash of their bytes, and backslash names for messages.
 */
#include "engine/serialize/GVSavedBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace SERIALIZE
{
bool GVReadCopyBytes(const GVString& hostPath, std::string& bytes, size_t most)
{
    bytes.clear();
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a pipe
    // without a writer, which the S_ISREG test then turns away.
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<size_t>(status.st_size) > most)
    {
        const int error = S_ISREG(status.st_mode) ? EFBIG : EINVAL;
        close(descriptor);
        errno = error;
        return false;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const int error = errno;
    close(descriptor);
    // A file that shrank while it was read is read as far as it goes.
    bytes.resize(done);
    errno = error;
    return true;
}

uint64_t GVHashBytes(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    // Without the cast, a negative char would be sign-extended and the byte 0xFF would flip all 64
    // bits instead of the low eight.
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

GVString GVWindowsName(GVString path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
}
