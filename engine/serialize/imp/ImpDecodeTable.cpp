/*
 * Turns code lengths into canonical Huffman codes and lookup tables for the bit reader. Build
 * checks the lengths, has the codes assigned, sizes the second-level tables and only then fills in
 * the symbols, because the links must exist before long codes can be stored. A failed Build leaves
 * the table's former entries in place.
 */
#include "engine/serialize/imp/ImpDecodeTable.h"

namespace
{
uint16_t Reverse(uint16_t code, unsigned length)
{
    uint16_t r = 0;
    for (unsigned i = 0; i < length; ++i)
    {
        r = static_cast<uint16_t>((r << 1) | (code & 1));
        code >>= 1;
    }
    return r;
}
} // namespace

void ImpReader_AssignCodes(uint16_t* codes, const uint8_t* lengths, unsigned symbolCount)
{
    unsigned count[ImpDecodeTable::kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < symbolCount; ++s)
        if (lengths[s] <= ImpDecodeTable::kMaxCodeLength)
            ++count[lengths[s]];
    // Symbols without a code must not shift the first code of length 1.
    count[0] = 0;
    uint32_t next[ImpDecodeTable::kMaxCodeLength + 2] = {};
    uint32_t code = 0;
    for (unsigned len = 1; len <= ImpDecodeTable::kMaxCodeLength; ++len)
    {
        // The first code of a length follows the last shorter one, extended by a bit. Lengths {2,
        // 1, 2} give symbol 1 the code 0 and symbols 0 and 2 the codes 10 and 11, stored reversed
        // as 01 and 11.
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (unsigned s = 0; s < symbolCount; ++s)
    {
        unsigned len = lengths[s];
        codes[s] = 0;
        if (len != 0 && len <= ImpDecodeTable::kMaxCodeLength)
            codes[s] = Reverse(static_cast<uint16_t>(next[len]++), len);
    }
}

int ImpDecodeTable::Build(const uint8_t* lengths, unsigned symbolCount, unsigned directBits)
{
    unsigned count[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < symbolCount; ++s)
    {
        if (lengths[s] > kMaxCodeLength)
            return -3;
        ++count[lengths[s]];
    }
    // An over-full code would give two symbols the same bits.
    int64_t left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len)
    {
        // left counts the codes still free at this length: three codes of length 1 give 2 - 3 =
        // -1. A code with some left over is accepted, and its unused patterns stay empty entries.
        left = left * 2 - count[len];
        if (left < 0)
            return -3;
    }

    // Holds at most 512 symbols; likewise subBits limits directBits to 9.
    uint16_t codes[512];
    ImpReader_AssignCodes(codes, lengths, symbolCount);

    const uint32_t directSize = 1u << directBits;
    m_DirectBits = directBits;
    m_DirectMask = directSize - 1;
    m_Entries.assign(directSize, 0);

    // Width of each second-level table: the longest code that starts with its prefix.
    uint8_t subBits[512] = {};
    bool anyLong = false;
    for (unsigned s = 0; s < symbolCount; ++s)
    {
        unsigned len = lengths[s];
        if (len > directBits)
        {
            unsigned prefix = codes[s] & m_DirectMask;
            unsigned extra = len - directBits;
            if (extra > subBits[prefix])
                subBits[prefix] = static_cast<uint8_t>(extra);
            anyLong = true;
        }
    }
    if (anyLong)
    {
        for (uint32_t prefix = 0; prefix < directSize; ++prefix)
        {
            if (subBits[prefix] == 0)
                continue;
            uint32_t offset = static_cast<uint32_t>(m_Entries.size());
            m_Entries.resize(offset + (1u << subBits[prefix]), 0);
            // A link keeps the width of its second-level table in bits 24 to 28 and the table's
            // offset in the low 24 bits.
            m_Entries[prefix] = kLink | (uint32_t(subBits[prefix]) << 24) | offset;
        }
    }

    for (unsigned s = 0; s < symbolCount; ++s)
    {
        unsigned len = lengths[s];
        if (len == 0)
            continue;
        uint32_t entry = (uint32_t(len) << 24) | s;
        if (len <= directBits)
        {
            // The code fills the low len bits, so the entry is repeated for every value of the
            // bits above: a 3-bit code takes 64 of 512 slots.
            for (uint32_t i = codes[s]; i < directSize; i += 1u << len)
                m_Entries[i] = entry;
        }
        else
        {
            uint32_t link = m_Entries[codes[s] & m_DirectMask];
            uint32_t base = link & kValueMask;
            uint32_t width = 1u << ((link >> 24) & 31);
            // The entry keeps the full code length, so Decode consumes both levels at once.
            for (uint32_t i = codes[s] >> directBits; i < width; i += 1u << (len - directBits))
                m_Entries[base + i] = entry;
        }
    }
    return 0;
}
