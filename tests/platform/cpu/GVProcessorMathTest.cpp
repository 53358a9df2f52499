/*
 * Checks the SSE and SSE2 math routines against the standard library, and the block copies against
 * a byte pattern. The trigonometry goes through a table of function pointers, so both sets meet
 * the same sweep and the same bounds; a second sweep demands that the two sets agree exactly. The
 * copies write into a buffer filled with a guard value, which shows wrong bytes as well as writes
 * outside the range.
 */
#include "platform/cpu/GVProcessorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

using SinCosFn = void (*)(float, float*, float*);
using CosFn = float (*)(float);

struct TrigSet
{
    const char* name;
    CosFn cos;
    SinCosFn sinCos;
    CosFn tan;
};
const TrigSet kSets[] = {
    {"SSE", GVProcessorMath::SseCos, GVProcessorMath::SseSinCos, GVProcessorMath::SseTan},
    {"SSE2", GVProcessorMath::Sse2Cos, GVProcessorMath::Sse2SinCos, GVProcessorMath::Sse2Tan},
};
}

TEST(GVProcessorMath, PolynomialTrigonometryStaysWithinItsError)
{
    for (const TrigSet& set : kSets)
    {
        for (float a = -20.0f; a <= 20.0f; a += 0.0137f)
        {
            float s = 0.0f, c = 0.0f;
            set.sinCos(a, &s, &c);
            ASSERT_NEAR(std::sin(a), s, 2e-4f) << set.name << " sin " << a;
            ASSERT_NEAR(std::cos(a), c, 2e-4f) << set.name << " cos " << a;
            ASSERT_NEAR(std::cos(a), set.cos(a), 2e-4f) << set.name << " cos " << a;
            // The slope of the tangent is 1 / cos², at most 25 here. Nearer to its poles a tiny
            // error in the cosine would outgrow any fixed bound.
            if (std::fabs(std::cos(a)) > 0.2f)
            {
                ASSERT_NEAR(std::tan(a), set.tan(a), 2e-3f) << set.name << " tan " << a;
            }
        }
        EXPECT_NEAR(1.0f, set.cos(0.0f), 2e-4f);
        EXPECT_NEAR(-1.0f, set.cos(kPi), 2e-4f);
        // Both start at values the checks below reject, so a routine that leaves its outputs alone
        // fails.
        float s = 0.0f, c = 1.0f;
        set.sinCos(-kPi / 2, &s, &c);
        EXPECT_NEAR(-1.0f, s, 2e-4f);
        EXPECT_NEAR(0.0f, c, 2e-4f);
    }
}

TEST(GVProcessorMath, SseAndSse2GiveIdenticalResults)
{
    for (float a = -7.0f; a <= 7.0f; a += 0.01f)
    {
        float s1, c1, s2, c2;
        GVProcessorMath::SseSinCos(a, &s1, &c1);
        GVProcessorMath::Sse2SinCos(a, &s2, &c2);
        ASSERT_EQ(s1, s2);
        ASSERT_EQ(c1, c2);
        ASSERT_EQ(GVProcessorMath::SseCos(a), GVProcessorMath::Sse2Cos(a));
    }
}

TEST(GVProcessorMath, SquareRoots)
{
    EXPECT_FLOAT_EQ(3.0f, GVProcessorMath::SseSqrt(9.0f));
    EXPECT_NEAR(0.5f, GVProcessorMath::SseInvSqrt(4.0f), 0.5f * 4e-7f * 8);
    // The tolerance is relative: 1e-5 for x = 0.01, whose result is 10, but 1e-9 for 1e6, whose
    // result is 0.001.
    for (float x : {0.01f, 1.0f, 2.0f, 123.0f, 1e6f})
        EXPECT_NEAR(1.0f / std::sqrt(x), GVProcessorMath::SseInvSqrt(x), 1.0f / std::sqrt(x) * 1e-6f) << x;
}

TEST(GVProcessorMath, BlockCopiesCopyExactlyCountBytes)
{
    // Sizes on both sides of 16, 64 and 4096 exercise whole blocks as well as leftover tails; 0
    // must write nothing.
    const unsigned sizes[] = {0, 15, 16, 17, 63, 64, 65, 4095, 4096, 4097, 40000, 70000, 300 * 1024 + 13};
    for (auto copy : {GVProcessorMath::MmxMemCopy, GVProcessorMath::PrefetchMemCopy})
        for (unsigned size : sizes)
            for (unsigned destinationOffset : {0u, 3u, 8u})
                for (unsigned sourceOffset : {0u, 3u})
                {
                    std::vector<unsigned char> source(size + 16);
                    // 131 is odd, so 256 neighbouring bytes all differ and a copy shifted by a few
                    // bytes can't match.
                    for (size_t i = 0; i < source.size(); ++i)
                        source[i] = static_cast<unsigned char>(i * 131 + 7);
                    // Even at offset 8 there are 24 guard bytes behind the copy.
                    std::vector<unsigned char> target(size + 32, 0xA5);
                    ASSERT_EQ(size, copy(target.data() + destinationOffset, source.data() + sourceOffset, size));
                    for (unsigned i = 0; i < size; ++i)
                        ASSERT_EQ(source[sourceOffset + i], target[destinationOffset + i]) << size << " at " << i;
                    for (unsigned i = 0; i < destinationOffset; ++i)
                        ASSERT_EQ(0xA5, target[i]);
                    for (size_t i = destinationOffset + size; i < target.size(); ++i)
                        ASSERT_EQ(0xA5, target[i]) << size;
                }
}
