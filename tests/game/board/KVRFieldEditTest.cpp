/*
 * Runs the board editor's operations on a small drawn board and reads the cells back. The edit
 * calls are static and either take a screen point, which the tests get from CenterX and CenterY,
 * or act on the whole board. In the drawn rows a digit is a crystal type and '.' is no cell; '_'
 * in the read-back text is a cell without a crystal, type -1.
 */
#include "tests/game/board/BoardTestKit.h"

namespace
{
class KVRFieldEdit : public BoardTest
{
};

TEST_F(KVRFieldEdit, IceStaysWithinZeroToThree)
{
    SetBoard({"01"});
    Item(0, 0)->ice = 3;
    KVRField::EditIceUpAt(CenterX(0), CenterY(0));
    KVRField::EditIceDownAt(CenterX(1), CenterY(0));
    EXPECT_EQ(Item(0, 0)->ice, 3);
    EXPECT_EQ(Item(1, 0)->ice, 0);
    // The first cell is already at 3 and must stay there: 3 less two steps down gives the 1
    // expected below, while a rise to 4 would end at 2.
    KVRField::EditIceUpAll();
    EXPECT_EQ(Item(1, 0)->ice, 1);
    KVRField::EditIceDownAll();
    KVRField::EditIceDownAll();
    EXPECT_EQ(Item(1, 0)->ice, 0);
    EXPECT_EQ(Item(0, 0)->ice, 1);
}

TEST_F(KVRFieldEdit, AddingAndRemovingCells)
{
    SetBoard({"0.1"});
    KVRField::EditAddCellAt(CenterX(1), CenterY(0));
    ASSERT_NE(Item(1, 0), nullptr);
    EXPECT_EQ(Item(1, 0)->type, -1);
    EXPECT_EQ(Item(1, 0)->ice, 0);
    Item(0, 0)->ice = 2;
    KVRField::EditAddCellAt(CenterX(0), CenterY(0));
    EXPECT_EQ(Item(0, 0)->type, 0);
    EXPECT_EQ(Item(0, 0)->ice, 2);
    KVRField::EditRemoveCellAt(CenterX(2), CenterY(0));
    EXPECT_EQ(Item(2, 0), nullptr);
    // A point on the right edge line of the board is on no cell.
    KVRField::EditAddCellAt(board->originX + 10 * board->cellWidth, CenterY(0));
    EXPECT_EQ(Types(1), "0_........");
}

TEST_F(KVRFieldEdit, LayoutAndShufflePatterns)
{
    SetBoard({"01.3"});
    KVRField::EditSaveLayout();
    EXPECT_EQ(board->layoutPattern[KVRField::GridIndex(2, 0)], -1);
    EXPECT_EQ(board->layoutPattern[KVRField::GridIndex(3, 0)], 3);
    EXPECT_EQ(board->layoutPattern[0], -1);
    KVRField::EditAddCellAt(CenterX(2), CenterY(0));
    Item(0, 0)->type = 7;
    KVRField::EditLoadLayout();
    // The -1 saved for (2, 0) does not delete the cell added since, and the changed type 7 goes
    // back to the saved 0.
    EXPECT_EQ(Types(1), "01_3......");

    KVRField::EditSetItemAt(CenterX(2), CenterY(0), 5);
    KVRField::EditSaveShuffle();
    KVRField::EditClearItemAt(CenterX(2), CenterY(0));
    EXPECT_EQ(Item(2, 0)->type, -1);
    KVRField::EditLoadShuffle();
    EXPECT_EQ(Item(2, 0)->type, 5);
}

TEST_F(KVRFieldEdit, RandomizeGivesEveryCellACrystal)
{
    KVRField::EditCreateAllCells();
    // The types are random, so several rounds raise the chance of meeting one outside 0 to 7.
    for (int round = 0; round < 5; ++round)
    {
        KVRField::EditRandomizeItems();
        for (const KVRFieldItem* item : board->grid)
        {
            ASSERT_NE(item, nullptr);
            EXPECT_GE(item->type, 0);
            EXPECT_LE(item->type, 7);
            EXPECT_EQ(item->state, 0);
        }
    }
    KVRField::EditDeleteAllCells();
    for (const KVRFieldItem* item : board->grid)
        EXPECT_EQ(item, nullptr);
}

TEST_F(KVRFieldEdit, SetItemPutsTheCrystalBackOnItsCell)
{
    SetBoard({"01"});
    // The crystal starts 30 off its target and in a nonzero state, so a call that set only the
    // type would fail.
    Item(1, 0)->posX += 30;
    Item(1, 0)->state = 2;
    KVRField::EditSetItemAt(CenterX(1), CenterY(0), 4);
    EXPECT_EQ(Item(1, 0)->type, 4);
    EXPECT_EQ(Item(1, 0)->state, 0);
    EXPECT_FLOAT_EQ(Item(1, 0)->posX, static_cast<float>(Item(1, 0)->targetX));
}
}
