/*
 * The score table's frame: its constant look is shared by the constructor, the 450 x 511 default
 * size and the skin release.
 */
#include "game/controls/KVRDlgScores.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_SCORES_TEX", "gui\\dlg_highscores", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(41, 0, 492, 512), GV_HIT_CAPTION, KVRSize{450, 511}};
}

KVRDlgScores::KVRDlgScores() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgScores::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgScores::ReleaseSkin()
{
    kLook.skin.Release();
}
