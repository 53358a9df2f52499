#pragma once

#include "game/controls/KVRDlgFrame.h"

// The side panel of a Quest or Relax game (hint and menu buttons, bonuses, score).
// Built as "DLG_GAMEMENU", caption "GAME MENU".
class KVRDlgGameMenu : public KVRDlgFrame
{
public:
    KVRDlgGameMenu();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
