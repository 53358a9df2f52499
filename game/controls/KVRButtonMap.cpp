/*
 * Draws a map button from one of two pictures, each cut into 2 x 2 cells, with the caption over
 * it. The blink clock picks the cell first, and hover or press then overrides it while the clock
 * keeps running. The clock advances only in Render, and only for the red picture.
 */
#include "game/controls/KVRButtonMap.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRCaptionStyle.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kPictures[2] = {
    {1, "KVR_BTN_MAP_RED", "gui\\btn_map_red", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVR_BTN_MAP_YELLOW", "gui\\btn_map_yellow", GV_TEXTURE_WRAP_REPEAT},
};
constexpr KVRCaptionStyle kCaption{0.0f, 0, 0, 1, -1, GVColor(184, 240, 253, 255), GVColor(127, 127, 127, 255)};
constexpr float kBlinkStep = 0.5f;
}

KVRButtonMap::KVRButtonMap()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_FontHeight = 40;
}

void KVRButtonMap::Render()
{
    if (!IsVisible() || m_PictureStyle < 0 || m_PictureStyle > 1)
        return;
    const bool red = m_PictureStyle == 1;
    // Style and picture index run opposite ways: style 1 takes kPictures[0] and style 0 takes
    // kPictures[1].
    GVIRenderTexture* texture = KVRSkin::FamilyTexture(kPictures, 2, red ? 0 : 1);
    if (!texture)
        return;
    int cell = 0;
    if (red)
    {
        m_BlinkTime += g_World->frameTimer.GetDelta();
        // One step per draw, so a long frame toggles once and keeps the rest.
        if (m_BlinkTime > kBlinkStep)
        {
            m_BlinkTime -= kBlinkStep;
            m_BlinkOn = !m_BlinkOn;
        }
        if (m_BlinkOn)
            cell = 3;
    }
    if (m_Hovered)
        cell = m_Pressed ? 2 : 1;
    // Cell 3, for example, becomes Grid(1, 1, 2, 2).
    if (KVRSkinDraw::Picture(*this, texture, KVRSkinCell::Grid(cell % 2, cell / 2, 2, 2)))
        KVRSkinDraw::ButtonCaption(*this, kCaption);
}
