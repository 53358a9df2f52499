#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRSize.h"

// The heading of a notice in the information frame, over the frame's title
// strip: its caption in the second font, gold with a dark outline and shadow
// as the painted titles of the other dialogs, centred in the strip and drawn
// lower where it would not fit. The frame's picture shows an ornament in that
// strip for the notices without a heading; the heading first lays over it the
// strip's plain glass, which the picture keeps in rows the frame does not
// show. Built as a child of the frame at (kX, kY) of its design units, its
// size the default size, its font height the caption's design height scaled.
class KVRNoticeHeading : public GVGUIStatic
{
public:
    static constexpr int kX = 28;
    static constexpr int kY = 238;
    // The painted titles' size: the second font at this height matches them.
    static constexpr int kDesignFontHeight = 44;

    KVRNoticeHeading();

    static KVRSize GetDefaultSize() { return {398, 42}; }
    void Render() override;
};
