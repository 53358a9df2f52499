/*
 * Computes a CRC-32 over a buffer in eight-byte steps and finishes the rest byte by byte, so data
 * may be split over calls at any point.
 */
#include "engine/serialize/imp/ImpCrc32.h"

#include <cstring>

namespace
{
struct SlicedTables
{
    uint32_t Table[8][256];

    SlicedTables()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            Table[0][i] = c;
        }
        // Table[t][i] is the contribution of byte i when t more bytes follow it, which lets eight
        // lookups be combined by XOR.
        for (int t = 1; t < 8; ++t)
            for (int i = 0; i < 256; ++i)
                Table[t][i] = (Table[t - 1][i] >> 8) ^ Table[0][Table[t - 1][i] & 0xFF];
    }
};

const SlicedTables& Tables()
{
    static const SlicedTables tables;
    return tables;
}
} // namespace

uint32_t ImpCrc32::Update(uint32_t running, const void* bytes, size_t length)
{
    const SlicedTables& s = Tables();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t c = running;
    while (length >= 8)
    {
        uint32_t lo;
        uint32_t hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The running value only overlaps the first four bytes. The lowest byte of lo has seven
        // bytes after it, hence Table[7].
        lo ^= c;
        c = s.Table[7][lo & 0xFF] ^ s.Table[6][(lo >> 8) & 0xFF] ^ s.Table[5][(lo >> 16) & 0xFF] ^ s.Table[4][lo >> 24] ^
            s.Table[3][hi & 0xFF] ^ s.Table[2][(hi >> 8) & 0xFF] ^ s.Table[1][(hi >> 16) & 0xFF] ^ s.Table[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    while (length--)
        c = s.Table[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}
