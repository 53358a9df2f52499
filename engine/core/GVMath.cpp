/*
 * Fills one table of math routines according to what the processor offers, and supplies the
 * portable versions that stand in where no special routine exists. SetImplementation picks a kind,
 * checks the processor and rewrites the table in place; processor routines must be handed over
 * before that call to be used. Two random generators sit behind the same table slots: the generic
 * kind draws from GVCRand, while the other kinds draw from the 64-bit engine generator, which
 * seeds itself on first use.
 */
#include "engine/core/GVMath.h"

#include "engine/core/GVICPUInfo.h"
#include "engine/core/GVCRandom.h"
#include "engine/core/GVClock.h"
#include "engine/core/GVServices.h"

#include <cmath>

namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kInvCRandMax = 3.0518509e-05f; // 1 / 32767
constexpr float kTwoPow64 = 18446744073709551616.0f;
constexpr float kTwoPowMinus64 = 5.421011e-20f;

int GenericIsPowerOfTwo(int n)
{
    // This return also keeps 0 away from __builtin_clz, whose result is undefined for it.
    if (n <= 2)
        return 0;
    const unsigned value = static_cast<unsigned>(n);
    // For 64 the highest set bit is 6 and 1 << 6 equals the value, giving 1; for 96 it is also 6,
    // but 64 differs from 96, giving 0.
    const int highest = 31 - __builtin_clz(value);
    return value == (1u << highest) ? 1 : 0;
}

float GenericSqrt(float x) { return std::sqrt(x); }
float GenericInvSqrt(float x) { return 1.0f / std::sqrt(x); }
float GenericSin(float a) { return std::sin(a); }
float GenericCos(float a) { return std::cos(a); }
void GenericSinCos(float a, float* s, float* c)
{
    *s = std::sin(a);
    *c = std::cos(a);
}
float GenericTan(float a) { return std::sin(a) / std::cos(a); }
// Both inverse functions go through the arctangent; at the ends of the range the
// division by zero gives an infinite argument, whose arctangent is pi/2.
float GenericASin(float x) { return std::atan(x / std::sqrt(1.0f - x * x)); }
// The negated root turns the arctangent into minus the arcsine, and adding pi/2 gives the
// arccosine: for 0.5, -0.5236 + 1.5708 = 1.0472.
float GenericACos(float x) { return std::atan(x / -std::sqrt(1.0f - x * x)) + kHalfPi; }
float GenericATan(float x) { return std::atan(x); }

float GenericRandMax() { return 32767.0f; }
float GenericRand() { return static_cast<float>(GVCRand()); }
float GenericRandUnit() { return static_cast<float>(GVCRand()) * kInvCRandMax; }
float GenericRandom(float max) { return static_cast<float>(GVCRand()) * kInvCRandMax * max; }
float GenericRandomRange(float min, float max)
{
    // With min 2 and max 4, a draw of 16384 scales to about 0.5 and gives about 3.
    return static_cast<float>(GVCRand()) * kInvCRandMax * (max - min) + min;
}

unsigned GenericMemCopy(void* destination, const void* source, unsigned count)
{
    auto* out = static_cast<unsigned char*>(destination);
    const auto* in = static_cast<const unsigned char*>(source);
    unsigned left = count;
    // Ten bytes go as two blocks of four and then two single bytes. __builtin_memcpy puts no
    // alignment demand on either pointer.
    for (; left >= 4; left -= 4, out += 4, in += 4)
        __builtin_memcpy(out, in, 4);
    for (; left > 0; --left)
        *out++ = *in++;
    return count;
}

// The engine generator: a 64-bit state of two 32-bit halves.
uint32_t g_GenLow = 0;
uint32_t g_GenHigh = 0;
// Lets seeding wait until the first draw.
bool g_GenSeeded = false;

float EngineRandMax() { return kTwoPow64; }
// A float keeps 24 significant bits, so the largest values round up to 2^64 and EngineRandUnit can
// reach 1.
float EngineRand() { return static_cast<float>(GVMath::EngineGeneratorNext()); }
float EngineRandUnit() { return EngineRand() * kTwoPowMinus64; }
float EngineRandom(float max) { return EngineRandUnit() * max; }
float EngineRandomRange(float min, float max) { return EngineRandUnit() * (max - min) + min; }

// The initialisers are positional, so their order must follow the fields of GVMathTable.
constexpr GVMathTable kGenericTable = {
    GenericIsPowerOfTwo, GenericSqrt, GenericInvSqrt, GenericSin, GenericCos, GenericSinCos,
    GenericTan, GenericASin, GenericACos, GenericATan, GenericRandMax, GenericRand,
    GenericRandUnit, GenericRandom, GenericRandomRange, GenericMemCopy,
};

// Starts as a copy of the generic table, so math calls work before SetImplementation has run.
GVMathTable g_MathTable = kGenericTable;
const GVMathProcessorRoutines* g_ProcessorRoutines = nullptr;

// With no processor information, every feature counts as absent.
bool HasFeature(int feature)
{
    GVICPUInfo* cpu = GetCPUInfo();
    return cpu && cpu->HasFeature(feature) != 0;
}

// Falls back when the processor set lacks a routine, so the slot does not become null.
template <class F>
void Install(F*& slot, F* routine, F* fallback)
{
    slot = routine ? routine : fallback;
}

// The five slots change together because RandMax must describe the range of the Rand beside it.
void InstallEngineGenerator(GVMathTable& table)
{
    table.RandMax = EngineRandMax;
    table.Rand = EngineRand;
    table.RandUnit = EngineRandUnit;
    table.Random = EngineRandom;
    table.RandomRange = EngineRandomRange;
}
}

