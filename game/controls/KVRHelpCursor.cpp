/*
 * Draws one picture at the cursor's point and, when the label has two characters or more, a
 * caption fitted to a box. The demonstrations set position, label and state beforehand, and
 * drawing only reads them. The caption is measured at full height first, then moved left if it
 * must be, and fitted last, because the room it has depends on where it starts.
 */
#include "game/controls/KVRHelpCursor.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRBaseFont.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

#include <algorithm>

namespace
{
constexpr KVRSkin kArrow{1, "KVR_CURSOR_TEX"};
constexpr KVRSkinCell kArrowCell{0.0f, 0.75f, 0.25f, 1.0f};
constexpr KVRSkin kBonus{1, "KVR_BONUS_01"};
constexpr GVColor kCaptionColor{255, 196, 255, 255};
}

KVRHelpCursor::KVRHelpCursor() = default;

KVRHelpCursor::~KVRHelpCursor() = default;

void KVRHelpCursor::Render()
{
    if (!IsVisible() || !GetRenderSystem())
        return;
    const int x = KVRGameWorld::ScreenScaleX(m_X);
    const int y = KVRGameWorld::ScreenScaleY(m_Y);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    // The arrow's tip and the icon's centre are the cursor's point.
    if (state != 0)
        KVRSkinDraw::Cell(kArrow.Find(), x, y - KVRGameWorld::ScreenScaleY(24), x + KVRGameWorld::ScreenScaleX(24), y,
                          kArrowCell);
    else
        KVRSkinDraw::Cell(kBonus.Find(), x - KVRGameWorld::ScreenScaleX(32), y - KVRGameWorld::ScreenScaleY(32),
                          x + KVRGameWorld::ScreenScaleX(32), y + KVRGameWorld::ScreenScaleY(32), KVRSkinCell());
    if (label.size() > 1)
        if (GVGUIFont* font = KVRBaseFont::Get())
        {
            const int previous = font->GetHeight();
            const int height = KVRGameWorld::ScreenScaleX(32);
            int left = x + KVRGameWorld::ScreenScaleX(-30);
            // With one pixel per design unit, start 200 and end 400, a caption 150 wide at left
            // 320 would end at 470, so it moves to 399 - 150 = 249. One 250 wide stops at 201, the
            // start plus its outline, and is fitted to the remaining 198.
            if (m_CaptionEnd > 0)
            {
                // Its outline reaches a pixel beyond the glyphs on either side.
                const int end = KVRGameWorld::ScreenScaleX(m_CaptionEnd) - 1;
                font->SetHeight(height);
                const int width = font->GetTextWidth(label.c_str());
                if (m_CaptionStart > 0 && left + width > end)
                    left = std::max(end - width, KVRGameWorld::ScreenScaleX(m_CaptionStart) + 1);
                font->SetHeight(KVRSkinDraw::FittingHeight(*font, label.c_str(), height, end - left));
            }
            else
                font->SetHeight(height);
            if (GVIRenderTexture* glyphs = font->GetTexture())
                GetRenderSystem()->SetTexture(glyphs);
            KVRSkinDraw::OutlinedText(font, static_cast<float>(left),
                                      static_cast<float>(y + KVRGameWorld::ScreenScaleY(30)), label, kCaptionColor);
            // The font is not the cursor's own, so its former height is put back for whoever draws
            // with it next.
            font->SetHeight(previous);
        }
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
