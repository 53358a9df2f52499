/*
 * Supplies square roots, trigonometry and block copies built on x86 extensions, with portable
 * versions for other processors, and gathers them in one table. The trigonometric routines share
 * templates that reduce the angle to a quarter turn and evaluate one polynomial; the SSE and SSE2
 * entries differ only in the truncation passed in. The copies pick a strategy by size and
 * alignment, moving 64-byte groups with cached or streaming stores and finishing the tail with
 * plain copies. No routine keeps state between calls.
 */
#include "platform/cpu/GVProcessorMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#include <mmintrin.h>
#include <xmmintrin.h>
#define GV_HAVE_X86 1
#endif

namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoOverPi = 0.63661975f;

// sin(pi/2 * u) through u^7.
inline float QuarterSine(float u)
{
    // Nested evaluation in u squared, meant for u from 0 to 1. At u = 1 the sum is about 0.99984,
    // so the cosine of 0 comes out slightly below 1.
    const float u2 = u * u;
    return u * (1.5707964f + u2 * (-0.64596409f + u2 * (0.079692625f + u2 * (-0.0046817539f))));
}

// Splits t = i + f with f limited to 1.0. The two variants differ only in the
// instruction that truncates; their results are identical.
#if GV_HAVE_X86
inline int TruncateSse(float t) { return _mm_cvtt_ss2si(_mm_set_ss(t)); }
inline int TruncateSse2(float t) { return _mm_cvtsi128_si32(_mm_cvttps_epi32(_mm_set_ss(t))); }
#else
inline int TruncateSse(float t) { return static_cast<int>(t); }
inline int TruncateSse2(float t) { return static_cast<int>(t); }
#endif

// Uses cos(a) = sin(|a| + pi/2), with t counting quarter turns. Odd quadrants run the quarter sine
// backwards, and quadrants 2 and 3 negate it. For a = 2, t is about 2.273, so i = 2 and f = 0.273,
// giving -sin(0.429), about -0.416.
template <int (*Truncate)(float)>
float PolyCos(float a)
{
    const float t = (std::fabs(a) + kHalfPi) * kTwoOverPi;
    const int i = Truncate(t);
    float f = t - static_cast<float>(i);
    // On x86 a t too large for an int truncates to INT_MIN, which makes f huge; the limit keeps
    // the polynomial's input, and so the result, bounded.
    if (f > 1.0f)
        f = 1.0f;
    const float u = (i & 1) ? 1.0f - f : f;
    return (i & 2) ? -QuarterSine(u) : QuarterSine(u);
}

// One reduction serves both results, since the cosine's part is the sine's mirrored. Sine is odd,
// so the sign of a flips it; cosine is negative in quadrants 1 and 2, which (i + 1) & 2 picks out.
// For a = -2, i = 1 and f = 0.273, giving about -0.909 and -0.416.
template <int (*Truncate)(float)>
void PolySinCos(float a, float* s, float* c)
{
    const float t = std::fabs(a) * kTwoOverPi;
    const int i = Truncate(t);
    float f = t - static_cast<float>(i);
    if (f > 1.0f)
        f = 1.0f;
    const float sinePart = (i & 1) ? 1.0f - f : f;
    const float cosinePart = (i & 1) ? f : 1.0f - f;
    const bool sineNegative = (a < 0.0f) != ((i & 2) != 0);
    const bool cosineNegative = ((i + 1) & 2) != 0;
    *s = sineNegative ? -QuarterSine(sinePart) : QuarterSine(sinePart);
    *c = cosineNegative ? -QuarterSine(cosinePart) : QuarterSine(cosinePart);
}

// Near odd multiples of pi/2 the cosine is tiny, so the division magnifies the polynomial's error.
template <int (*Truncate)(float)>
float PolyTan(float a)
{
    float s = 0.0f, c = 0.0f;
    PolySinCos<Truncate>(a, &s, &c);
    return s / c;
}

unsigned PlainCopy(unsigned char* out, const unsigned char* in, unsigned count)
{
    std::memcpy(out, in, count);
    return count;
}
}

