#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (reflected polynomial 0xEDB88320) of archive members,
// headers and directory entries, eight bytes per step over sliced tables.
class ImpCrc32
{
public:
    // Continues a running value that starts at 0xFFFFFFFF; the caller inverts
    // the final value.
    static uint32_t Update(uint32_t running, const void* bytes, size_t length);
    // The finished CRC-32 of one buffer.
    static uint32_t Of(const void* bytes, size_t length) { return ~Update(0xFFFFFFFFu, bytes, length); }
    // The 16-bit check of the format: the low half of the CRC-32.
    static uint16_t Check16(const void* bytes, size_t length) { return static_cast<uint16_t>(Of(bytes, length)); }
};

// The archive's name for the running update.
inline uint32_t ImpReader_UpdateCrc(const void* bytes, size_t length, uint32_t running)
{
    return ImpCrc32::Update(running, bytes, length);
}
