/*
 * Sets up small boards from rows of digits and checks the move search by what it leaves on the
 * board. FindMove returns whether a move exists and fills candidateMoves; called with 0 it also
 * sets hintMove, picked from those candidates with the seeded generator. A shift carries a whole
 * run round in a circle, so the expected moves are worked out as rotations.
 */
#include "tests/game/board/BoardTestKit.h"

#include "engine/core/GVCRandom.h"

namespace
{
class KVRFieldSearch : public BoardTest
{
};

TEST_F(KVRFieldSearch, FindsMovesOnlyWhereTheMovedCrystalJoinsAGroup)
{
    struct Case
    {
        std::vector<std::string> rows;
        int found;
    } cases[] = {
        {{"01", "23"}, 0},
        {{"0010"}, 1},            // shift the 1 away
        {{"00.0"}, 0},            // the hole splits the row: runs of one cannot move
        {{"0", "1", "0", "0"}, 1}, // a column
        {{"012", "345", "001"}, 1},
    };
    for (const Case& c : cases)
    {
        SetBoard(c.rows);
        EXPECT_EQ(board->FindMove(1), c.found) << c.rows[0];
    }
}

TEST_F(KVRFieldSearch, AGroupWithoutTheMovedCrystalIsNotItsMove)
{
    // Moving the 1 one cell left gives 1 0 0 0: a group, but not the 1's.
    SetBoard({"0100"});
    board->FindMove(1);
    bool oneMoved = false;
    bool zeroMoved = false;
    for (const KVRFieldMove& m : board->candidateMoves)
    {
        oneMoved = oneMoved || (m.startX == 1 && m.targetX == 0 && m.targetY == 0);
        // The same rotation seen from the 0 at column 0: three cells to the right take it to
        // column 3 and the 1 to column 0. The row becomes 1 0 0 0 with this 0 inside the group.
        zeroMoved = zeroMoved || (m.startX == 0 && m.targetX == 3 && m.startY == 0);
    }
    EXPECT_FALSE(oneMoved);
    EXPECT_TRUE(zeroMoved);
}

TEST_F(KVRFieldSearch, ALockInTheRunRulesOutItsShiftsInQuestOnly)
{
    SetBoard({"0010"});
    Item(3, 0)->lock = 1;
    EXPECT_EQ(board->FindMove(1), 0);
    SetMode(KVR_MODE_RELAX);
    EXPECT_EQ(board->FindMove(1), 1);
}

TEST_F(KVRFieldSearch, AMoveBackwardsIsTriedAsARotationForward)
{
    SetBoard({"10230"});
    board->FindMove(1);
    bool found = false;
    for (const KVRFieldMove& m : board->candidateMoves)
        if (m.startX == 4 && m.targetX == 2 && m.startY == 0 && m.targetY == 0)
            found = true;
    EXPECT_FALSE(found) << "the 0 at 4 moved to 2 makes no group of three";
    // From 4 back to 2 is three steps forward in a run of five: 0 0 1 2 0 becomes 1 2 0 0 0. The
    // same shift of 1 0 2 3 0 above gives 2 3 0 1 0, with no three together.
    SetBoard({"00120"});
    board->FindMove(1);
    for (const KVRFieldMove& m : board->candidateMoves)
        if (m.startX == 4 && m.targetX == 2)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(KVRFieldSearch, TheHintComesFromTheFixedGenerator)
{
    SetBoard({"0010010", "1201201"});
    const auto hint = [&] {
        board->FindMove(0);
        return std::vector<int>{board->hintMove.startX, board->hintMove.startY, board->hintMove.targetX,
                                board->hintMove.targetY};
    };
    GVCSrand(1);
    const std::vector<int> first = hint();
    const std::vector<int> second = hint();
    GVCSrand(1);
    EXPECT_EQ(hint(), first);
    EXPECT_EQ(hint(), second);
    EXPECT_EQ(board->hintShown, 1);
    EXPECT_FLOAT_EQ(board->hintVisibility, 1.0f);
    EXPECT_GT(board->candidateMoves.size(), 1u);

    // The first hint matches the standard shuffle of the same candidates.
    board->FindMove(1);
    std::vector<KVRFieldMove> moves = board->candidateMoves;
    // Seeded after the search and right before the shuffle, so the shuffle draws the same numbers
    // as the first hint did.
    GVCSrand(1);
    GVRandomShuffle(moves.begin(), moves.end());
    EXPECT_EQ((std::vector<int>{moves[0].startX, moves[0].startY, moves[0].targetX, moves[0].targetY}), first);
}

TEST_F(KVRFieldSearch, TheFirstQuestLevelOfAProfileShowsAFreeHint)
{
    SetBoard({"0010", "2345"});
    // An iced cell keeps the level from counting as won while the board slides in.
    Item(0, 0)->ice = 1;
    board->entering = 1;
    board->originY = board->originY + 5;
    Frame(16);
    EXPECT_EQ(board->entering, 0);
    EXPECT_EQ(board->hintShown, 1);
    EXPECT_EQ(Profile().questHintShown, 1);
    // The second entry finds questHintShown already set, so no hint may appear.
    board->hintShown = 0;
    board->entering = 1;
    board->originY = board->originY + 5;
    Frame(16);
    EXPECT_EQ(board->hintShown, 0);
}
}
