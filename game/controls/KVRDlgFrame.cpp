/*
 * Draws a dialog as one stretched skin cell followed by its children, and can load a large picture
 * into the world's cache. The skin is asked for on each visible draw rather than kept in the
 * frame, so releasing it leaves no stale pointer here.
 */
#include "game/controls/KVRDlgFrame.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkinDraw.h"

#include <memory>

KVRDlgFrame::KVRDlgFrame(const Look& look) : m_Look(look)
{
    m_Width = look.size.width;
    m_Height = look.size.height;
}

KVRDlgFrame::~KVRDlgFrame()
{
    KVRDlgFrame::Release();
}

void KVRDlgFrame::Release()
{
    GVGUIWindow::Release();
    m_Look.skin.Release();
}

int KVRDlgFrame::HitTest(int x, int y)
{
    if (m_Callbacks[GV_CB_HIT_TEST])
        return GVGUIWindow::HitTest(x, y);
    return m_Look.hit;
}

void KVRDlgFrame::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* texture = m_Look.skin.Texture();
    if (!texture)
        return;
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    KVRSkinDraw::Picture(*this, texture, m_Look.cell);
    RenderChildren();
}

void KVRDlgFrame::RenderChildren()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Render();
}

GVIRenderTexture* KVRDlgFrame::ScreenPicture(const char* id, const std::string& fileName)
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!g_World || !render)
        return nullptr;
    auto& cache = g_World->Cache(0);
    if (const auto entry = cache.find(id); entry != cache.end())
        return entry->second;
    std::unique_ptr<GVImage> picture(KVRGameWorld::Picture_Load(fileName));
    if (!picture)
        return nullptr;
    // One side below 1024 is enough: a device limited to 2048 x 512 also gets a 512 x 512 picture.
    if (render->GetCapValue(GV_CAP_MAX_TEXTURE_WIDTH) < 1024 || render->GetCapValue(GV_CAP_MAX_TEXTURE_HEIGHT) < 1024)
        picture->Resize(512, 512);
    const GVTextureParams params = GV_TEXTURE_PARAMS_REPEAT;
    GVIRenderTexture* texture = render->CreateTexture(picture.get(), &params);
    // Only a texture that was made is stored, so a failure is tried again on the next call. The
    // loaded picture is freed on return either way.
    if (texture)
        cache.emplace(id, texture);
    return texture;
}
