/*
 * Draws a check box in layers: the box, the tick over it when checked, then the caption. The
 * render colour is set to white before the pictures and again at the end, so the caption's colour
 * does not carry over into later drawing.
 */
#include "game/controls/KVRCheckBox.h"

#include "engine/gui/GVGUIDraw.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kSkin{1, "KVRCHECKBOX_TEX", "gui\\checkbox", GV_TEXTURE_WRAP_CLAMP};
constexpr KVRSkinCell kBox(98.0f / 256.0f, 140.0f / 256.0f, 164.0f / 256.0f, 1.0f);
constexpr KVRSkinCell kLitBox(98.0f / 256.0f, 24.0f / 256.0f, 164.0f / 256.0f, 140.0f / 256.0f);
constexpr KVRSkinCell kTick(0.0f, 88.0f / 256.0f, 98.0f / 256.0f, 1.0f);
}

KVRCheckBox::KVRCheckBox()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_FontHeight = 28;
}

void KVRCheckBox::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* texture = kSkin.Texture();
    if (!texture)
        return;
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    GVGUIFont* font = KVRSkinDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    KVRGameWorld& world = *g_World;
    KVRSkinDraw::Cell(texture, at.x, at.y, at.x + world.ScaleX(32), at.y + world.ScaleY(28),
                      m_Hovered && IsEnabled() ? kLitBox : kBox);
    // In design units the tick runs from -5 to 48 in x and from -5 to 41 in y, 53 x 46 against the
    // box's 32 x 28.
    if (IsChecked())
        KVRSkinDraw::Cell(texture, at.x - world.ScaleX(5), at.y - world.ScaleY(5), at.x + world.ScaleX(48),
                          at.y + world.ScaleY(41), kTick);
    // Box and tick are already drawn, so a disabled control greys only its caption.
    KVRSkinDraw::SetColor(IsEnabled() ? KVRSkinDraw::kWhite : GVColor(127, 127, 127, 255));
    // Plain text, centred on the whole control, box included.
    GVGUIDraw::CenteredText(font, m_FontHeight, at.x, at.y, m_Width, m_Height, m_Caption);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
