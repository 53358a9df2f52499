/*
 * Draws the picture of one bonus and ties the board's trail to the button being shown or hidden.
 * Show and Hide let the base button act first and then reach the board through g_World; without a
 * world or a board only the trail is skipped. The effect flag is read at those two moments, so it
 * has to be set before Show.
 */
#include "game/controls/KVRButtonBonus.h"

#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// The board's bonus pictures: the loading screen puts them in the cache first.
constexpr KVRSkin kPictures[5] = {
    {1, "KVR_BONUS_01", "items\\bonuses\\bonus_01", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS_02", "items\\bonuses\\bonus_02", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS_03", "items\\bonuses\\bonus_03", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS_04", "items\\bonuses\\bonus_04", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS_05", "items\\bonuses\\bonus_05", GV_TEXTURE_WRAP_REPEAT},
};

KVRField* WorldBoard()
{
    return g_World ? g_World->field : nullptr;
}
}

KVRButtonBonus::KVRButtonBonus()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonBonus::Show()
{
    GVGUIButton::Show();
    if (m_Effect)
        if (KVRField* board = WorldBoard())
            board->CreateBonusButtonEffect();
}

void KVRButtonBonus::Hide()
{
    GVGUIButton::Hide();
    // The flag must still be set at this point: cleared after Show, it would keep Hide from
    // stopping the trail.
    if (m_Effect)
        if (KVRField* board = WorldBoard())
            KVRFieldEffects::StopEmitting(board->bonusButtonEffect);
}

void KVRButtonBonus::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* texture = KVRSkin::FamilyTexture(kPictures, 5, m_Bonus);
    if (KVRSkinDraw::Picture(*this, texture, KVRSkinCell()))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
