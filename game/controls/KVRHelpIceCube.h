#pragma once

#include "engine/gui/GVGUIStatic.h"

// The frozen creature's cube on the Quest help page, in one of its five
// stages of breaking. Its position (the screen position for a child window) is
// read as design units of the screen. A label only to be a GUI window; it shows
// no text.
class KVRHelpIceCube : public GVGUIStatic
{
public:
    KVRHelpIceCube();
    ~KVRHelpIceCube() override;

    void Render() override;

    // 1 .. 5 show that stage's picture, any other value nothing. Written by the
    // Quest demonstration.
    int stage = 1;
};
