#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ImpBitWriter;

// A block-sorting encoder for test archives: the sort of all rotations with
// an end-of-row sign, move-to-front with runs, and up to six Huffman tables
// chosen per group of 50 symbols. Writes the body of a method 2 block.
class ImpSortedEncoder
{
public:
    static void Encode(ImpBitWriter& bits, const uint8_t* data, size_t size, unsigned tableCount, uint8_t add = 0);

    // The last column of the sorted rotations; the end-of-row sign is stored
    // as 0 at *primary.
    static std::vector<uint8_t> Transform(const uint8_t* data, size_t size, size_t* primary);
};
