// Feeds arbitrary bytes to the JPEG reader as a file in memory.
#include "engine/image/GVImage.h"
#include "engine/image/jpeg/GVImageCodecJPG.h"
#include "tests/fuzz/FuzzMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SERIALIZE::GVFile file;
    if (AttachFuzzInput(file, data, size))
        delete GVImageCodecJPG::Decode(file);
    return 0;
}
