/*
 * Draws the loaded level's layout pattern as small icons, reading the board afresh at each draw
 * and keeping no copy of it. The icon texture is only looked up in the world's cache, so nothing
 * is drawn until it has been put there.
 */
#include "game/controls/KVRLogicItemsPreview.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// Used through Find alone, which needs just the cache and the id.
constexpr KVRSkin kIcons{1, "KVR_LOGICITEMSPREVIEW_TEX"};
}

KVRLogicItemsPreview::KVRLogicItemsPreview()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

KVRLogicItemsPreview::~KVRLogicItemsPreview() = default;

void KVRLogicItemsPreview::Render()
{
    GVIRenderSystem* rs = GetRenderSystem();
    GVIRenderTexture* icons = kIcons.Find();
    if (!rs || !icons || !g_World || !g_World->field)
        return;
    const int32_t* pattern = g_World->field->layoutPattern;
    const GVPoint at = DrawPos();
    // A step of 17 design units against an icon of 16 leaves a gap of about one unit.
    const int pitchX = KVRGameWorld::ScreenScaleX(17);
    const int pitchY = KVRGameWorld::ScreenScaleY(17);
    const int side = KVRGameWorld::ScreenScaleX(16);
    const int sideY = KVRGameWorld::ScreenScaleY(16);
    icons->Bind();
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
        {
            // The pattern lists the top row first.
            const int type = pattern[c + (9 - r) * 10];
            // -1 is an empty cell; anything else outside the eight kinds has no icon.
            if (type < 0 || type > 7)
                continue;
            // The eight icons lie side by side in the picture's top quarter: type 3 takes u 0.375
            // to 0.5.
            const KVRSkinCell icon(static_cast<float>(type) / 8.0f, 0.75f, static_cast<float>(type + 1) / 8.0f, 1.0f);
            const int x = at.x + c * pitchX;
            const int y = at.y + r * pitchY;
            rs->DrawTexturedRectUV(icons, x, y, x + side, y + sideY, icon.uv, 0.0f);
        }
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
