/*
 * Draws a full-screen picture picked by caption, then the child windows over it. The look carries
 * an empty picture path, so Render supplies the path itself, and only when the shared texture is
 * not already cached.
 */
#include "game/controls/KVRDlgHelp.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRDlgFrame::Look kLook{{0, "KVRDLG_HELP_TEX", "", GV_TEXTURE_WRAP_REPEAT}, KVRSkinCell(),
                                  GV_HIT_CLIENT, KVRSize{1024, 768}};

const char* Background(const GVString& caption)
{
    if (caption == "HELP LOGIC")
        return "gui\\help_logic_back.jpg";
    if (caption == "HELP QUEST")
        return "gui\\help_quest_back.jpg";
    if (caption == "HELP RELAX")
        return "gui\\help_relax_back.jpg";
    // With nothing cached, a null here makes Render return before RenderChildren, so the child
    // windows are not drawn either.
    return nullptr;
}
}

KVRDlgHelp::KVRDlgHelp() : KVRDlgFrame(kLook) {}

void KVRDlgHelp::ReleaseSkin()
{
    kLook.skin.Release();
}

void KVRDlgHelp::Render()
{
    if (!IsVisible())
        return;
    // The lookup comes first, so the caption is not consulted while a picture is cached.
    GVIRenderTexture* texture = kLook.skin.Find();
    if (!texture)
        if (const char* picture = Background(m_Caption))
            texture = ScreenPicture(kLook.skin.id, picture);
    GVIRenderSystem* render = GetRenderSystem();
    if (!texture || !render)
        return;
    const GVPoint at = DrawPos();
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    texture->Bind();
    render->DrawTexturedRectAlt(texture, at.x, at.y, at.x + m_Width, at.y + m_Height, 0.0f);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
    RenderChildren();
}
