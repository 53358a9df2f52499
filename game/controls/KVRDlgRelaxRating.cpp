/*
 * The Relax score panel's frame: one look picks the skin's cell from 159 to 512 and shows it at
 * 256 x 352.
 */
#include "game/controls/KVRDlgRelaxRating.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_RELAXRATING_TEX", "gui\\dlg_relaxrating", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(0, 159, 512, 512), GV_HIT_CLIENT, KVRSize{256, 352}};
}

KVRDlgRelaxRating::KVRDlgRelaxRating() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgRelaxRating::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgRelaxRating::ReleaseSkin()
{
    kLook.skin.Release();
}
