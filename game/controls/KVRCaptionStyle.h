#pragma once

#include "engine/render/GVColor.h"

// How a skinned button places and colours its outlined caption: the shift K to
// the left of the centred position, the offset of the main text in the normal
// and in the pressed-and-hovered look (y up), and the main colour of the
// enabled and of the disabled button.
struct KVRCaptionStyle
{
    float shiftLeft = 0.0f;
    int normalX = 0;
    int normalY = 0;
    int pressedX = 0;
    int pressedY = 0;
    GVColor enabled;
    GVColor disabled;
};
