/*
 * Runs a page selector whose turn is driven by drawing: Render calls UpdateTurn, which advances
 * the effect and the turn clock, and then paints bubbles, numbers and effect from the state it
 * left. A mouse release or NextPage only sets a direction flag and zeroes m_TurnTime. m_Page keeps
 * the outgoing page until the turn ends, so both drawing methods work out the arriving numbers
 * from it. UpdateTurn must run before the drawing, because it ends a turn that has passed half a
 * second and so keeps the sliding fraction and the fades in range.
 */
#include "game/controls/KVRButtonLogicTri.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "game/controls/KVRBaseFont.h"
#include "game/controls/KVRScreenFactors.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

#include <string>

namespace
{
constexpr KVRSkin kSkin{1, "KVRBTN_LOGICTRI_TEX", "gui\\btn_logic2", GV_TEXTURE_WRAP_CLAMP};
constexpr KVRSkinCell kBubble{0.0f, 0.1796875f, 0.39453125f, 1.0f};
constexpr KVRSkinCell kBubbleLit{0.5f, 0.1796875f, 0.89453125f, 1.0f};
constexpr GVColor kYellow{255, 255, 0, 255};
constexpr GVColor kGrey{196, 196, 196, 255};
// DrawBubbles and DrawNumbers have this length built in as the factors 2 and 510 and the halfway
// mark 0.25, so a change here needs matching changes there.
constexpr float kTurnSeconds = 0.5f;

// Corners in screen pixels.
struct Box
{
    int x1, y1, x2, y2;

    bool Holds(GVPoint p) const { return PointInRect(p.x, p.y, x1, y1, x2 - x1, y2 - y1) != 0; }
    Box Moved(int dx, int dy) const { return Box{x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
};

// The three bubbles, in design units from the selector's corner; the right
// one reaches 6 units beyond the selector's width.
struct Areas
{
    Box left, middle, right;

    // Neighbouring boxes overlap: left ends at 60 where middle starts at 58, and middle ends at
    // 153 where right starts at 147.
    Areas(GVPoint at, const KVRScreenFactors& k)
        : left{at.x + k.X(0), at.y + k.Y(5), at.x + k.X(60), at.y + k.Y(65)},
          middle{at.x + k.X(58), at.y + k.Y(0), at.x + k.X(153), at.y + k.Y(95)},
          right{at.x + k.X(147), at.y + k.Y(5), at.x + k.X(207), at.y + k.Y(65)}
    {
    }
};

// A value on its way from a to b, f from 0 to 1 over the turn.
int Travel(int a, int b, float f)
{
    // The cast drops the fraction: from 0 to 32 at f = 0.3 gives 9, not 10.
    return static_cast<int>(static_cast<float>(a) + f * static_cast<float>(b - a));
}

Box Travel(const Box& a, const Box& b, float f)
{
    return Box{Travel(a.x1, b.x1, f), Travel(a.y1, b.y1, f), Travel(a.x2, b.x2, f), Travel(a.y2, b.y2, f)};
}

GVPoint Cursor()
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetMousePos() : GVPoint{-1, -1};
}

// No profile has no new page.
bool NewPageWaiting()
{
    const KVRProfile* profile = KVRField::CurrentProfile();
    return profile && profile->logicNewPage != 0;
}

void Bubble(GVIRenderTexture* skin, const Box& box, int alpha, const KVRSkinCell& cell = kBubble)
{
    KVRSkinDraw::SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(alpha)));
    KVRSkinDraw::Cell(skin, box.x1, box.y1, box.x2, box.y2, cell);
}

// The number centred on the box at the given height, moved left by the
// shift, with a black outline.
void Number(GVGUIFont* font, int n, const Box& box, int height, int shift, GVColor fill = kYellow)
{
    const std::string text = std::to_string(n);
    // The height is set before measuring, since the width depends on it. For a box from 58 to 153,
    // a text 20 wide and a shift of 5, tx is 58 + 47 - 10 - 5 = 90.
    font->SetHeight(height);
    const int w = font->GetTextWidth(text.c_str());
    const int tx = box.x1 + (box.x2 - box.x1) / 2 - w / 2 - shift;
    const int ty = box.y1 + (box.y2 - box.y1) / 2 - height / 2;
    KVRSkinDraw::OutlinedText(font, static_cast<float>(tx), static_cast<float>(ty), text, fill);
}
}

KVRButtonLogicTri::KVRButtonLogicTri()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

KVRButtonLogicTri::~KVRButtonLogicTri()
{
    // The base destructor can no longer reach this class's Release, so the effect has to be
    // dropped from here.
    KVRButtonLogicTri::Release();
}

