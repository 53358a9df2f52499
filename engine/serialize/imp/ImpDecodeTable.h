#pragma once

#include "engine/serialize/imp/ImpBitReader.h"

#include <cstdint>
#include <vector>

// A canonical Huffman decoder: a direct table indexed by the next k bits, and
// for longer codes second-level tables hanging off the direct entries. Every
// entry holds the symbol and the number of bits its code takes; an entry of
// length 0 is empty (no code of the table starts with those bits).
class ImpDecodeTable
{
public:
    static constexpr unsigned kMaxCodeLength = 16;

    // Builds from code lengths 0 (no code) to 16. -3 when the lengths describe
    // an over-full code or a length above 16.
    int Build(const uint8_t* lengths, unsigned symbolCount, unsigned directBits);

    // Decodes one symbol; the caller has made at least 16 bits valid. -1 for an
    // empty entry (nothing is consumed then).
    int Decode(ImpBitReader& bits) const
    {
        uint64_t buffer = bits.Buffer();
        uint32_t e = m_Entries[buffer & m_DirectMask];
        if (e & kLink)
            e = m_Entries[(e & kValueMask) + ((buffer >> m_DirectBits) & ((1u << ((e >> 24) & 31)) - 1))];
        unsigned length = (e >> 24) & 31;
        if (length == 0)
            return -1;
        bits.Consume(length);
        return static_cast<int>(e & kValueMask);
    }

private:
    static constexpr uint32_t kLink = 0x80000000u;
    static constexpr uint32_t kValueMask = 0x00FFFFFFu;

    std::vector<uint32_t> m_Entries;
    unsigned m_DirectBits = 0;
    uint32_t m_DirectMask = 0;
};

// Canonical codes in the order of DEFLATE, each bit-reversed over its length
// because the bits arrive least significant first.
void ImpReader_AssignCodes(uint16_t* codes, const uint8_t* lengths, unsigned symbolCount);
