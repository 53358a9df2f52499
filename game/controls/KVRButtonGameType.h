#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/app/KVRGameConstants.h"
#include "game/controls/KVRSize.h"

// The tall picture button of the game-type choice, one per mode (0 Logic,
// 1 Quest, 2 Relax): the left half of its picture, the lit right half while
// the pointer is over it and not held, and meanwhile the mode's one-line
// description in outlined text at a fixed place near the bottom of the
// screen, wherever the button stands. Its caption is not drawn.
class KVRButtonGameType : public GVGUIButton
{
public:
    KVRButtonGameType();

    static KVRSize GetDefaultSize() { return KVRSize{255, 511}; }
    void SetGameType(int mode) { m_GameType = mode; }
    int GetGameType() const { return m_GameType; }
    void Render() override;

private:
    void DrawDescription();

    int m_GameType = KVR_MODE_LOGIC;
};
