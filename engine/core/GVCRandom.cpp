/*
 * Each draw advances one shared state: from 1 it becomes 2745024 and returns 41.
 */
#include "engine/core/GVCRandom.h"

namespace
{
uint32_t g_CRandState = 1;
}

int GVCRand()
{
    g_CRandState = g_CRandState * 214013u + 2531011u;
    return static_cast<int>((g_CRandState >> 16) & 0x7fff);
}

void GVCSrand(uint32_t seed)
{
    g_CRandState = seed;
}
