#pragma once

#include "engine/gui/GVGUIButton.h"

// A one-line text field: its text is the caption; printable keys append their
// character, backspace removes the last one, and every key release notifies
// its callback with (edit box, 0, 0). No caret, no selection, no click sound.
class GVGUIEditBox : public GVGUIButton
{
public:
    GVGUIEditBox();
    ~GVGUIEditBox() override;
    void Release() override;

    int OnKeyDown(unsigned char character, int scanCode) override;
    int OnKeyUp(unsigned char character, int scanCode) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    void Render() override;
};
