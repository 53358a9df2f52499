/*
 * The profile choice's frame: the constant look sets skin, client hit code and 457 x 473 size, and
 * names the texture to release.
 */
#include "game/controls/KVRDlgProfile.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_PROFILE_TEX", "gui\\dlg_profile", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(39, 30, 497, 504), GV_HIT_CLIENT, KVRSize{457, 473}};
}

KVRDlgProfile::KVRDlgProfile() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgProfile::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgProfile::ReleaseSkin()
{
    kLook.skin.Release();
}
