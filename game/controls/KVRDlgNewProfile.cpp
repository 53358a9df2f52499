/*
 * A dialog frame with one constant look that passes its keys to a separate name field before
 * running its own callback.
 */
#include "game/controls/KVRDlgNewProfile.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_NEWPROFILE_TEX", "gui\\dlg_newprofile", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(62, 73, 462, 422), GV_HIT_CLIENT, KVRSize{399, 348}};
}

KVRDlgNewProfile::KVRDlgNewProfile() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgNewProfile::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgNewProfile::ReleaseSkin()
{
    kLook.skin.Release();
}

int KVRDlgNewProfile::OnKeyDown(unsigned char character, int scanCode)
{
    // Taken before the key is forwarded, because the field may destroy this dialog; afterwards
    // only this local flag may be read, not a member.
    const auto alive = AliveFlag();
    if (GVGUIManager* gui = GetGUIManager())
        if (GVGUIWindow* field = gui->GetWindow("DLG_PROFILE_NEW_EDIT"))
            field->OnKeyDown(character, scanCode);
    if (!*alive)
        return 0;
    return CallUser(GV_CB_KEY_DOWN, character, scanCode);
}
