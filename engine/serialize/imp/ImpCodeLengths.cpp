/*
 * Fills the code-length sets that become the Huffman tables of a block, either with a fixed
 * default set or by decoding them from the block's bits. The decoded form starts with the lengths
 * of a small pre-code, whose symbols then give each length as a step from the set before, or as
 * runs of zeros or repeats. Sets lie back to back in one array and must be read in order, since
 * each leans on the one before.
 */
#include "engine/serialize/imp/ImpCodeLengths.h"

#include "engine/serialize/imp/ImpBijectiveRun.h"
#include "engine/serialize/imp/ImpBitReader.h"
#include "engine/serialize/imp/ImpDecodeTable.h"

#include <algorithm>
#include <cstring>

// Each table filled here is a complete code: the literal lengths, for one, add up to 244/256 +
// 12/512 + 4/512 + 5/1024 + 22/2048 = 1. Symbol 256 gets no code, so a block with this set ends by
// its size.
void ImpReader_DefaultLengths(uint8_t* lengths, uint64_t dataSize)
{
    uint8_t* lit = lengths;
    std::memset(lit, 8, 244);
    std::memset(lit + 244, 9, 12);
    lit[256] = 0;
    std::memset(lit + 257, 9, 4);
    std::memset(lit + 261, 10, 5);
    std::memset(lit + 266, 11, 22);
    uint8_t* d0 = lengths + kImpLiteralSymbols;
    // Symbol 27 reaches distance 6145 + 2047 = 8192, so small data can do without symbols 28 to
    // 41.
    if (dataSize <= 8192)
    {
        std::memset(d0, 4, 4);
        std::memset(d0 + 4, 5, 24);
        std::memset(d0 + 28, 0, 14);
    }
    else
    {
        std::memset(d0, 5, 22);
        std::memset(d0 + 22, 6, 20);
    }
    uint8_t* d1 = d0 + kImpDistanceSymbols[0];
    std::memset(d1, 3, 2);
    std::memset(d1 + 2, 4, 12);
}

int ImpReader_ReadCodeLengths(ImpBitReader& bits, uint8_t* lengths, unsigned setSize, unsigned setCount,
                              uint64_t dataSize)
{
    if (setCount == 0)
    {
        ImpReader_DefaultLengths(lengths, dataSize);
        return 0;
    }

    uint8_t pre[kImpPreCodeSymbols] = {};
    {
        unsigned i = 0;
        ImpBijectiveRun zeros;
        while (i < kImpPreCodeSymbols)
        {
            unsigned v = bits.Bits(5);
            // 0 and 1 are run digits, 2 to 17 stand for lengths 1 to 16. Digits 0 then 1 skip 1 +
            // 4 = 5 symbols.
            if (v <= 1)
            {
                uint64_t n = std::min<uint64_t>(zeros.Add(v), kImpPreCodeSymbols - i);
                i += static_cast<unsigned>(n); // the lengths are already 0
                continue;
            }
            if (v > 17)
                return -3;
            pre[i++] = static_cast<uint8_t>(v - 1);
            zeros = ImpBijectiveRun();
        }
    }
    ImpDecodeTable preTable;
    if (preTable.Build(pre, kImpPreCodeSymbols, 6) != 0)
        return -3;

    const uint64_t total = uint64_t(setSize) * setCount;
    uint64_t pos = 0;
    unsigned running = 0;
    ImpBijectiveRun zeros;
    ImpBijectiveRun repeats;
    auto previous = [&](uint64_t at) -> unsigned { return at >= setSize ? lengths[at - setSize] : 0; };
    while (pos < total)
    {
        bits.Refill();
        if (bits.Exhausted())
            return -3;
        int sym = preTable.Decode(bits);
        if (sym < 0)
            return -3;
        if (sym <= 16)
        {
            unsigned prev = previous(pos);
            unsigned reference = prev != 0 ? prev : running;
            // Steps wrap modulo 17, so lengths can also fall: from 8, symbol 16 gives 24 % 17 = 7.
            running = (reference + static_cast<unsigned>(sym)) % 17;
            lengths[pos++] = static_cast<uint8_t>(running);
            zeros = ImpBijectiveRun();
            repeats = ImpBijectiveRun();
        }
        else if (sym <= 18)
        {
            // A zero run leaves running as it was, for the next step to build on.
            uint64_t n = std::min<uint64_t>(zeros.Add(static_cast<unsigned>(sym - 17)), total - pos);
            std::memset(lengths + pos, 0, static_cast<size_t>(n));
            pos += n;
            repeats = ImpBijectiveRun();
        }
        else
        {
            uint64_t n = std::min<uint64_t>(repeats.Add(static_cast<unsigned>(sym - 19)), total - pos);
            for (uint64_t k = 0; k < n; ++k)
            {
                // A repeat takes the previous set's length at the same position, and the running
                // length where that is 0.
                unsigned prev = previous(pos);
                if (prev != 0)
                    running = prev;
                lengths[pos++] = static_cast<uint8_t>(running);
            }
            zeros = ImpBijectiveRun();
        }
    }
    for (uint64_t i = 0; i < total; ++i)
        if (lengths[i] > 16)
            return -3;
    return 0;
}
