#pragma once

#include "game/controls/KVRDlgFrame.h"

// The menu opened during a game; it can be dragged. Built as "DLG_INGAMEMENU", caption
// "MENU".
class KVRDlgInGameMenu : public KVRDlgFrame
{
public:
    KVRDlgInGameMenu();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
