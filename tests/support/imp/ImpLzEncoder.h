#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ImpBitWriter;

// A greedy LZ77 encoder for test archives. It writes the body of a method 1
// block for window[history, history + size), with matches reaching back into
// the history, on the default set (setCount 0) or on sets of its own.
class ImpLzEncoder
{
public:
    struct Options
    {
        unsigned Tables = 2;
        unsigned SetCount = 1;
        unsigned ChainDepth = 16;
    };
    struct DeltaSwitch
    {
        uint32_t Offset = 0; // within the block
        uint8_t Distance = 0;
    };

    static void Encode(ImpBitWriter& bits, const uint8_t* window, size_t history, size_t size, const Options& options,
                       const std::vector<DeltaSwitch>& deltas = {});
};
