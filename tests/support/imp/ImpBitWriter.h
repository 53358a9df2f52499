/*
 * Collects bits into bytes, filling each byte from its lowest bit up. Writing goes through PutBit,
 * the one place that adds bytes, so Patch can only change bits that are already there.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Least-significant-bit-first writer of test archives.
class ImpBitWriter
{
public:
    // Put(6, 3) writes 0, 1, 1, whereas PutCode(6, 3) writes 1, 1, 0. The count must not exceed
    // 32.
    void Put(uint32_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            PutBit((value >> i) & 1);
    }
    void PutBit(unsigned bit)
    {
        if ((m_Bits & 7) == 0)
            m_Bytes.push_back(0);
        if (bit)
            m_Bytes.back() |= static_cast<uint8_t>(1u << (m_Bits & 7));
        ++m_Bits;
    }
    // Writes a Huffman code that is stored most significant bit first.
    void PutCode(uint32_t code, unsigned length)
    {
        for (unsigned i = length; i-- > 0;)
            PutBit((code >> i) & 1);
    }
    // 13 becomes 16 and 16 stays. The skipped bits already exist as zeros in the last byte.
    void AlignToByte() { m_Bits = (m_Bits + 7) & ~size_t(7); }
    // Overwrites count bits at bit position at.
    void Patch(size_t at, uint32_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i, ++at)
        {
            // Clears bits as well as setting them, so the old value does not matter.
            uint8_t mask = static_cast<uint8_t>(1u << (at & 7));
            if ((value >> i) & 1)
                m_Bytes[at >> 3] |= mask;
            else
                m_Bytes[at >> 3] &= static_cast<uint8_t>(~mask);
        }
    }
    size_t BitCount() const { return m_Bits; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Bits = 0;
};
