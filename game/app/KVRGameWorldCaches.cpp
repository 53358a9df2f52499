// The two texture caches: pictures become render textures once and are shared
// by key. Lives beside the scaling in the library that the recording world of
// the tests links too, so that the board and the controls use the real caches.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"

#include <memory>

namespace
{
using ImagePtr = std::unique_ptr<GVImage>;

ImagePtr LoadPicture(const std::string& fileName)
{
    GVImageCodecManager* codecs = GetImageCodecManager();
    return ImagePtr(codecs ? codecs->LoadImage(fileName) : nullptr);
}
}

GVIRenderTexture* KVRGameWorld::Texture_Create(const std::string& fileName, const std::string& maskName,
                                               const GVTextureParams& params)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return nullptr;
    ImagePtr colour = LoadPicture(fileName);
    if (!colour)
        return nullptr;
    if (!maskName.empty())
    {
        ImagePtr mask = LoadPicture(maskName);
        // A skin without its mask (missing, or refused as smaller than the
        // colour picture) makes nothing: the colour picture alone would draw
        // opaque.
        if (!mask || !colour->SetAlphaFromImage(mask.get()))
            return nullptr;
    }
    return render->CreateTexture(colour.get(), &params);
}

std::map<std::string, GVIRenderTexture*>& KVRGameWorld::Cache(int kept)
{
    return kept ? texturesKept : texturesDialog;
}

void KVRGameWorld::Texture_Load(int kept, std::string fileName, std::string key, GVTextureParams params)
{
    auto& cache = Cache(kept);
    // The first load of a key wins, whatever file a later call names.
    if (cache.find(key) != cache.end())
        return;
    if (GVIRenderTexture* texture = Texture_Create(fileName, "", params))
        cache.emplace(key, texture);
}

void KVRGameWorld::Texture_LoadAlpha(int kept, std::string baseName, std::string key, GVTextureParams params)
{
    auto& cache = Cache(kept);
    if (cache.find(key) != cache.end())
        return;
    if (GVIRenderTexture* texture = Texture_Create(baseName + ".jpg", baseName + "_alpha.png", params))
        cache.emplace(key, texture);
}

void KVRGameWorld::Texture_Release(int kept, std::string key)
{
    auto& cache = Cache(kept);
    const auto entry = cache.find(key);
    if (entry == cache.end())
        return;
    Texture_Delete(entry->second);
    cache.erase(entry);
}

void KVRGameWorld::Texture_Delete(GVIRenderTexture*& texture)
{
    if (!texture)
        return;
    texture->Release();
    delete texture;
    texture = nullptr;
}
