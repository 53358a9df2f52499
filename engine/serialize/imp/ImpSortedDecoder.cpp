/*
 * Decodes one sorted block in three stages. It reads the code tables, rebuilds the last column of
 * the sorted rows from Huffman symbols, runs and a move-to-front list, then follows the rows to
 * recover the bytes from last to first. The column is built in destination itself and copied into
 * m_Vector before the output overwrites it. m_Vector only grows, so later blocks can reuse it.
 */
#include "engine/serialize/imp/ImpSortedDecoder.h"

#include "engine/serialize/imp/ImpBijectiveRun.h"
#include "engine/serialize/imp/ImpBitReader.h"
#include "engine/serialize/imp/ImpCodeLengths.h"
#include "engine/serialize/imp/ImpDecodeTable.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr unsigned kSortedSymbols = 258;
constexpr unsigned kEndOfRow = 257;
constexpr unsigned kGroupSize = 50;
// The selector list starts with six table numbers; a seventh table cannot be chosen.
constexpr unsigned kSelectorEntries = 6;
} // namespace

ImpSortedDecoder::~ImpSortedDecoder()
{
    std::free(m_Vector);
}

int ImpSortedDecoder::ImpReader_DecodeBlockB(ImpBitReader& bits, uint8_t* destination, size_t unpackedSize)
{
    bits.Refill();
    const uint8_t add = static_cast<uint8_t>(bits.Bits(8));
    const unsigned tableCount = bits.Bits(3);
    if (tableCount == 0)
        return -3;
    ImpDecodeTable tables[7];
    for (unsigned t = 0; t < tableCount; ++t)
    {
        uint8_t lengths[kSortedSymbols];
        if (ImpReader_ReadCodeLengths(bits, lengths, kSortedSymbols, 1, 0) != 0)
            return -3;
        if (tables[t].Build(lengths, kSortedSymbols, 9) != 0)
            return -3;
    }
    bits.AlignToByte();

    uint8_t selectors[kSelectorEntries] = {0, 1, 2, 3, 4, 5};
    uint8_t front[256];
    for (unsigned i = 0; i < 256; ++i)
        front[i] = static_cast<uint8_t>(i);
    uint32_t counts[256] = {};

    const size_t columnSize = unpackedSize + 1;
    uint8_t* const column = destination;
    size_t pos = 0;
    size_t primary = 0;
    bool primarySeen = false;
    ImpBijectiveRun run;
    unsigned groupLeft = 0;
    const ImpDecodeTable* table = nullptr;
    // Three bits allow seven tables but the list has six places, so both limits apply.
    const unsigned selectable = tableCount < kSelectorEntries ? tableCount : kSelectorEntries;

    while (pos < columnSize)
    {
        bits.Refill();
        if (bits.Exhausted())
            return -3;
        if (groupLeft == 0)
        {
            // The table is chosen by a count of 1 bits ended by a 0, then moved to the front. With
            // the list 0, 1, 2 the bits 110 choose table 2 and leave 2, 0, 1.
            unsigned k = 0;
            while (bits.Peek(1))
            {
                bits.Consume(1);
                if (++k >= selectable)
                    return -3;
            }
            bits.Consume(1);
            uint8_t chosen = selectors[k];
            std::memmove(selectors + 1, selectors, k);
            selectors[0] = chosen;
            table = &tables[chosen];
            groupLeft = kGroupSize;
            // The selector took up to six bits, so the reader is filled again before decoding.
            bits.Refill();
        }
        --groupLeft;
        int sym = table->Decode(bits);
        if (sym < 0)
            return -3;
        if (sym <= 1)
        {
            // Symbols 0 and 1 are digits of a run of the front byte. Each digit's bytes are
            // written at once, so nothing is left to flush when the run ends; a run too long is
            // cut at the column's end.
            uint64_t n = run.Add(static_cast<unsigned>(sym));
            if (n > columnSize - pos)
                n = columnSize - pos;
            const uint8_t b = front[0];
            std::memset(column + pos, b, static_cast<size_t>(n));
            counts[b] += static_cast<uint32_t>(n);
            pos += static_cast<size_t>(n);
            continue;
        }
        run = ImpBijectiveRun();
        if (static_cast<unsigned>(sym) == kEndOfRow)
        {
            if (primarySeen)
                return -3;
            primarySeen = true;
            primary = pos;
            // The marker's place gets a filler that is not counted, so counts add up to
            // unpackedSize.
            column[pos++] = 0;
            continue;
        }
        // Index 0 is expressed by runs, so symbols 2 to 256 stand for places 1 to 255.
        const unsigned at = static_cast<unsigned>(sym - 1);
        const uint8_t b = front[at];
        std::memmove(front + 1, front, at);
        front[0] = b;
        column[pos++] = b;
        ++counts[b];
    }
    if (!primarySeen)
        return -3;

    if (m_VectorSize < columnSize)
    {
        std::free(m_Vector);
        // Cleared before malloc, so that after a failure the next call allocates again.
        m_VectorSize = 0;
        m_Vector = static_cast<uint32_t*>(std::malloc(columnSize * sizeof(uint32_t)));
        if (!m_Vector)
            return -10;
        m_VectorSize = columnSize;
    }
    uint32_t* const vector = m_Vector;

    uint32_t next[256];
    // Row 0 belongs to the end marker, which sorts before every byte; the rows of the bytes start
    // at 1.
    uint32_t sum = 1;
    for (unsigned b = 0; b < 256; ++b)
    {
        next[b] = sum;
        sum += counts[b];
    }
    for (size_t i = 0; i < columnSize; ++i)
    {
        if (i == primary)
        {
            vector[i] = 0;
            continue;
        }
        const uint8_t b = column[i];
        // The top 8 bits hold the byte and the low 24 the row to visit next, so unpackedSize must
        // not exceed 0xFFFFFF.
        vector[i] = (uint32_t(b) << 24) | next[b]++;
    }
    uint32_t index = 0;
    // With add = 0, the column b, marker, a gives row 0 = (b, 2) and row 2 = (a, 1); the walk
    // writes b, then a before it, making "ab".
    for (size_t p = unpackedSize; p-- > 0;)
    {
        const uint32_t e = vector[index & 0xFFFFFF];
        destination[p] = static_cast<uint8_t>((e >> 24) + add);
        index = e;
    }
    return 0;
}
