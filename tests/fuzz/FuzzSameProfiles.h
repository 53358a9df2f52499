#pragma once

#include "game/app/KVRProfilesFile.h"

#include <cstring>
#include <vector>

// Two profile lists hold the same names and the same record bytes, as the
// file would store them.
inline bool FuzzSameProfiles(const std::vector<KVRProfile>& a, const std::vector<KVRProfile>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || std::memcmp(&a[i].Body(), &b[i].Body(), KVRProfileBody::FileSize) != 0)
            return false;
    return true;
}
