/*
 * Rewrites the operands after 0xE8 bytes in a copy of the member, keeping its length. The scan
 * steps over each operand it has handled, so a 0xE8 inside one does not start another.
 */
#include "tests/support/imp/ImpCallFilterEncoder.h"

#include <cstring>

std::vector<uint8_t> ImpCallFilterEncoder::Encode16(const std::vector<uint8_t>& member)
{
    std::vector<uint8_t> out = member;
    const size_t size = out.size();
    for (size_t i = 0; i + 2 < size;)
    {
        if (out[i++] != 0xE8)
            continue;
        const uint32_t q = static_cast<uint32_t>(i);
        uint32_t y = out[i] | (uint32_t(out[i + 1]) << 8);
        // The sum wraps at 16 bits: operand 0xF005 at offset 0x1000 becomes 0x0005.
        uint32_t x = (y + q) & 0xFFFF;
        out[i] = static_cast<uint8_t>(x);
        out[i + 1] = static_cast<uint8_t>(x >> 8);
        i += 2;
    }
    return out;
}

std::vector<uint8_t> ImpCallFilterEncoder::Encode32(const std::vector<uint8_t>& member)
{
    std::vector<uint8_t> out = member;
    const int64_t size = static_cast<int64_t>(out.size());
    for (size_t i = 0; static_cast<int64_t>(i) + 4 < size;)
    {
        if (out[i++] != 0xE8)
            continue;
        const int64_t q = static_cast<int64_t>(i);
        int32_t raw;
        std::memcpy(&raw, out.data() + i, 4);
        const int64_t y = raw;
        int64_t x = y;
        // Targets inside the member become absolute. The values this displaces move to -q..-1,
        // which keeps the mapping reversible: with size 100 and q = 10, 20 becomes 30 and 95
        // becomes -6.
        if (y >= -q && y < size - q)
            x = y + q;
        else if (y >= size - q && y <= size - 1)
            x = size - q - y - 1;
        const uint32_t stored = static_cast<uint32_t>(x);
        std::memcpy(out.data() + i, &stored, 4);
        i += 4;
    }
    return out;
}
