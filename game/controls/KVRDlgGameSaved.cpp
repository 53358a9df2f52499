/*
 * The saved-game notice's frame: a single look feeds the base constructor, the 407 x 300 default
 * size and the skin release, so they agree.
 */
#include "game/controls/KVRDlgGameSaved.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_GAMESAVED_TEX", "gui\\dlg_gamesaved", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(56, 117, 464, 418), GV_HIT_CAPTION, KVRSize{407, 300}};
}

KVRDlgGameSaved::KVRDlgGameSaved() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgGameSaved::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgGameSaved::ReleaseSkin()
{
    kLook.skin.Release();
}
