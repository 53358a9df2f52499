#pragma once

#include "engine/gui/GVGUIEditBox.h"
#include "game/controls/KVRSize.h"

// The new-profile dialog's name field: the edit box with the game's keys and
// look. Every key clicks; a name holds at most 16 characters, added only at
// its end and removed by backspace; the dialog's OK button is enabled exactly
// while the name is not empty, and Enter confirms the dialog as OK would. It
// draws only its text (the dialog's picture shows the box), yellow under the
// pointer and white elsewhere, with a caret that blinks once a second while
// the field is drawn and is hidden on a full name.
class KVREditProfileName : public GVGUIEditBox
{
public:
    KVREditProfileName();

    int OnKeyDown(unsigned char character, int scanCode) override;
    void Render() override;

    static KVRSize GetDefaultSize() { return KVRSize{280, 40}; }

    static constexpr int kMaxLength = 16;
    int IsCaretVisible() const { return m_CaretVisible; }

private:
    float m_CaretTimer = 0.0f;
    int m_CaretVisible = 0;
};
