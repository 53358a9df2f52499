#pragma once

#include <cfloat>
#include <limits>

// Values a slider (or the game's track bar built on it) may be given from a
// file or a caller, outside its range or no number at all, with what it must
// read back and where along its travel it must draw: 0 at the start, 1 at the
// end, a negative share anywhere on the travel.
struct GVGUISliderValueCase
{
    const char* name;
    float min, max, value;
    float read;
    float along;
};

inline constexpr float kSliderNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kSliderInf = std::numeric_limits<float>::infinity();

inline constexpr GVGUISliderValueCase kSliderValueCases[] = {
    {"inside", 0.0f, 100.0f, 25.0f, 25.0f, 0.25f},
    {"above", 0.0f, 100.0f, 150.0f, 100.0f, 1.0f},
    {"below", 0.0f, 100.0f, -50.0f, 0.0f, 0.0f},
    {"a volume past the int range", 0.0f, 100.0f, 9999999999.0f, 100.0f, 1.0f},
    {"a level's locks sensitivity", 0.0f, 10.0f, 101000000.0f, 10.0f, 1.0f},
    {"an effect's start position", 0.0f, 1.0f, 1e8f, 1.0f, 1.0f},
    {"the largest float", 0.0f, 100.0f, FLT_MAX, 100.0f, 1.0f},
    {"the most negative float", 0.0f, 100.0f, -FLT_MAX, 0.0f, 0.0f},
    {"infinity", 0.0f, 100.0f, kSliderInf, 100.0f, 1.0f},
    {"minus infinity", 0.0f, 100.0f, -kSliderInf, 0.0f, 0.0f},
    {"no number", 0.0f, 100.0f, kSliderNaN, 0.0f, 0.0f},
    {"ends set the other way round, inside", 100.0f, 0.0f, 25.0f, 25.0f, 0.75f},
    {"ends set the other way round, above both", 100.0f, 0.0f, 150.0f, 100.0f, 0.0f},
    {"ends set the other way round, below both", 100.0f, 0.0f, -5.0f, 0.0f, 1.0f},
    {"a range wider than a float", -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, -1.0f},
    {"an infinite range", -kSliderInf, kSliderInf, 5.0f, 5.0f, -1.0f},
    {"a maximum that is no number", 0.0f, kSliderNaN, 50.0f, 0.0f, 0.0f},
    {"no number at either end", kSliderNaN, kSliderNaN, 50.0f, 0.0f, 0.0f},
};
