/*
 * Moves, animates and bursts one cell of the board. Update runs one animation step chosen by
 * state, hover, lock or slide and then, in state 2, uses up the remaining slide through Move,
 * ending with SnapToCell. Pop puts the cell in state 3, and Update plays that to its end before
 * the kind becomes -1. Effects and flags such as moving go to the board, or to a shared empty
 * field when there is none.
 */
#include "game/board/KVRFieldItem.h"

#include "engine/core/GVMath.h"
#include "engine/core/GVPoint.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRCountUp.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldContext.h"

#include <algorithm>
#include <cstdlib>

using KVRFieldContext::Board;

namespace
{
// A field the item's operations read when no board exists: nothing moves on it.
KVRField& BoardOrEmpty()
{
    static KVRField empty;
    KVRField* board = Board();
    return board ? *board : empty;
}
}

// The height comes from designOffsetY, not originY, because StartGame lifts originY off the screen
// while the board enters; the target is thus the place of rest.
KVRFieldItem::KVRFieldItem(int x, int y) : cellX(x), cellY(y)
{
    const KVRField& board = BoardOrEmpty();
    SetTextureFrame(0);
    const int px = x * board.cellWidth + board.originX + board.cellWidth / 2;
    const int py = y * board.cellHeight + KVRGameWorld::ScreenScaleY(board.designOffsetY) + board.cellHeight / 2;
    posX = static_cast<float>(px);
    posY = static_cast<float>(py);
    targetX = px;
    targetY = py;
}

void KVRFieldItem::SetTextureFrame(int n)
{
    // Frames lie in an 8 by 8 sheet, counted from the top left with 1.0 as the top edge. Frame 10
    // is column 2, row 1: left 0.25, right 0.375, top 0.875, bottom 0.75.
    texLeft = static_cast<float>(n % 8) / 8.0f;
    texRight = texLeft + 1.0f / 8.0f;
    texTop = 1.0f - static_cast<float>(n / 8) / 8.0f;
    texBottom = texTop - 1.0f / 8.0f;
}

// Goes by cellX and cellY as they are now, so a slide must have its destination cell set before it
// ends.
void KVRFieldItem::SnapToCell(int snapX, int snapY)
{
    KVRField& board = BoardOrEmpty();
    board.moving = 1;
    if (snapX)
        posX = static_cast<float>(cellX * board.cellWidth + board.originX + board.cellWidth / 2);
    if (snapY)
        posY = static_cast<float>(cellY * board.cellHeight + board.originY + board.cellHeight / 2);
}

void KVRFieldItem::Move(int dx, int dy)
{
    KVRField& board = BoardOrEmpty();
    board.moving = 1;
    posX += static_cast<float>(dx);
    posY += static_cast<float>(dy);
    // The capped distance picks the picture: 5 plus a move of 3 gives 8, shown as frame 7.
    slideDistance = std::min(slideDistance + std::abs(dx) + std::abs(dy), 10);
    if (dx > 0)
        animation = 2;
    else if (dx < 0)
        animation = 1;
    else if (dy > 0)
        animation = 3;
    else if (dy < 0)
        animation = 4;
    if (!lock)
        frame = std::min(slideDistance, 7);

    if (!board.dragActive && state != 2)
        return;
    // The run is the drag cell's; once the editor has removed that cell there is
    // no run to wrap in.
    if (!board.GetItem(board.dragCellX, board.dragCellY))
        return;
    int cx = 0;
    int cy = 0;
    if (dx != 0)
    {
        if (board.CellFromPoint(static_cast<int>(posX), static_cast<int>(posY), &cx, &cy))
            return;
        // A cell pushed off one end of the run comes back at the other: with a run of 4 cells 71
        // wide, moving right takes 284 off posX.
        const float length = static_cast<float>(board.DragRunLength(1) * board.cellWidth);
        posX += dx > 0 ? -length : length;
    }
    else if (dy != 0)
    {
        if (board.CellFromPoint(static_cast<int>(posX), static_cast<int>(posY), &cx, &cy))
            return;
        const float length = static_cast<float>(board.DragRunLength(0) * board.cellHeight);
        posY += dy > 0 ? -length : length;
    }
}

