/*
 * Builds one member's bytes in a malloc'ed block that grows as they arrive. Begin starts a member,
 * Deliver takes its bytes in order, and TakeBlock gives the block away. Unfiltered bytes go
 * straight to Emit; the others pass through ImpReader_StageOutput, which runs one of the two
 * filters and keeps back a cut operand in m_Tail for the next call. Both paths meet in Emit, so
 * the CRC covers the bytes as they are stored, after filtering.
 */
#include "engine/serialize/imp/ImpMemberOutput.h"

#include "engine/serialize/imp/ImpCrc32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint8_t kCall = 0xE8;
// Filtered bytes are gathered before each write, so a slow output sees few writes.
constexpr size_t kChunk16 = 16381;
// Each limit plus the spare bytes of its buffer makes 16384. The loop starts a step with used
// below the limit and adds at most 5 bytes here (3 in the 16-bit filter), so used peaks at 16383.
constexpr size_t kChunk32 = 16379;
} // namespace

ImpMemberOutput::~ImpMemberOutput()
{
    std::free(m_Block);
}

bool ImpMemberOutput::Begin(uint64_t memberSize, Filter filter)
{
    // A block that was not taken is dropped here, so one object can serve several members in turn.
    std::free(m_Block);
    m_Block = nullptr;
    m_Size = memberSize;
    m_Capacity = 0;
    m_Written = 0;
    m_Crc = 0xFFFFFFFFu;
    m_Filter = filter;
    m_TailCount = 0;
    // An empty member is still a block of its own.
    return Reserve(std::min<uint64_t>(memberSize, 1 << 16));
}

void* ImpMemberOutput::TakeBlock()
{
    void* block = m_Block;
    // Ownership leaves with the pointer: the destructor then frees null, which does nothing. Begin
    // has to run before the next member, as m_Written still holds the old count.
    m_Block = nullptr;
    m_Capacity = 0;
    return block;
}

bool ImpMemberOutput::Reserve(uint64_t total)
{
    // Requests are cut to the member's size, so asking for too much is no error here;
    // ImpReader_WriteOutput finds the overrun instead.
    total = std::min(total, m_Size);
    if (m_Block && total <= m_Capacity)
        return true;
    // Doubling keeps the number of copies low, and the member's size caps it: for 200000 bytes the
    // capacity goes 65536, 131072, 200000. The 1 gives an empty member a real block.
    uint64_t capacity = std::max<uint64_t>({total, m_Capacity * 2, 1});
    capacity = std::min(capacity, std::max<uint64_t>(m_Size, 1));
    if (capacity > SIZE_MAX / 2)
        return false;
    // When realloc fails the old block stays valid and owned by m_Block, so it must not be
    // overwritten before the check.
    void* grown = std::realloc(m_Block, static_cast<size_t>(capacity));
    if (!grown)
        return false;
    m_Block = static_cast<uint8_t*>(grown);
    m_Capacity = capacity;
    return true;
}

bool ImpMemberOutput::Emit(const uint8_t* bytes, size_t count)
{
    m_Crc = ImpCrc32::Update(m_Crc, bytes, count);
    return ImpReader_WriteOutput(bytes, count) == count;
}

size_t ImpMemberOutput::ImpReader_WriteOutput(const uint8_t* bytes, size_t count)
{
    // m_Written cannot pass m_Size, because n is cut to the room left; the subtraction therefore
    // does not wrap.
    uint64_t room = m_Size - m_Written;
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, room));
    if (!Reserve(m_Written + n))
        return 0;
    std::memcpy(m_Block + m_Written, bytes, n);
    m_Written += n;
    return n;
}

int ImpMemberOutput::Deliver(const uint8_t* bytes, size_t count, uint64_t position, bool final)
{
    // The 8 covers bytes waiting in m_Tail, which are written along with the new ones. Reserving
    // first lets a lack of memory return -10 rather than look like a short write.
    if (!Reserve(m_Written + count + 8))
        return -10;
    if (m_Filter == Filter::None)
        return Emit(bytes, count) ? 0 : -6;
    return ImpReader_StageOutput(bytes, count, position, final);
}

