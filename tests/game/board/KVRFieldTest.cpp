/*
 * Checks the board's geometry and the animation of single crystals. The geometry tests go from
 * cells to grid indices, from screen points to cells and from drag distances to whole cells, with
 * holes splitting a row into runs. The animation tests advance the fake clock, update the world's
 * frame timer and then the item, in that order, because the item takes its time from the timer.
 */
#include "tests/game/board/BoardTestKit.h"

namespace
{
class KVRFieldGeometry : public BoardTest
{
};

TEST_F(KVRFieldGeometry, GridAddressingPutsTheTopRowFirst)
{
    SetBoard({"0123456789"});
    EXPECT_EQ(KVRField::GridIndex(0, 9), 0);
    // The index is (9 - y) * 10 + x, with y counted from the bottom: (0, 9) gives 0, (9, 0) gives
    // 99 and (3, 0) gives 93.
    EXPECT_EQ(KVRField::GridIndex(9, 0), 99);
    EXPECT_EQ(board->GetItem(10, 0), nullptr);
    EXPECT_EQ(board->GetItem(0, -1), nullptr);
    EXPECT_EQ(board->GetItem(3, 0), board->grid[93]);
}

TEST_F(KVRFieldGeometry, CellFromPointFindsOnlyExistingCellsInsideTheBoard)
{
    SetBoard({"0.2", "012"});
    struct Case
    {
        int px, py, x, y;
    } cases[] = {
        {CenterX(0), CenterY(0), 0, 0},
        {board->originX, board->originY, 0, 0},
        {board->originX - 1, CenterY(0), -1, -1},
        {CenterX(1), CenterY(1), -1, -1},                           // a hole
        {board->originX + 10 * board->cellWidth, CenterY(0), -1, -1}, // right edge line
        {CenterX(2), CenterY(1), 2, 1},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so an output left unwritten shows up. A miss has to
        // write -1 to both.
        int x = 7;
        int y = 7;
        board->CellFromPoint(c.px, c.py, &x, &y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
}

TEST_F(KVRFieldGeometry, RunsEndAtHolesAndCrystalsWrapInsideTheirRun)
{
    SetBoard({"0123.56789"});
    board->dragCellX = 2;
    board->dragCellY = 0;
    EXPECT_EQ(board->RowRunLeft(2, 0), 0);
    // The end is one past the run's last cell: 4 for the run of columns 0 to 3.
    EXPECT_EQ(board->RowRunEnd(0), 4);
    EXPECT_EQ(board->RowRunLeft(4, 0), 5);

    board->dragActive = 1;
    KVRFieldItem* item = Item(3, 0);
    const float start = item->posX;
    // Just over half a cell past the run's right end, the crystal jumps back by the run's four
    // cells. With a cell 70 pixels wide, 36 to the right becomes 36 - 280 = -244.
    item->Move(board->cellWidth / 2 + 1, 0);
    EXPECT_FLOAT_EQ(item->posX, start + static_cast<float>(board->cellWidth / 2 + 1 - 4 * board->cellWidth));
}

TEST_F(KVRFieldGeometry, OffsetToCellsCountsFromWhereThePressWas)
{
    SetBoard({"0123"});
    board->dragCellX = 1;
    board->dragCellY = 0;
    board->horizontal = 1;
    const int c = board->cellWidth;
    struct Case
    {
        int pressOffset, d, n, cells;
    } cases[] = {
        {0, c * 4 / 10, 0, 0},     // 0.4 cells from the centre: no shift
        {c / 5, c * 4 / 10, 1, 1}, // pressed 0.2 right: one cell
        {0, -c * 6 / 10, -1, 3},   // 0.6 left: one cell left, three round the run
        {0, c * 16 / 10, 2, 2},
    };
    for (const Case& k : cases)
    {
        // The press offset is added to the drag before rounding: 0.2 + 0.4 = 0.6 cells makes one.
        // The signed count goes to n, and the return value is wrapped into the run of four, so -1
        // comes back as 3.
        board->pressX = CenterX(1) + k.pressOffset;
        int n = 99;
        EXPECT_EQ(board->OffsetToCells(k.d, 0, &n), k.cells) << k.d;
        EXPECT_EQ(n, k.n) << k.d;
    }
}

class KVRFieldItemAnimation : public BoardTest
{
};

TEST_F(KVRFieldItemAnimation, LockFramesRepeatFourToSeven)
{
    SetBoard({"0"});
    KVRFieldItem* item = Item(0, 0);
    item->lock = 1;
    item->frame = 4;
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i)
    {
        clock.AdvanceMs(200);
        world->frameTimer.Update();
        item->Update();
        frames.push_back(item->frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{5, 6, 7, 4, 5, 6}));
}

TEST_F(KVRFieldItemAnimation, BurstEndsInAnEmptyCellOnTheTwelfthStep)
{
    SetBoard({"3"});
    KVRFieldItem* item = Item(0, 0);
    item->Pop();
    for (int i = 0; i < 11; ++i)
    {
        clock.AdvanceMs(40);
        world->frameTimer.Update();
        item->Update();
    }
    // The burst keeps its type until the twelfth step, which empties the cell.
    EXPECT_EQ(item->state, 3);
    EXPECT_EQ(item->type, 3);
    clock.AdvanceMs(40);
    world->frameTimer.Update();
    item->Update();
    EXPECT_EQ(item->state, 0);
    EXPECT_EQ(item->type, -1);
}

TEST_F(KVRFieldItemAnimation, OneFrameStepPerCallHoweverLongTheFrame)
{
    SetBoard({"3"});
    KVRFieldItem* item = Item(0, 0);
    item->Pop();
    // This frame is 25 times the 40 ms step used above, yet the item moves on by a single frame.
    clock.AdvanceMs(1000);
    world->frameTimer.Update();
    item->Update();
    EXPECT_EQ(item->frame, 1);
}

TEST_F(KVRFieldItemAnimation, HoverFinishesItsCycleAfterTheCursorLeaves)
{
    SetBoard({"3"});
    KVRFieldItem* item = Item(0, 0);
    HostRecord().cursorX = CenterX(0);
    HostRecord().cursorY = CenterY(0);
    const auto step = [&] {
        clock.AdvanceMs(100);
        world->frameTimer.Update();
        item->Update();
    };
    // The first update starts the animation at frame 0; the next two bring it to frame 2.
    step();
    EXPECT_EQ(item->animation, 0);
    step();
    step();
    EXPECT_EQ(item->frame, 2);
    HostRecord().cursorX = -1;
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(item->frame, 7);
    EXPECT_EQ(item->animation, 0);
    step();
    EXPECT_EQ(item->frame, 0);
    EXPECT_EQ(item->animation, -1);
}

TEST_F(KVRFieldItemAnimation, TextureFramesComeFromTheTopRowOfTheSheet)
{
    SetBoard({"3"});
    KVRFieldItem* item = Item(0, 0);
    // Frame 9 is column 1 of row 1 on a sheet of eight by eight. The vertical coordinate falls
    // from 1 at the top, so row 1 runs from 0.875 down to 0.75.
    item->SetTextureFrame(9);
    EXPECT_FLOAT_EQ(item->texLeft, 0.125f);
    EXPECT_FLOAT_EQ(item->texRight, 0.25f);
    EXPECT_FLOAT_EQ(item->texTop, 0.875f);
    EXPECT_FLOAT_EQ(item->texBottom, 0.75f);
}
}
