#pragma once

#include "game/controls/KVRDlgFrame.h"

// The side panel of a Logic game (target picture, level buttons, page selector). Built
// as "DLG_GAMEMENULOGIC", caption "GAME MENU LOGIC".
class KVRDlgGameMenuLogic : public KVRDlgFrame
{
public:
    KVRDlgGameMenuLogic();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
