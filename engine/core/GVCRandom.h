#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

// The classic C library generator, our own copy so every machine gives the same
// sequence: state = state * 214013 + 2531011, result = bits 16..30. The state
// starts at 1 and the game never seeds it.
constexpr int GV_C_RAND_MAX = 32767;

int GVCRand();

// Tests put the state back (or elsewhere) with this; the game never calls it.
void GVCSrand(uint32_t seed);

// The standard shuffle on GVCRand: for each position i from 1, swap it with a
// position drawn from 0..i. Used where a sequence must repeat on every run.
template <class RandomIt>
void GVRandomShuffle(RandomIt first, RandomIt last)
{
    const auto count = last - first;
    for (decltype(last - first) i = 1; i < count; ++i)
    {
        const auto j = static_cast<decltype(i)>(GVCRand() % (i + 1));
        std::iter_swap(first + i, first + j);
    }
}
