#pragma once

#include "engine/core/GVMath.h"

#include <vector>

// Replaces the math table's random entries while it lives: RandUnit answers
// the given values in turn (starting over after the last), and Rand, Random and
// RandomRange are derived from the same values. Counts the draws. The table as
// it was is put back on destruction. One at a time.
class FixedRandom
{
public:
    explicit FixedRandom(std::vector<float> units);
    ~FixedRandom();
    FixedRandom(const FixedRandom&) = delete;
    FixedRandom& operator=(const FixedRandom&) = delete;

    // Draws taken so far.
    int Draws() const;

private:
    GVMathTable m_Saved;
};
