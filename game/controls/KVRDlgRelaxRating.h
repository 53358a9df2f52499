#pragma once

#include "game/controls/KVRDlgFrame.h"

// The Relax panel of the score in gold, silver and bronze coins. Built as
// "DLG_GAMEMENU_RELAXRATING", caption "RELAX RATING".
class KVRDlgRelaxRating : public KVRDlgFrame
{
public:
    KVRDlgRelaxRating();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
