/*
 * Supplies KVRDlgFrame with one constant look, which the default size and the skin release read
 * too, so the three stay in step.
 */
#include "game/controls/KVRDlgContinue.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_CONTINUE_TEX", "gui\\dlg_continue", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(59, 17, 468, 463), GV_HIT_CLIENT, KVRSize{408, 445}};
}

KVRDlgContinue::KVRDlgContinue() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgContinue::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgContinue::ReleaseSkin()
{
    kLook.skin.Release();
}
