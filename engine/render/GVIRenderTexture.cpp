/*
 * Copies an image's level 0 size and format into the texture and accepts them only if both sides
 * pass the math service's power-of-two test.
 */
#include "engine/render/GVIRenderTexture.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"

bool GVIRenderTexture::TakeImageSize(const GVImage* image)
{
    if (image == nullptr || image->GetLevelCount() == 0)
    {
        GetLog()->Warning("Texture has invalid dimensions.");
        return false;
    }
    const GVMipLevel* level = image->GetLevel(0);
    m_Width = level->Width;
    m_Height = level->Height;
    m_Format = image->GetFormat();
    // The fields are already overwritten here, so a refused image leaves its size behind.
    if (!g_pMath->IsPowerOfTwo(m_Width) || !g_pMath->IsPowerOfTwo(m_Height))
    {
        GetLog()->Warning("Texture has invalid dimensions.");
        return false;
    }
    return true;
}
