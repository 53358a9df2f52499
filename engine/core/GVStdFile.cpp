/*
 * Uses fsync on a stream's descriptor for file data and on a folder's descriptor for its entries.
 */
#include "engine/core/GVStdFile.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

bool GVSyncStream(std::FILE* stream)
{
    // The flush comes first because fsync sees only bytes already handed to the kernel; ferror
    // catches an earlier failed write.
    return std::fflush(stream) == 0 && std::ferror(stream) == 0 && fsync(fileno(stream)) == 0;
}

bool GVSyncFolderOf(const char* path)
{
    const std::string_view name(path);
    const size_t slash = name.find_last_of('/');
    // "/name" lies in "/".
    const std::string folder(slash == std::string_view::npos ? "." : name.substr(0, slash == 0 ? 1 : slash));
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    // Saved before close, which may overwrite the reason that open or fsync left.
    const int error = errno;
    if (descriptor >= 0)
        close(descriptor);
    if (!synced)
        GetLog()->Warning("Can't sync the folder of %s: %s; a power cut now may bring back the previous file.", path,
                          std::strerror(error));
    return synced;
}
