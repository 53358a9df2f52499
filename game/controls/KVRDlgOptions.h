#pragma once

#include "game/controls/KVRDlgFrame.h"

// The options dialog (volumes, colour depth, renderer); it can be dragged. Built as
// "DLG_OPTIONS", caption "OPTIONS".
class KVRDlgOptions : public KVRDlgFrame
{
public:
    KVRDlgOptions();

    static KVRSize GetDefaultSize();
    // Releases the class's skin from the world's releasable cache; nothing
    // when it is not cached.
    static void ReleaseSkin();
};
