#include "game/board/KVRBoardTexture.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"

#include <memory>

GVIRenderTexture* KVRBoardTexture(const char* id, const char* colourFile, const char* alphaFile)
{
    if (!g_World)
        return nullptr;
    // find, never the subscript: that would insert an empty entry.
    const auto present = g_World->texturesDialog.find(id);
    if (present != g_World->texturesDialog.end())
        return present->second;
    GVImageCodecManager* codecs = GetImageCodecManager();
    GVIRenderSystem* rs = GetRenderSystem();
    if (!codecs || !rs)
        return nullptr;
    std::unique_ptr<GVImage> image(codecs->LoadImage(colourFile));
    if (!image)
        return nullptr;
    if (alphaFile)
    {
        std::unique_ptr<GVImage> mask(codecs->LoadImage(alphaFile));
        if (!mask || !image->SetAlphaFromImage(mask.get()))
            return nullptr;
    }
    const GVTextureParams params = GV_TEXTURE_PARAMS_CLAMP;
    GVIRenderTexture* texture = rs->CreateTexture(image.get(), &params);
    if (texture)
        g_World->texturesDialog[id] = texture;
    return texture;
}
