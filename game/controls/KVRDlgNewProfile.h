#pragma once

#include "game/controls/KVRDlgFrame.h"

// The new-profile dialog, built as "DLG_PROFILE_NEW", caption "PROFILE_NEW".
// Every key the GUI manager routes to the frame goes on to its name field
// "DLG_PROFILE_NEW_EDIT", so typing works wherever the pointer is over the
// dialog.
class KVRDlgNewProfile : public KVRDlgFrame
{
public:
    KVRDlgNewProfile();

    static KVRSize GetDefaultSize();
    static void ReleaseSkin();

    // The key to the name field, then the frame's own key callback, unless
    // the key closed the dialog (Enter confirms and destroys it): the frame
    // is then not touched again and the result is 0.
    int OnKeyDown(unsigned char character, int scanCode) override;
};
