#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of an archive, read at absolute offsets: a file on disk or a block
// already in memory.
class ImpSource
{
public:
    virtual ~ImpSource() = default;

    virtual uint64_t Size() const = 0;
    // Copies up to count bytes from offset; returns the bytes copied.
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
    // Points at up to count bytes from offset (inside the source when it is in
    // memory, else in scratch); stores how many through got.
    virtual const uint8_t* View(uint64_t offset, size_t count, std::vector<uint8_t>& scratch, size_t& got) = 0;
};