void KVRFieldItem::Update()
{
    KVRField& board = BoardOrEmpty();
    const float dt = KVRFieldContext::FrameDelta();

    int cursorX = 0;
    int cursorY = 0;
    FieldHost().GetCursor(&cursorX, &cursorY);
    const int hovered = PointInRect(cursorX, cursorY, static_cast<int>(posX) - board.cellWidth / 2,
                                    static_cast<int>(posY) - board.cellHeight / 2, board.cellWidth, board.cellHeight);

    // The branches exclude one another and stand in order of priority: a bursting cell ignores its
    // lock, and a locked one plays no hover or slide frames.
    if (hovered && animation == -1 && state == 0 && !lock)
    {
        animation = 0;
    }
    else if (state == 3)
    {
        board.moving = 1;
        frameTimer += dt;
        if (frameTimer >= 0.04f)
        {
            // Subtracting instead of zeroing keeps the excess time for the next frame. The twelve
            // frames take about 0.48 seconds.
            frameTimer -= 0.04f;
            ++frame;
            if (frame >= 12)
            {
                type = -1;
                state = 0;
                frame = 0;
                frameTimer = 0.0f;
                animation = -1;
            }
        }
    }
    else if (lock)
    {
        frameTimer += dt;
        if (frameTimer >= 0.2f)
        {
            frameTimer -= 0.2f;
            ++frame;
            if (frame >= 8)
                frame = 4;
        }
    }
    else if (animation == 0)
    {
        frameTimer += dt;
        if (frameTimer >= 0.1f)
        {
            frameTimer -= 0.1f;
            ++frame;
            if (frame >= 8)
            {
                frame = 0;
                // Tested only at the end of a cycle, so a cycle under way is played out after the
                // cursor leaves.
                if (!hovered)
                {
                    animation = -1;
                    frameTimer = 0.0f;
                }
            }
        }
    }
    else if (animation >= 1 && animation <= 4)
    {
        frameTimer += dt;
        if (slideDistance != 0)
        {
            // While slide distance remains, the timer is held and Move sets the frame. Afterwards
            // the picture runs back one frame per 0.05 seconds, about 0.35 seconds from frame 7.
            frameTimer = 0.0f;
        }
        else if (frameTimer >= 0.05f)
        {
            frameTimer -= 0.05f;
            --frame;
            if (frame <= 0)
            {
                frame = 0;
                animation = -1;
                frameTimer = 0.0f;
            }
        }
    }

    const int decay = KVRFieldContext::TakeWhole(static_cast<float>(KVRGameWorld::ScreenScaleX(180)) * dt, &slideDecayCarry);
    slideDistance = std::max(slideDistance - decay, 0);
    if (slideDistance == 0)
        slideDecayCarry = 0.0f;

    if (state != 2)
        return;
    const int rx = slideRemainX;
    const int ry = slideRemainY;
    // The max keeps the divisor from being 0 at a small scale. A cell 71 wide with a divisor of 40
    // gives a threshold of 1, so there only a remainder of 0 snaps here.
    const int snapDivX = std::max(KVRGameWorld::ScreenScaleX(40), 1);
    const int snapDivY = std::max(KVRGameWorld::ScreenScaleY(40), 1);
    if ((rx == 0 && ry == 0) ||
        (std::abs(rx) < board.cellWidth / snapDivX && std::abs(ry) < board.cellHeight / snapDivY))
    {
        state = 0;
        SnapToCell(1, 1);
        return;
    }
    const int stepX = rx == 0 ? 0 : KVRFieldContext::TakeWhole(static_cast<float>(KVRGameWorld::ScreenScaleX(1500)) * dt, &slideCarryX);
    const int stepY = ry == 0 ? 0 : KVRFieldContext::TakeWhole(static_cast<float>(KVRGameWorld::ScreenScaleY(1500)) * dt, &slideCarryY);
    if (rx > 0)
    {
        slideRemainX -= stepX;
        // A step that reaches or passes the end is not moved but snapped: 10 left and a step of 15
        // gives -5, and the cell lands exactly on its centre. The other three directions end the
        // same way.
        if (slideRemainX > 0)
            Move(stepX, stepY);
        else
        {
            state = 0;
            SnapToCell(1, 1);
        }
    }
    else if (rx < 0)
    {
        slideRemainX += stepX;
        if (slideRemainX < 0)
            Move(-stepX, stepY);
        else
        {
            state = 0;
            SnapToCell(1, 1);
        }
    }
    else if (ry > 0)
    {
        slideRemainY -= stepY;
        if (slideRemainY > 0)
            Move(0, stepY);
        else
        {
            state = 0;
            SnapToCell(1, 1);
        }
    }
    else
    {
        slideRemainY += stepY;
        if (slideRemainY < 0)
            Move(0, -stepY);
        else
        {
            state = 0;
            SnapToCell(1, 1);
        }
    }
}

