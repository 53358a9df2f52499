#include "engine/serialize/GVSavedCopies.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"
#include "engine/serialize/GVHostPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace SERIALIZE
{
namespace
{
// A folder entry as this run read or wrote it. The change time moves with
// every write, rename or link of the inode, which no player can set back.
struct Identity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Changed{};
    bool Damaged = false;
};

// By absolute path, so that a change of the working folder keeps them apart.
std::map<std::string, Identity>& Record()
{
    static std::map<std::string, Identity> record;
    return record;
}

std::string Key(const GVString& hostPath)
{
    std::error_code error;
    return std::filesystem::absolute(hostPath, error).lexically_normal().string();
}

bool Matches(const Identity& known, const struct stat& status)
{
    return known.Device == status.st_dev && known.Inode == status.st_ino && known.Size == status.st_size &&
           known.Changed.tv_sec == status.st_ctim.tv_sec && known.Changed.tv_nsec == status.st_ctim.tv_nsec;
}

void Remember(const GVString& hostPath, bool damaged)
{
    struct stat status;
    if (lstat(hostPath.c_str(), &status) != 0)
        return;
    Record()[Key(hostPath)] = Identity{status.st_dev, status.st_ino, status.st_size, status.st_ctim, damaged};
}

void Forget(const GVString& hostPath)
{
    Record().erase(Key(hostPath));
}

// What this run knows of the entry at hostPath: whether it is the one read
// or written, and whether it was found damaged.
struct Known
{
    bool Read = false;
    bool Damaged = false;
};

Known Look(const GVString& hostPath, const struct stat& status)
{
    const auto found = Record().find(Key(hostPath));
    if (found == Record().end() || !Matches(found->second, status))
        return Known{};
    return Known{true, found->second.Damaged};
}

// A host path in the program's form, for the log.
GVString WindowsName(GVString path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool Exists(const GVString& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

bool CanWriteFolderOf(const GVString& hostPath)
{
    const std::filesystem::path folder = std::filesystem::path(hostPath).parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// The name the next copy of kind goes to: the first of the three not taken,
// or, with all three there, the last once the oldest was given up and the
// other two moved down.
GVString FreeSlot(const GVString& path, const char* kind)
{
    const GVString base = path + "." + kind;
    const GVString slots[] = {base, base + ".2", base + ".3"};
    static_assert(std::size(slots) == GVSavedCopies::KeptCopies);
    for (const GVString& slot : slots)
        if (!Exists(slot))
            return slot;
    GetLog()->Warning("The kept copy %s is given up for a newer one: %d copies are kept.",
                      WindowsName(slots[0]).c_str(), GVSavedCopies::KeptCopies);
    // A rename that fails leaves its copy where the new one goes: a copy is
    // given up either way, and the save goes on.
    std::rename(slots[1].c_str(), slots[0].c_str());
    std::rename(slots[2].c_str(), slots[1].c_str());
    return slots[2];
}

// Keeps the entry at path under a name of kind. With a second name the file
// stays in its place until the save replaces it; where the folder takes no
// second name (or the file is another user's), it is renamed. The kept path,
// or empty (errno tells why); linked says which way it went.
GVString KeepAside(const GVString& path, const char* kind, bool keepInPlace, bool& linked)
{
    const GVString kept = FreeSlot(path, kind);
    linked = keepInPlace && linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), 0) == 0;
    if (linked || std::rename(path.c_str(), kept.c_str()) == 0)
        return kept;
    return GVString();
}

void LogKept(const GVString& path, const GVString& kept, bool damaged)
{
    if (damaged)
        GetLog()->Warning("The damaged file %s is kept as %s.", WindowsName(path).c_str(), WindowsName(kept).c_str());
    else
        GetLog()->Warning("The file %s, which the game did not read, is kept as %s.", WindowsName(path).c_str(),
                          WindowsName(kept).c_str());
}

// After a save landed in saved: the other copy goes, kept aside unless this
// run read it whole. A folder that cannot be written keeps its copy; it is
// not read while it stays so.
void TidyOther(const GVString& other, const GVString& saved)
{
    struct stat status;
    if (other.empty() || lstat(other.c_str(), &status) != 0 || S_ISDIR(status.st_mode) || !CanWriteFolderOf(other))
        return;
    const Known known = Look(other, status);
    if (known.Read && !known.Damaged)
    {
        if (unlink(other.c_str()) == 0)
            GetLog()->Message("%s was read and is removed: its save is %s.", WindowsName(other).c_str(),
                              WindowsName(saved).c_str());
        Forget(other);
        return;
    }
    bool linked = false;
    const GVString kept = KeepAside(other, known.Read ? "damaged" : "unread", false, linked);
    if (kept.empty())
    {
        GetLog()->Error("The file %s could not be kept aside: %s; it stays beside the save in %s.",
                        WindowsName(other).c_str(), std::strerror(errno), WindowsName(saved).c_str());
        return;
    }
    LogKept(other, kept, known.Read);
    Forget(other);
}
}

GVSavedPlaces GVSavedCopies::Places(const GVString& folder, const GVString& name)
{
    GVSavedPlaces places;
    places.LandingName = name;
    places.Landing = ToHostPath(name);
    if (folder.empty())
        return places;
    const GVString inFolder = ToHostPath(folder + name);
    if (inFolder == places.Landing)
        return places;
    places.OtherName = folder + name;
    places.Other = inFolder;
    if (CanWriteFolderOf(inFolder))
    {
        std::swap(places.Landing, places.Other);
        std::swap(places.LandingName, places.OtherName);
    }
    return places;
}

void GVSavedCopies::NoteRead(const GVString& hostPath)
{
    Remember(hostPath, false);
}

void GVSavedCopies::NoteDamaged(const GVString& hostPath)
{
    const auto found = Record().find(Key(hostPath));
    if (found != Record().end())
        found->second.Damaged = true;
}

int GVSavedCopies::PutInPlace(const GVString& temporary, const GVString& target, const GVString& other)
{
    struct stat status;
    GVString kept;
    bool linked = false;
    Known known;
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        // A folder is not a file, as on Windows: it is never put aside.
        std::remove(temporary.c_str());
        return EISDIR;
    }
    if (lstat(target.c_str(), &status) == 0)
    {
        known = Look(target, status);
        if (!known.Read || known.Damaged)
        {
            kept = KeepAside(target, known.Read ? "damaged" : "unread", true, linked);
            if (kept.empty())
            {
                const int error = errno;
                GetLog()->Error("The file %s could not be kept aside: %s; it is not written over.",
                                WindowsName(target).c_str(), std::strerror(error));
                std::remove(temporary.c_str());
                return error;
            }
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int error = errno;
        std::remove(temporary.c_str());
        // The file goes back as it was; a second name of it is taken away.
        if (linked)
            unlink(kept.c_str());
        else if (!kept.empty())
            std::rename(kept.c_str(), target.c_str());
        if (!kept.empty() && known.Read)
            Remember(target, known.Damaged);
        return error;
    }
    if (!kept.empty())
        LogKept(target, kept, known.Read);
    Remember(target, false);
    // The data and its name are in place: a folder that does not sync is only
    // a warning, and the file counts as written.
    GVSyncFolderOf(target.c_str());
    TidyOther(other, target);
    return 0;
}
}
