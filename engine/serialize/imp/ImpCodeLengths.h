#pragma once

#include <cstddef>
#include <cstdint>

class ImpBitReader;

// Code-length sets of the Huffman blocks: the transmitted form (a pre-code,
// then lengths relative to the previous set, with runs) and the default set.
constexpr unsigned kImpLiteralSymbols = 288;
constexpr unsigned kImpDistanceSymbols[3] = {42, 14, 28};
constexpr unsigned kImpPreCodeSymbols = 21;
constexpr unsigned kImpSetSizeShort = 344; // literal/length + distance tables 0 and 1
constexpr unsigned kImpSetSizeLong = 372;  // ... and distance table 2

// Reads setCount sets of setSize lengths each, one after another, into
// lengths; a set count of 0 stores the default set. 0 or -3.
int ImpReader_ReadCodeLengths(ImpBitReader& bits, uint8_t* lengths, unsigned setSize, unsigned setCount,
                              uint64_t dataSize);
// The default set (344 lengths); dataSize chooses the distance-table-0 row.
void ImpReader_DefaultLengths(uint8_t* lengths, uint64_t dataSize);
