#pragma once

#include <cstdint>
#include <cstdio>

class KVRGameWorld;

// The smallest window the options file may ask for: the first entry of the
// options dialog's resolution table. A smaller side is ignored.
constexpr int32_t KVR_SMALLEST_WIDTH = 640;
constexpr int32_t KVR_SMALLEST_HEIGHT = 480;
// The volumes' range, as the options dialog's bars and the sound manager take
// them. A volume outside it is read as its nearer end, with a warning.
constexpr int32_t KVR_QUIETEST = 0;
constexpr int32_t KVR_LOUDEST = 100;

// Reads the options lines from an open text file into the world's options
// record: each line is matched in turn and reading stops at the first that
// does not match; fields not reached keep their values. A number past the
// range of an int is read as the nearest int; a volume outside 0 .. 100 is read
// as its nearer end and a width or height below the smallest window is
// ignored, each with a warning.
void KVRReadOptions(std::FILE* in, KVRGameWorld& world);
