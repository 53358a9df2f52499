#pragma once

#include "game/controls/KVRDlgFrame.h"

// The notice of a solved Logic puzzle (again or next); it can be dragged. Built as
// "DLG_GAMEMENULOGIC_SOLVED", caption "GAME MENU LOGIC SOLVED".
class KVRDlgLogicSolved : public KVRDlgFrame
{
public:
    KVRDlgLogicSolved();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
