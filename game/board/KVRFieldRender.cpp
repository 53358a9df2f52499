#include "game/board/KVRField.h"

#include "game/app/KVRGameWorld.h"

// The board's own textures; the drawing itself is in KVRFieldDraw.cpp.

void KVRField::ReleaseTextures()
{
    if (g_World)
        g_World->Texture_Release(0, "KVR_FIELDQUAD_STATES_TEX");
}
