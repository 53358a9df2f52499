/*
 * Draws a Logic level button with a miniature of its level and marks for hovered, current and
 * solved. SetPreview paints the 10 x 10 layout into a newly loaded background and makes a texture
 * of it, which the button keeps until the next SetPreview, Release or its destruction. Render then
 * stacks hover, miniature, frame and badge, later ones covering earlier ones.
 */
#include "game/controls/KVRButtonLogicSmall.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRLogicSmallSkin.h"
#include "game/controls/KVRScreenFactors.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

#include <memory>

namespace
{
constexpr const KVRSkin& kSkin = KVRLogicSmallSkin::skin;
constexpr KVRSkinCell kHover{0.40625f, 0.4375f, 0.6796875f, 0.984375f};
constexpr KVRSkinCell kCurrentFrame{0.0f, 0.21875f, 0.390625f, 1.0f};
constexpr const KVRSkinCell& kSolvedBadge = KVRLogicSmallSkin::solvedBadge;

// One colour per crystal type, as the level editor lists them.
constexpr GVColor kPalette[8] = {
    {95, 179, 237, 255}, {131, 63, 23, 255},  {49, 45, 28, 255},  {77, 213, 45, 255},
    {217, 116, 31, 255}, {247, 0, 37, 255},   {126, 0, 117, 255}, {255, 255, 255, 255},
};

// The blocks reach column 29 and row 30 of the picture.
constexpr int kMinBackWidth = 30;
constexpr int kMinBackHeight = 31;

// Loads the picture anew on each call, because SetPreview paints into it. Null means there will be
// no miniature: the file did not load, is under 30 x 31, or has a format SetPixel cannot write.
std::unique_ptr<GVImage> LoadBackground()
{
    std::unique_ptr<GVImage> image(KVRGameWorld::Picture_Load("gui\\btn_logic1_back.tga"));
    // SetPixel writes without a bounds test and only colour formats take it.
    if (!image || image->GetLevelCount() == 0 || image->GetLevel(0)->Width < kMinBackWidth ||
        image->GetLevel(0)->Height < kMinBackHeight ||
        (image->GetFormat() != GV_IMAGE_FORMAT_RGB && image->GetFormat() != GV_IMAGE_FORMAT_RGBA))
        return nullptr;
    return image;
}
}

KVRButtonLogicSmall::KVRButtonLogicSmall()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

KVRButtonLogicSmall::~KVRButtonLogicSmall()
{
    // The destructor does not dispatch to a derived class, and the qualified name makes that
    // plain.
    KVRButtonLogicSmall::Release();
}

void KVRButtonLogicSmall::Release()
{
    m_Current = 0;
    m_Solved = 0;
    DropPreview();
    GVGUIButton::Release();
}

// Both Render and SetPreview count on m_Preview being null afterwards: Render tests it before
// drawing, and SetPreview can return without making a new one.
void KVRButtonLogicSmall::DropPreview()
{
    KVRGameWorld::Texture_Delete(m_Preview);
}

void KVRButtonLogicSmall::SetPreview(const int32_t* layout)
{
    // A miniature left from the level shown before would be wrong for this one.
    DropPreview();
    GVIRenderSystem* render = GetRenderSystem();
    if (!layout || !render)
        return;
    std::unique_ptr<GVImage> image = LoadBackground();
    if (!image)
        return;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
        {
            // Each crystal becomes a 2 x 2 block on a pitch of 3, with a pixel of background
            // between blocks. Row 0, column 9 fills x 28 and 29, y 30 and 29; row 9 ends at y 2.
            // Types outside 0 to 7, such as -1 for a hole, leave the background and would overrun
            // the palette.
            const int32_t type = layout[r * 10 + c];
            if (type < 0 || type > 7)
                continue;
            // Row 0 of the picture is its bottom row: the board's top row lands
            // near the picture's top.
            for (int x : {3 * c + 1, 3 * c + 2})
                for (int y : {30 - 3 * r, 29 - 3 * r})
                    image->SetPixel(x, y, kPalette[type]);
        }
    // Drawn at its own size at 1024 wide: sharp blocks; scaled otherwise.
    const bool designWidth = KVRGameWorld::ScreenWidth() == 1024;
    const GVTextureParams params{designWidth ? GV_TEXTURE_FILTER_NEAREST : GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST,
                                 designWidth ? GV_TEXTURE_FILTER_NEAREST : GV_TEXTURE_FILTER_LINEAR,
                                 GV_TEXTURE_WRAP_REPEAT, GV_TEXTURE_WRAP_REPEAT, 1};
    // The image is freed when this method returns, so the texture must not need it any longer.
    m_Preview = render->CreateTexture(image.get(), &params);
}

void KVRButtonLogicSmall::Render()
{
    if (!IsVisible())
        return;
    GVIRenderTexture* skin = kSkin.Texture();
    GVIRenderSystem* render = GetRenderSystem();
    if (!skin || !render)
        return;
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y;
    const KVRScreenFactors k = KVRScreenFactors::Current();
    skin->Bind();
    if (m_Hovered)
        KVRSkinDraw::Cell(skin, x, y, x + k.X(35), y + k.Y(35), kHover);
    if (m_Preview)
    {
        // The miniature covers 32 x 32 design units, from (2, 1) to (34, 33), so a rim of the 35 x
        // 35 hover picture stays visible around it.
        m_Preview->Bind();
        render->DrawTexturedRect(m_Preview, x + k.X(2), y + k.Y(1), x + k.X(34), y + k.Y(33), 0.0f);
        // The frame and the badge are cells of the skin, so it is bound again after the
        // miniature's texture.
        skin->Bind();
    }
    // Reaches 8 design units beyond the button's left and top edges, so it can overlap whatever
    // stands close by.
    if (m_Current)
        KVRSkinDraw::Cell(skin, x + k.X(-8), y + k.Y(-8), x + k.X(42), y + k.Y(42), kCurrentFrame);
    if (m_Solved)
        KVRSkinDraw::Cell(skin, x + k.X(-3), y, x + k.X(40), y + k.Y(35), kSolvedBadge);
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
