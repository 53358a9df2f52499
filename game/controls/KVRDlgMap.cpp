/*
 * Draws the world map picture and then its child buttons, unless a help window exists.
 */
#include "game/controls/KVRDlgMap.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_MAP_TEX", "", GV_TEXTURE_WRAP_REPEAT}, KVRSkinCell(),
                                  GV_HIT_CLIENT, KVRSize{1024, 768}};
}

KVRDlgMap::KVRDlgMap() : KVRDlgFrame(kLook) {}

void KVRDlgMap::ReleaseSkin()
{
    kLook.skin.Release();
}

void KVRDlgMap::Render()
{
    if (!IsVisible())
        return;
    GVGUIManager* gui = GetGUIManager();
    // Tested before ScreenPicture, so no map picture is requested while help is up. Finding the
    // window is enough; its visibility is not asked.
    if (gui && gui->GetWindow("DLG_HELP"))
        return;
    GVIRenderTexture* texture = ScreenPicture(kLook.skin.id, "gui\\dlg_map.jpg");
    if (!texture)
        return;
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    KVRSkinDraw::Picture(*this, texture, kLook.cell);
    RenderChildren();
}
