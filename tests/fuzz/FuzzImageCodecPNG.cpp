// Feeds arbitrary bytes to the PNG reader as a file in memory.
#include "engine/image/GVImage.h"
#include "engine/image/png/GVImageCodecPNG.h"
#include "tests/fuzz/FuzzMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SERIALIZE::GVFile file;
    if (AttachFuzzInput(file, data, size))
        delete GVImageCodecPNG::Decode(file);
    return 0;
}
