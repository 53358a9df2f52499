#pragma once

// One piece of the frame around the cells: a grid corner's screen position at
// the board's resting place and the piece 1..14 drawn there.
struct KVRBorderPiece
{
    int x = 0;
    int y = 0;
    int piece = 0;
};
