#pragma once

#include "engine/serialize/GVSavedCopies.h"
#include "game/app/KVRProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The longest name the profiles file holds; the reader refuses a longer one.
constexpr int32_t KVR_PROFILE_NAME_MAX = 27;
// The longest profiles file read: far more players than anyone makes.
constexpr size_t KVR_PROFILES_FILE_MOST = size_t{64} << 20;

// The bytes of the profiles file for the list and the current index: count,
// current index, then per profile the name's length, the name (cut to
// KVR_PROFILE_NAME_MAX bytes) and the body, all little-endian.
std::vector<uint8_t> KVRProfilesFileBytes(const std::vector<KVRProfile>& profiles, int32_t current);

// Appends the profiles of a profiles file's bytes to the list and reads the
// current index into current, and returns how many were appended. Reading is
// bounded by the bytes: it stops at a name length outside
// 0..KVR_PROFILE_NAME_MAX and begins no record once the bytes have ended (one
// that they end inside is kept, its missing parts a new player's); each body's
// values are bounded to what the game writes (KVRBoundProfileBody). When none
// was appended current is -1; otherwise an index outside the list becomes 0.
// fileName is for the log. damaged, when given, tells whether the file was
// found damaged: it ended early, gave a bad name length, held a value the game
// never writes or held no profile.
int KVRReadProfiles(std::string_view bytes, const std::string& fileName, std::vector<KVRProfile>& profiles,
                    int32_t& current, bool* damaged = nullptr);

// What a profiles file's bytes hold, judged by their framing alone and
// logging nothing: every profile the count names whole, some, or none.
SERIALIZE::GVSavedWorth KVRProfilesWorth(const std::string& bytes);
