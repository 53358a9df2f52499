/*
 * Draws a looping count of three dots followed by a digit, all timed by one cycle clock that
 * Render advances. Positions start at the window's draw position and are scaled by the current
 * screen factors. The dot loop leaves X and Y at the third dot, and the digit is placed from
 * there.
 */
#include "game/controls/KVRDotsIndicator.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRBaseFont.h"
#include "game/controls/KVRLogicSmallSkin.h"
#include "game/controls/KVRScreenFactors.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// The dot is the solved badge of the Logic level buttons.
constexpr const KVRSkin& kDots = KVRLogicSmallSkin::skin;
constexpr const KVRSkinCell& kDot = KVRLogicSmallSkin::solvedBadge;
constexpr GVColor kYellow{255, 255, 0, 255};
}

KVRDotsIndicator::KVRDotsIndicator()
{
    m_FontHeight = 42;
}

void KVRDotsIndicator::Render()
{
    if (!IsVisible())
        return;
    if (g_World)
        m_CycleTime += g_World->frameTimer.GetDelta();
    // Once per draw, not a reset: a frame's excess carries into the next cycle.
    if (m_CycleTime > 6.0f)
        m_CycleTime -= 6.0f;

    GVGUIFont* font = KVRBaseFont::Get();
    const GVPoint at = DrawPos();
    const KVRScreenFactors k = KVRScreenFactors::Current();
    const int dotWidth = k.X(40.0f), dotHeight = k.Y(35.0f);
    float X = static_cast<float>(at.x);
    float Y = static_cast<float>(at.y);
    // Only looked up: while the sheet is not cached the dots are skipped, but the digit still
    // appears.
    GVIRenderTexture* dots = kDots.Find();
    for (int dot = 0; dot < 3; ++dot)
    {
        if (dot > 0)
        {
            X += 43.0f * k.kx;
            Y += 0.0f * k.ky;
        }
        // Dot 0 appears at 1 second, dot 1 at 2 and dot 2 at 3; each then stays until the cycle
        // wraps.
        if (dots && m_CycleTime >= static_cast<float>(dot + 1))
            KVRSkinDraw::CellOver(dots, GVPoint{static_cast<int>(X), static_cast<int>(Y)}, dotWidth, dotHeight, kDot);
    }

    if (font && m_CycleTime >= 4.0f)
    {
        // X already includes two steps of 43, so the digit's right edge is 86 + 105 = 191 unscaled
        // units from the window's left.
        const int lx = static_cast<int>(X + 105.0f * k.kx);
        const int ly = static_cast<int>(Y - 102.0f * k.ky);
        // The font is shared, so its height is put back after the digit is drawn.
        const int previous = font->GetHeight();
        font->SetHeight(m_FontHeight);
        if (GVIRenderSystem* render = GetRenderSystem())
            render->SetTexture(font->GetTexture());
        // Right-aligned: the text ends at lx.
        const int tw = font->GetTextWidth("2");
        KVRSkinDraw::OutlinedText(font, static_cast<float>(lx - tw), static_cast<float>(ly), "2", kYellow);
        font->SetHeight(previous);
    }
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
