/*
 * Plays three independent scenes, each with a clock and a board of its own. A step advances the
 * three clocks by the same frame time and then runs the scenes; each picks its phase from its
 * clock and sets the clock back to 0 when its cycle is over. Cursor positions are computed from
 * the clock, while the slide is added up frame by frame, so that scene must put its row back.
 */
#include "game/controls/KVRHelpPlayDemo.h"

#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"

namespace
{
// The three crystals that make the slide scene's group, by the cells whose
// records hold them (a record keeps its indices while its crystal slides).
constexpr int kSlideGroup[3][2] = {{0, 1}, {1, 2}, {2, 2}};
// The bursts of the ice scene, and its two iced cells.
constexpr int kIceGroup[3][2] = {{0, 0}, {0, 1}, {1, 1}};
constexpr int kIceCells[2][2] = {{0, 1}, {1, 1}};
constexpr int kTopRow = 2;
// 72 design units per second to the left.
constexpr float kSlidePerWidth = -72.0f / 1024.0f;

int Trunc(float v)
{
    return static_cast<int>(v);
}
}

KVRHelpPlayDemo::KVRHelpPlayDemo(const char* idPrefix) : m_Prefix(idPrefix) {}

KVRHelpPlayDemo::~KVRHelpPlayDemo() = default;

float KVRHelpPlayDemo::FrameDelta()
{
    // Without a world the clocks stand still and the scenes stay in their phases.
    return g_World ? g_World->frameTimer.GetDelta() : 0.0f;
}

void KVRHelpPlayDemo::Render()
{
    // The call is virtual, so a derived page can add a scene of its own to the step.
    if (IsVisible())
        RunDemoStep();
}

void KVRHelpPlayDemo::RunDemoStep()
{
    const float dt = FrameDelta();
    t1 += dt;
    t2 += dt;
    t3 += dt;
    RunSlide(dt);
    RunBonus();
    RunIce();
}

void KVRHelpPlayDemo::RunSlide(float dt)
{
    KVRFieldView* view = Find<KVRFieldView>("FIELDEMUL1");
    KVRHelpCursor* cursor = Find<KVRHelpCursor>("CURSOR1");
    if (t1 > 5.0f)
    {
        // The cursor stays where it was for this one step.
        if (view)
        {
            for (const auto& cell : kSlideGroup)
                view->ResetCellAnim(cell[0], cell[1]);
            // Ending the bursts does not undo the slide; the row stands one cell to the left until
            // its crystals are placed again.
            for (int i = 0; i < 3; ++i)
                view->PlaceCell(i, kTopRow);
        }
        t1 = 0.0f;
    }
    else if (t1 > 2.5f)
    {
        if (t1 < 3.5f)
        {
            if (cursor)
                cursor->SetLabel("LEFT BUTTON UP");
            // Leaving here holds the bursts back until 3.5 s, a second after the button goes up.
            return;
        }
        if (cursor)
            cursor->SetLabel("");
        // Called again on every step of the burst, which changes nothing.
        if (view)
            for (const auto& cell : kSlideGroup)
                view->ActivateCell(cell[0], cell[1]);
    }
    else if (t1 > 1.5f)
    {
        if (view)
        {
            const float dx = dt * static_cast<float>(KVRGameWorld::ScreenWidth()) * kSlidePerWidth;
            // After a second of this the crystals of columns 1 and 2 stand over columns 0 and 1,
            // and that of column 0 has come in on the right. Together with cell (0, 1) below, the
            // first two form the group that bursts.
            for (int i = 0; i < 3; ++i)
                view->MoveCell(i, kTopRow, dx, 0.0f);
        }
        if (cursor)
        {
            cursor->SetLabel("");
            cursor->SetPos(Trunc(170.0f - 70.0f * (t1 - 1.5f)), 640);
        }
    }
    else if (cursor)
    {
        cursor->SetLabel(t1 >= 1.0f ? "LEFT BUTTON DOWN" : "");
        if (t1 <= 1.0f)
            cursor->SetPos(Trunc(240.0f - 70.0f * t1), Trunc(565.0f + 75.0f * t1));
        else
            cursor->SetPos(170, 640);
    }
}

void KVRHelpPlayDemo::RunBonus()
{
    KVRFieldView* view = Find<KVRFieldView>("FIELDEMUL2");
    KVRHelpCursor* cursor = Find<KVRHelpCursor>("CURSOR2");
    if (t2 > 5.5f)
    {
        // The cursor keeps its place in this step; the next one takes it back to the beginning of
        // its path, near (800, 545).
        t2 = 0.0f;
        if (view)
            view->ResetCellAnim(1, 1);
        if (cursor)
        {
            cursor->SetLabel("");
            cursor->state = 1;
        }
    }
    else if (t2 > 4.0f)
    {
        if (cursor)
        {
            cursor->SetLabel("");
            cursor->state = 1;
            cursor->SetPos(665, 640);
        }
        if (view)
            view->ActivateCell(1, 1);
    }
    else if (t2 > 3.5f)
    {
        if (cursor)
        {
            cursor->SetLabel("LEFT CLICK");
            cursor->state = 0;
            cursor->SetPos(665, 640);
        }
    }
    else if (t2 > 1.5f)
    {
        if (cursor)
        {
            cursor->SetLabel("");
            // Two seconds at these rates lead from (890, 590) to the place of the second click:
            // 890 - 225 = 665 and 590 + 50 = 640.
            cursor->SetPos(Trunc(890.0f - 112.5f * (t2 - 1.5f)), Trunc(590.0f + 25.0f * (t2 - 1.5f)));
            cursor->state = 0;
        }
    }
    else if (cursor)
    {
        // The first click picks the bonus up.
        const bool clicked = t2 >= 1.0f;
        cursor->SetLabel(clicked ? "LEFT CLICK" : "");
        cursor->state = clicked ? 0 : 1;
        if (t2 <= 1.0f)
            cursor->SetPos(Trunc(800.0f + 90.0f * t2), Trunc(545.0f + 45.0f * t2));
        else
            cursor->SetPos(890, 590);
    }
}

void KVRHelpPlayDemo::RunIce()
{
    KVRFieldView* view = Find<KVRFieldView>("FIELDEMUL3");
    if (t3 > 2.5f)
    {
        // The ice comes back, so that it breaks again in every cycle.
        if (view)
        {
            for (const auto& cell : kIceGroup)
                view->ResetCellAnim(cell[0], cell[1]);
            // The last 0 gives the slot its ice again, and the one before it sets crystal type 0.
            for (const auto& cell : kIceCells)
                view->SetCell(cell[0], cell[1], 0, 0);
        }
        t3 = 0.0f;
    }
    else if (t3 > 0.5f && view)
        for (const auto& cell : kIceGroup)
            view->ActivateCell(cell[0], cell[1]);
}