GVMathTable* g_pMath = &g_MathTable;

const GVMathTable& GVMath::GenericTable()
{
    return kGenericTable;
}

// Keeps the pointer only, so the routines must outlive their use here; the table changes at the
// next SetImplementation.
void GVMath::SetProcessorRoutines(const GVMathProcessorRoutines* routines)
{
    g_ProcessorRoutines = routines;
}

bool GVMath::SetImplementation(int kind)
{
    if (kind == GV_MATH_AUTO)
    {
        // The order is the preference: a processor with both SSE2 and MMX gets SSE2.
        if (HasFeature(GV_CPU_SSE2))
            kind = GV_MATH_SSE2;
        else if (HasFeature(GV_CPU_SSE))
            kind = GV_MATH_SSE;
        else if (HasFeature(GV_CPU_3DNOW))
            kind = GV_MATH_3DNOW;
        else if (HasFeature(GV_CPU_MMX))
            kind = GV_MATH_MMX;
        else
            kind = GV_MATH_GENERIC;
    }
    else if (kind < GV_MATH_AUTO || kind > GV_MATH_3DNOW)
    {
        // An unknown kind leaves the table as it is and still reports success.
        return true;
    }

    const int required = kind == GV_MATH_MMX ? GV_CPU_MMX
                         : kind == GV_MATH_SSE ? GV_CPU_SSE
                         : kind == GV_MATH_SSE2 ? GV_CPU_SSE2
                         : kind == GV_MATH_3DNOW ? GV_CPU_3DNOW
                                                 : 0;
    // Checked before the table is touched, so a refused kind leaves the previous routines working.
    if (required && !HasFeature(required))
        return false;

    static const GVMathProcessorRoutines kNone{};
    const GVMathProcessorRoutines& p = g_ProcessorRoutines ? *g_ProcessorRoutines : kNone;
    const GVMathTable& g = kGenericTable;
    GVMathTable& t = *g_pMath;

    // These five have no processor version and are generic for each kind.
    t.IsPowerOfTwo = g.IsPowerOfTwo;
    t.Sin = g.Sin;
    t.ASin = g.ASin;
    t.ACos = g.ACos;
    t.ATan = g.ATan;

    switch (kind)
    {
    case GV_MATH_GENERIC:
        // The full copy also brings back the GVCRand routines and the plain MemCopy after another
        // kind was active.
        t = g;
        break;
    case GV_MATH_MMX:
        t.Sqrt = g.Sqrt;
        t.InvSqrt = g.InvSqrt;
        t.Cos = g.Cos;
        t.SinCos = g.SinCos;
        t.Tan = g.Tan;
        InstallEngineGenerator(t);
        Install(t.MemCopy, p.MmxMemCopy, g.MemCopy);
        break;
    case GV_MATH_SSE:
    case GV_MATH_SSE2:
        // MemCopy is not assigned for the SSE kinds, so it stays as the previous selection left
        // it, which is generic at first startup.
        Install(t.Sqrt, p.SseSqrt, g.Sqrt);
        Install(t.InvSqrt, p.SseInvSqrt, g.InvSqrt);
        if (kind == GV_MATH_SSE)
        {
            Install(t.Cos, p.SseCos, g.Cos);
            Install(t.SinCos, p.SseSinCos, g.SinCos);
            Install(t.Tan, p.SseTan, g.Tan);
        }
        else
        {
            Install(t.Cos, p.Sse2Cos, g.Cos);
            Install(t.SinCos, p.Sse2SinCos, g.SinCos);
            Install(t.Tan, p.Sse2Tan, g.Tan);
        }
        InstallEngineGenerator(t);
        break;
    case GV_MATH_3DNOW:
        Install(t.Sqrt, p.Now3DSqrt, g.Sqrt);
        Install(t.InvSqrt, p.Now3DInvSqrt, g.InvSqrt);
        t.Cos = g.Cos;
        t.SinCos = g.SinCos;
        t.Tan = g.Tan;
        InstallEngineGenerator(t);
        Install(t.MemCopy, p.Now3DMemCopy, g.MemCopy);
        break;
    default:
        break;
    }
    return true;
}

uint64_t GVMath::EngineGeneratorNext()
{
    if (!g_GenSeeded)
    {
        // A tick count of 0 would leave both halves at 0 for ever.
        const uint32_t ticks = GVGetTickCount();
        EngineGeneratorSeed(ticks ? ticks : 0x9E3779B9u, 0);
    }
    // Both halves are read before either is written, since each new half needs the old pair. From
    // low 1 and high 0, low stays 1 and high becomes 0x10000, the old low with its 16-bit halves
    // swapped; the next step gives low 0x10001 and high 0x20000. The sums wrap at 2^32.
    const uint32_t low = g_GenLow;
    const uint32_t high = g_GenHigh;
    g_GenLow = low + high;
    g_GenHigh = high + ((low << 16) | (low >> 16));
    return (static_cast<uint64_t>(g_GenHigh) << 32) | g_GenLow;
}

// A fixed seed repeats the same sequence. At least one half must be nonzero, because two zeros
// only produce zeros.
void GVMath::EngineGeneratorSeed(uint32_t low, uint32_t high)
{
    g_GenLow = low;
    g_GenHigh = high;
    g_GenSeeded = true;
}

// The next draw takes a new seed from the tick count.
void GVMath::EngineGeneratorUnseed()
{
    g_GenLow = g_GenHigh = 0;
    g_GenSeeded = false;
}
