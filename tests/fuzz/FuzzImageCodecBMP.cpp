// Feeds arbitrary bytes to the BMP reader as a file in memory.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecBMP.h"
#include "tests/fuzz/FuzzMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SERIALIZE::GVFile file;
    if (AttachFuzzInput(file, data, size))
        delete GVImageCodecBMP::Decode(file, "fuzz.bmp");
    return 0;
}
