/*
 * Runs the processor detection against a scripted processor, so the results do not depend on the
 * machine. A test fills g_Processor, mostly through ScriptAmd, and then builds GVCPUInfo with
 * kFakeSource, whose four functions read that global. Detection happens in the constructor, so the
 * script must be complete before it. Results are checked twice, through the getters and as HTML in
 * the captured log, which the fixture opens first.
 */
#include "platform/cpu/GVCPUInfo.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
// A scripted processor: CPUID answers from a table, the time-stamp counter
// moves 750 000 000 ticks across the quarter-second sleep (3000 MHz).
struct FakeProcessor
{
    bool hasCPUID = true;
    std::map<uint32_t, std::array<uint32_t, 4>> functions;
    uint64_t tsc = 1000;
};
// Global because the source consists of plain function pointers, which carry no state of their
// own. ScriptAmd replaces it whole, so nothing scripted by an earlier test remains.
FakeProcessor g_Processor;

bool FakeHasCPUID() { return g_Processor.hasCPUID; }
void FakeCPUID(uint32_t function, uint32_t registers[4])
{
    // A function that was not scripted answers with four zeros, so a forgotten entry reads as a
    // feature that is absent.
    const auto found = g_Processor.functions.find(function);
    for (int i = 0; i < 4; ++i)
        registers[i] = found == g_Processor.functions.end() ? 0 : found->second[i];
}
uint64_t FakeReadTimeStamp() { return g_Processor.tsc; }
void FakeSleep(unsigned ms)
{
    // Only a sleep of exactly 250 ms moves the counter: 750 000 000 ticks in 0.25 s are 3 000 000
    // 000 a second, or 3000 MHz. After another length the counter would stand still.
    if (ms == 250)
        g_Processor.tsc += 750000000ull;
}
const GVCPUIDSource kFakeSource{FakeHasCPUID, FakeCPUID, FakeReadTimeStamp, FakeSleep};

std::array<uint32_t, 4> VendorRegisters(const char* vendor, uint32_t highest)
{
    // The array holds EAX, EBX, ECX, EDX, but CPUID spells the vendor in EBX, EDX, ECX, hence the
    // order 1, 3, 2: "Auth", "enti", "cAMD". The name must have at least 12 characters.
    std::array<uint32_t, 4> r{highest, 0, 0, 0};
    std::memcpy(&r[1], vendor + 0, 4);
    std::memcpy(&r[3], vendor + 4, 4);
    std::memcpy(&r[2], vendor + 8, 4);
    return r;
}

std::array<uint32_t, 4> Text16(const char* text)
{
    std::array<uint32_t, 4> r{};
    // A full 16 characters leave no room for a terminator: "Test Processor 1" fills its block and
    // the text runs on in the next one with "234". Shorter texts are padded with zeros.
    std::memcpy(r.data(), text, std::min<size_t>(16, std::strlen(text)));
    return r;
}

// An AMD processor with every feature up to SSE2 and 3DNow!.
void ScriptAmd(uint32_t eax1 = 0x00000F4A)
{
    g_Processor = FakeProcessor{};
    g_Processor.functions[0] = VendorRegisters("AuthenticAMD", 1);
    // Feature bits in EDX: 0 is the FPU, 4 the time-stamp counter, 15 CMOV, 23 MMX, 25 SSE and 26
    // SSE2. The two 3DNow! bits, 31 and 30, come from the extended function 0x80000001.
    g_Processor.functions[1] = {eax1, 0, 0, (1u << 0) | (1u << 4) | (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26)};
    g_Processor.functions[0x80000000u] = {0x80000004u, 0, 0, 0};
    g_Processor.functions[0x80000001u] = {0, 0, 0, (1u << 31) | (1u << 30)};
    g_Processor.functions[0x80000002u] = Text16("Test Processor 1");
    g_Processor.functions[0x80000003u] = Text16("234");
    g_Processor.functions[0x80000004u] = Text16("");
}

class GVCPUInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GetLog()->IsOpen()); }
    std::string Page() { return m_Log.Page(); }

    LogCapture m_Log;
    FakeClock m_Clock;
};

std::string Row(const char* name, const char* value)
{
    return std::string("<tr class=imagerow>\n<td valign=top><font color = #000000><b>") + name +
           "</b></font><br></td>\n<td valign=top><font color = #000000><b>" + value + "</b></font><br></td>\n</tr>\n";
}
}

