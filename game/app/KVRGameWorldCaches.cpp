// The two texture caches: pictures become render textures once and are shared
// by key. Lives beside the scaling in the library that the recording world of
// the tests links too, so that the board and the controls use the real caches.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVQuietLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "engine/serialize/GVFilesManager.h"

#include <memory>
#include <optional>
#include <set>

namespace
{
using ImagePtr = std::unique_ptr<GVImage>;
}

GVImage* KVRGameWorld::Picture_Load(const std::string& fileName)
{
    GVImageCodecManager* codecs = GetImageCodecManager();
    if (!codecs)
        return nullptr;
    if (!g_World)
        return codecs->LoadImage(fileName);
    // Tried again at every call (the file may be there now), but named in the
    // log only the first time: the controls ask at every draw.
    std::set<std::string>& missing = g_World->picturesMissing;
    std::optional<GVQuietLog> quiet;
    if (missing.count(fileName) != 0)
        quiet.emplace();
    GVImage* image = codecs->LoadImage(fileName);
    quiet.reset();
    if (image)
    {
        missing.erase(fileName);
    }
    else if (missing.insert(fileName).second)
    {
        // A missing file was named by the files manager as it failed to open;
        // one that is there but does not decode is named here, or the codecs'
        // silence would leave a control undrawn with nothing in the log.
        GVFilesManager* files = GetFilesManager();
        if (!files || files->HasFile(fileName))
            GetLog()->Error("Can't load picture %s: the file is damaged or not a picture.", fileName.c_str());
    }
    return image;
}

GVIRenderTexture* KVRGameWorld::Texture_Create(const std::string& fileName, const std::string& maskName,
                                               const GVTextureParams& params)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return nullptr;
    ImagePtr colour(Picture_Load(fileName));
    if (!colour)
        return nullptr;
    if (!maskName.empty())
    {
        ImagePtr mask(Picture_Load(maskName));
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
