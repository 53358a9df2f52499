#include "game/board/KVRField.h"

#include "engine/render/GVIRenderTexture.h"
#include "game/app/KVRGameWorld.h"

// The board's own textures; the drawing itself is in KVRFieldDraw.cpp.

void KVRField::ReleaseTextures()
{
    if (!g_World)
        return;
    auto it = g_World->texturesDialog.find("KVR_FIELDQUAD_STATES_TEX");
    if (it == g_World->texturesDialog.end())
        return;
    if (it->second)
    {
        it->second->Release();
        delete it->second;
    }
    g_World->texturesDialog.erase(it);
}
