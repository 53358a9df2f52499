#pragma once

#include <cstddef>
#include <cstdint>

class ImpBitReader;

// Decodes block-sorted blocks (method 2): Huffman-coded move-to-front symbols
// with runs, then the inverse of the sort. Keeps its vector between blocks.
class ImpSortedDecoder
{
public:
    ImpSortedDecoder() = default;
    ~ImpSortedDecoder();
    ImpSortedDecoder(const ImpSortedDecoder&) = delete;
    ImpSortedDecoder& operator=(const ImpSortedDecoder&) = delete;

    // destination holds unpackedSize + 1 bytes (the decoded column is built
    // there before the bytes replace it). 0, -3 for damaged data, -10 when
    // memory runs out.
    int ImpReader_DecodeBlockB(ImpBitReader& bits, uint8_t* destination, size_t unpackedSize);

private:
    uint32_t* m_Vector = nullptr;
    size_t m_VectorSize = 0;
};
