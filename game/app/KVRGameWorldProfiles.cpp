// Adding and deleting profiles and the profiles file.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfileBounds.h"
#include "game/app/KVRProfilesFile.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVFilesManager.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <utility>

// The body and the two counts are stored as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the profiles file is little-endian");
static_assert(std::is_trivially_copyable_v<KVRProfileBody>);

namespace
{
void AppendBytes(std::vector<uint8_t>& bytes, const void* data, size_t size)
{
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

void AppendInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    AppendBytes(bytes, &value, sizeof value);
}
}

std::vector<uint8_t> KVRProfilesFileBytes(const std::vector<KVRProfile>& profiles, int32_t current)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + profiles.size() * (4 + KVR_PROFILE_NAME_MAX + KVRProfileBody::FileSize));
    AppendInt32(bytes, static_cast<int32_t>(profiles.size()));
    AppendInt32(bytes, current);
    for (const KVRProfile& profile : profiles)
    {
        // A longer name would make the reader give up on this and every later
        // profile; the game itself makes names of at most 16 characters.
        const size_t length = std::min(profile.name.size(), static_cast<size_t>(KVR_PROFILE_NAME_MAX));
        AppendInt32(bytes, static_cast<int32_t>(length));
        AppendBytes(bytes, profile.name.data(), length);
        AppendBytes(bytes, &profile.Body(), KVRProfileBody::FileSize);
    }
    return bytes;
}

SERIALIZE::GVSavedWorth KVRProfilesWorth(const std::string& bytes)
{
    const auto int32At = [&bytes](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    if (bytes.size() < 8)
        return SERIALIZE::GVSavedWorth::Nothing;
    const int32_t count = int32At(0);
    int32_t whole = 0;
    for (size_t at = 8; whole < count && at + 4 <= bytes.size(); ++whole)
    {
        const int32_t length = int32At(at);
        if (length < 0 || length > KVR_PROFILE_NAME_MAX ||
            bytes.size() - at - 4 < static_cast<size_t>(length) + KVRProfileBody::FileSize)
            break;
        at += 4 + static_cast<size_t>(length) + KVRProfileBody::FileSize;
    }
    if (whole == 0)
        return SERIALIZE::GVSavedWorth::Nothing;
    return whole == count ? SERIALIZE::GVSavedWorth::Whole : SERIALIZE::GVSavedWorth::Part;
}

int KVRReadProfiles(std::string_view bytes, const std::string& fileName, std::vector<KVRProfile>& profiles,
                    int32_t& current, bool* damaged)
{
    // Front to back: a read past the end fills only what is left, and says
    // how much it filled.
    size_t at = 0;
    const auto read = [bytes, &at](void* to, size_t size) {
        const size_t taken = std::min(size, bytes.size() - at);
        if (taken > 0)
            std::memcpy(to, bytes.data() + at, taken);
        at += taken;
        return taken;
    };
    bool broken = false;
    // A read that finds the file ended leaves what it was to fill as it was.
    int32_t count = 0;
    read(&count, sizeof count);
    read(&current, sizeof current);
    const char* const name = fileName.c_str();
    int appended = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // The count is not trusted: a record begins only with a byte of the file.
        int32_t length = 0;
        if (read(&length, sizeof length) == 0)
        {
            GetLog()->Warning("The profiles file %s ends after %d of its %d profiles.", name, i, count);
            broken = true;
            break;
        }
        if (length < 0 || length > KVR_PROFILE_NAME_MAX)
        {
            GetLog()->Warning("The profiles file %s gives profile %d a name of %d bytes; it and the rest of the "
                              "file are skipped.",
                              name, i, length);
            broken = true;
            break;
        }
        KVRProfile profile;
        char text[KVR_PROFILE_NAME_MAX] = {};
        const size_t nameRead = read(text, static_cast<size_t>(length));
        profile.name.assign(text, strnlen(text, static_cast<size_t>(length)));
        const size_t bodyRead = read(&profile.Body(), KVRProfileBody::FileSize);
        if (nameRead < static_cast<size_t>(length) || bodyRead < KVRProfileBody::FileSize)
        {
            GetLog()->Warning("The profiles file %s ends inside profile %d.", name, i);
            broken = true;
        }
        broken = KVRBoundProfileBody(profile.Body(), fileName, i) || broken;
        profiles.push_back(std::move(profile));
        ++appended;
    }
    // Nothing may later index outside the list: no profile means none chosen
    // (the player is asked for a new one), otherwise the index names one.
    if (appended == 0)
        current = -1;
    else if (current < 0 || current >= static_cast<int32_t>(profiles.size()))
        current = 0;
    // The game never writes a file without a profile.
    if (damaged)
        *damaged = broken || appended == 0;
    return appended;
}

int KVRGameWorld::Profile_Add(std::string name)
{
    KVRProfile profile;
    profile.name = std::move(name);
    profiles.push_back(std::move(profile));
    return 1;
}

int KVRGameWorld::Profile_Delete(int index)
{
    if (profiles.size() == 1 || index < 0 || index >= static_cast<int>(profiles.size()))
        return 0;
    profiles.erase(profiles.begin() + index);
    return 1;
}

int KVRGameWorld::Profiles_Save(std::string fileName)
{
    GVFilesManager* files = GetFilesManager();
    const std::vector<uint8_t> bytes = KVRProfilesFileBytes(profiles, currentProfile);
    const int error = files ? GVFilesManager::SaveFile(files->GetSearchPath(), fileName, bytes.data(), bytes.size(),
                                                       nullptr, KVRProfilesWorth)
                            : ENOENT;
    // Every failure is logged, so that the log names each save the player
    // made that did not land; the notice keeps its own once.
    if (error != 0)
        GetLog()->Error("KVRGameWorld::Profiles_Save() - Can't write file %s: %s; the previous one is kept.",
                        fileName.c_str(), std::strerror(error));
    profilesSaveFailing = error != 0 ? 1 : 0;
    return error == 0 ? 1 : 0;
}

int KVRGameWorld::Profiles_Load(std::string fileName)
{
    GVFilesManager* files = GetFilesManager();
    if (!files)
        return 0;
    // A damaged copy gives way to a whole one in the other folder.
    const GVFilesManager::SavedFile read = files->ReadFile(fileName, KVR_PROFILES_FILE_MOST, KVRProfilesWorth,
                                                           &profilesUnreadable);
    if (read.Result != GVFilesManager::SavedRead::Read)
        return 0;
    bool damaged = false;
    const int appended = KVRReadProfiles(read.Bytes, fileName, profiles, currentProfile, &damaged);
    // The save that replaces a damaged file keeps it aside first (an archive's
    // member is never written over).
    if (damaged && !read.HostPath.empty())
        GVFilesManager::NoteDamaged(read.HostPath);
    if (appended == 0)
    {
        GetLog()->Warning("The profiles file %s holds no profile.", fileName.c_str());
        return 0;
    }
    return 1;
}
