/*
 * Decodes one block of literals and matches into the window, right after the history that matches
 * may refer to. The block's header picks the number of distance tables and code-length sets; the
 * tables are then rebuilt from the next set whenever an end symbol is met. Delta segments are only
 * noted while decoding and undone over the window at the end, because matches copy bytes in their
 * delta-coded form.
 */
#include "engine/serialize/imp/ImpLzDecoder.h"

#include "engine/serialize/imp/ImpBitReader.h"
#include "engine/serialize/imp/ImpCodeLengths.h"
#include "engine/serialize/imp/ImpDecodeTable.h"
#include "engine/serialize/imp/ImpDeltaSegments.h"

#include <cstring>
#include <vector>

namespace
{
constexpr uint16_t kLengthBase[20] = {11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};

struct DistanceCode
{
    uint32_t Base[42];
    uint8_t Extra[42];
    DistanceCode()
    {
        for (unsigned s = 0; s < 6; ++s)
        {
            Base[s] = 0;
            Extra[s] = 0;
        }
        for (unsigned s = 6; s < 42; ++s)
        {
            unsigned j = (s - 6) / 2;
            // Two symbols share each number of extra bits: symbol 6 covers 5 to 6, symbol 7 covers
            // 7 to 8 and symbol 8 covers 9 to 12. The last, 41, reaches 786433 + 262143 = 1048576.
            Base[s] = ((s & 1) ? 3u << (j + 1) : 1u << (j + 2)) + 1;
            Extra[s] = static_cast<uint8_t>(j + 1);
        }
    }
};
const DistanceCode kDistance;

// Copies a match of distance ≥ 8 eight bytes at a time; the window's spare
// bytes take the overshoot past the block's end.
inline void CopyFar(uint8_t* out, const uint8_t* from, size_t length)
{
    uint8_t* end = out + length;
    do
    {
        std::memcpy(out, from, 8);
        out += 8;
        from += 8;
    } while (out < end);
}
} // namespace

// The window needs room for history + unpackedSize bytes and 7 more, as CopyFar writes in whole
// steps of eight. Returns -3 for a malformed block, otherwise the number of bytes produced, which
// is below unpackedSize when the data breaks off early.
int ImpReader_DecodeBlock(ImpBitReader& bits, uint8_t* window, size_t history, size_t unpackedSize,
                          ImpDeltaSegments* segments)
{
    if (segments)
        segments->Clear();
    bits.Refill();
    const unsigned tables = bits.Bits(2);
    if (tables == 0)
        return -3;
    const unsigned setSize = tables == 3 ? kImpSetSizeLong : kImpSetSizeShort;
    const unsigned setCount = bits.Bits(6);
    // Without transmitted sets the default set has no lengths for table 2.
    if (setCount == 0 && tables == 3)
        return -3;
    std::vector<uint8_t> lengths(size_t(setSize) * (setCount ? setCount : 1));
    if (ImpReader_ReadCodeLengths(bits, lengths.data(), setSize, setCount, uint64_t(history) + unpackedSize) != 0)
        return -3;

    ImpDecodeTable literals;
    ImpDecodeTable distances[3];
    auto loadSet = [&](unsigned set) -> int {
        const uint8_t* l = lengths.data() + size_t(set) * setSize;
        if (literals.Build(l, kImpLiteralSymbols, 9) != 0)
            return -3;
        const uint8_t* d = l + kImpLiteralSymbols;
        for (unsigned t = 0; t < tables; ++t)
        {
            if (distances[t].Build(d, kImpDistanceSymbols[t], 7) != 0)
                return -3;
            d += kImpDistanceSymbols[t];
        }
        return 0;
    };
    const unsigned usableSets = setCount ? setCount : 1;
    unsigned set = 0;
    if (loadSet(set) != 0)
        return -3;

    uint8_t* const start = window + history;
    uint8_t* const end = start + unpackedSize;
    uint8_t* out = start;
    uint32_t last = 0;
    uint32_t secondLast = 0;

    while (out < end)
    {
        bits.Refill();
        if (bits.Exhausted())
            break;
        int sym = literals.Decode(bits);
        if (sym < 256)
        {
            if (sym < 0)
                break;
            *out++ = static_cast<uint8_t>(sym);
            // A second literal while the buffer still holds enough bits.
            if (out < end)
            {
                // No refill is needed: of at least 56 bits the first literal took at most 16.
                int next = literals.Decode(bits);
                if (next >= 0 && next < 256)
                {
                    *out++ = static_cast<uint8_t>(next);
                    continue;
                }
                if (next < 0)
                    break;
                sym = next;
                // A match or a segment reads extra bits next, after two codes have already been
                // taken.
                bits.Refill();
            }
            else
            {
                break;
            }
        }
        if (sym == 256)
        {
            // With two sets, the first end symbol loads set 1 and the second ends the block.
            if (++set >= usableSets)
                break;
            if (loadSet(set) != 0)
                return -3;
            continue;
        }
        if (sym == 287)
        {
            // The bits are consumed even without a segment list, to keep the reader in step.
            uint8_t d = static_cast<uint8_t>(bits.Bits(3));
            if (segments && !segments->Append(static_cast<uint32_t>(out - window), d))
                return -3;
            continue;
        }

        size_t length;
        if (sym <= 265)
            length = static_cast<size_t>(sym - 255);
        else if (sym <= 285)
        {
            unsigned i = static_cast<unsigned>(sym - 266);
            // Four symbols share each number of extra bits: symbol 266 gives 11 to 12, symbol 285
            // gives 227 + 0 to 31, up to 258.
            length = kLengthBase[i] + bits.Bits(1 + i / 4);
        }
        else
            length = 259 + bits.Bits(15);

        unsigned table = 0;
        if (length == 2)
        {
            // Blocks with one distance table do not build table 1.
            if (tables < 2)
                return -3;
            table = 1;
        }
        else if (length == 3 && tables == 3)
            table = 2;

        // A distance can take 16 + 18 = 34 bits, more than may be left after a long length.
        bits.Refill();
        int dsym = distances[table].Decode(bits);
        if (dsym < 0)
            break;
        uint32_t distance;
        if (dsym == 0)
            distance = last;
        else if (dsym == 1)
        {
            // Swaps the two remembered distances: with last 100 and secondLast 40, the match uses
            // 40 and 100 becomes secondLast.
            distance = secondLast;
            secondLast = last;
            last = distance;
        }
        else if (dsym <= 5)
            distance = static_cast<uint32_t>(dsym - 1);
        else
        {
            distance = kDistance.Base[dsym] + bits.Bits(kDistance.Extra[dsym]);
            secondLast = last;
            last = distance;
        }
        // Both remembered distances start at 0 in each block, so a repeat needs an earlier coded
        // distance.
        if (distance == 0)
            return -3;
        // A match from before the window's start adds no bytes, though its distance stays
        // remembered.
        if (distance > static_cast<size_t>(out - window))
            continue;
        if (length > static_cast<size_t>(end - out))
            length = static_cast<size_t>(end - out);
        const uint8_t* from = out - distance;
        // Nearer matches may read bytes they have just written: distance 1 repeats the last byte,
        // so these go byte by byte.
        if (distance >= 8)
            CopyFar(out, from, length);
        else
            for (size_t k = 0; k < length; ++k)
                out[k] = from[k];
        out += length;
    }

    const size_t produced = static_cast<size_t>(out - start);
    if (segments && !segments->Empty())
        ImpReader_DeltaDecode(window, *segments, history + produced);
    return static_cast<int>(produced);
}
