#include "engine/serialize/GVSavedCopies.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"
#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/GVKeptCopies.h"
#include "engine/serialize/GVSavedBeside.h"
#include "engine/serialize/GVSavedBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace SERIALIZE
{
namespace
{
// A copy as this run read or wrote it, by what a chmod or chown leaves as it
// is: a write changes the modification time, a rename over it the inode.
struct Identity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    bool Damaged = false;
};

// The run's record of copies, by absolute path so that a change of the
// working folder keeps them apart, and the notices for the player. Pictures
// are read ahead on a thread of their own, through the same reader.
struct RunRecord
{
    std::mutex Lock;
    std::map<std::string, Identity> Copies;
    std::vector<GVSavedNotice> Notices;
    std::set<std::string> Settled;
};

RunRecord& Run()
{
    static RunRecord record;
    return record;
}

std::string Key(const GVString& hostPath)
{
    std::error_code error;
    return std::filesystem::absolute(hostPath, error).lexically_normal().string();
}

Identity IdentityOf(const struct stat& status, bool damaged)
{
    return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, damaged};
}

void Remember(const GVString& hostPath, const struct stat& status, bool damaged)
{
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    run.Copies[Key(hostPath)] = IdentityOf(status, damaged);
}

void Remember(const GVString& hostPath, bool damaged)
{
    struct stat status;
    if (lstat(hostPath.c_str(), &status) == 0)
        Remember(hostPath, status, damaged);
}

void Forget(const GVString& hostPath)
{
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    run.Copies.erase(Key(hostPath));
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
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    const auto found = run.Copies.find(Key(hostPath));
    if (found == run.Copies.end())
        return Known{};
    const Identity& known = found->second;
    const bool same = known.Device == status.st_dev && known.Inode == status.st_ino &&
                      known.Size == status.st_size && known.Modified.tv_sec == status.st_mtim.tv_sec &&
                      known.Modified.tv_nsec == status.st_mtim.tv_nsec;
    return same ? Known{true, known.Damaged} : Known{};
}

