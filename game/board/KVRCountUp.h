#pragma once

#include <cstdint>
#include <limits>

// Adds a non-negative amount to one of a player's counters (scores, bonus
// counts, the crystal counter, the Relax statistics), stopping at the largest
// value it holds: a counter kept over years of play, or read so from a file,
// stays at its top instead of wrapping to a negative score.
inline void KVRCountUp(int32_t& counter, int32_t amount = 1)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    counter = counter > kMost - amount ? kMost : counter + amount;
}
