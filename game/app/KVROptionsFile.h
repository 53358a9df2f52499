#pragma once

#include <cstdint>
#include <cstdio>

class KVRGameWorld;

// The smallest window the options file may ask for: the first entry of the
// options dialog's resolution table. A smaller side is ignored.
constexpr int32_t KVR_SMALLEST_WIDTH = 640;
constexpr int32_t KVR_SMALLEST_HEIGHT = 480;

// Reads the options lines from an open text file into the world's options
// record: each line is matched in turn and reading stops at the first that
// does not match; fields not reached keep their values. A number past the
// range of an int is read as the nearest int; a width or height below the
// smallest window is ignored with a warning.
void KVRReadOptions(std::FILE* in, KVRGameWorld& world);
