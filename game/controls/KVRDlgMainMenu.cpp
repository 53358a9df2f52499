/*
 * The main menu's frame: construction, the 390 x 511 default size and the skin release all read
 * one constant look.
 */
#include "game/controls/KVRDlgMainMenu.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_MAINMENU_TEX", "gui\\dlg_mainmenu", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(55, 0, 446, 512), GV_HIT_CLIENT, KVRSize{390, 511}};
}

KVRDlgMainMenu::KVRDlgMainMenu() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgMainMenu::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgMainMenu::ReleaseSkin()
{
    kLook.skin.Release();
}
