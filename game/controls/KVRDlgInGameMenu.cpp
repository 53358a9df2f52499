/*
 * The in-game menu's frame: the same constant look serves construction, the 356 x 412 default size
 * and the release of the skin.
 */
#include "game/controls/KVRDlgInGameMenu.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_INGAMEMENU_TEX", "gui\\dlg_menu", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(88, 42, 445, 454), GV_HIT_CAPTION, KVRSize{356, 412}};
}

KVRDlgInGameMenu::KVRDlgInGameMenu() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgInGameMenu::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgInGameMenu::ReleaseSkin()
{
    kLook.skin.Release();
}
