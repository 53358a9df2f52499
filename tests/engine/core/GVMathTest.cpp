/*
 * Checks the table of math functions behind g_pMath, the two random number generators and the
 * point helpers. Choosing an implementation overwrites entries of that one global table according
 * to the processor features a fake reports, so those tests use a fixture that restores it. The
 * generators keep global state as well, and tests seed them before drawing and reset them
 * afterwards.
 */
#include "engine/core/GVMath.h"

#include "engine/core/GVCRandom.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/FakeCPUInfo.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Puts the generic table back after each test.
class GVMathFixture : public ::testing::Test
{
protected:
    void SetUp() override { *g_pMath = GVMath::GenericTable(); }
    void TearDown() override
    {
        *g_pMath = GVMath::GenericTable();
        // The registered routines and the C generator's state are global too, so they go back
        // along with the table.
        GVMath::SetProcessorRoutines(nullptr);
        GVCSrand(1);
    }
    ServiceOverride m_Services;
};

// No real square root is negative, so -1 tells that this routine ran and not the generic one.
float FakeSseSqrt(float) { return -1.0f; }
const GVMathProcessorRoutines kFakeRoutines{.SseSqrt = FakeSseSqrt};
}

TEST(GVMathGeneric, IsPowerOfTwoIsFalseForTwoAndBelow)
{
    struct Case { int n; int expected; };
    // The smallest int is written as a difference because its digits alone don't fit an int. It
    // has a single bit set, so a test of the bits alone would take it for a power of two; the
    // expected result is 0.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {6, 0}, {8, 1}, {256, 1},
                          {1024, 1}, {1023, 0}, {-4, 0}, {-2147483647 - 1, 0}, {1 << 30, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, g_pMath->IsPowerOfTwo(c.n)) << c.n;
}

TEST(GVMathGeneric, InverseFunctionsAtTheEndsOfTheirRange)
{
    EXPECT_FLOAT_EQ(1.5707964f, g_pMath->ACos(0.0f));
    EXPECT_FLOAT_EQ(1.5707964f, g_pMath->ASin(1.0f));
    // An absolute tolerance, since a relative comparison is far too strict around zero.
    EXPECT_NEAR(0.0f, g_pMath->ACos(1.0f), 1e-7f);
    EXPECT_NEAR(std::asin(0.5f), g_pMath->ASin(0.5f), 1e-6f);
    EXPECT_NEAR(std::acos(-0.5f), g_pMath->ACos(-0.5f), 1e-6f);
}

TEST(GVCRandom, ClassicSequenceFromStateOne)
{
    GVCSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(value, GVCRand());
    GVCSrand(1);
}

TEST(GVCRandom, GenericRandomEntriesRepeatTheCSequence)
{
    GVCSrand(1);
    *g_pMath = GVMath::GenericTable();
    EXPECT_FLOAT_EQ(32767.0f, g_pMath->RandMax());
    // The factor is 1/32767, so each draw lands between 0 and 1. RandMax draws nothing, so this is
    // still the first number, 41. The second gives 18467 / 32767 * 10, about 5.64, and the third
    // 6334 / 32767 * 4 + 2, about 2.77.
    EXPECT_FLOAT_EQ(41.0f * 3.0518509e-05f, g_pMath->RandUnit());
    EXPECT_FLOAT_EQ(18467.0f * 3.0518509e-05f * 10.0f, g_pMath->Random(10.0f));
    EXPECT_FLOAT_EQ(6334.0f * 3.0518509e-05f * 4.0f + 2.0f, g_pMath->RandomRange(2.0f, 6.0f));
    GVCSrand(1);
}

TEST(GVCRandom, ShuffleIsTheSameOnEveryRun)
{
    GVCSrand(1);
    std::vector<int> values{0, 1, 2, 3, 4};
    // Five values take four draws, one for each place from the second on. After the swap (3,2) the
    // order is 0 1 3 2 4, and (4,0) then exchanges the ends.
    GVRandomShuffle(values.begin(), values.end());
    // 41 % 2 = 1, 18467 % 3 = 2, 6334 % 4 = 2, 26500 % 5 = 0: swaps (1,1), (2,2), (3,2), (4,0).
    EXPECT_EQ((std::vector<int>{4, 1, 3, 2, 0}), values);
    GVCSrand(1);
}

TEST(GVMathEngineGenerator, StepsFromAKnownSeed)
{
    // Each result has the new high half above the new low half. Both halves are worked out from
    // the old low, so the second step still rotates 0x00010002.
    GVMath::EngineGeneratorSeed(0x00010002u, 0);
    // low = 0x00010002 + 0, high = 0 + rot16(0x00010002) = 0x00020001
    EXPECT_EQ(0x0002000100010002ull, GVMath::EngineGeneratorNext());
    // low = 0x00010002 + 0x00020001, high = 0x00020001 + rot16(0x00010002)
    EXPECT_EQ(0x0004000200030003ull, GVMath::EngineGeneratorNext());
    GVMath::EngineGeneratorUnseed();
}

