/*
 * Draws the arrow button as one cell of a shared picture, chosen afresh in each Render from the
 * button's state and its direction.
 */
#include "game/controls/KVRButtonArrow.h"

#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_ARROW_TEX", "gui\\btn_arrow", GV_TEXTURE_WRAP_CLAMP};
}

KVRButtonArrow::KVRButtonArrow()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonArrow::Render()
{
    // Other styles have no row in the grid, so nothing is drawn.
    if (m_PictureStyle < 0 || m_PictureStyle > 3)
        return;
    const KVRSkinCell cell = KVRSkinCell::Grid(KVRSkinDraw::StateIndex(*this), m_PictureStyle, 4, 4);
    if (KVRSkinDraw::Picture(*this, kSkin, cell))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
