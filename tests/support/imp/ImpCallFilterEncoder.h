#pragma once

#include <cstdint>
#include <vector>

// The inverses of the reader's call-address filters: each relative operand
// after a byte 0xE8 becomes the absolute form the archive stores. A 0xE8 among
// the member's last 2 (16-bit) or 4 (32-bit) bytes stays as it is.
class ImpCallFilterEncoder
{
public:
    static std::vector<uint8_t> Encode16(const std::vector<uint8_t>& member);
    static std::vector<uint8_t> Encode32(const std::vector<uint8_t>& member);
};
