#pragma once

#include "game/controls/KVRDlgFrame.h"

// The choice of player profile. Built as "DLG_PROFILE", caption "PROFILE".
class KVRDlgProfile : public KVRDlgFrame
{
public:
    KVRDlgProfile();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
