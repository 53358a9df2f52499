#pragma once

#include "game/controls/KVRDlgFrame.h"

// The full-screen world map "DLG_GAMEMAP" with its location buttons as
// children. While a help page is open the map and its buttons are not drawn;
// they show again when it closes, without being rebuilt.
class KVRDlgMap : public KVRDlgFrame
{
public:
    KVRDlgMap();

    static void ReleaseSkin();
    void Render() override;
};
