/*
 * Plays presses, moves and releases on rows and columns and checks where the crystals end, which
 * sample plays and which progress counters change. In Logic a run shifts by whole cells, the
 * shorter way round; in Quest a shift stays when it makes a group and is taken back otherwise. A
 * release assigns the new cells at once and leaves the crystals sliding in state 2. Types can
 * therefore be read right after a drag, while positions are final after enough frames, run by
 * Settle or Frame.
 */
#include "tests/game/board/BoardTestKit.h"

#include <algorithm>

namespace
{
class KVRFieldDrag : public BoardTest
{
protected:
    // Press at a cell's centre, move along the row by some hundredths of a cell, release.
    void DragRow(int x, int y, int hundredths)
    {
        // The product comes before the division, since 60 / 100 alone is 0 in integers.
        Drag(CenterX(x), CenterY(y), CenterX(x) + board->cellWidth * hundredths / 100, CenterY(y), 20);
    }
    void DragColumn(int x, int y, int hundredths)
    {
        Drag(CenterX(x), CenterY(y), CenterX(x), CenterY(y) + board->cellHeight * hundredths / 100, 20);
    }
    // The boards of these tests have no ice: without one iced cell a Quest or
    // Relax board would be won at its first rest.
    void Settle()
    {
        for (KVRFieldItem* item : board->grid)
            if (item)
            {
                // Thicker ice keeps its level; one iced crystal is enough.
                item->ice = std::max(item->ice, 1);
                break;
            }
        // 200 frames of 16 ms give 3.2 seconds. The clock moves before the timer is updated, and
        // the board comes last, so it works with the new step.
        for (int i = 0; i < 200; ++i)
        {
            clock.AdvanceMs(16);
            world->frameTimer.Update();
            board->UpdateMatch();
        }
    }
};

TEST_F(KVRFieldDrag, ClickWithoutMovingIsRefusedInQuestWithoutTouchingTheCounters)
{
    SetBoard({"0123", "4567"});
    Profile().questSave.cleanLevels = 2;
    // Press and release at one point make a shift of no cells. Quest refuses it with the sound,
    // but it does not count as a wrong move.
    board->OnMouseDown(CenterX(1), CenterY(0));
    board->OnMouseUp(CenterX(1), CenterY(0));
    EXPECT_EQ(HostRecord().Count("SND_BADMOVE"), 1);
    EXPECT_EQ(Profile().questSave.cleanLevels, 2);
    EXPECT_EQ(Profile().questSave.wrongMove, 0);
    EXPECT_EQ(Types(2), "0123......\n4567......");
}

TEST_F(KVRFieldDrag, ClickInLogicStandsWithAClick)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    board->OnMouseDown(CenterX(1), CenterY(0));
    board->OnMouseUp(CenterX(1), CenterY(0));
    EXPECT_EQ(HostRecord().Count("SND_BTNCLICK"), 1);
    EXPECT_EQ(HostRecord().Count("SND_BADMOVE"), 0);
}

TEST_F(KVRFieldDrag, LogicShiftsTakeTheShorterWayRoundTheRun)
{
    SetMode(KVR_MODE_LOGIC);
    // The run has four cells, so a drag counts modulo 4 and is rounded to the nearest cell: 60
    // gives one cell right, 40 gives none, -160 gives two left.
    struct Case
    {
        int hundredths;
        const char* after;
    } cases[] = {
        {340, "1230......"}, // 3.4 right = 0.6 left: one cell left
        {360, "0123......"}, // 3.6 right = 0.4 left: no shift
        {40, "0123......"},
        {60, "3012......"},
        {-160, "2301......"},
    };
    for (const Case& c : cases)
    {
        SetBoard({"0123"});
        DragRow(1, 0, c.hundredths);
        Settle();
        EXPECT_EQ(Types(1), c.after) << c.hundredths;
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(Item(x, 0)->state, 0);
            EXPECT_FLOAT_EQ(Item(x, 0)->posX, static_cast<float>(CenterX(x))) << c.hundredths;
        }
    }
}

