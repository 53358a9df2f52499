/*
 * The Logic side panel's frame: one constant look gives the base class its skin, hit code and 255
 * x 511 size, and also drives skin release.
 */
#include "game/controls/KVRDlgGameMenuLogic.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_GAMEMENULOGIC_TEX", "gui\\dlg_gamemenulogic", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(0, 0, 512, 512), GV_HIT_CLIENT, KVRSize{255, 511}};
}

KVRDlgGameMenuLogic::KVRDlgGameMenuLogic() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgGameMenuLogic::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgGameMenuLogic::ReleaseSkin()
{
    kLook.skin.Release();
}
