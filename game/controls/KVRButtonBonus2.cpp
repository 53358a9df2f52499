/*
 * Draws a side panel bonus button as one of four cells of its picture. Render works the cell out
 * anew each time, first from the pointer and then from the current player's stock, so the button
 * follows the stock without being told of a change.
 */
#include "game/controls/KVRButtonBonus2.h"

#include "game/app/KVRProfile.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kPictures[5] = {
    {1, "KVR_BONUS2_01", "gui\\btn_bonus_01", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS2_02", "gui\\btn_bonus_02", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS2_03", "gui\\btn_bonus_03", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS2_04", "gui\\btn_bonus_04", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BONUS2_05", "gui\\btn_bonus_05", GV_TEXTURE_WRAP_REPEAT},
};

// Cell c of the four columns, in the top 162 of every 256 rows.
KVRSkinCell Column(int c)
{
    // A column is 64/256 wide but only 46/256 of it is used: cell 2 runs from 0.5 to about 0.68,
    // or 128 to 174 of 256.
    const float left = static_cast<float>(c) / 4.0f;
    return KVRSkinCell(left, 94.0f / 256.0f, left + 46.0f / 256.0f, 1.0f);
}
}

KVRButtonBonus2::KVRButtonBonus2()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonBonus2::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* texture = KVRSkin::FamilyTexture(kPictures, 5, m_Bonus);
    if (!texture)
        return;
    // Held counts only under the pointer: a pressed button whose pointer has left it shows the
    // normal cell.
    int cell = !m_Hovered ? 1 : (m_Pressed ? 3 : 2);
    const KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile || profile->bonusCounts[m_Bonus] <= 0)
        cell = 0;
    if (KVRSkinDraw::Picture(*this, texture, Column(cell)))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
