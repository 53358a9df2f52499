#pragma once

#include "engine/gui/GVGUIStatic.h"

// The fake mouse cursor of the help pages: the game's arrow, or the icon of the
// first bonus while the demonstration carries one, with an outlined caption
// above and to the left of its point ("LEFT CLICK"). Its own position is its
// point in design units of the screen, converted when it draws; its parent's
// position plays no part. A label only to be a GUI window: its text is the
// label below, not the caption.
class KVRHelpCursor : public GVGUIStatic
{
public:
    KVRHelpCursor();
    ~KVRHelpCursor() override;

    void SetLabel(GVString text) { label = std::move(text); }
    // The design x the caption ends before (the right side of the box it
    // stands in): a caption that would reach past it slides left, as far as
    // its start allows, and is drawn lower only when it is wider than the box.
    // 0, as built, sets no end.
    void SetCaptionEnd(int designX) { m_CaptionEnd = designX; }
    // The design x the caption starts after (the box's left side). 0, as
    // built, sets none: a caption too long for its end keeps its place.
    void SetCaptionStart(int designX) { m_CaptionStart = designX; }
    void Render() override;

    // Non-zero: the arrow; 0: the bonus icon. Written by the demonstrations.
    int state = 1;
    // Drawn only when longer than one character.
    GVString label;

private:
    int m_CaptionStart = 0;
    int m_CaptionEnd = 0;
};
