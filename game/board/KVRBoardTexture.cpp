/*
 * Looks a picture up by id in the world's dialog texture cache and, on a miss, creates it with
 * clamped edges and stores it there.
 */
#include "game/board/KVRBoardTexture.h"

#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"

GVIRenderTexture* KVRBoardTexture(const char* id, const char* colourFile, const char* alphaFile)
{
    if (!g_World)
        return nullptr;
    // find, never the subscript: that would insert an empty entry.
    const auto present = g_World->texturesDialog.find(id);
    // Only the id is compared, so file names passed with an id already present are ignored.
    if (present != g_World->texturesDialog.end())
        return present->second;
    GVIRenderTexture* texture =
        KVRGameWorld::Texture_Create(colourFile, alphaFile ? alphaFile : "", GV_TEXTURE_PARAMS_CLAMP);
    if (texture)
        g_World->texturesDialog[id] = texture;
    return texture;
}
