// Reads arbitrary bytes as the profiles file, as the loading screen does:
// nothing may crash, read outside the input or grow the list beyond what the
// input holds; the current index must name a profile (or be -1 with none);
// and what was read must write out and read back to the same list.
#include "game/app/KVRProfilesFile.h"
#include "tests/fuzz/FuzzSameProfiles.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No file the game reads is longer.
    if (size > KVR_PROFILES_FILE_MOST)
        return 0;
    std::vector<KVRProfile> profiles;
    int32_t current = -1;
    const int read =
        KVRReadProfiles(std::string_view(reinterpret_cast<const char*>(data), size), "profiles.dat", profiles, current);
    // Every record takes at least one byte of the input after the 8-byte head.
    if (read < 0 || static_cast<size_t>(read) != profiles.size() || profiles.size() > size)
        std::abort();
    if (profiles.empty() ? current != -1 : current < 0 || current >= static_cast<int32_t>(profiles.size()))
        std::abort();
    for (const KVRProfile& profile : profiles)
        if (profile.name.size() > static_cast<size_t>(KVR_PROFILE_NAME_MAX))
            std::abort();

    const std::vector<uint8_t> written = KVRProfilesFileBytes(profiles, current);
    std::vector<KVRProfile> reread;
    int32_t rereadCurrent = -1;
    KVRReadProfiles(std::string_view(reinterpret_cast<const char*>(written.data()), written.size()), "profiles.dat",
                    reread, rereadCurrent);
    if (!FuzzSameProfiles(profiles, reread) || rereadCurrent != current)
        std::abort();
    return 0;
}
