// Built with -m3dnow. Nothing here runs unless the processor reports 3DNow!.
#include "platform/cpu/GVProcessorMath.h"

#include <cmath>

#if defined(__3dNOW__)
#include <mm3dnow.h>

float GVProcessorMath::Now3DSqrt(float x)
{
    __m64 value;
    __builtin_memcpy(&value, &x, sizeof x);
    const __m64 estimate = _m_pfrsqrt(value);
    float r = 0.0f;
    __builtin_memcpy(&r, &estimate, sizeof r);
    _m_femms();
    return x * r;
}
#else
float GVProcessorMath::Now3DSqrt(float x)
{
    return std::sqrt(x);
}
#endif

float GVProcessorMath::Now3DInvSqrt(float x)
{
    return 1.0f / Now3DSqrt(x);
}
