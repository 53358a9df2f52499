/*
 * Draws one half of a picture shared by two buttons, with the style choosing the half and the
 * button's state the row.
 */
#include "game/controls/KVRButtonGameMenuHint.h"

#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_GAMEMENUHINT_TEX", "gui\\btn_gamemenuhint", GV_TEXTURE_WRAP_CLAMP};
}

KVRButtonGameMenuHint::KVRButtonGameMenuHint()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonGameMenuHint::Render()
{
    if (m_PictureStyle < 0 || m_PictureStyle > 1)
        return;
    // Style 0 gives 0.0 to 0.5 and style 1 gives 0.5 to 1.0; another style would reach outside the
    // picture.
    const float left = static_cast<float>(m_PictureStyle) / 2.0f;
    const KVRSkinCell cell = KVRSkinCell::StateRow(KVRSkinDraw::StateIndex(*this), left, left + 0.5f);
    if (KVRSkinDraw::Picture(*this, kSkin, cell))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
