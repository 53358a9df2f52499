/*
 * The solved-puzzle notice's frame: its look is the one source for the base constructor, the 458 x
 * 320 size and the skin release.
 */
#include "game/controls/KVRDlgLogicSolved.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_LOGICSOLVED_TEX", "gui\\dlg_logic_solved", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(38, 84, 497, 405), GV_HIT_CAPTION, KVRSize{458, 320}};
}

KVRDlgLogicSolved::KVRDlgLogicSolved() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgLogicSolved::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgLogicSolved::ReleaseSkin()
{
    kLook.skin.Release();
}
