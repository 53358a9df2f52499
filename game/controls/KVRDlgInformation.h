#pragma once

#include "game/controls/KVRDlgFrame.h"

// The notice frame, also the profile-deletion question "DLG_PROFILE_DELETE"; both share
// the skin, and the first to close releases it. It can be dragged. Built as
// "DLG_INFORMATION", caption "INFORMATION".
class KVRDlgInformation : public KVRDlgFrame
{
public:
    KVRDlgInformation();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
    // The class's skin, loaded into the cache when absent (null while it
    // cannot be had), and the cell of it a frame shows.
    static GVIRenderTexture* Skin();
    static const KVRSkinCell& Cell();
};
