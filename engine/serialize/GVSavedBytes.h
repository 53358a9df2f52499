#pragma once

#include "engine/core/GVString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SERIALIZE
{
// The bytes of a copy of a saved file, for comparing copies and judging what
// they hold: the regular file at hostPath itself, never one a link leads to,
// nor a pipe or device. False (errno telling why) when there is none, it does
// not open, or it is longer than most.
bool GVReadCopyBytes(const GVString& hostPath, std::string& bytes, size_t most = size_t{64} << 20);

// A 64-bit FNV-1a hash of bytes, for a record that tells whether a copy
// changed without keeping it: a chance match is negligible, and nobody gains
// by forging a player's own file.
uint64_t GVHashBytes(std::string_view bytes);

// A host path in the program's form, for the log.
GVString GVWindowsName(GVString path);
}
