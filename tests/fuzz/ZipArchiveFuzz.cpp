// Opens arbitrary bytes as a zip archive and takes out its members by name, as
// the files manager would: nothing may crash, read outside the input or hand
// out a block of another size than reported.
#include "engine/serialize/zip/GVZipReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SERIALIZE::GVZipReader reader;
    if (!reader.OpenMemory(data, size))
        return 0;
    std::vector<GVString> names = reader.MemberNames(16);
    names.push_back("GUI\\Missing.png");
    for (const GVString& name : names)
    {
        int length = -1;
        unsigned char* block = reader.Extract(name, &length);
        if (!block)
            continue;
        if (length < 0)
            std::abort();
        // Touch every byte so that a short block shows up under the sanitizers.
        unsigned sum = 0;
        for (int i = 0; i < length; ++i)
            sum += block[i];
        volatile unsigned sink = sum;
        (void)sink;
        std::free(block);
    }
    return 0;
}