void KVRButtonLogicTri::Release()
{
    // Page numbers and the page callback are not reset here; only the effect and the turn are.
    DropEffect();
    m_EffectRefused = 0;
    m_TurningForward = m_TurningBack = 0;
    m_TurnTime = 0.0f;
    GVGUIButton::Release();
}

void KVRButtonLogicTri::DropEffect()
{
    KVRFieldEffects::Delete(m_Effect);
}

void KVRButtonLogicTri::NextPage()
{
    // m_Page counts from 1, so on page 3 with 3 unlocked nothing starts, even if 10 pages exist.
    if (m_Page >= m_PageTotal || m_Page >= m_PageUnlocked)
        return;
    m_TurnTime = 0.0f;
    m_TurningForward = 1;
    m_TurningBack = 0;
}

int KVRButtonLogicTri::OnLButtonUp(int x, int y)
{
    // Unlike the plain push button, a release away from the selector does nothing.
    if (!m_Hovered || !m_Pressed || !IsEnabled())
        return 0;
    // The bubbles are tested before the callbacks run, so a callback already finds the turn flags
    // set. The test reads the GUI cursor, not x and y.
    HitTestSides();
    m_Pressed = 0;
    UserThenNotify(GV_CB_LBUTTON_UP, x, y);
    return 0;
}

void KVRButtonLogicTri::HitTestSides()
{
    // A click during a turn is ignored here, which keeps it from restarting the clock; NextPage
    // itself has no such check.
    if (m_TurningForward || m_TurningBack)
        return;
    const Areas areas(DrawPos(), KVRScreenFactors::Current());
    const GVPoint cursor = Cursor();
    if (areas.left.Holds(cursor))
    {
        // Page 1 has nothing before it, and the right bubble is not tried.
        if (m_Page > 1)
        {
            m_TurnTime = 0.0f;
            m_TurningBack = 1;
        }
    }
    else if (areas.right.Holds(cursor))
    {
        NextPage();
    }
}

void KVRButtonLogicTri::UpdateTurn()
{
    const bool waiting = NewPageWaiting();
    if (!m_Effect && !m_EffectRefused && waiting && m_Page < m_PageTotal - 1)
    {
        m_Effect = KVRFieldEffects::Take("PS_LOGIC_PAGENEW");
        if (m_Effect)
        {
            // A fixed point of the screen, whatever the selector's position.
            const KVRScreenFactors k = KVRScreenFactors::Current();
            // Dividing by the screen size turns the scaled position into a fraction of the screen;
            // the same point given twice makes a start rectangle without extent.
            const float x = (k.kx * 970.0f) / static_cast<float>(KVRGameWorld::ScreenWidth());
            const float y = (k.ky * 244.0f) / static_cast<float>(KVRGameWorld::ScreenHeight());
            KVRFieldEffects::SetStartRect(m_Effect, x, y, x, y);
        }
        else
        {
            GetLog()->Error("Can't load particle system for KVRButtonLogicTri");
            m_EffectRefused = 1;
        }
    }
    if (!waiting)
    {
        m_EffectRefused = 0;
        if (m_Effect)
        {
            // Emission stops first and the effect is deleted only once it reports itself finished,
            // so particles already out can play to their end.
            KVRFieldEffects::StopEmitting(m_Effect);
            if (KVRFieldEffects::IsFinished(m_Effect))
                DropEffect();
        }
    }
    KVRFieldEffects::Update(m_Effect);

    if (!m_TurningForward && !m_TurningBack)
        return;
    // Without a world the clock stands still and the turn stays where it is.
    if (g_World)
        m_TurnTime += g_World->frameTimer.GetDelta();
    if (m_TurnTime > kTurnSeconds)
    {
        // The page is changed and the turn cleared before the callback, so the callback sees the
        // new page and may start another turn. Time beyond the half second is dropped, not carried
        // over.
        m_Page += m_TurningBack ? -1 : 1;
        m_TurningForward = m_TurningBack = 0;
        m_TurnTime = 0.0f;
        if (m_OnPageChanged)
            m_OnPageChanged(nullptr, 0, 0);
    }
}

void KVRButtonLogicTri::Render()
{
    if (!IsVisible())
        return;
    // The page-change callback runs from here and may close the panel.
    const auto alive = AliveFlag();
    UpdateTurn();
    // The flag is taken before UpdateTurn because the selector may be gone afterwards; once it
    // reads false, no member may be touched.
    if (!*alive)
        return;
    // The turn has already advanced at this point, so a missing skin stops the drawing but not the
    // page change.
    GVIRenderTexture* skin = kSkin.Texture();
    if (!skin)
        return;
    DrawBubbles(skin);
    DrawNumbers();
    KVRFieldEffects::Render(m_Effect);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}

