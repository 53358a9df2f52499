/*
 * Reads the processor's identity and feature bits through a table of four function pointers, keeps
 * the results in members and logs them. The constructor runs Detect, which checks for CPUID, then
 * the vendor, then reads the basic and extended functions, and times the clock last. Results are
 * collected in locals and stored together near the end, just before WriteTable prints them.
 * HasFeature afterwards answers from the stored flags without touching the processor again.
 */
#include "platform/cpu/GVCPUInfo.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"

#include <cstring>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define GV_HAVE_X86 1
#endif

namespace
{
#if GV_HAVE_X86
bool HardwareHasCPUID()
{
    // Toggle the ID bit (21) of the flags register; it sticks only where CPUID exists.
    unsigned long before = 0;
    unsigned long after = 0;
    // The saved flags are pushed and popped back at the end, so the toggled bit does not outlive
    // the test.
    __asm__ volatile("pushf\n\t"
                     "pop %0\n\t"
                     "mov %0, %1\n\t"
                     "xor $0x200000, %1\n\t"
                     "push %1\n\t"
                     "popf\n\t"
                     "pushf\n\t"
                     "pop %1\n\t"
                     "push %0\n\t"
                     "popf"
                     : "=&r"(before), "=&r"(after)
                     :
                     : "cc");
    return ((before ^ after) & 0x200000ul) != 0;
}

void HardwareCPUID(uint32_t function, uint32_t registers[4])
{
    __cpuid(function, registers[0], registers[1], registers[2], registers[3]);
}

uint64_t HardwareReadTimeStamp()
{
    return __rdtsc();
}
#else
// With no CPUID reported, Detect returns before it would reach the zero-filled stubs below.
bool HardwareHasCPUID() { return false; }
void HardwareCPUID(uint32_t, uint32_t registers[4]) { registers[0] = registers[1] = registers[2] = registers[3] = 0; }
uint64_t HardwareReadTimeStamp() { return 0; }
#endif

void HardwareSleepMs(unsigned ms)
{
    timespec duration{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the time left into duration, so the loop goes on with the
    // remainder and the full time is slept.
    while (nanosleep(&duration, &duration) != 0)
    {
    }
}

const char* YesNo(int flag)
{
    return flag ? "Yes" : "No";
}
}

const GVCPUIDSource& GVCPUIDSource::Hardware()
{
    static const GVCPUIDSource source{HardwareHasCPUID, HardwareCPUID, HardwareReadTimeStamp, HardwareSleepMs};
    return source;
}

GVCPUInfo::GVCPUInfo(const GVCPUIDSource& source)
{
    Detect(source);
}

// Clears the results in place, after which HasFeature answers 0 for every feature. It does not
// free the object, and nothing here detects again.
void GVCPUInfo::Release()
{
    m_Stepping = m_Family = m_Model = 0;
    m_Frequency = 0.0f;
    m_CMov = m_FCMov = m_MMX = m_SSE = m_SSE2 = m_RDTSC = m_3DNow = m_3DNowExt = 0;
    m_Vendor.clear();
    m_Brand.clear();
}

int GVCPUInfo::HasFeature(int feature)
{
    switch (feature)
    {
    case GV_CPU_CMOV: return m_CMov;
    case GV_CPU_FCMOV: return m_FCMov;
    case GV_CPU_RDTSC: return m_RDTSC;
    case GV_CPU_MMX: return m_MMX;
    case GV_CPU_3DNOW: return m_3DNow;
    case GV_CPU_3DNOW_EXT: return m_3DNowExt;
    case GV_CPU_SSE: return m_SSE;
    case GV_CPU_SSE2: return m_SSE2;
    default: return 0;
    }
}

void GVCPUInfo::Detect(const GVCPUIDSource& source)
{
    // This return and the vendor one leave the members at their initial zeros and empty strings,
    // and neither writes a table.
    if (!source.HasCPUID())
    {
        GetLog()->Warning("Your processor doesn't support CpuID instruction. Features can't be detected.");
        return;
    }

    uint32_t r[4] = {};
    source.CPUID(0, r);
    const uint32_t highestBasic = r[0];
    // CPUID returns the vendor's twelve characters in EBX, EDX, ECX order, hence the indices 1, 3,
    // 2. The thirteenth byte stays 0 to end the string for strcmp.
    char vendor[13] = {};
    std::memcpy(vendor + 0, &r[1], 4);
    std::memcpy(vendor + 4, &r[3], 4);
    std::memcpy(vendor + 8, &r[2], 4);
    if (std::strcmp(vendor, "AuthenticAMD") != 0)
    {
        GetLog()->Warning("Your processor vendor is not supported. Features can't be detected.");
        return;
    }

    source.CPUID(0x80000000u, r);
    const uint32_t highestExtended = r[0];

    uint32_t featureBits = 0;
    bool mayReadBrand = false;
    int stepping = 0, model = 0, family = 0;
    if (highestBasic >= 1)
    {
        source.CPUID(1, r);
        const uint32_t eax = r[0];
        stepping = static_cast<int>(eax & 0xF);
        model = static_cast<int>((eax >> 4) & 0xF);
        if (model < 15)
            model |= static_cast<int>((eax >> 15) & 0xF);
        family = static_cast<int>((eax >> 8) & 0xF);
        if (family < 15)
            family |= static_cast<int>((eax >> 19) & 0xF);
        mayReadBrand = (eax & 0xFF) != 0;
        featureBits = r[3];
    }

    uint32_t extendedBits = 0;
    // Three functions give 16 characters each, 48 in all; the last byte stays 0 as the terminator.
    char brand[49] = {};
    if (highestExtended > 0x80000000u)
    {
        source.CPUID(0x80000001u, r);
        extendedBits = r[3];
        if (mayReadBrand)
            for (uint32_t i = 0; i < 3; ++i)
            {
                source.CPUID(0x80000002u + i, r);
                std::memcpy(brand + i * 16, r, 16);
            }
    }

    float frequency = 0.0f;
    // Bit 4 reports the time stamp counter. Without it RDTSC must not be executed, so the
    // frequency stays 0 and no time is spent sleeping.
    if (featureBits & (1u << 4))
    {
        // Measured at normal priority: a busy machine makes it a little low.
        source.SleepMs(10);
        const uint64_t start = source.ReadTimeStamp();
        source.SleepMs(250);
        const uint64_t end = source.ReadTimeStamp();
        // Ticks in a quarter second times 4, divided by a million, give MHz: 750000000 ticks
        // become 3000. The difference is cut to 32 bits, which holds up to about 17 GHz.
        frequency = static_cast<float>(static_cast<uint32_t>(end - start)) * 0.000004f;
    }

    m_Stepping = stepping;
    m_Family = family;
    m_Model = model;
    m_Frequency = frequency;
    m_CMov = (featureBits >> 15) & 1;
    // Dependent features are chained: FCMOV also needs the FPU bit 0, SSE needs MMX, and SSE2
    // needs SSE. If bit 26 is set but bit 25 is clear, m_SSE2 is 0, so a reported feature implies
    // those below it.
    m_FCMov = m_CMov && (featureBits & 1);
    m_MMX = (featureBits >> 23) & 1;
    m_SSE = m_MMX && ((featureBits >> 25) & 1);
    m_SSE2 = m_SSE && ((featureBits >> 26) & 1);
    m_RDTSC = (featureBits >> 4) & 1;
    // These two come from the extended function's EDX, which stays 0 when the processor has no
    // extended functions.
    m_3DNow = m_MMX && ((extendedBits >> 31) & 1);
    m_3DNowExt = m_3DNow && ((extendedBits >> 30) & 1);
    m_Vendor = vendor;
    m_Brand = brand;
    WriteTable();
}

void GVCPUInfo::WriteTable()
{
    GVLog* log = GetLog();
    log->BeginTable("CPU info");
    log->BeginRow();
    log->CellInfo("Name");
    log->CellInfo("Value");
    log->EndRow();

    auto row = [log](const char* name, const char* value) {
        // Values go in as arguments of "%s", so a percent sign in a processor's brand string
        // prints as itself.
        log->BeginRow();
        log->Cell("%s", name);
        log->Cell("%s", value);
        log->EndRow();
    };
    char number[32];
    row("Vendor", m_Vendor.c_str());
    row("Brand", m_Brand.c_str());
    std::snprintf(number, sizeof number, "%f", m_Frequency);
    row("Average frequency", number);
    std::snprintf(number, sizeof number, "%d", m_Family);
    row("Family", number);
    std::snprintf(number, sizeof number, "%d", m_Model);
    row("Model", number);
    std::snprintf(number, sizeof number, "%d", m_Stepping);
    row("Stepping", number);
    row("CMov", YesNo(m_CMov));
    row("FCMov", YesNo(m_FCMov));
    row("RDTSC", YesNo(m_RDTSC));
    row("MMX", YesNo(m_MMX));
    row("3DNow!", YesNo(m_3DNow));
    row("3DNow! Extended", YesNo(m_3DNowExt));
    row("SSE", YesNo(m_SSE));
    row("SSE2", YesNo(m_SSE2));
    log->EndTable();
}
