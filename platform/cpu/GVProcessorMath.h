#pragma once

#include "engine/core/GVMath.h"

// The math routines written for particular processor extensions. The
// executable hands GVProcessorMathRoutines() to GVMath::SetProcessorRoutines;
// the math table then installs those its processor can run.
const GVMathProcessorRoutines& GVProcessorMathRoutines();

namespace GVProcessorMath
{
float SseSqrt(float x);
// The hardware estimate refined by one Newton step: about 22 correct bits.
float SseInvSqrt(float x);
// Quadrant reduction and a degree-7 polynomial: absolute error below 2e-4.
float SseCos(float a);
void SseSinCos(float a, float* s, float* c);
float SseTan(float a);
float Sse2Cos(float a);
void Sse2SinCos(float a, float* s, float* c);
float Sse2Tan(float a);

// Block copies between buffers that do not overlap; both return count. Large
// blocks are written with non-temporal stores so they do not flush the cache.
unsigned MmxMemCopy(void* destination, const void* source, unsigned count);
unsigned PrefetchMemCopy(void* destination, const void* source, unsigned count);

// Need 3DNow!, which current processors lack: installed only where it is reported.
float Now3DSqrt(float x);
float Now3DInvSqrt(float x);
}
