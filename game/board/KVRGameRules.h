#pragma once

#include <cstdint>

// What differs between the modes, and between playing and editing, asked of a
// rules object instead of tested in the board: eleven queries without data,
// 1 yes and 0 no. The board keeps the one it was started with.
class KVRGameRules
{
public:
    virtual ~KVRGameRules() = default;

    virtual int32_t CanDrag() = 0;
    virtual int32_t EveryShiftStands() = 0;
    virtual int32_t HasBonuses() = 0;
    virtual int32_t DropsStoredCrystals() = 0;
    virtual int32_t RefillsCells() = 0;
    virtual int32_t AutoResolves() = 0;
    // Asked by nobody.
    virtual int32_t Reserved() = 0;
    virtual int32_t MinGroupSize() = 0;
    virtual int32_t ItemsFall() = 0;
    // Asked when the board has come to rest; they look at g_World's board.
    virtual int32_t IsWon() = 0;
    virtual int32_t IsLost() = 0;

    // The rules object of a game in a mode (0 Logic, 1 Quest, 2 Relax), for play
    // or for the level editor; null for another mode.
    static KVRGameRules* ForMode(int mode, int levelEditor);
};
