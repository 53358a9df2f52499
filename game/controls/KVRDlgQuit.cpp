/*
 * The quit question's frame: a 409 x 512 unit cell of the skin is shown in a 408 x 255 window.
 */
#include "game/controls/KVRDlgQuit.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_QUIT_TEX", "gui\\dlg_quit", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(59, 0, 468, 512), GV_HIT_CAPTION, KVRSize{408, 255}};
}

KVRDlgQuit::KVRDlgQuit() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgQuit::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgQuit::ReleaseSkin()
{
    kLook.skin.Release();
}
