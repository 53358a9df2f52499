/*
 * Finds skin textures in the game world's cache and loads them on demand, the cache being the only
 * state. Texture looks again after loading, so a failed load comes out as null.
 */
#include "game/controls/KVRSkin.h"

#include "game/app/KVRGameWorld.h"

GVTextureParams KVRSkin::Params() const
{
    return GVTextureParams{GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR, GV_TEXTURE_FILTER_LINEAR, wrap, wrap, 1};
}

GVIRenderTexture* KVRSkin::Find() const
{
    if (!g_World)
        return nullptr;
    // find, never the subscript: that would insert an empty entry.
    const auto& cache = g_World->Cache(kept);
    const auto entry = cache.find(id);
    return entry != cache.end() ? entry->second : nullptr;
}

GVIRenderTexture* KVRSkin::Texture() const
{
    if (!g_World)
        return nullptr;
    if (GVIRenderTexture* texture = Find())
        return texture;
    g_World->Texture_LoadAlpha(kept, baseName, id, Params());
    return Find();
}

void KVRSkin::Release() const
{
    if (g_World)
        g_World->Texture_Release(kept, id);
}

GVIRenderTexture* KVRSkin::FamilyTexture(const KVRSkin* family, int count, int index)
{
    if (!g_World || count <= 0)
        return nullptr;
    // The first member alone decides: while it is cached, no other member is loaded here.
    if (!family[0].Find())
        for (int i = 0; i < count; ++i)
            g_World->Texture_LoadAlpha(family[i].kept, family[i].baseName, family[i].id, family[i].Params());
    // Checked after the load, so an index out of range still brings the family in.
    if (index < 0 || index >= count)
        return nullptr;
    return family[index].Find();
}