bool CanWriteFolderOf(const GVString& hostPath)
{
    const std::filesystem::path folder = std::filesystem::path(hostPath).parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// save is the temporary file of the save that replaces path, if any.
void LogKept(const GVString& path, const GVKeptCopies::Result& kept, bool damaged, const GVString& save = GVString())
{
    const GVString name = GVWindowsName(path);
    const char* const how = damaged ? "found damaged" : "did not read";
    if (!kept.SameAs.empty() && kept.SameAs == save)
        GetLog()->Message("The file %s, which the game %s, holds what its save writes: it is not kept twice.",
                          name.c_str(), how);
    else if (!kept.SameAs.empty())
        GetLog()->Message("The file %s, which the game %s, holds the bytes of %s: it is not kept twice.",
                          name.c_str(), how, GVWindowsName(kept.SameAs).c_str());
    else if (damaged)
        GetLog()->Warning("The damaged file %s is kept as %s.", name.c_str(), GVWindowsName(kept.Kept).c_str());
    else
        GetLog()->Warning("The file %s, which the game did not read, is kept as %s.", name.c_str(),
                          GVWindowsName(kept.Kept).c_str());
}

const char* KindOf(const Known& known)
{
    return known.Read ? "damaged" : "unread";
}

// After a save landed: the other copy goes, kept aside unless this run read
// it whole (or it holds what is already kept or saved). A folder that cannot
// be written keeps its copy; while it stays so, the record beside the save
// tells the next start to read the save. A link holds nothing and goes.
void TidyOther(const GVSavedPlaces& places, GVSavedTest test)
{
    const GVString& other = places.Other;
    const GVString& saved = places.Landing;
    struct stat status;
    if (other.empty() || !CanWriteFolderOf(other))
        return;
    if (lstat(other.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
    {
        if (other == places.Working)
            GVSavedBeside::Remove(places);
        return;
    }
    const Known known = S_ISLNK(status.st_mode) ? Known{true, false} : Look(other, status);
    if (known.Read && !known.Damaged)
    {
        if (unlink(other.c_str()) == 0)
            GetLog()->Message("%s was read and is removed: its save is %s.", GVWindowsName(other).c_str(),
                              GVWindowsName(saved).c_str());
    }
    else
    {
        const GVKeptCopies::Result kept = GVKeptCopies::Keep(other, KindOf(known), false, {&saved});
        if (kept.Kept.empty() && kept.SameAs.empty())
        {
            GetLog()->Error("The file %s could not be kept aside: %s; it stays beside the save in %s.",
                            GVWindowsName(other).c_str(), std::strerror(errno), GVWindowsName(saved).c_str());
            return;
        }
        LogKept(other, kept, known.Read);
        if (!kept.SameAs.empty())
            unlink(other.c_str());
        else
            GVKeptCopies::Bound(other, KindOf(known), test, {&saved});
    }
    Forget(other);
    if (other == places.Working)
        GVSavedBeside::Remove(places);
}
}

GVSavedPlaces GVSavedCopies::Places(const GVString& folder, const GVString& name)
{
    GVSavedPlaces places;
    places.LandingName = name;
    places.Landing = ToHostPath(name);
    places.Working = places.Landing;
    places.WorkingName = name;
    if (folder.empty())
        return places;
    const GVString inFolder = ToHostPath(folder + name);
    if (inFolder == places.Landing)
        return places;
    places.OtherName = folder + name;
    places.Other = inFolder;
    places.Data = inFolder;
    places.DataName = places.OtherName;
    if (CanWriteFolderOf(inFolder))
    {
        std::swap(places.Landing, places.Other);
        std::swap(places.LandingName, places.OtherName);
    }
    return places;
}

GVSavedOrder GVSavedCopies::ReadOrder(const GVSavedPlaces& places)
{
    GVSavedOrder order{places.Landing, places.LandingName, places.Other, places.OtherName};
    struct stat status;
    if (places.Data.empty() || lstat(places.Working.c_str(), &status) != 0)
        return order;
    const GVSavedBeside::Reading beside = GVSavedBeside::Read(places);
    if (!beside.Recorded)
        return order;
    const GVSavedOrder workingFirst{places.Working, places.WorkingName, places.Data, places.DataName};
    const GVSavedOrder dataFirst{places.Data, places.DataName, places.Working, places.WorkingName};
    if (beside.DataSame)
    {
        order = workingFirst;
        order.Supersedes = beside.DataPresent;
    }
    else if (beside.WorkingSame || !beside.DataPresent)
        order = dataFirst;
    else
        order.BothChanged = true;
    return order;
}

void GVSavedCopies::SettleBothChanged(const GVSavedPlaces& places, const GVSavedOrder& order, GVSavedTest test)
{
    if (!order.BothChanged)
        return;
    {
        RunRecord& run = Run();
        std::lock_guard<std::mutex> lock(run.Lock);
        if (!run.Settled.insert(Key(order.First)).second)
            return;
    }
    GVString holder = order.SecondName;
    if (CanWriteFolderOf(order.Second))
    {
        const GVKeptCopies::Result kept = GVKeptCopies::Keep(order.Second, "unread", false, {&order.First});
        if (!kept.SameAs.empty() && unlink(order.Second.c_str()) == 0)
            holder = GVWindowsName(kept.SameAs);
        else if (!kept.Kept.empty())
        {
            holder = GVWindowsName(kept.Kept);
            GVKeptCopies::Bound(order.Second, "unread", test, {&order.First});
        }
        // The record goes with the working folder's copy.
        if (holder != order.SecondName && order.Second == places.Working)
            GVSavedBeside::Remove(places);
    }
    GetLog()->Warning("The two copies of %s both changed since one was saved beside the other: %s is read, and "
                      "the other is in %s.",
                      places.WorkingName.c_str(), order.FirstName.c_str(), holder.c_str());
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    run.Notices.push_back(GVSavedNotice{order.FirstName, holder});
}

void GVSavedCopies::NoteRead(const GVString& hostPath, int descriptor)
{
    struct stat status;
    if (fstat(descriptor, &status) == 0)
        Remember(hostPath, status, false);
}

void GVSavedCopies::NoteSuperseded(const GVString& hostPath)
{
    Remember(hostPath, false);
}

void GVSavedCopies::NoteDamaged(const GVString& hostPath)
{
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    const auto found = run.Copies.find(Key(hostPath));
    if (found != run.Copies.end())
        found->second.Damaged = true;
}

int GVSavedCopies::PutInPlace(const GVString& temporary, const GVSavedPlaces& places, GVSavedTest test)
{
    const GVString& target = places.Landing;
    struct stat status;
    const bool there = lstat(target.c_str(), &status) == 0;
    if (there && S_ISDIR(status.st_mode))
    {
        // A folder is not a file, as on Windows: it is never put aside.
        std::remove(temporary.c_str());
        return EISDIR;
    }
    Known known;
    GVKeptCopies::Result kept;
    // A link in the file's place holds nothing of the player's: it is
    // replaced, and what it leads to is left alone.
    if (there && !S_ISLNK(status.st_mode))
    {
        known = Look(target, status);
        if (!known.Read || known.Damaged)
        {
            kept = GVKeptCopies::Keep(target, KindOf(known), true, {&temporary, &places.Other});
            if (kept.Kept.empty() && kept.SameAs.empty())
            {
                const int error = errno;
                GetLog()->Error("The file %s could not be kept aside: %s; it is not written over.",
                                GVWindowsName(target).c_str(), std::strerror(error));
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
        if (kept.Linked)
            unlink(kept.Kept.c_str());
        else if (!kept.Kept.empty())
            std::rename(kept.Kept.c_str(), target.c_str());
        if (!kept.Kept.empty() && known.Read)
            Remember(target, known.Damaged);
        return error;
    }
    if (!kept.Kept.empty() || !kept.SameAs.empty())
        LogKept(target, kept, known.Read, temporary);
    Remember(target, false);
    // The data and its name are in place: a folder that does not sync is only
    // a warning, and the file counts as written.
    GVSyncFolderOf(target.c_str());
    if (!kept.Kept.empty())
        GVKeptCopies::Bound(target, KindOf(known), test, {&places.Other});
    if (target == places.Working && !places.Data.empty())
        GVSavedBeside::Write(places);
    TidyOther(places, test);
    return 0;
}

bool GVSavedCopies::TakeNotice(GVSavedNotice& notice)
{
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    if (run.Notices.empty())
        return false;
    notice = run.Notices.front();
    run.Notices.erase(run.Notices.begin());
    return true;
}
}
