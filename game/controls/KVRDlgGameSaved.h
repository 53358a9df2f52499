#pragma once

#include "game/controls/KVRDlgFrame.h"

// The notice that the game was saved; it can be dragged. Built as "DLG_GAMESAVED",
// caption "GAME SAVED".
class KVRDlgGameSaved : public KVRDlgFrame
{
public:
    KVRDlgGameSaved();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