void KVRFieldItem::Pop()
{
    if (type == -1)
        return;
    KVRField& board = BoardOrEmpty();
    if (KVRProfile* profile = KVRField::CurrentProfile())
    {
        KVRCountUp(profile->crystalsDestroyed);
        if (g_World)
        {
            // Highest first, since a count of 250000 also passes the 10000 test.
            if (profile->crystalsDestroyed >= 1000000)
                g_World->Trophy_GetStart(KVR_TROPHY_MILLION_CRYSTALS);
            else if (profile->crystalsDestroyed >= 100000)
                g_World->Trophy_GetStart(KVR_TROPHY_100K_CRYSTALS);
            else if (profile->crystalsDestroyed >= 10000)
                g_World->Trophy_GetStart(KVR_TROPHY_10K_CRYSTALS);
        }
    }
    if (lock)
    {
        KVRLockAnim breaking;
        breaking.x = targetX;
        breaking.y = targetY;
        breaking.kind = 0;
        board.lockAnims.push_back(breaking);
        KVRFieldContext::PlaySample("SND_LOCK_BREAK");
        ++board.locksBroken;
    }
    if (board.locksBroken == 3 && g_World)
        g_World->Trophy_GetStart(KVR_TROPHY_THREE_LOCKS);
    animation = -1;
    state = 3;
    lock = 0;
    // A burst takes one layer of ice, but a shuffle spares it. The shard keeps the old value: ice
    // 3 throws a shard of 3 and leaves 2.
    if (!board.shuffling && ice > 0)
    {
        const float u1 = g_pMath->RandUnit();
        const float u2 = g_pMath->RandUnit();
        const float u3 = g_pMath->RandUnit();
        const float u4 = g_pMath->RandUnit();
        KVRPopEffect shard;
        shard.x = shard.startX = static_cast<float>(targetX);
        shard.y = shard.startY = static_cast<float>(targetY);
        shard.width = static_cast<float>(board.cellWidth);
        shard.height = static_cast<float>(board.cellHeight);
        shard.spin = 25.0f + 100.0f * u1;
        shard.velocityX = 250.0f * u3 - 125.0f;
        shard.velocityY = 200.0f * u2;
        shard.accelerationX = 0.0f;
        shard.accelerationY = -300.0f - 300.0f * u4;
        shard.ice = ice;
        board.popEffects.push_back(shard);
        ice = std::max(ice - 1, 0);
    }
    // Update reads frame as the progress of the burst; without this reset a locked cell at frame 6
    // would start halfway through.
    frameTimer = 0.0f;
    frame = 0;
}
