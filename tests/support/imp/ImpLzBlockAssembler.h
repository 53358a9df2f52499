#pragma once

#include "tests/support/imp/ImpHuffmanCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ImpBitWriter;

// Writes the body of a Huffman-coded LZ77 block symbol by symbol: the table
// count, the code-length sets (or none, for the default set), then whatever
// tokens the caller chooses. Match picks the length and distance symbols the
// reader expects, including the repeat distances; Symbol and DistanceSymbol
// write raw symbols, so damaged or unusual streams can be built too.
class ImpLzBlockAssembler
{
public:
    // sets empty: the default set for dataSize (history + block size).
    ImpLzBlockAssembler(ImpBitWriter& bits, unsigned tables, const std::vector<std::vector<uint8_t>>& sets,
                        uint64_t dataSize);

    static unsigned SetSize(unsigned tables) { return tables == 3 ? 372 : 344; }
    static std::vector<uint8_t> DefaultSet(uint64_t dataSize);

    void Literal(uint8_t byte) { Symbol(byte); }
    void EndOfSet();
    void Delta(unsigned distance);
    void Match(uint32_t length, uint32_t distance);

    void Symbol(unsigned literalSymbol);
    void DistanceSymbol(unsigned table, unsigned symbol);
    void Extra(uint32_t value, unsigned count);

    // The distance symbol Match would write (and the extra bits), given the
    // last two distances; updates them as the reader does.
    static unsigned DistanceSymbolFor(uint32_t distance, uint32_t& last, uint32_t& secondLast, uint32_t& extra,
                                      unsigned& extraBits);
    static unsigned LengthSymbolFor(uint32_t length, uint32_t& extra, unsigned& extraBits);
    static unsigned TableFor(uint32_t length, unsigned tables);

private:
    void LoadSet(size_t index);

    ImpBitWriter& m_Bits;
    unsigned m_Tables;
    std::vector<std::vector<uint8_t>> m_Sets;
    size_t m_Set = 0;
    ImpHuffmanCode m_Literals;
    ImpHuffmanCode m_Distances[3];
    uint32_t m_Last = 0;
    uint32_t m_SecondLast = 0;
};
