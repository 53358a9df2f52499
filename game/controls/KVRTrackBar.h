#pragma once

#include "engine/gui/GVGUISlider.h"
#include "game/controls/KVRSize.h"

// The engine slider in the game's look: a skinned groove across the control
// and a thumb (tinted yellow under the pointer). The value follows the pointer
// over the whole width of the control, clamped to the range; a press jumps it
// there at once. With an empty range the thumb stands at the start and drags
// change nothing. A value set outside the range (a volume from a file) draws
// the thumb at the nearer end, where the engine slider reads it back.
class KVRTrackBar : public GVGUISlider
{
public:
    KVRTrackBar();

    static KVRSize GetDefaultSize() { return KVRSize{210, 32}; }
    int OnMouseMove(int x, int y) override;
    void Render() override;
};
