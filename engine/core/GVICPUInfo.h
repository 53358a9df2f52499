#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"

// Feature codes of GVICPUInfo::HasFeature.
enum GVCPUFeature : int
{
    GV_CPU_CMOV = 8,
    GV_CPU_FCMOV = 9,
    GV_CPU_RDTSC = 10,
    GV_CPU_MMX = 11,
    GV_CPU_3DNOW = 12,
    GV_CPU_3DNOW_EXT = 13,
    GV_CPU_SSE = 14,
    GV_CPU_SSE2 = 15,
};

// What the engine asks of the processor information (implemented by the
// platform's GVCPUInfo, faked in tests).
class GVICPUInfo : public GVObject
{
public:
    virtual float GetFrequency() = 0;
    virtual GVString GetVendor() = 0;
    virtual GVString GetBrand() = 0;
    virtual int GetModel() = 0;
    virtual int GetFamily() = 0;
    virtual int GetStepping() = 0;
    // Nonzero when the processor has the feature; 0 for any other code.
    virtual int HasFeature(int feature) = 0;
};
