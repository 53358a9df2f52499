#pragma once

#include "engine/gui/GVGUIWindow.h"

// The game-type choice "DLG_GAMETYPE": a container over the screen without a
// look of its own that draws its three mode buttons. A press on it is a click.
class KVRDlgGameType : public GVGUIWindow
{
public:
    KVRDlgGameType();

    int HitTest(int x, int y) override;
    void Render() override;
};
