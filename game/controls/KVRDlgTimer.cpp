/*
 * Draws a countdown bar inside a skinned frame and runs the warning tick. Each visible Render
 * first advances the tick, which picks the fill picture, and then cuts that fill by the elapsed
 * share. The times are read here and not advanced.
 */
#include "game/controls/KVRDlgTimer.h"

#include "engine/media/GVSoundManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_TIMER_TEX", "gui\\ctrl_timer", GV_TEXTURE_WRAP_REPEAT},
                                  KVRSkinCell::Units512(0, 256, 512, 512), GV_HIT_CLIENT, KVRSize{255, 63}};
constexpr KVRSkinCell kBarBack = KVRSkinCell::Units512(2, 180, 380, 252);
constexpr KVRSkinCell kFillCalm = KVRSkinCell::Units512(2, 104, 380, 176);
constexpr KVRSkinCell kFillFlash = KVRSkinCell::Units512(2, 28, 380, 100);
constexpr float kWarningSeconds = 30.0f;
constexpr float kTickSeconds = 1.0f;

bool BoardIsIdle(const KVRField& board)
{
    return !board.entering && !board.leaving && !board.levelComplete && !board.gameOver && !board.noMoves &&
           !board.timeOut;
}
}

KVRDlgTimer::KVRDlgTimer() : KVRDlgFrame(kLook) {}

KVRDlgTimer::~KVRDlgTimer()
{
    // The qualified call names this class's version, the one a virtual call would also reach
    // inside this destructor.
    KVRDlgTimer::Release();
}

void KVRDlgTimer::Release()
{
    KVRDlgFrame::Release();
    // Runs after the base reset, so the timer's own size and times are what remain.
    SetDefaults();
}

void KVRDlgTimer::SetDefaults()
{
    timeLimit = 270.0f;
    timeElapsed = 0.0f;
    m_TickCountdown = -1.0f;
    m_Phase = 1;
    m_Width = kLook.size.width;
    m_Height = kLook.size.height;
}

void KVRDlgTimer::ReleaseSkin()
{
    kLook.skin.Release();
}

void KVRDlgTimer::UpdateTickSound()
{
    if (!g_World || !g_World->field || !BoardIsIdle(*g_World->field))
        return;
    const float remaining = timeLimit - timeElapsed;
    // Above 30 seconds the bar returns to calm. The first update at or below 30 arms a one-second
    // countdown, so the first tick sounds about a second later.
    if (remaining > kWarningSeconds)
        m_Phase = 1;
    else if (m_TickCountdown < 0.0f)
        m_TickCountdown = kTickSeconds;
    // A countdown once started keeps its value while time is added back, so
    // ticking resumes where it stopped.
    if (remaining > kWarningSeconds || m_TickCountdown < 0.0f)
        return;
    m_TickCountdown -= g_World->frameTimer.GetDelta();
    if (m_TickCountdown <= 0.0f)
    {
        // Restarting from a full second drops any overshoot, so one long frame gives one tick and
        // not several.
        m_TickCountdown = kTickSeconds;
        GetSoundManager()->PlaySample("SND_TIMER");
        m_Phase = m_Phase == 1 ? 2 : 1;
    }
}

void KVRDlgTimer::Render()
{
    if (!IsVisible())
        return;
    UpdateTickSound();
    GVIRenderTexture* texture = kLook.skin.Texture();
    if (!texture)
        return;
    const GVPoint at = DrawPos();
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    KVRSkinDraw::CellOver(texture, at, m_Width, m_Height, kLook.cell);

    // The bar stands at a fixed place of the screen, not relative to the frame.
    const int x1 = KVRGameWorld::ScreenScaleX(780), y1 = KVRGameWorld::ScreenScaleY(20);
    const int x2 = KVRGameWorld::ScreenScaleX(978), y2 = KVRGameWorld::ScreenScaleY(37);
    KVRSkinDraw::Cell(texture, x1, y1, x2, y2, kBarBack);

    // The elapsed share, kept to 0 .. 1 (a limit of 0 or less is all spent),
    // cuts the fill and its picture from the right.
    float ratio = timeLimit > 0.0f ? timeElapsed / timeLimit : 1.0f;
    ratio = ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
    const float width = static_cast<float>(x2 - x1);
    // With 135 of 270 seconds gone and a bar 198 pixels wide, ratio is 0.5 and 99 pixels stay
    // filled; the fill's right texture edge is halved too.
    const int filled = static_cast<int>(width - width * ratio);
    KVRSkinCell fill = m_Phase == 2 ? kFillFlash : kFillCalm;
    fill.uv[2] -= ratio * fill.uv[2];
    if (filled > 0)
        KVRSkinDraw::Cell(texture, x1, y1, x1 + filled, y2, fill);

    // The frame is drawn a second time so that it lies over the bar wherever the two overlap.
    KVRSkinDraw::CellOver(texture, at, m_Width, m_Height, kLook.cell);
    RenderChildren();
}
