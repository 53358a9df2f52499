#pragma once

#include "engine/gui/GVGUIWindow.h"
#include "engine/render/GVColor.h"

// The backdrop behind a modal dialog ("DLG_QUIT_DUMMY" behind "DLG_QUIT"): a
// disabled window over the whole screen, so the GUI manager hands it no event
// and a press or hover outside the dialog reaches no window below. It fills
// itself with its colour, which the game makes fully transparent (alpha 0 draws
// nothing).
class KVRDlgDummy : public GVGUIWindow
{
public:
    KVRDlgDummy();

    void SetColor(GVColor color) { m_Color = color; }
    GVColor GetColor() const { return m_Color; }
    void Render() override;

private:
    GVColor m_Color{0, 0, 0, 127};
};
