#pragma once

#include <cstdint>
#include <vector>

class ImpBitWriter;

// Transmits code-length sets the way the reader expects them: a pre-code of 21
// lengths (5 bits each, zero runs in bijective base 2), then every length as a
// pre-code symbol relative to the previous set, with runs of zeros (17, 18)
// and of repeated lengths (19, 20).
class ImpCodeLengthWriter
{
public:
    // Chooses the symbols and the pre-code itself.
    static void Write(ImpBitWriter& bits, const std::vector<std::vector<uint8_t>>& sets);
    // Writes chosen pre-code lengths (21) and pre-code symbols as they are.
    static void WriteTokens(ImpBitWriter& bits, const std::vector<uint8_t>& preLengths,
                            const std::vector<uint8_t>& tokens);
    // Appends the digits of n ≥ 1 in bijective base 2 as symbols first + 0 (digit 1) and first + 1 (digit 2).
    static void Bijective(std::vector<uint8_t>& out, uint64_t n, uint8_t first);
};
