/*
 * Turns token choices into the bits of a Huffman-coded LZ77 block. The constructor writes the
 * header and builds the codes of the first set; tokens then go out with the codes of the current
 * set until EndOfSet moves on to the next. Match splits a length and a distance into symbols and
 * extra bits through static helpers, which an encoder can call beforehand to count the same
 * symbols. The repeat distances carry on from one set to the next.
 */
#include "tests/support/imp/ImpLzBlockAssembler.h"

#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpCodeLengthWriter.h"

#include <cassert>

namespace
{
// A set is one flat list: 288 literal and length symbols, then these tables at offsets 288, 330
// and 344, ending at 372.
constexpr unsigned kDistanceSizes[3] = {42, 14, 28};
constexpr uint32_t kLengthBase[20] = {11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
} // namespace

std::vector<uint8_t> ImpLzBlockAssembler::DefaultSet(uint64_t dataSize)
{
    std::vector<uint8_t> set(344, 0);
    // Symbol 256 gets no code because no set follows the default one, so EndOfSet would hit the
    // assert in Symbol.
    for (unsigned s = 0; s < 288; ++s)
        set[s] = s < 244 ? 8 : s < 256 ? 9 : s == 256 ? 0 : s <= 260 ? 9 : s <= 265 ? 10 : 11;
    // Both variants fill the code space exactly: 4/16 + 24/32 = 1 and 22/32 + 20/64 = 1.
    for (unsigned s = 0; s < 42; ++s)
        set[288 + s] = dataSize <= 8192 ? (s < 4 ? 4 : s < 28 ? 5 : 0) : (s < 22 ? 5 : 6);
    for (unsigned s = 0; s < 14; ++s)
        set[330 + s] = s < 2 ? 3 : 4;
    return set;
}

ImpLzBlockAssembler::ImpLzBlockAssembler(ImpBitWriter& bits, unsigned tables,
                                         const std::vector<std::vector<uint8_t>>& sets, uint64_t dataSize)
    : m_Bits(bits), m_Tables(tables), m_Sets(sets)
{
    bits.Put(tables, 2);
    bits.Put(static_cast<uint32_t>(sets.size()), 6);
    if (!sets.empty())
        ImpCodeLengthWriter::Write(bits, sets);
    else
        m_Sets.push_back(DefaultSet(dataSize));
    LoadSet(0);
}

void ImpLzBlockAssembler::LoadSet(size_t index)
{
    m_Set = index;
    // Past the last set the previous codes stay in use.
    if (index >= m_Sets.size())
        return;
    const std::vector<uint8_t>& set = m_Sets[index];
    m_Literals = ImpHuffmanCode::FromLengths(std::vector<uint8_t>(set.begin(), set.begin() + 288));
    size_t at = 288;
    for (unsigned t = 0; t < 3; ++t)
    {
        if (at + kDistanceSizes[t] <= set.size())
            m_Distances[t] = ImpHuffmanCode::FromLengths(
                std::vector<uint8_t>(set.begin() + static_cast<long>(at), set.begin() + static_cast<long>(at + kDistanceSizes[t])));
        at += kDistanceSizes[t];
    }
}

void ImpLzBlockAssembler::Symbol(unsigned literalSymbol)
{
    assert(m_Literals.Lengths[literalSymbol] != 0);
    m_Bits.PutCode(m_Literals.Codes[literalSymbol], m_Literals.Lengths[literalSymbol]);
}

void ImpLzBlockAssembler::DistanceSymbol(unsigned table, unsigned symbol)
{
    assert(m_Distances[table].Lengths[symbol] != 0);
    m_Bits.PutCode(m_Distances[table].Codes[symbol], m_Distances[table].Lengths[symbol]);
}

void ImpLzBlockAssembler::Extra(uint32_t value, unsigned count)
{
    m_Bits.Put(value, count);
}

void ImpLzBlockAssembler::EndOfSet()
{
    // The sign must go out with the old set's codes, so it comes before the load.
    Symbol(256);
    LoadSet(m_Set + 1);
}

void ImpLzBlockAssembler::Delta(unsigned distance)
{
    Symbol(287);
    Extra(distance, 3);
}

unsigned ImpLzBlockAssembler::LengthSymbolFor(uint32_t length, uint32_t& extra, unsigned& extraBits)
{
    extra = 0;
    extraBits = 0;
    // Lengths 2 to 10 become 257 to 265. A length of 1 would come out as 256, the end-of-set sign,
    // so callers must pass at least 2.
    if (length <= 10)
        return 255 + length;
    if (length >= 259)
    {
        extra = length - 259;
        extraBits = 15;
        return 286;
    }
    // Takes the largest base that fits: length 40 gives base 35 at i = 8, so symbol 274 with 3
    // extra bits holding 5.
    for (unsigned i = 20; i-- > 0;)
        if (kLengthBase[i] <= length)
        {
            extraBits = 1 + i / 4;
            extra = length - kLengthBase[i];
            return 266 + i;
        }
    return 0;
}

unsigned ImpLzBlockAssembler::TableFor(uint32_t length, unsigned tables)
{
    if (length == 2)
        return 1;
    if (length == 3 && tables == 3)
        return 2;
    return 0;
}

unsigned ImpLzBlockAssembler::DistanceSymbolFor(uint32_t distance, uint32_t& last, uint32_t& secondLast,
                                                uint32_t& extra, unsigned& extraBits)
{
    extra = 0;
    extraBits = 0;
    if (distance == last)
        return 0;
    if (distance == secondLast)
    {
        secondLast = last;
        last = distance;
        return 1;
    }
    // Distances 1 to 4 become symbols 2 to 5 and leave the two remembered distances alone.
    if (distance <= 4)
        return distance + 1;
    // Two symbols share each extra-bit count: distance 100 gives symbol 15, base 97, and 5 extra
    // bits holding 3. Symbol 41 ends at distance 1048576.
    for (unsigned s = 41; s >= 6; --s)
    {
        unsigned j = (s - 6) / 2;
        uint32_t base = ((s & 1) ? 3u << (j + 1) : 1u << (j + 2)) + 1;
        if (base <= distance)
        {
            extraBits = j + 1;
            extra = distance - base;
            secondLast = last;
            last = distance;
            return s;
        }
    }
    return 0;
}

void ImpLzBlockAssembler::Match(uint32_t length, uint32_t distance)
{
    uint32_t extra;
    unsigned extraBits;
    Symbol(LengthSymbolFor(length, extra, extraBits));
    // Must be written before the distance step reuses both variables.
    Extra(extra, extraBits);
    unsigned table = TableFor(length, m_Tables);
    unsigned symbol = DistanceSymbolFor(distance, m_Last, m_SecondLast, extra, extraBits);
    DistanceSymbol(table, symbol);
    Extra(extra, extraBits);
}
