/*
 * Draws the Logic menu button from the state row that fits the button's current state.
 */
#include "game/controls/KVRButtonGameLogicMenu.h"

#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_GAMELOGICMENU_TEX", "gui\\btn_gamelogicmenu", GV_TEXTURE_WRAP_CLAMP};
}

KVRButtonGameLogicMenu::KVRButtonGameLogicMenu()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonGameLogicMenu::Render()
{
    // The cut from 26 to 238 of 256 is 212 wide, close to the button's 211, and leaves out the
    // margins at both sides.
    const KVRSkinCell cell =
        KVRSkinCell::StateRow(KVRSkinDraw::StateIndex(*this), 26.0f / 256.0f, 238.0f / 256.0f);
    if (KVRSkinDraw::Picture(*this, kSkin, cell))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
