#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// A location button of the world map, captioned with the location's number:
// yellow (style 0) for a location reached before, red (style 1) for the newest,
// which blinks between its normal and its bright cell every half second while
// it is drawn. The pointer wins over the blink.
class KVRButtonMap : public GVGUIButton
{
public:
    KVRButtonMap();

    static KVRSize GetDefaultSize() { return KVRSize{64, 64}; }
    // Hides the window's style flags on purpose: 0 yellow, 1 red.
    void SetStyle(int style) { m_PictureStyle = style; }
    int GetPictureStyle() const { return m_PictureStyle; }
    void Render() override;

private:
    int m_PictureStyle = 1;
    // Seconds gathered toward the next blink step, and the blink phase.
    float m_BlinkTime = 0.0f;
    int m_BlinkOn = 0;
};
