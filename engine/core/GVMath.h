#pragma once

#include <cstdint>

// The engine's sixteen math and random functions, filled once at start-up with
// the routines that suit the processor. Callers always go through g_pMath.
struct GVMathTable
{
    int (*IsPowerOfTwo)(int n);
    float (*Sqrt)(float x);
    float (*InvSqrt)(float x);
    float (*Sin)(float a);
    float (*Cos)(float a);
    void (*SinCos)(float a, float* s, float* c);
    float (*Tan)(float a);
    float (*ASin)(float x);
    float (*ACos)(float x);
    float (*ATan)(float x);
    float (*RandMax)();
    float (*Rand)();
    float (*RandUnit)();
    float (*Random)(float max);
    float (*RandomRange)(float min, float max);
    unsigned (*MemCopy)(void* destination, const void* source, unsigned count);
};

extern GVMathTable* g_pMath;

// Processor kinds of SetImplementation.
enum GVMathKind : int
{
    GV_MATH_AUTO = 0x10,
    GV_MATH_GENERIC = 0x11,
    GV_MATH_MMX = 0x12,
    GV_MATH_SSE = 0x13,
    GV_MATH_SSE2 = 0x14,
    GV_MATH_3DNOW = 0x15,
};

// The processor-specific routines, supplied by the platform layer. A null entry
// keeps the generic routine.
struct GVMathProcessorRoutines
{
    float (*SseSqrt)(float) = nullptr;
    float (*SseInvSqrt)(float) = nullptr;
    float (*SseCos)(float) = nullptr;
    void (*SseSinCos)(float, float*, float*) = nullptr;
    float (*SseTan)(float) = nullptr;
    float (*Sse2Cos)(float) = nullptr;
    void (*Sse2SinCos)(float, float*, float*) = nullptr;
    float (*Sse2Tan)(float) = nullptr;
    float (*Now3DSqrt)(float) = nullptr;
    float (*Now3DInvSqrt)(float) = nullptr;
    unsigned (*MmxMemCopy)(void*, const void*, unsigned) = nullptr;
    unsigned (*Now3DMemCopy)(void*, const void*, unsigned) = nullptr;
};

namespace GVMath
{
// Fills the table for the kind. False, changing nothing, when a fixed kind is
// asked for whose feature the processor lacks; true (and nothing changed) for a
// kind outside 0x10..0x15. The processor is asked through GetCPUInfo().
bool SetImplementation(int kind);

// Installs the platform's routines; null removes them.
void SetProcessorRoutines(const GVMathProcessorRoutines* routines);

// The table of generic routines (what g_pMath holds before SetImplementation).
const GVMathTable& GenericTable();

// The engine's 64-bit generator behind entries 10..14 on every kind but the
// generic one. It seeds itself from the tick count at its first draw (never with
// 0, which would freeze it). Tests may set the state.
uint64_t EngineGeneratorNext();
void EngineGeneratorSeed(uint32_t low, uint32_t high);
void EngineGeneratorUnseed();
}