float GVProcessorMath::SseSqrt(float x)
{
#if GV_HAVE_X86
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
#else
    return std::sqrt(x);
#endif
}

float GVProcessorMath::SseInvSqrt(float x)
{
#if GV_HAVE_X86
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
    const float r = 1.0f / std::sqrt(x);
#endif
    // One Newton step towards 1/sqrt(x). For x = 4 an estimate of 0.4999 becomes about 0.49999997.
    return 0.5f * r * (3.0f - x * r * r);
}

float GVProcessorMath::SseCos(float a) { return PolyCos<TruncateSse>(a); }
void GVProcessorMath::SseSinCos(float a, float* s, float* c) { PolySinCos<TruncateSse>(a, s, c); }
float GVProcessorMath::SseTan(float a) { return PolyTan<TruncateSse>(a); }
float GVProcessorMath::Sse2Cos(float a) { return PolyCos<TruncateSse2>(a); }
void GVProcessorMath::Sse2SinCos(float a, float* s, float* c) { PolySinCos<TruncateSse2>(a, s, c); }
float GVProcessorMath::Sse2Tan(float a) { return PolyTan<TruncateSse2>(a); }

#if GV_HAVE_X86
namespace
{
// Copies whole 64-byte groups with non-temporal 8-byte stores.
void StreamGroups(unsigned char* out, const unsigned char* in, unsigned groups, int prefetchAhead)
{
    for (unsigned g = 0; g < groups; ++g, out += 64, in += 64)
    {
        // A prefetch is only a hint and does not fault, so the address may run past the end of the
        // source.
        _mm_prefetch(reinterpret_cast<const char*>(in) + prefetchAhead, _MM_HINT_NTA);
        for (int k = 0; k < 64; k += 8)
        {
            __m64 value;
            std::memcpy(&value, in + k, 8);
            // Leaves MMX state in use and the stores weakly ordered; the calling copy must finish
            // with _mm_empty and _mm_sfence.
            _mm_stream_pi(reinterpret_cast<__m64*>(out + k), value);
        }
    }
}

// The same with ordinary stores, for blocks that fit the cache.
void CachedGroups(unsigned char* out, const unsigned char* in, unsigned groups, int prefetchAhead)
{
    for (unsigned g = 0; g < groups; ++g, out += 64, in += 64)
    {
        _mm_prefetch(reinterpret_cast<const char*>(in) + prefetchAhead, _MM_HINT_NTA);
        std::memcpy(out, in, 64);
    }
}
}

unsigned GVProcessorMath::MmxMemCopy(void* destination, const void* source, unsigned count)
{
    auto* out = static_cast<unsigned char*>(destination);
    const auto* in = static_cast<const unsigned char*>(source);
    const auto outAddress = reinterpret_cast<uintptr_t>(out);
    const auto inAddress = reinterpret_cast<uintptr_t>(in);
    // One head copy can align both pointers only when they share the same remainder modulo 8.
    // Beyond 16 bytes, the head of at most 7 always fits in count.
    if (count <= 16 || (outAddress & 7) != (inAddress & 7))
        return PlainCopy(out, in, count);

    unsigned left = count;
    // The outer mask turns 8 into 0 for an aligned address; a remainder of 3 gives 5 bytes.
    const unsigned head = static_cast<unsigned>((8 - (outAddress & 7)) & 7);
    std::memcpy(out, in, head);
    out += head;
    in += head;
    left -= head;

    if (left >= 4096)
    {
        // Through a cached bounce buffer: the reads stream in, the writes stream out.
        alignas(16) unsigned char bounce[2048];
        // Entered from 4096 bytes but run down to less than 2048. An aligned 5000 takes two rounds
        // and leaves 904: 14 groups, then one 8-byte store.
        while (left >= 2048)
        {
            CachedGroups(bounce, in, 2048 / 64, 64 * 8);
            StreamGroups(out, bounce, 2048 / 64, 0);
            out += 2048;
            in += 2048;
            left -= 2048;
        }
    }
    StreamGroups(out, in, left / 64, 64 * 8);
    out += left / 64 * 64;
    in += left / 64 * 64;
    left %= 64;
    for (; left >= 8; left -= 8, out += 8, in += 8)
    {
        __m64 value;
        std::memcpy(&value, in, 8);
        _mm_stream_pi(reinterpret_cast<__m64*>(out), value);
    }
    std::memcpy(out, in, left);
    // Frees the registers MMX shares with the x87 unit, which later x87 arithmetic needs. The
    // fence then orders the streamed stores before any store that follows.
    _mm_empty();
    _mm_sfence();
    return count;
}

