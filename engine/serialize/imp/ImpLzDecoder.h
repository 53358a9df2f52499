#pragma once

#include <cstddef>
#include <cstdint>

class ImpBitReader;
class ImpDeltaSegments;

// Decodes a Huffman-coded LZ77 block (methods 1 and 3) into window + history,
// its matches reaching back into the history. With segments, the block's delta
// switches are collected there and undone at the end; without, they are read
// and ignored. The window holds history + unpackedSize + 512 bytes. Returns the
// bytes produced (fewer than unpackedSize when the block's data ends early) or -3.
int ImpReader_DecodeBlock(ImpBitReader& bits, uint8_t* window, size_t history, size_t unpackedSize,
                          ImpDeltaSegments* segments);
