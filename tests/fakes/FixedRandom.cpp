/*
 * Swaps the random entries of the global math table for functions that walk a given list. The
 * values and the draw counter sit at file scope because the table's functions take no object,
 * which is why two instances cannot overlap.
 */
#include "tests/fakes/FixedRandom.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace
{
std::vector<float> g_Units;
int g_Draws = 0;
bool g_Active = false;

float Unit()
{
    // With units {0.25, 0.5}, Random(8) gives 2, RandomRange(10, 20) gives 15, and the third draw
    // is 0.25 again. An empty list gives 0.
    const float value = g_Units.empty() ? 0.0f : g_Units[static_cast<size_t>(g_Draws) % g_Units.size()];
    ++g_Draws;
    return value;
}
float RandMax() { return 1.0f; }
float Random(float max) { return Unit() * max; }
float RandomRange(float min, float max) { return Unit() * (max - min) + min; }
}

FixedRandom::FixedRandom(std::vector<float> units) : m_Saved(*g_pMath)
{
    assert(!g_Active && "one FixedRandom at a time");
    g_Active = true;
    g_Units = std::move(units);
    g_Draws = 0;
    g_pMath->RandMax = RandMax;
    g_pMath->Rand = Unit;
    g_pMath->RandUnit = Unit;
    g_pMath->Random = Random;
    g_pMath->RandomRange = RandomRange;
}

FixedRandom::~FixedRandom()
{
    *g_pMath = m_Saved;
    g_Active = false;
}

int FixedRandom::Draws() const { return g_Draws; }
