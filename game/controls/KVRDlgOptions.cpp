/*
 * The options dialog's frame: one look supplies the whole skin cell, the 511 x 511 size and the
 * texture that ReleaseSkin drops.
 */
#include "game/controls/KVRDlgOptions.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_OPTIONS_TEX", "gui\\dlg_options", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(0, 0, 512, 512), GV_HIT_CAPTION, KVRSize{511, 511}};
}

KVRDlgOptions::KVRDlgOptions() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgOptions::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgOptions::ReleaseSkin()
{
    kLook.skin.Release();
}
