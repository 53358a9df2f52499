/*
 * Gives KVRDlgFrame a constant look whose cell covers the whole 512-unit picture; without a
 * hit-test callback every point counts as client area.
 */
#include "game/controls/KVRDlgGameMenu.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_GAMEMENU_TEX", "gui\\dlg_gamemenu", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(0, 0, 512, 512), GV_HIT_CLIENT, KVRSize{255, 255}};
}

KVRDlgGameMenu::KVRDlgGameMenu() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgGameMenu::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgGameMenu::ReleaseSkin()
{
    kLook.skin.Release();
}
