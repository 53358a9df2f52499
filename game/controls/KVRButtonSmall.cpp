/*
 * Draws a captioned button by choosing a row of its picture from the button's state, and adds the
 * caption only when the picture could be drawn.
 */
#include "game/controls/KVRButtonSmall.h"

#include "game/controls/KVRCaptionStyle.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_SMALL_TEX", "gui\\btn_small", GV_TEXTURE_WRAP_CLAMP};
constexpr KVRCaptionStyle kCaption{5.0f, 0, 3, 2, 1, GVColor(184, 240, 253, 255), GVColor(196, 196, 196, 255)};
}

KVRButtonSmall::KVRButtonSmall()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_FontHeight = 28;
}

void KVRButtonSmall::Render()
{
    // The state picks the row; every row spans 0 to 138/256 of the picture's width.
    const KVRSkinCell cell = KVRSkinCell::StateRow(KVRSkinDraw::StateIndex(*this), 0.0f, 138.0f / 256.0f);
    if (KVRSkinDraw::Picture(*this, kSkin, cell))
        KVRSkinDraw::ButtonCaption(*this, kCaption);
}
