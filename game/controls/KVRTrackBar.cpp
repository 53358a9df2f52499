#include "game/controls/KVRTrackBar.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr KVRSkin kSkin{1, "KVRTRACKBAR_TEX", "gui\\trackbar", GV_TEXTURE_WRAP_CLAMP};
constexpr KVRSkinCell kGroove(0.0f, 128.0f / 256.0f, 210.0f / 256.0f, 1.0f);
constexpr KVRSkinCell kThumb(210.0f / 256.0f, 0.0f, 243.0f / 256.0f, 1.0f);
}

KVRTrackBar::KVRTrackBar()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

int KVRTrackBar::OnMouseMove(int x, int y)
{
    // A control without width or a range without values has no pointer mapping.
    if (m_Pressed && IsEnabled() && m_Width > 0 && m_Max != m_Min)
    {
        m_Value = m_Min + (m_Max - m_Min) * static_cast<float>(x) / static_cast<float>(m_Width);
        if (m_Value < m_Min)
            m_Value = m_Min;
        if (m_Value > m_Max)
            m_Value = m_Max;
        if (!NotifyAndSurvive(m_Callback))
            return 0;
    }
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

void KVRTrackBar::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* texture = kSkin.Texture();
    if (!texture)
        return;
    KVRGameWorld& world = *g_World;
    const GVPoint at = DrawPos();
    const int cy = at.y + m_Height / 2;
    // The groove's lower edge and the thumb's height use the horizontal factor.
    KVRSkinDraw::Cell(texture, at.x, cy - world.ScaleX(8), at.x + m_Width, cy + world.ScaleY(8), kGroove);
    if (m_Hovered)
        KVRSkinDraw::SetColor(GVColor(255, 255, 0, 255));
    const float travel = static_cast<float>(m_Width - world.ScaleX(16));
    float pos = m_Max != m_Min ? travel * (GetValue() - m_Min) / (m_Max - m_Min) : 0.0f;
    // The value is held in the range, so the thumb stays on its travel but for
    // a float's rounding, or no number at all when the range is wider than a
    // float.
    pos = std::isnan(pos) ? 0.0f : std::clamp(pos, std::fmin(0.0f, travel), std::fmax(0.0f, travel));
    const int x1 = at.x + static_cast<int>(pos) - world.ScaleX(6);
    KVRSkinDraw::Cell(texture, x1, at.y, x1 + world.ScaleX(33), at.y + world.ScaleX(32), kThumb);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
