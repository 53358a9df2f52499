#include "game/board/KVRField.h"

#include "engine/render/GVIRenderTexture.h"
#include "game/app/KVRGameWorld.h"

// The board's drawing: the border pieces around the cells and the board's own
// textures. The frame pieces are picked by the drawing code; until it is in
// place the list stays empty.

void KVRField::RebuildBorders()
{
    borderPieces.clear();
}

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
