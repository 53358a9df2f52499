/*
 * Draws a bound int or the caption as outlined text ending at the label's x, borrowing the font's
 * height and the current colour for one draw.
 */
#include "game/controls/KVRStaticNumber.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/controls/KVRSkinDraw.h"

#include <string>

namespace
{
// The cap works from above only: 1000000000 shows as 999999999, while negative values pass
// unchanged.
constexpr int kLargestShown = 999999999;
constexpr size_t kLongestText = 255;
const GVColor kZero(201, 221, 232, 255);
const GVColor kYellow(255, 255, 0, 255);
}

KVRStaticNumber::KVRStaticNumber() = default;

KVRStaticNumber::~KVRStaticNumber()
{
    KVRStaticNumber::Release();
}

void KVRStaticNumber::Release()
{
    GVGUIStatic::Release();
    m_Value = nullptr;
}

void KVRStaticNumber::Render()
{
    GVGUIFont* font = KVRSkinDraw::SelectFont(m_FontName);
    GVIRenderSystem* render = GetRenderSystem();
    if (!font || !render)
    {
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
        return;
    }
    const GVPoint at = DrawPos();
    const int previous = font->GetHeight();
    // Set before measuring, because the right alignment needs the width at the drawn height: a
    // text 40 wide at x 300 starts at 260. The font may be shared, so its previous height returns
    // afterwards.
    font->SetHeight(m_FontHeight);
    if (GVIRenderTexture* glyphs = font->GetTexture())
        render->SetTexture(glyphs);
    std::string text;
    if (m_Value)
        text = std::to_string(*m_Value > kLargestShown ? kLargestShown : *m_Value);
    else
        text = m_Caption.substr(0, kLongestText);
    const int width = font->GetTextWidth(text.c_str());
    KVRSkinDraw::OutlinedText(font, static_cast<float>(at.x - width), static_cast<float>(at.y), text,
                              m_Value && *m_Value == 0 ? kZero : kYellow);
    font->SetHeight(previous);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