void KVRButtonLogicTri::DrawBubbles(GVIRenderTexture* skin)
{
    const Areas a(DrawPos(), KVRScreenFactors::Current());
    // At m_TurnTime 0.125 the slide is a quarter done: f is 0.25, alphaIn 63 and alphaOut 192.
    const float f = 2.0f * m_TurnTime;
    const int alphaIn = static_cast<int>(510.0f * m_TurnTime);
    const int alphaOut = 255 - alphaIn;

    // Going back from page 3 of 10, page 1 fades in at the left, 4 fades out at the right, 3
    // slides from middle to right and 2 from left to middle. The bubble becoming current is drawn
    // last, on top.
    if (m_TurningBack)
    {
        if (m_Page >= 3)
            Bubble(skin, a.left, alphaIn);
        if (m_Page < m_PageTotal)
            Bubble(skin, a.right, alphaOut);
        Bubble(skin, Travel(a.middle, a.right, f), 255);
        Bubble(skin, Travel(a.left, a.middle, f), 255);
        return;
    }
    if (m_TurningForward)
    {
        if (m_Page < m_PageTotal - 1)
            Bubble(skin, a.right, alphaIn);
        if (m_Page >= 2)
            Bubble(skin, a.left, alphaOut);
        Bubble(skin, Travel(a.middle, a.left, f), 255);
        Bubble(skin, Travel(a.right, a.middle, f), 255);
        return;
    }
    const GVPoint cursor = Cursor();
    // The lit bubble sinks a little while the selector is held under the pointer.
    const int sink = m_Pressed && m_Hovered ? 2 : 0;
    if (m_Page >= 2)
    {
        if (a.left.Holds(cursor))
            Bubble(skin, a.left.Moved(sink, -sink), 255, kBubbleLit);
        else
            Bubble(skin, a.left, 255);
    }
    Bubble(skin, a.middle, 255);
    if (m_Page < m_PageTotal)
    {
        // The next page's bubble is shown even when locked but lights up only when unlocked, the
        // same limit NextPage applies.
        if (a.right.Holds(cursor) && m_Page < m_PageUnlocked)
            Bubble(skin, a.right.Moved(sink, -sink), 255, kBubbleLit);
        else
            Bubble(skin, a.right, 255);
    }
}

void KVRButtonLogicTri::DrawNumbers()
{
    GVGUIFont* font = KVRBaseFont::Get();
    GVIRenderSystem* render = GetRenderSystem();
    if (!font || !render)
        return;
    const KVRScreenFactors k = KVRScreenFactors::Current();
    const Areas a(DrawPos(), k);
    // Both text heights scale with the horizontal factor.
    const int big = k.X(42.0f), small = k.X(32.0f);
    const float t = m_TurnTime, f = 2.0f * t;
    const int previous = font->GetHeight();
    render->SetTexture(font->GetTexture());

    if (m_TurningBack)
    {
        if (m_Page >= 3)
            Number(font, m_Page - 2, a.left, Travel(0, small, f), 3);
        // The leaving number is drawn only for the first half of the turn, shrinking to about half
        // its height, while its bubble goes on fading to the end.
        if (m_Page < m_PageTotal && t < 0.25f)
            Number(font, m_Page + 1, a.right, Travel(small, 0, f), 3);
        // The shifts run from 5 to 3 and from 3 to 5, the values used at rest for the big and
        // small numbers, so nothing jumps when the turn ends.
        Number(font, m_Page, Travel(a.middle, a.right, f), Travel(big, small, f), static_cast<int>(5.0f - 4.0f * t));
        Number(font, m_Page - 1, Travel(a.left, a.middle, f), Travel(small, big, f),
               static_cast<int>(3.0f + 4.0f * t));
    }
    else if (m_TurningForward)
    {
        if (m_Page < m_PageTotal - 1)
            Number(font, m_Page + 2, a.right, Travel(0, small, f), 3);
        if (m_Page >= 2 && t < 0.25f)
            Number(font, m_Page - 1, a.left, Travel(small, 0, f), 3);
        Number(font, m_Page, Travel(a.middle, a.left, f), Travel(big, small, f), static_cast<int>(5.0f - 4.0f * t));
        Number(font, m_Page + 1, Travel(a.right, a.middle, f), Travel(small, big, f),
               static_cast<int>(3.0f + 4.0f * t));
    }
    else
    {
        Number(font, m_Page, a.middle, big, 5);
        if (m_Page >= 2)
            Number(font, m_Page - 1, a.left, small, 3);
        // A page not unlocked yet is named in grey.
        if (m_Page < m_PageTotal)
            Number(font, m_Page + 1, a.right, small, 3, m_Page >= m_PageUnlocked ? kGrey : kYellow);
    }
    // Number changes the height of the font it is given, so the earlier height is put back for the
    // font's other users.
    font->SetHeight(previous);
}
