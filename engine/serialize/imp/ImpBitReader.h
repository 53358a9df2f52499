#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Least-significant-bit-first reader over the bytes of one block. Past the end
// of those bytes it supplies zero bits and remembers that it did, so a decoder
// of damaged data can stop instead of running on (Exhausted).
class ImpBitReader
{
public:
    void Reset(const uint8_t* data, size_t size)
    {
        m_Start = data;
        m_Pos = data;
        m_End = data + size;
        m_Buffer = 0;
        m_Count = 0;
        m_PadBits = 0;
    }

    // Makes at least 56 bits valid.
    void Refill()
    {
        if (m_End - m_Pos >= 8)
        {
            uint64_t word;
            std::memcpy(&word, m_Pos, 8);
            m_Buffer |= word << m_Count;
            m_Pos += (63 - m_Count) >> 3;
            m_Count |= 56;
        }
        else
        {
            RefillSlow();
        }
    }

    // The buffer's low bits; valid up to the count made valid by Refill.
    uint64_t Buffer() const { return m_Buffer; }
    uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(m_Buffer & ((uint64_t(1) << n) - 1)); }
    void Consume(unsigned n)
    {
        m_Buffer >>= n;
        m_Count -= n;
    }
    // Reads n ≤ 32 bits.
    uint32_t Bits(unsigned n)
    {
        if (m_Count < n)
            Refill();
        uint32_t v = Peek(n);
        Consume(n);
        return v;
    }

    // True once a bit beyond the block's bytes has been consumed.
    bool Exhausted() const { return m_PadBits > m_Count; }
    uint64_t ConsumedBits() const { return uint64_t(m_Pos - m_Start) * 8 + m_PadBits - m_Count; }
    void AlignToByte()
    {
        unsigned drop = static_cast<unsigned>((8 - (ConsumedBits() & 7)) & 7);
        if (m_Count < drop)
            Refill();
        Consume(drop);
    }

private:
    void RefillSlow()
    {
        while (m_Count <= 56)
        {
            uint64_t byte = 0;
            if (m_Pos < m_End)
                byte = *m_Pos++;
            else
                m_PadBits += 8;
            m_Buffer |= byte << m_Count;
            m_Count += 8;
        }
    }

    const uint8_t* m_Start = nullptr;
    const uint8_t* m_Pos = nullptr;
    const uint8_t* m_End = nullptr;
    uint64_t m_Buffer = 0;
    unsigned m_Count = 0;
    unsigned m_PadBits = 0;
};