int ImpMemberOutput::ImpReader_StageOutput(const uint8_t* bytes, size_t count, uint64_t position, bool final)
{
    const size_t width = m_Filter == Filter::Call16 ? 2 : 4;
    auto filter = [&](const uint8_t* data, size_t n, size_t available, uint64_t at) {
        return m_Filter == Filter::Call16 ? ImpReader_E8Filter16(data, n, available, at)
                                          : ImpReader_E8Filter32(data, n, available, at);
    };

    uint8_t joined[16];
    const uint8_t* data = bytes;
    size_t n = count;
    uint64_t at = position;
    if (m_TailCount > 0)
    {
        // The tail begins with an 0xE8 and holds at most width bytes. New bytes fill it up to 8,
        // enough for an operand of any opcode in it.
        const size_t pending = m_TailCount;
        const size_t take = std::min(sizeof(m_Tail) - pending, count);
        std::memcpy(m_Tail + pending, bytes, take);
        m_TailCount = 0;
        if (pending + take < sizeof(m_Tail))
        {
            // Too little new data to complete an operand: go on with all of it.
            std::memcpy(joined, m_Tail, pending + take);
            // The bytes move to joined because the end of this method copies into m_Tail again,
            // and source and target must not overlap.
            data = joined;
            n = pending + take;
            at = position - pending;
        }
        else
        {
            // Only the pending bytes are searched for opcodes; the new ones serve as operands.
            // With 2 bytes pending and a 4-byte operand, the filter ends at index 5 and returns 3,
            // so the main pass skips 3 new bytes.
            int beyond = filter(m_Tail, pending, sizeof(m_Tail), position - pending);
            if (beyond < 0)
                return beyond;
            data += beyond;
            n -= static_cast<size_t>(beyond);
            at += static_cast<uint64_t>(beyond);
        }
    }

    // An opcode in this range has its whole operand in the data. With n = 10 and width 4, an 0xE8
    // at index 5 has bytes 6 to 9, while one at index 6 has only three.
    const size_t filtered = n > width ? n - width : 0;
    int beyond = filter(data, filtered, n, at);
    if (beyond < 0)
        return beyond;
    size_t i = filtered + static_cast<size_t>(beyond);
    const size_t passFrom = i;
    // The last bytes pass unchanged up to the first 0xE8, whose operand is incomplete. On the
    // final call nothing can complete it, so the rest passes as well.
    while (i < n && (final || data[i] != kCall))
        ++i;
    if (!Emit(data + passFrom, i - passFrom))
        return -6;
    m_TailCount = n - i;
    std::memcpy(m_Tail, data + i, m_TailCount);
    return 0;
}

int ImpMemberOutput::ImpReader_E8Filter16(const uint8_t* bytes, size_t count, size_t available, uint64_t position)
{
    uint8_t chunk[kChunk16 + 3];
    size_t used = 0;
    size_t i = 0;
    auto flush = [&]() {
        const bool whole = Emit(chunk, used);
        used = 0;
        return whole;
    };
    while (i < count)
    {
        const uint8_t b = bytes[i++];
        chunk[used++] = b;
        if (b == kCall && i + 2 <= available)
        {
            // q is the member position of the operand, not of the opcode. With q = 0x0105 and a
            // stored 0x0100, the result wraps to 0xFFFB.
            const uint64_t q = position + i;
            uint32_t x = bytes[i] | (uint32_t(bytes[i + 1]) << 8);
            uint32_t y = static_cast<uint32_t>((x - q) & 0xFFFF);
            chunk[used++] = static_cast<uint8_t>(y);
            chunk[used++] = static_cast<uint8_t>(y >> 8);
            i += 2;
        }
        if (used >= kChunk16 && !flush())
            return -6;
    }
    if (!flush())
        return -6;
    // Up to 2 bytes of an operand may lie past count; the caller must skip them.
    return static_cast<int>(i - count);
}

int ImpMemberOutput::ImpReader_E8Filter32(const uint8_t* bytes, size_t count, size_t available, uint64_t position)
{
    uint8_t chunk[kChunk32 + 5];
    size_t used = 0;
    size_t i = 0;
    const int64_t size = static_cast<int64_t>(m_Size);
    auto flush = [&]() {
        const bool whole = Emit(chunk, used);
        used = 0;
        return whole;
    };
    while (i < count)
    {
        const uint8_t b = bytes[i++];
        chunk[used++] = b;
        if (b == kCall && i + 4 <= available)
        {
            const int64_t q = static_cast<int64_t>(position + i);
            uint32_t raw;
            // The operand may be unaligned, hence memcpy; it is read and written in the machine's
            // own byte order.
            std::memcpy(&raw, bytes + i, 4);
            const int64_t x = static_cast<int32_t>(raw);
            int64_t y = x;
            // The two cases map the range from -q to size - 1 onto itself, one to one; other
            // values stay as they are. With size 1000 and q = 101, a stored 500 becomes 399 and a
            // stored -1 becomes 899.
            if (x >= 0 && x < size)
                y = x - q;
            else if (x < 0 && x >= -q)
                y = size - q - x - 1;
            const uint32_t out = static_cast<uint32_t>(y);
            std::memcpy(chunk + used, &out, 4);
            used += 4;
            i += 4;
        }
        if (used >= kChunk32 && !flush())
            return -6;
    }
    if (!flush())
        return -6;
    return static_cast<int>(i - count);
}
