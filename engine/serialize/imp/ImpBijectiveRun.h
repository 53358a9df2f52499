#pragma once

#include <cstdint>

// The length of a run written in bijective base 2, digit by digit: each run
// symbol adds weight × 1 or × 2 and doubles the weight. The weight is capped,
// as no run can be longer than what it fills; a symbol that is not a run digit
// starts a new run (a fresh ImpBijectiveRun).
struct ImpBijectiveRun
{
    uint64_t Weight = 1;

    // What the digit (0 or 1) adds to the run's length.
    uint64_t Add(unsigned digit)
    {
        uint64_t n = Weight * (digit + 1);
        if (Weight < (uint64_t(1) << 40))
            Weight <<= 1;
        return n;
    }
};
