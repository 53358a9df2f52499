#pragma once

#include "game/controls/KVRDlgFrame.h"

// The high-score table; it can be dragged. Built as "DLG_SCORES", caption "SCORES".
class KVRDlgScores : public KVRDlgFrame
{
public:
    KVRDlgScores();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
