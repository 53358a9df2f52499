// Opens arbitrary bytes as a zip archive and takes out its members by name, as
// the files manager would: nothing may crash, read outside the input or hand
// out a block of another size than reported.
#include "engine/serialize/zip/GVZipReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void Check(unsigned char* block, int length)
{
    if (!block)
        return;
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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SERIALIZE::GVZipReader reader;
    if (!reader.OpenMemory(data, size))
        return 0;
    std::vector<GVString> names = reader.MemberNames(16);
    names.push_back("GUI\\Missing.png");
    // Members by name, and the same through the index of directory positions.
    SERIALIZE::GVZipReader::MemberIndex index;
    reader.BuildIndex(index);
    for (const GVString& name : names)
    {
        int length = -1;
        unsigned char* block = reader.Extract(name, &length);
        Check(block, length);
        const auto position = index.find(SERIALIZE::GVZipReader::IndexKey(name));
        if (position == index.end())
            continue;
        length = -1;
        block = reader.ExtractAt(position->second, &length);
        Check(block, length);
    }
    return 0;
}
