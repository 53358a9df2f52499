#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assets
{

// The board as the level generator reasons about it: 100 cells in the level
// file's order (cell x, y at index x + (9 - y) * 10), the game's rules for runs,
// shifts, groups, falling and the move search. The generator uses it to build
// levels that keep their promises (solvable, playable, no ready-made groups).
struct BoardModel
{
    std::array<uint8_t, 100> present{};
    std::array<int, 100> ice{};
    std::array<int, 100> type{};
    std::array<uint8_t, 100> locked{};

    static int Index(int x, int y) { return x + (9 - y) * 10; }
    bool Has(int x, int y) const { return x >= 0 && x < 10 && y >= 0 && y < 10 && present[Index(x, y)] != 0; }

    // The run [first, end) through (x, y) along a row (horizontal) or a column,
    // over present cells (the board's drag runs).
    void Run(int x, int y, bool horizontal, int& first, int& end) const;
    // Rotates the run's crystals by n cells (positive: right or up), with their locks.
    void Shift(int x, int y, bool horizontal, int n);

    // Size of the 4-connected group of equal crystals through index k.
    int GroupSize(int k) const;
    // True when any group of at least three lies on the board.
    bool HasGroup() const;
    // The move search: every shift of a row or column run (present, crystal-holding
    // cells; locked runs skipped) after which the moved crystal is in a group of
    // three or more. Returns the number found; stops at the first when firstOnly.
    struct Move
    {
        int x, y, tx, ty;
        int melts;   // iced cells of the moved crystal's group: the bot's preference
        int unlocks; // locked crystals in that group
        int size;
    };
    int FindMoves(std::vector<Move>* moves, bool firstOnly) const;
    int IcedCells() const;
};

// A small deterministic generator for the levels (not the game's).
class LevelRandom
{
public:
    explicit LevelRandom(uint64_t seed) : m_State(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    uint32_t Next()
    {
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_State >> 33);
    }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    double Unit() { return Next() / 2147483648.0; }

private:
    uint64_t m_State;
};

// Plays a Quest or Relax level the way a patient player would: each turn it takes
// the move that melts the most ice and breaks locks (then the biggest group), resolves every burst
// and refill, and places locks with the level's chance. A board without a move
// is shuffled, as the game does, at most twice (a penguin each time). Returns the
// moves it needed to melt all ice, or -1 past maxMoves or the two shuffles.
int PlayToWin(BoardModel board, int lockSensitivity, uint64_t seed, int maxMoves);

// Bursts every group, lets crystals fall and refills until the board rests.
// Returns the number of bursts.
int Settle(BoardModel& board, LevelRandom& random, bool melt);

} // namespace assets
