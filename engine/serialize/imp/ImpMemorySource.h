/*
 * Serves archive reads from the caller's buffer without owning it: View points straight into the
 * buffer, and ReadAt copies what View finds.
 */
#pragma once

#include "engine/serialize/imp/ImpSource.h"

#include <algorithm>
#include <cstring>

// An archive held in memory by the caller for the source's lifetime.
class ImpMemorySource final : public ImpSource
{
public:
    ImpMemorySource(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

    uint64_t Size() const override { return m_Size; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) override
    {
        size_t got = 0;
        const uint8_t* p = View(offset, count, m_Unused, got);
        // An empty result skips memcpy, which must not be given a null pointer even for zero
        // bytes.
        if (got)
            std::memcpy(buffer, p, got);
        return got;
    }
    const uint8_t* View(uint64_t offset, size_t count, std::vector<uint8_t>&, size_t& got) override
    {
        // Testing the offset first keeps the subtraction from wrapping. With size 100, offset 90
        // and count 32, got is 10.
        got = offset < m_Size ? static_cast<size_t>(std::min<uint64_t>(count, m_Size - offset)) : 0;
        return m_Data + (offset < m_Size ? offset : m_Size);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    std::vector<uint8_t> m_Unused;
};
