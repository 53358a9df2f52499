#pragma once

#include "game/controls/KVRDlgFrame.h"

// The main menu's frame. Built as "DLG_MAINMENU", caption "MAIN MENU".
class KVRDlgMainMenu : public KVRDlgFrame
{
public:
    KVRDlgMainMenu();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
