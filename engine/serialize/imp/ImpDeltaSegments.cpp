/*
 * Adds up byte differences within the segments of a block and, for the history kept in the window,
 * turns the bytes back into differences. The two passes run in opposite directions, so that each
 * finds the plain value of the earlier byte in place.
 */
#include "engine/serialize/imp/ImpDeltaSegments.h"

#include <algorithm>

void ImpReader_DeltaDecode(uint8_t* window, const ImpDeltaSegments& segments, size_t endOffset)
{
    const std::vector<ImpDeltaSegment>& list = segments.List();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const size_t d = list[i].Distance;
        // Distance 0 ends the delta before it and leaves its own bytes as they are.
        if (d == 0)
            continue;
        size_t to = i + 1 < list.size() ? list[i + 1].Offset : endOffset;
        to = std::min(to, endOffset);
        // A delta that would reach before the window's start changes nothing.
        for (size_t p = std::max<size_t>(list[i].Offset, d); p < to; ++p)
            window[p] = static_cast<uint8_t>(window[p] + window[p - d]);
    }
}

void ImpReader_DeltaEncodeHistory(uint8_t* window, const ImpDeltaSegments& segments, size_t historyLength,
                                  size_t bytesToRetain)
{
    const std::vector<ImpDeltaSegment>& list = segments.List();
    const size_t regionStart = historyLength > bytesToRetain ? historyLength - bytesToRetain : 0;
    for (size_t i = list.size(); i-- > 0;)
    {
        const size_t d = list[i].Distance;
        const size_t from = std::max<size_t>({list[i].Offset, regionStart, d});
        if (d != 0)
        {
            size_t end = i + 1 < list.size() ? list[i + 1].Offset : historyLength;
            end = std::min(end, historyLength);
            // Going down keeps window[p - d] plain until it has been used: with distance 1, 5, 6,
            // 7 becomes 5, 1, 1.
            for (size_t p = end; p-- > from;)
                window[p] = static_cast<uint8_t>(window[p] - window[p - d]);
        }
        // Segments further down the list end at or before this offset, outside the retained bytes.
        if (list[i].Offset <= regionStart)
            break;
    }
}