unsigned GVProcessorMath::PrefetchMemCopy(void* destination, const void* source, unsigned count)
{
    constexpr unsigned kCacheSized = 64 * 1024;
    constexpr unsigned kStreamLimit = 3152 * 64; // about 197 KiB
    constexpr unsigned kBlock = 8 * 1024;
    constexpr int kAhead = 568;

    auto* out = static_cast<unsigned char*>(destination);
    const auto* in = static_cast<const unsigned char*>(source);
    if (count < 64)
        return PlainCopy(out, in, count);

    unsigned left = count;
    if (!(count > 32 * 1024 && count <= kCacheSized))
    {
        const unsigned head = static_cast<unsigned>((8 - (reinterpret_cast<uintptr_t>(out) & 7)) & 7);
        std::memcpy(out, in, head);
        out += head;
        in += head;
        left -= head;
    }

    // The tiers compare the full count, not what is left after the head, so alignment does not
    // change the choice.
    if (count < kCacheSized)
    {
        CachedGroups(out, in, left / 64, kAhead);
    }
    else if (count < kStreamLimit)
    {
        StreamGroups(out, in, left / 64, kAhead);
    }
    else
    {
        // Large blocks: touch each 8 KiB block backwards to pull it into the
        // cache, then stream it out.
        while (left >= kBlock)
        {
            // Being volatile, it keeps the compiler from dropping reads whose values are not used.
            volatile unsigned char sink = 0;
            for (int offset = static_cast<int>(kBlock) - 64; offset >= 0; offset -= 64)
                sink = sink + in[offset];
            StreamGroups(out, in, kBlock / 64, 0);
            out += kBlock;
            in += kBlock;
            left -= kBlock;
        }
        StreamGroups(out, in, left / 64, kAhead);
    }
    // The branches leave their last whole groups uncounted, so this step covers all three. An
    // aligned 205000 bytes takes 25 blocks, then 3 groups, and leaves 8 bytes for the final copy.
    out += left / 64 * 64;
    in += left / 64 * 64;
    left %= 64;
    std::memcpy(out, in, left);
    _mm_empty();
    _mm_sfence();
    return count;
}
#else
unsigned GVProcessorMath::MmxMemCopy(void* destination, const void* source, unsigned count)
{
    return PlainCopy(static_cast<unsigned char*>(destination), static_cast<const unsigned char*>(source), count);
}
unsigned GVProcessorMath::PrefetchMemCopy(void* destination, const void* source, unsigned count)
{
    return PlainCopy(static_cast<unsigned char*>(destination), static_cast<const unsigned char*>(source), count);
}
#endif

const GVMathProcessorRoutines& GVProcessorMathRoutines()
{
    // Built once on the first call, so the returned reference stays valid. Designated initializers
    // must follow the struct's declaration order.
    static const GVMathProcessorRoutines routines{
        .SseSqrt = GVProcessorMath::SseSqrt,
        .SseInvSqrt = GVProcessorMath::SseInvSqrt,
        .SseCos = GVProcessorMath::SseCos,
        .SseSinCos = GVProcessorMath::SseSinCos,
        .SseTan = GVProcessorMath::SseTan,
        .Sse2Cos = GVProcessorMath::Sse2Cos,
        .Sse2SinCos = GVProcessorMath::Sse2SinCos,
        .Sse2Tan = GVProcessorMath::Sse2Tan,
        .Now3DSqrt = GVProcessorMath::Now3DSqrt,
        .Now3DInvSqrt = GVProcessorMath::Now3DInvSqrt,
        .MmxMemCopy = GVProcessorMath::MmxMemCopy,
        .Now3DMemCopy = GVProcessorMath::PrefetchMemCopy,
    };
    return routines;
}
