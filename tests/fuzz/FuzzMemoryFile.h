#pragma once

#include "engine/serialize/GVFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Puts a copy of a fuzz input into a file as the files manager hands out
// files read from archives. False for inputs too large to be a game file.
inline bool AttachFuzzInput(SERIALIZE::GVFile& file, const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return false;
    auto* block = static_cast<unsigned char*>(std::malloc(size + 1));
    if (block == nullptr)
        return false;
    // An empty input may come as a null pointer, which memcpy must not be given.
    if (size > 0)
        std::memcpy(block, data, size);
    file.AttachImage(block, static_cast<int>(size));
    return true;
}
