#pragma once

#include "engine/core/GVICPUInfo.h"

#include <cstdint>

// The processor instructions detection needs, behind a table so that tests can
// play any processor. The real one executes CPUID and RDTSC.
struct GVCPUIDSource
{
    // Whether the ID flag of the flags register can be toggled.
    bool (*HasCPUID)();
    // EAX, EBX, ECX, EDX of the CPUID function.
    void (*CPUID)(uint32_t function, uint32_t registers[4]);
    uint64_t (*ReadTimeStamp)();
    void (*SleepMs)(unsigned ms);

    static const GVCPUIDSource& Hardware();
};

// Identifies the processor once at start-up, measures its clock rate and writes
// the "CPU info" table into the log. Only one vendor is accepted; any other
// leaves every feature off, so the math table keeps its generic routines.
class GVCPUInfo final : public GVICPUInfo
{
public:
    // Detects with the given instructions. With the hardware source this sleeps
    // about a quarter of a second to measure the clock rate, so only the
    // executable makes one; tests pass a source of their own.
    explicit GVCPUInfo(const GVCPUIDSource& source = GVCPUIDSource::Hardware());

    void Release() override;

    float GetFrequency() override { return m_Frequency; }
    GVString GetVendor() override { return m_Vendor; }
    GVString GetBrand() override { return m_Brand; }
    int GetModel() override { return m_Model; }
    int GetFamily() override { return m_Family; }
    int GetStepping() override { return m_Stepping; }
    int HasFeature(int feature) override;

private:
    void Detect(const GVCPUIDSource& source);
    void WriteTable();

    int m_Stepping = 0;
    int m_Family = 0;
    int m_Model = 0;
    float m_Frequency = 0.0f;
    int m_CMov = 0;
    int m_FCMov = 0;
    int m_MMX = 0;
    int m_SSE = 0;
    int m_SSE2 = 0;
    int m_RDTSC = 0;
    int m_3DNow = 0;
    int m_3DNowExt = 0;
    GVString m_Vendor;
    GVString m_Brand;
};
