/*
 * The information notice's frame, built from one constant look. Skin and Cell hand out the same
 * texture and cell, so other code can draw a matching frame without creating this window.
 */
#include "game/controls/KVRDlgInformation.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_INFORMATION_TEX", "gui\\dlg_information", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(35, 115, 490, 419), GV_HIT_CAPTION, KVRSize{454, 303}};
}

KVRDlgInformation::KVRDlgInformation() : KVRDlgFrame(kLook) {}

KVRSize KVRDlgInformation::GetDefaultSize()
{
    return kLook.size;
}

void KVRDlgInformation::ReleaseSkin()
{
    kLook.skin.Release();
}

GVIRenderTexture* KVRDlgInformation::Skin()
{
    return kLook.skin.Texture();
}

const KVRSkinCell& KVRDlgInformation::Cell()
{
    return kLook.cell;
}
