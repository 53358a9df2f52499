#pragma once

#include "engine/gui/GVGUIStatic.h"

// The invisible conductor of the Logic help page: on a five-second cycle it
// glides the page's fake cursor ("DLG_HELP_LOGIC_CURSOR1") to the miniature
// board ("DLG_HELP_LOGIC_FIELDEMUL1"), presses, drags row 2 one cell to the left
// (completing the picture), releases, and shows the solved badge beside the
// board until the cycle starts again. It runs only from its own drawing, so the
// demonstration stops while the control is hidden. The windows are looked up
// by id at every step; a missing one only loses its part.
class KVRHelpLogicDemo : public GVGUIStatic
{
public:
    KVRHelpLogicDemo();
    ~KVRHelpLogicDemo() override;

    // The badge when due, then one step; nothing while hidden.
    void Render() override;
    // Advances the script by the world's frame time.
    void RunDemoStep();

    // Seconds since the cycle began.
    float t = 0.0f;
};
