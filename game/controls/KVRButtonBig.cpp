#include "game/controls/KVRButtonBig.h"

#include "game/controls/KVRCaptionStyle.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_BIG_TEX", "gui\\btn_big", GV_TEXTURE_WRAP_REPEAT};
constexpr KVRCaptionStyle kCaption{7.0f, 0, 3, 2, 1, GVColor(184, 240, 253, 255), GVColor(196, 196, 196, 255)};
}

KVRButtonBig::KVRButtonBig()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_FontHeight = 28;
}

void KVRButtonBig::Render()
{
    if (!IsVisible())
        return;
    // This button alone sets white first; the others draw in the colour in
    // force, which every skinned draw leaves white.
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    if (KVRSkinDraw::Picture(*this, kSkin, KVRSkinCell::StateRow(KVRSkinDraw::StateIndex(*this), 0.0f, 1.0f)))
        KVRSkinDraw::ButtonCaption(*this, kCaption);
}
