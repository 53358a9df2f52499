#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The byte-delta segments of one decoded block: from each segment's window
// offset on, a byte is stored as its difference to the byte d positions
// earlier, up to the next segment's offset.
struct ImpDeltaSegment
{
    uint32_t Offset = 0;
    uint8_t Distance = 0;
};

class ImpDeltaSegments
{
public:
    static constexpr size_t kMaxSegments = 1024;

    void Clear() { m_List.clear(); }
    bool Empty() const { return m_List.empty(); }
    // False when the list is full (damaged data).
    bool Append(uint32_t offset, uint8_t distance)
    {
        if (m_List.size() >= kMaxSegments)
            return false;
        m_List.push_back({offset, distance});
        return true;
    }
    const std::vector<ImpDeltaSegment>& List() const { return m_List; }

private:
    std::vector<ImpDeltaSegment> m_List;
};

// Undoes the segments over window[0, endOffset), in increasing order.
void ImpReader_DeltaDecode(uint8_t* window, const ImpDeltaSegments& segments, size_t endOffset);
// Puts the last bytesToRetain bytes of window[0, historyLength) back into their
// delta-coded form, which the next block's matches refer to.
void ImpReader_DeltaEncodeHistory(uint8_t* window, const ImpDeltaSegments& segments, size_t historyLength,
                                  size_t bytesToRetain);
