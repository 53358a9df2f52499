#pragma once

#include "engine/render/GVTextureParams.h"

class GVIRenderTexture;

// Where one skin lives: the game world's cache (kept for the whole run, or the
// releasable one of dialogs), the texture id it is kept under, the base name of
// its picture pair in the data (base + ".jpg" with the alpha of base +
// "_alpha.png") and its wrap code. Controls never hold a texture: each draw asks
// the cache again, so a released skin is simply loaded again by the next draw.
// Every operation does nothing (or answers null) while there is no game world.
struct KVRSkin
{
    int kept = 1;
    const char* id = "";
    const char* baseName = "";
    int wrap = GV_TEXTURE_WRAP_REPEAT;

    // Mipmapped, linear, wrapped by the skin's code.
    GVTextureParams Params() const;
    // The cached texture, or null.
    GVIRenderTexture* Find() const;
    // The texture, loading the pair into its cache when the id is absent; null
    // while a picture is missing or the texture cannot be made (tried again at
    // the next call).
    GVIRenderTexture* Texture() const;
    // Releases, deletes and forgets the cached texture; nothing when absent.
    void Release() const;

    // A family of skins loaded together: when the first id is absent, every
    // member is loaded in order; then the texture of member index. Null for an
    // index outside 0 .. count - 1 or a member that is still missing.
    static GVIRenderTexture* FamilyTexture(const KVRSkin* family, int count, int index);
};
