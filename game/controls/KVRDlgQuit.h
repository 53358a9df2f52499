#pragma once

#include "game/controls/KVRDlgFrame.h"

// The question whether to quit; it can be dragged. Built as "DLG_QUIT", caption "QUIT".
class KVRDlgQuit : public KVRDlgFrame
{
public:
    KVRDlgQuit();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
