#pragma once

#include <cstdio>

class KVRGameWorld;

// Reads the options lines from an open text file into the world's options
// record: each line is matched in turn and reading stops at the first that
// does not match; fields not reached keep their values.
void KVRReadOptions(std::FILE* in, KVRGameWorld& world);
