#include "engine/serialize/GVSavedCopies.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVWholeFile.h"
#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/GVKeptCopies.h"
#include "engine/serialize/GVSavedBeside.h"
#include "engine/serialize/GVSavedBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
    // Set by a test's script thread, called where the game saves.
    std::atomic<GVSavedCopies::Hook> Hook{nullptr};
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

void Call(GVSavedCopies::Moment moment, const GVString& hostPath)
{
    if (const GVSavedCopies::Hook hook = Run().Hook)
        hook(moment, hostPath);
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

// Whether two host paths of one name lie in one folder under two names (a
// data folder that is a link back to the working folder, or a bind mount of
// it): their folders, or the nearest ones that are there, are one by device
// and inode. The names below them are the same, so folders that are not there
// yet are one exactly where their parents are.
bool OneFolder(std::filesystem::path a, std::filesystem::path b)
{
    for (;;)
    {
        a = a.parent_path();
        b = b.parent_path();
        struct stat first;
        struct stat second;
        const bool hasFirst = stat(a.empty() ? "." : a.c_str(), &first) == 0;
        const bool hasSecond = stat(b.empty() ? "." : b.c_str(), &second) == 0;
        if (hasFirst || hasSecond)
            return hasFirst && hasSecond && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
        if (a.empty() || b.empty())
            return false;
    }
}

// A kill between a save's record and its rename leaves the save's temporary
// (or the record's) in the folder it was written in; once saves land in the
// other folder nothing takes it up again. The folder lock says no other copy
// of the game writes there.
void RemoveLeftTemporaries(const GVSavedPlaces& places)
{
    std::vector<GVString> left{GVWholeFile::TemporaryOf(places.Other.Host)};
    if (places.LandsInData)
        left.push_back(GVWholeFile::TemporaryOf(GVSavedBeside::PathOf(places.Working().Host)));
    for (const GVString& path : left)
    {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
            continue;
        if (unlink(path.c_str()) == 0)
            GetLog()->Message("The temporary file %s, left by a save that did not land, is removed.",
                              GVWindowsName(path).c_str());
        else
            GetLog()->Warning("The temporary file %s, left by a save that did not land, could not be removed: %s.",
                              GVWindowsName(path).c_str(), std::strerror(errno));
    }
}

// The other copy of a landed save could not be removed: it stays, and so does
// the record beside it, which then tells the next start that the save in the
// data folder is the later.
void LogStays(const GVString& other, const GVString& save, const GVSavedPlaces& places)
{
    GetLog()->Error("%s could not be removed: %s; it stays beside its save %s%s.", GVWindowsName(other).c_str(),
                    std::strerror(errno), GVWindowsName(save).c_str(),
                    places.LandsInData ? ", with its record" : "");
}

// After a save landed: the other copy goes, kept aside unless this run read
// it whole (or it holds what is already kept or saved). A folder that cannot
// be written keeps its copy; while it stays so, the record beside the save
// tells the next start to read the save. A link holds nothing and goes. What
// is the save itself under another name is left alone.
void TidyOther(const GVSavedPlaces& places, GVSavedTest test, const struct stat& saved)
{
    const GVString& other = places.Other.Host;
    const GVString& save = places.Landing.Host;
    struct stat status;
    if (!places.HasOther() || !CanWriteFolderOf(other))
        return;
    RemoveLeftTemporaries(places);
    const bool there = lstat(other.c_str(), &status) == 0;
    if (there && status.st_dev == saved.st_dev && status.st_ino == saved.st_ino)
        return;
    if (!there || S_ISDIR(status.st_mode))
    {
        if (places.LandsInData)
            GVSavedBeside::Remove(places);
        return;
    }
    const Known known = S_ISLNK(status.st_mode) ? Known{true, false} : Look(other, status);
    if (known.Read && !known.Damaged)
    {
        if (unlink(other.c_str()) != 0)
        {
            LogStays(other, save, places);
            return;
        }
        GetLog()->Message("%s was read and is removed: its save is %s.", GVWindowsName(other).c_str(),
                          GVWindowsName(save).c_str());
    }
    else
    {
        const GVKeptCopies::Result kept = GVKeptCopies::Keep(other, KindOf(known), false, {&save});
        if (kept.Kept.empty() && kept.SameAs.empty())
        {
            GetLog()->Error("The file %s could not be kept aside: %s; it stays beside the save in %s.",
                            GVWindowsName(other).c_str(), std::strerror(errno), GVWindowsName(save).c_str());
            return;
        }
        LogKept(other, kept, known.Read);
        if (!kept.SameAs.empty() && unlink(other.c_str()) != 0)
        {
            LogStays(other, save, places);
            return;
        }
        if (!kept.Kept.empty())
            GVKeptCopies::Bound(other, KindOf(known), test, {&save});
    }
    Forget(other);
    if (places.LandsInData)
        GVSavedBeside::Remove(places);
}

// Takes back a keeping made for a save that did not land: the file is as it
// was, and as known as it was. Where it cannot be moved back, the log names
// the file that now holds it.
void Unkeep(const GVString& target, const GVKeptCopies::Result& kept, const Known& known)
{
    if (kept.Kept.empty())
        return;
    if (kept.Linked)
    {
        if (unlink(kept.Kept.c_str()) != 0)
            GetLog()->Warning("The second name %s of %s could not be taken back: %s; both name the same file.",
                              GVWindowsName(kept.Kept).c_str(), GVWindowsName(target).c_str(), std::strerror(errno));
    }
    else if (renameat2(AT_FDCWD, kept.Kept.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    {
        GetLog()->Error("The file %s, kept aside for a save that did not land, could not be put back: %s; it is now "
                        "%s.",
                        GVWindowsName(target).c_str(), std::strerror(errno), GVWindowsName(kept.Kept).c_str());
        return;
    }
    if (known.Read)
        Remember(target, known.Damaged);
}
}

GVSavedPlaces GVSavedCopies::Places(const GVString& folder, const GVString& name)
{
    GVSavedPlaces places;
    places.Landing = GVSavedPlace{ToHostPath(name), name};
    if (folder.empty())
        return places;
    GVSavedPlace data{ToHostPath(folder + name), folder + name};
    if (OneFolder(data.Host, places.Landing.Host))
    {
        // One file under two names: the data folder's name is the one the
        // game gives it.
        places.Landing = std::move(data);
        places.LandsInData = true;
        return places;
    }
    if (CanWriteFolderOf(data.Host))
    {
        places.Other = std::move(places.Landing);
        places.Landing = std::move(data);
        places.LandsInData = true;
    }
    else
    {
        places.Other = std::move(data);
    }
    return places;
}

GVSavedOrder GVSavedCopies::ReadOrder(const GVSavedPlaces& places)
{
    GVSavedOrder order{places.Landing, places.Other};
    struct stat status;
    if (!places.HasOther() || lstat(places.Working().Host.c_str(), &status) != 0 ||
        lstat(places.Data().Host.c_str(), &status) != 0)
        return order;
    // The record's word holds only for a save the game wrote there: a copy
    // put in its place by hand supersedes nothing.
    const GVSavedBeside::Reading beside = GVSavedBeside::Read(places);
    if (!beside.Recorded)
        order.Standing = GVSavedStanding::Unordered;
    else if (!beside.WorkingSame)
        order.Standing = beside.DataSame ? GVSavedStanding::WorkingChanged : GVSavedStanding::BothChanged;
    else if (beside.DataSame)
        order = GVSavedOrder{places.Working(), places.Data(), beside.DataRead};
    else
        order = GVSavedOrder{places.Data(), places.Working()};
    return order;
}

void GVSavedCopies::Settle(const GVSavedPlaces& places, const GVSavedOrder& order, GVSavedTest test)
{
    if (order.Standing == GVSavedStanding::Ordered)
        return;
    {
        RunRecord& run = Run();
        std::lock_guard<std::mutex> lock(run.Lock);
        if (!run.Settled.insert(Key(order.First.Host)).second)
            return;
    }
    const GVString& second = order.Second.Host;
    GVString holder = order.Second.Name;
    if (CanWriteFolderOf(second))
    {
        const GVKeptCopies::Result kept = GVKeptCopies::Keep(second, "unread", false, {&order.First.Host});
        if (!kept.SameAs.empty())
        {
            if (unlink(second.c_str()) == 0)
                holder = GVWindowsName(kept.SameAs);
            else
                GetLog()->Warning("The file %s, whose bytes %s holds too, could not be removed: %s.",
                                  order.Second.Name.c_str(), GVWindowsName(kept.SameAs).c_str(),
                                  std::strerror(errno));
        }
        else if (!kept.Kept.empty())
        {
            holder = GVWindowsName(kept.Kept);
            GVKeptCopies::Bound(second, "unread", test, {&order.First.Host});
        }
        else
        {
            GetLog()->Error("The file %s could not be kept aside: %s; it stays where it is.",
                            order.Second.Name.c_str(), std::strerror(errno));
        }
        // The record goes with the working folder's copy.
        if (holder != order.Second.Name && second == places.Working().Host)
            GVSavedBeside::Remove(places);
    }
    const char* const why =
        order.Standing == GVSavedStanding::BothChanged
            ? "The two copies of %s both changed since one was saved beside the other: %s is read, and the other is "
              "in %s."
        : order.Standing == GVSavedStanding::WorkingChanged
            ? "The two copies of %s differ and the game folder's is not the save its record describes: %s is read, "
              "and the other is in %s."
            : "The two copies of %s differ and no record says which was saved last: %s is read, and the other is in "
              "%s.";
    GetLog()->Warning(why, places.Working().Name.c_str(), order.First.Name.c_str(), holder.c_str());
    const bool changed = order.Standing == GVSavedStanding::BothChanged;
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    run.Notices.push_back(GVSavedNotice{order.First.Name, holder, changed});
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

int GVSavedCopies::PutInPlace(GVWholeFile& save, const GVSavedPlaces& places, GVSavedTest test)
{
    const GVString& target = places.Landing.Host;
    const GVString& temporary = save.TemporaryPath();
    struct stat status;
    const bool there = lstat(target.c_str(), &status) == 0;
    if (there && S_ISDIR(status.st_mode))
    {
        // A folder is not a file, as on Windows: it is never put aside.
        save.Discard();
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
            kept = GVKeptCopies::Keep(target, KindOf(known), true, {&temporary, &places.Other.Host});
            if (kept.Kept.empty() && kept.SameAs.empty())
            {
                const int error = errno;
                GetLog()->Error("The file %s could not be kept aside: %s; it is not written over.",
                                GVWindowsName(target).c_str(), std::strerror(error));
                save.Discard();
                return error;
            }
        }
    }
    // The next start reads a save beside the data folder's copy only by its
    // record: a save without one would be hidden, so it does not land.
    int error = 0;
    if (!places.LandsInData && places.HasOther())
    {
        struct stat data;
        const bool dataRead = lstat(places.Data().Host.c_str(), &data) != 0 || Look(places.Data().Host, data).Read;
        // The copy this run read there is what the save carries on: should
        // the rename never happen, the record still speaks for it.
        const bool earlierRead = there && !S_ISLNK(status.st_mode) && known.Read && !known.Damaged;
        error = GVSavedBeside::Write(places, temporary, dataRead, earlierRead);
        if (error == 0)
            Call(Moment::RecordWritten, target);
    }
    struct stat saved{};
    if (error == 0 && fstat(fileno(save.Stream()), &saved) != 0)
        error = errno;
    if (error == 0)
        error = save.Rename();
    if (error != 0)
    {
        save.Discard();
        Call(Moment::NotLanded, target);
        Unkeep(target, kept, known);
        return error;
    }
    if (!kept.Kept.empty() || !kept.SameAs.empty())
        LogKept(target, kept, known.Read, temporary);
    Remember(target, saved, false);
    if (!kept.Kept.empty())
        GVKeptCopies::Bound(target, KindOf(known), test, {&places.Other.Host});
    TidyOther(places, test, saved);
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

void GVSavedCopies::SetHook(Hook hook)
{
    Run().Hook = hook;
}

void GVSavedCopies::ForgetRun()
{
    RunRecord& run = Run();
    std::lock_guard<std::mutex> lock(run.Lock);
    run.Copies.clear();
    run.Notices.clear();
    run.Settled.clear();
}
}
