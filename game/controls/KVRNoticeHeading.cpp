#include "game/controls/KVRNoticeHeading.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/controls/KVRDlgInformation.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// The picture keeps the strip's plain glass this many of its rows (of 512)
// below the strip, as the data generator draws it.
constexpr float kPlainStripRowsBelow = 312.0f;
// The painted titles' colours: gold over the second font's shaded ink, a
// dark brown outline and a soft shadow below and right.
constexpr GVColor kGold{255, 214, 96, 255};
constexpr GVColor kOutline{60, 30, 5, 255};
constexpr GVColor kShadow{0, 0, 20, 110};
// Of the font's line height, from its bottom: where its capitals stand.
constexpr float kCapitalsMiddle = 0.51f;
}

KVRNoticeHeading::KVRNoticeHeading()
{
    m_FontName = "FONT_BASE_2";
}

void KVRNoticeHeading::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIWindow* frame = GetParent();
    if (!IsVisible() || !render || !frame || frame->Width() <= 0 || frame->Height() <= 0)
        return;
    const GVPoint at = DrawPos();
    if (GVIRenderTexture* skin = KVRDlgInformation::Skin())
    {
        // The part of the frame's cell under this window, then the same part
        // of the plain copy: worked out from where both windows stand, so
        // the glass meets the frame's own to the pixel.
        const GVPoint frameAt = frame->DrawPos();
        const float* cell = KVRDlgInformation::Cell().uv;
        const float across = static_cast<float>(frame->Width()), up = static_cast<float>(frame->Height());
        const auto u = [&](int x)
        { return cell[0] + (cell[2] - cell[0]) * static_cast<float>(x - frameAt.x) / across; };
        const auto v = [&](int y)
        {
            return cell[1] + (cell[3] - cell[1]) * static_cast<float>(y - frameAt.y) / up -
                   kPlainStripRowsBelow / 512.0f;
        };
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
        KVRSkinDraw::CellOver(skin, at, m_Width, m_Height,
                              KVRSkinCell(u(at.x), v(at.y), u(at.x + m_Width), v(at.y + m_Height)));
    }
    GVGUIFont* font = KVRSkinDraw::SelectFont(m_FontName);
    if (!font)
    {
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
        return;
    }
    const int previous = font->GetHeight();
    const int margin = m_Height / 4;
    const int height = KVRSkinDraw::FittingHeight(*font, m_Caption.c_str(), m_FontHeight, m_Width - 2 * margin);
    font->SetHeight(height);
    if (GVIRenderTexture* glyphs = font->GetTexture())
        render->SetTexture(glyphs);
    const float x =
        static_cast<float>(at.x) + static_cast<float>(m_Width - font->GetTextWidth(m_Caption.c_str())) * 0.5f;
    const float y = static_cast<float>(at.y) + static_cast<float>(m_Height) * 0.5f -
                    kCapitalsMiddle * static_cast<float>(height);
    KVRSkinDraw::SetColor(kShadow);
    font->Draw(x + 2.0f, y - 2.0f, "%s", m_Caption.c_str());
    KVRSkinDraw::SetColor(kOutline);
    static constexpr float kAround[8][2] = {{-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}, {-1, 1}, {-2, 0}};
    for (const auto& offset : kAround)
        font->Draw(x + offset[0], y + offset[1], "%s", m_Caption.c_str());
    KVRSkinDraw::SetColor(kGold);
    font->Draw(x, y, "%s", m_Caption.c_str());
    font->SetHeight(previous);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
