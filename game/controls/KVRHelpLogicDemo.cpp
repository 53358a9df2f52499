/*
 * Plays a scripted drag from a single clock, t, which picks the phase in each step: glide until 1
 * s, press until 1.5 s, drag until 2.5 s, release caption until 3.5 s, then rest until the cycle
 * ends. Cursor positions are computed from t, while the row's slide is added up frame by frame, so
 * the row needs putting back at the end.
 */
#include "game/controls/KVRHelpLogicDemo.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRLogicSmallSkin.h"
#include "game/controls/KVRSkinDraw.h"
#include "game/controls/KVRWindowById.h"

namespace
{
constexpr float kCycle = 5.0f;
constexpr float kBadgeFrom = 2.5f;
// The dragged row, and how fast it slides: 72 design units per second.
constexpr int kRow = 2;
constexpr float kSlidePerWidth = -72.0f / 1024.0f;
}

KVRHelpLogicDemo::KVRHelpLogicDemo() = default;

KVRHelpLogicDemo::~KVRHelpLogicDemo() = default;

void KVRHelpLogicDemo::Render()
{
    if (!IsVisible())
        return;
    if (t > kBadgeFrom)
    {
        // A fixed place of the screen beside the board, not relative to this control.
        const int x = KVRGameWorld::ScreenScaleX(409);
        const int y = KVRGameWorld::ScreenScaleY(394);
        KVRSkinDraw::Cell(KVRLogicSmallSkin::skin.Find(), x, y, x + KVRGameWorld::ScreenScaleX(40),
                          y + KVRGameWorld::ScreenScaleY(35), KVRLogicSmallSkin::solvedBadge);
    }
    // The step follows the badge, so the badge goes by the clock of the previous step.
    RunDemoStep();
}

void KVRHelpLogicDemo::RunDemoStep()
{
    const float dt = g_World ? g_World->frameTimer.GetDelta() : 0.0f;
    t += dt;
    KVRFieldView* view = KVRWindowById<KVRFieldView>("DLG_HELP_LOGIC_FIELDEMUL1");
    KVRHelpCursor* cursor = KVRWindowById<KVRHelpCursor>("DLG_HELP_LOGIC_CURSOR1");

    if (t > kCycle)
    {
        // The row goes back exactly, whatever the frames added up to.
        if (view)
            for (int i = 0; i < 4; ++i)
                view->PlaceCell(i, kRow);
        // With t at 0 the tests below reach the last branch, which puts the cursor back at (310,
        // 490) in this same step.
        t = 0.0f;
    }
    if (t > 2.5f)
    {
        if (cursor)
            cursor->SetLabel(t < 3.5f ? "LEFT BUTTON UP" : "");
    }
    else if (t > 1.5f)
    {
        if (cursor)
        {
            cursor->SetLabel("");
            cursor->SetPos(static_cast<int>(240.0f - 70.0f * (t - 1.5f)), 560);
        }
        if (view)
        {
            // On a screen 1024 wide with dt 0.02 this is -1.44 pixels; a full second of dragging
            // gives about 72 design units, just over one cell side of 71.
            const float dx = dt * static_cast<float>(KVRGameWorld::ScreenWidth()) * kSlidePerWidth;
            for (int i = 0; i < 4; ++i)
                view->MoveCell(i, kRow, dx, 0.0f);
        }
    }
    else if (cursor)
    {
        cursor->SetLabel(t >= 1.0f ? "LEFT BUTTON DOWN" : "");
        if (t <= 1.0f)
            cursor->SetPos(static_cast<int>(310.0f - 70.0f * t), static_cast<int>(490.0f + 70.0f * t));
        else
            cursor->SetPos(240, 560);
    }
}