TEST_F(GVCPUInfoTest, AnAmdProcessorWritesItsTableAndReportsItsFeatures)
{
    ScriptAmd();
    GVCPUInfo cpu(kFakeSource);
    for (int feature = GV_CPU_CMOV; feature <= GV_CPU_SSE2; ++feature)
        EXPECT_EQ(1, cpu.HasFeature(feature)) << feature;
    // Numbers outside the feature range must answer 0 like a missing feature.
    EXPECT_EQ(0, cpu.HasFeature(7));
    EXPECT_EQ(0, cpu.HasFeature(16));
    EXPECT_FLOAT_EQ(3000.0f, cpu.GetFrequency());
    EXPECT_EQ("Test Processor 1234", cpu.GetBrand());
    // The signature 0x00000F4A read from its low end: A is stepping 10, 4 the model and F family
    // 15.
    EXPECT_EQ(10, cpu.GetStepping());
    EXPECT_EQ(4, cpu.GetModel());
    EXPECT_EQ(15, cpu.GetFamily());

    GetLog()->Message("next"); // the end of a table reaches the disk with the next line
    const std::string page = Page();
    EXPECT_NE(std::string::npos, page.find("<b>CPU info</b>"));
    EXPECT_NE(std::string::npos, page.find(Row("Vendor", "AuthenticAMD") + Row("Brand", "Test Processor 1234") +
                                           Row("Average frequency", "3000.000000") + Row("Family", "15")));
    EXPECT_NE(std::string::npos, page.find(Row("3DNow! Extended", "Yes") + Row("SSE", "Yes") + Row("SSE2", "Yes") +
                                           "</table>\n</td>\n</tr></table><font"));
}

TEST_F(GVCPUInfoTest, ExtendedModelAndFamilyBitsAreMergedBelowFifteen)
{
    // Base model 1, bits 15..18 = 0b0110; base family 6, bits 19..22 = 0b0001.
    ScriptAmd((0x1u << 19) | (0x6u << 15) | (0x6u << 8) | (0x1u << 4) | 0x2u);
    GVCPUInfo cpu(kFakeSource);
    EXPECT_EQ(2, cpu.GetStepping());
    EXPECT_EQ(1 | 6, cpu.GetModel());
    EXPECT_EQ(6 | 1, cpu.GetFamily());
}

TEST_F(GVCPUInfoTest, NoBrandWhenTheLowByteOfTheSignatureIsZero)
{
    // Model and stepping are both 0 here, which makes the low byte 0. The brand functions are
    // still scripted, so the empty brand comes from the signature alone; its row is written all
    // the same.
    ScriptAmd(0x00000F00);
    GVCPUInfo cpu(kFakeSource);
    EXPECT_EQ("", cpu.GetBrand());
    EXPECT_NE(std::string::npos, Page().find(Row("Brand", "")));
}

TEST_F(GVCPUInfoTest, AnotherVendorWarnsAndLeavesEveryFeatureOff)
{
    ScriptAmd();
    // Only the vendor changes and the feature bits stay set, so the zeros below come from the
    // vendor check.
    g_Processor.functions[0] = VendorRegisters("GenuineIntel", 1);
    GVCPUInfo cpu(kFakeSource);
    for (int feature = GV_CPU_CMOV; feature <= GV_CPU_SSE2; ++feature)
        EXPECT_EQ(0, cpu.HasFeature(feature));
    EXPECT_EQ("", cpu.GetVendor());
    const std::string page = Page();
    EXPECT_NE(std::string::npos,
              page.find("<b>Warning: Your processor vendor is not supported. Features can't be detected.</b>"));
    EXPECT_EQ(std::string::npos, page.find("CPU info"));

    // The math table then keeps its generic routines.
    ServiceOverride services(&cpu);
    *g_pMath = GVMath::GenericTable();
    // The automatic choice goes by the processor object put in service above, which reports no
    // features.
    ASSERT_TRUE(GVMath::SetImplementation(GV_MATH_AUTO));
    EXPECT_FLOAT_EQ(32767.0f, g_pMath->RandMax());
}

TEST_F(GVCPUInfoTest, WithoutCpuidOnlyTheWarningIsWritten)
{
    ScriptAmd();
    // The table could still answer, so the missing feature shows that it is not consulted once
    // CPUID is reported absent.
    g_Processor.hasCPUID = false;
    GVCPUInfo cpu(kFakeSource);
    EXPECT_EQ(0, cpu.HasFeature(GV_CPU_MMX));
    EXPECT_NE(std::string::npos,
              Page().find("Warning: Your processor doesn't support CpuID instruction. Features can't be detected."));
}

TEST_F(GVCPUInfoTest, ReleaseClearsEverything)
{
    ScriptAmd();
    GVCPUInfo cpu(kFakeSource);
    cpu.Release();
    EXPECT_EQ(0, cpu.HasFeature(GV_CPU_SSE));
    EXPECT_EQ("", cpu.GetVendor());
    EXPECT_FLOAT_EQ(0.0f, cpu.GetFrequency());
}
