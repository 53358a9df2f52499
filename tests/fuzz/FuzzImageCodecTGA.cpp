// Feeds arbitrary bytes to the TGA reader as a whole file in memory.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecTGA.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    // A copy of exactly the input's size, so reading one byte past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    delete GVImageCodecTGA::Decode(bytes.data(), bytes.size());
    return 0;
}
