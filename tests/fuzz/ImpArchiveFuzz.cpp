// IMP archives of arbitrary bytes: probe, take the first member, and walk the
// whole directory; then the same once more with the header check made right,
// so that mutations reach the directory and the block decoders.
#include "engine/serialize/imp/ImpCrc32.h"
#include "engine/serialize/imp/ImpReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void Run(const uint8_t* data, size_t size)
{
    ImpReader_ProcessMemory(data, size, 1, nullptr, nullptr, nullptr);
    for (const char* name : {static_cast<const char*>(nullptr), "no such member"})
    {
        void* block = nullptr;
        int length = -1;
        if (ImpReader_ProcessMemory(data, size, 0, &block, name, &length) == 0 && block && length > 0)
        {
            // Every delivered byte must be readable.
            volatile uint8_t sink = static_cast<uint8_t*>(block)[length - 1];
            (void)sink;
        }
        std::free(block);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run(data, size);
    if (size >= 44 && std::memcmp(data, "IMP\n", 4) == 0)
    {
        std::vector<uint8_t> fixed(data, data + size);
        fixed[40] = 0;
        fixed[41] = 0;
        const uint16_t check = ImpCrc32::Check16(fixed.data(), 42);
        fixed[40] = static_cast<uint8_t>(check);
        fixed[41] = static_cast<uint8_t>(check >> 8);
        Run(fixed.data(), fixed.size());
    }
    return 0;
}