TEST_F(KVRFieldDrag, ReleasedCrystalsTravelTheRestOfTheWay)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    DragRow(1, 0, 340);
    // Crystal 0 was left 0.6 cells left of cell 0; it now belongs to cell 3 and
    // travels 0.4 cells further left, wrapping round.
    EXPECT_EQ(Item(3, 0)->type, 0);
    EXPECT_EQ(Item(3, 0)->state, 2);
    const int c = board->cellWidth;
    // With a cell of 71 pixels, 71 * 340 / 100 is 241; 284 - 241 leaves the crystal 43 pixels left
    // of its old cell, and 43 - 71 = -28 remain. Negative means leftwards.
    EXPECT_EQ(Item(3, 0)->slideRemainX, (4 * c - c * 340 / 100) - c);
}

TEST_F(KVRFieldDrag, QuestKeepsAShiftThatMakesAGroupAndRefusesOneThatDoesNot)
{
    SetBoard({"1002", "3450"});
    DragRow(0, 0, 100); // 3450 -> 0345: no group
    EXPECT_EQ(HostRecord().Count("SND_BADMOVE"), 1);
    EXPECT_EQ(Types(2), "1002......\n3450......");
    // Lets the refused row slide back before the next press.
    Settle();
    DragColumn(3, 0, 100); // column 3: 0 up, 2 down: 1000 over 3452
    EXPECT_EQ(HostRecord().Count("SND_BADMOVE"), 1);
    // Read before a frame runs, so the three 0s at x 1 to 3 have not burst yet.
    EXPECT_EQ(Types(2), "1000......\n3452......");
}

TEST_F(KVRFieldDrag, OnlyARefusedRowShiftCountsAsAWrongMove)
{
    SetBoard({"0123", "4567"});
    Profile().questSave.cleanLevels = 2;
    Profile().questSave.trophyAwarded = 1;
    // Swaps the 1 and the 5 of a column of two without making a group: refused, but the counters
    // stay.
    DragColumn(1, 0, 100);
    Settle();
    EXPECT_EQ(Profile().questSave.cleanLevels, 2);
    // 4567 would become 7456, again no group; being a row, it ends the clean series and takes the
    // trophy mark back.
    DragRow(1, 0, 100);
    Settle();
    EXPECT_EQ(Profile().questSave.cleanLevels, 0);
    EXPECT_EQ(Profile().questSave.wrongMove, 1);
    EXPECT_EQ(Profile().questSave.trophyAwarded, 0);

    SetMode(KVR_MODE_RELAX);
    Settle();
    // Relax keeps its own series in relaxSave, apart from the Quest one.
    Profile().relaxSave.cleanLevels = 2;
    DragRow(1, 0, 100);
    EXPECT_EQ(Profile().relaxSave.cleanLevels, 0);
}

TEST_F(KVRFieldDrag, ALockInTheRowKeepsItStill)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    Item(3, 0)->lock = 1;
    // Pressed at the other end of the run: one lock holds all four cells, although 1.5 cells would
    // otherwise shift them.
    DragRow(0, 0, 150);
    EXPECT_EQ(HostRecord().Count("SND_LOCKBIT"), 1);
    Settle();
    EXPECT_EQ(Types(1), "0123......");
}

