#pragma once

#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRFieldMove.h"

// What a player who follows the hints plays: a shift the board's own move
// search offers, one that lands on an iced cell when there is one, so that
// a level melts. False when the board has no move.
inline bool KVRMeltingMove(KVRField& board, KVRFieldMove& move)
{
    if (board.FindMove(1) != 1 || board.candidateMoves.empty())
        return false;
    move = board.candidateMoves.front();
    for (const KVRFieldMove& candidate : board.candidateMoves)
    {
        const KVRFieldItem* target = board.GetItem(candidate.targetX, candidate.targetY);
        if (target && target->ice > 0)
        {
            move = candidate;
            break;
        }
    }
    return true;
}