TEST(GVMathEngineGenerator, NeverStartsFromAZeroState)
{
    GVMath::EngineGeneratorUnseed();
    // From two zero halves each step adds zeros and gives 0 again, so such a generator would
    // repeat itself for ever.
    GVMath::EngineGeneratorSeed(0, 0);
    GVMath::EngineGeneratorUnseed();
    // An unseeded generator seeds itself; even a tick count of 0 must not freeze it.
    uint64_t a = GVMath::EngineGeneratorNext();
    uint64_t b = GVMath::EngineGeneratorNext();
    EXPECT_NE(a, b);
    GVMath::EngineGeneratorUnseed();
}

TEST_F(GVMathFixture, AutomaticChoiceInstallsTheEngineGeneratorOnSSE2)
{
    FakeCPUInfo cpu({GV_CPU_MMX, GV_CPU_SSE, GV_CPU_SSE2});
    m_Services.Set(&cpu);
    ASSERT_TRUE(GVMath::SetImplementation(GV_MATH_AUTO));
    // This is 2 to the 64th, the engine generator's range; the C generator reports 32767. Sin and
    // MemCopy stay generic, as no processor routines are registered.
    EXPECT_FLOAT_EQ(18446744073709551616.0f, g_pMath->RandMax());
    EXPECT_EQ(GVMath::GenericTable().Sin, g_pMath->Sin);
    EXPECT_EQ(GVMath::GenericTable().MemCopy, g_pMath->MemCopy);
}

TEST_F(GVMathFixture, WithoutFeaturesTheGenericSetStays)
{
    FakeCPUInfo cpu;
    m_Services.Set(&cpu);
    ASSERT_TRUE(GVMath::SetImplementation(GV_MATH_AUTO));
    EXPECT_FLOAT_EQ(32767.0f, g_pMath->RandMax());
}

TEST_F(GVMathFixture, AFixedKindWithoutItsFeatureChangesNothing)
{
    FakeCPUInfo cpu({GV_CPU_MMX});
    m_Services.Set(&cpu);
    GVMath::SetProcessorRoutines(&kFakeRoutines);
    // The routines are registered, but the processor lacks SSE: the call reports false, and the
    // root of 4 is still 2, not -1.
    EXPECT_FALSE(GVMath::SetImplementation(GV_MATH_SSE));
    EXPECT_FLOAT_EQ(2.0f, g_pMath->Sqrt(4.0f));
    EXPECT_FLOAT_EQ(32767.0f, g_pMath->RandMax());
    // A value that names no kind reports success, yet leaves the table as it was.
    EXPECT_TRUE(GVMath::SetImplementation(0x20));
    EXPECT_FLOAT_EQ(32767.0f, g_pMath->RandMax());
}

TEST_F(GVMathFixture, SSEInstallsTheProcessorRoutines)
{
    FakeCPUInfo cpu({GV_CPU_MMX, GV_CPU_SSE});
    m_Services.Set(&cpu);
    GVMath::SetProcessorRoutines(&kFakeRoutines);
    ASSERT_TRUE(GVMath::SetImplementation(GV_MATH_SSE));
    EXPECT_FLOAT_EQ(-1.0f, g_pMath->Sqrt(4.0f));
}

TEST(GVMathGeneric, MemCopyCopiesExactlyCountBytes)
{
    for (unsigned size : {0u, 1u, 3u, 4u, 5u, 17u, 64u, 1000u})
        for (unsigned offset : {0u, 1u, 3u})
        {
            // Eight spare bytes hold the largest offset, 3, and the guard byte after the copy. The
            // fill of 0xEE shows a write before or behind the target range.
            std::vector<unsigned char> source(size + 8), target(size + 8, 0xEE);
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<unsigned char>(i * 7 + 1);
            EXPECT_EQ(size, GVMath::GenericTable().MemCopy(target.data() + offset, source.data(), size));
            for (unsigned i = 0; i < size; ++i)
                ASSERT_EQ(source[i], target[offset + i]);
            for (unsigned i = 0; i < offset; ++i)
                ASSERT_EQ(0xEE, target[i]);
            ASSERT_EQ(0xEE, target[offset + size]);
        }
}

TEST(GVPoint, RectangleEdgesBelongAsSpecified)
{
    struct Case { int x, y, expected; };
    // For a corner at 10,20 and a size of 5 by 5, x runs from 10 to 15 with both ends inside,
    // while y starts after 20 and includes 25. So 10,20 is outside and 10,21 inside.
    const Case cases[] = {{10, 20, 0}, {10, 21, 1}, {15, 25, 1}, {16, 25, 0}, {9, 22, 0}, {12, 26, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, PointInRect(c.x, c.y, 10, 20, 5, 5)) << c.x << "," << c.y;
        EXPECT_EQ(c.expected, IsPointInRect(c.x, c.y, 10, 20, 5, 5)) << c.x << "," << c.y;
    }
    GVPoint p{1, 2};
    // Offset changes the point itself and returns the result, whereas Scale below leaves its
    // vector alone: v.x is still 1.5.
    const GVPoint moved = p.Offset(3, 4);
    EXPECT_EQ(4, p.x);
    EXPECT_EQ(6, moved.y);
    const GVVector2 v{1.5f, -2.0f};
    EXPECT_FLOAT_EQ(-4.0f, v.Scale(2.0f).y);
    EXPECT_FLOAT_EQ(1.5f, v.x);
}
