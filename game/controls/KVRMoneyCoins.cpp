#include "game/controls/KVRMoneyCoins.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// Releasable, but no closer takes it out: it goes with the world's caches.
constexpr KVRSkin kSkin{0, "KVR_MONEYCOINS_TEX", "gui\\money", GV_TEXTURE_WRAP_REPEAT};
constexpr float kFrameTime = 0.2f;
constexpr int kFrames = 8;
}

KVRMoneyCoins::KVRMoneyCoins()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

KVRMoneyCoins::~KVRMoneyCoins()
{
    KVRMoneyCoins::Release();
}

void KVRMoneyCoins::Release()
{
    coin = 0;
    m_Time = 0.0f;
    m_Frame = 0;
    GVGUIStatic::Release();
}

void KVRMoneyCoins::Render()
{
    if (!IsVisible() || coin < 0 || coin > 3)
        return;
    GVIRenderTexture* texture = kSkin.Texture();
    if (!texture)
        return;
    // At most one frame per draw: a long frame keeps the rest for the next.
    m_Time += g_World->frameTimer.GetDelta();
    if (m_Time >= kFrameTime)
    {
        m_Time -= kFrameTime;
        m_Frame = (m_Frame + 1) % kFrames;
    }
    if (KVRSkinDraw::Picture(*this, texture, KVRSkinCell::Grid(m_Frame, coin, kFrames, 4)))
        KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
