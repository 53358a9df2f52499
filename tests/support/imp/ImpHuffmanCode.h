#pragma once

#include <cstdint>
#include <vector>

// Canonical Huffman codes for test archives: lengths from symbol frequencies
// (limited to a maximum length) and the codes of a set of lengths, most
// significant bit first.
struct ImpHuffmanCode
{
    std::vector<uint8_t> Lengths;
    std::vector<uint32_t> Codes;

    static std::vector<uint8_t> LengthsFor(const std::vector<uint64_t>& frequencies, unsigned maxLength);
    static ImpHuffmanCode FromLengths(const std::vector<uint8_t>& lengths);
};