TEST_F(KVRFieldDrag, PressesAreRefusedWhileTheBoardIsBusyOrBlocked)
{
    SetBoard({"0123"});
    // Each cause is set alone and taken back before the next, so a refusal has one possible
    // reason.
    const auto refused = [&](const char* why) {
        board->OnMouseDown(CenterX(1), CenterY(0));
        EXPECT_EQ(board->dragActive, 0) << why;
        // Cleared in case the press was accepted, so that one failure does not spoil the checks
        // after it.
        board->dragActive = 0;
    };
    Item(2, 0)->state = 1;
    refused("a crystal falls");
    Item(2, 0)->state = 0;
    HostRecord().windows.insert("DLG_INGAMEMENU");
    refused("a dialog is open");
    HostRecord().windows.clear();
    world->bonusArmed = 1;
    refused("a bonus is armed");
    world->bonusArmed = 0;
    board->gameOver = 1;
    refused("the game is over");
    board->gameOver = 0;
    world->trophyShowing = 1;
    refused("a trophy shows");
    world->trophyShowing = 0;
    board->OnMouseDown(CenterX(1), CenterY(0));
    EXPECT_EQ(board->dragActive, 1);
    // State -1 marks a crystal held by a drag; x 0 has it although x 1 was pressed, because the
    // whole run is picked up.
    EXPECT_EQ(Item(0, 0)->state, -1);
}

TEST_F(KVRFieldDrag, TheCrossFollowsUntilTheAxisIsFixed)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"_4__", "_5__", "0123"});
    board->OnMouseDown(CenterX(1), CenterY(0));
    board->OnMouseMove(CenterX(1) + 10, CenterY(0));
    // 10 and 12 pixels are too few to choose an axis, so the row follows x while the column
    // follows y.
    board->OnMouseMove(CenterX(1) + 10, CenterY(0) + 12);
    EXPECT_FLOAT_EQ(Item(1, 2)->posY, static_cast<float>(CenterY(2) + 12));
    EXPECT_FLOAT_EQ(Item(0, 0)->posX, static_cast<float>(CenterX(0) + 10));
    // 50 pixels along the row decide: the column returns to its centre and rests.
    board->OnMouseMove(CenterX(1) + 50, CenterY(0) + 12);
    EXPECT_EQ(board->axisFixed, 1);
    EXPECT_EQ(board->horizontal, 1);
    EXPECT_FLOAT_EQ(Item(1, 2)->posY, static_cast<float>(CenterY(2)));
    EXPECT_EQ(Item(1, 2)->state, 0);
}
}

namespace
{
class KVRFieldDragFast : public BoardTest
{
};

// At a thousand frames per second a frame's step is a pixel and a half: the
// fractions add up, so the run comes home at its full speed.
TEST_F(KVRFieldDragFast, ReleasedRunsSlideHomeAtFullSpeedAtAThousandFramesPerSecond)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    Drag(CenterX(1), CenterY(0), CenterX(1) + board->cellWidth * 340 / 100, CenterY(0), 20);
    const int distance = -Item(0, 0)->slideRemainX;
    ASSERT_GT(distance, 20);
    int frames = 0;
    // The cap ends the loop if the crystal never arrives.
    while (Item(0, 0)->state == 2 && frames < 1000)
    {
        Frame(1);
        ++frames;
    }
    // For 28 pixels the limit is 18 + 2 = 20 frames; steps cut down to one whole pixel would take
    // 28.
    EXPECT_LE(frames, distance * 1000 / 1500 + 2);
    EXPECT_EQ(Types(1), "1230......");
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(Item(x, 0)->posX, static_cast<float>(CenterX(x)));
}
}

namespace
{
class KVRFieldDragRemoved : public BoardTest
{
};

TEST_F(KVRFieldDragRemoved, ASlideWhoseDragCellWasRemovedStillEndsOnItsCells)
{
    SetMode(KVR_MODE_LOGIC);
    SetBoard({"0123"});
    Drag(CenterX(1), CenterY(0), CenterX(1) + board->cellWidth * 340 / 100, CenterY(0), 20);
    // The removal splits the run into x 0 and x 2 to 3 while its crystals still slide, so they
    // must come home without the cell the drag began on.
    KVRField::EditRemoveCellAt(CenterX(1), CenterY(0));
    for (int i = 0; i < 100; ++i)
        Frame(16);
    for (int x : {0, 2, 3})
    {
        EXPECT_EQ(Item(x, 0)->state, 0);
        EXPECT_FLOAT_EQ(Item(x, 0)->posX, static_cast<float>(CenterX(x)));
    }
}
}
