/*
 * Draws the picture of the current stage as a square of 256 by 256 design units that extends from
 * its position, and leaves the drawing colour white for what follows.
 */
#include "game/controls/KVRHelpIceCube.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kStages[5] = {
    {0, "KVR_ICECUBE1_TEX"}, {0, "KVR_ICECUBE2_TEX"}, {0, "KVR_ICECUBE3_TEX"},
    {0, "KVR_ICECUBE4_TEX"}, {0, "KVR_ICECUBE5_TEX"},
};
}

KVRHelpIceCube::KVRHelpIceCube() = default;

KVRHelpIceCube::~KVRHelpIceCube() = default;

void KVRHelpIceCube::Render()
{
    if (!IsVisible())
        return;
    // The test guards the table: stage 5 reads entry 4, and a value such as 0 never becomes index
    // -1.
    if (stage >= 1 && stage <= 5)
    {
        const GVPoint at = DrawPos();
        const int x = KVRGameWorld::ScreenScaleX(at.x);
        const int y = KVRGameWorld::ScreenScaleY(at.y);
        KVRSkinDraw::Cell(kStages[stage - 1].Find(), x, y, x + KVRGameWorld::ScreenScaleX(256),
                          y + KVRGameWorld::ScreenScaleY(256), KVRSkinCell());
    }
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}
