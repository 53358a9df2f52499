/*
 * Simulates a 10 x 10 board on which a row or column slides round in a circle, groups of three or
 * more touching crystals of a type burst, and the ice under them melts. FindMoves tries slides on
 * a copy of the types, Shift carries one out, and Settle bursts and refills until the board is at
 * rest; PlayToWin chains the three into a whole game. Cells are numbered row by row from the top,
 * with y pointing up, so cell 0 is x 0, y 9. A hole has present 0, while an empty cell is present
 * with type -1.
 */
#include "tools/assets/AssetBoardModel.h"

#include <algorithm>

namespace assets
{

// Finds the stretch of cells between holes or borders that contains (x, y). The result is half
// open: end is one past the last cell, so the length is end - first. The walks stop at the border
// only if Has answers false off the board.
void BoardModel::Run(int x, int y, bool horizontal, int& first, int& end) const
{
    if (horizontal)
    {
        first = x;
        while (Has(first - 1, y))
            --first;
        end = x;
        while (Has(end, y))
            ++end;
    }
    else
    {
        first = y;
        while (Has(x, first - 1))
            --first;
        end = y;
        while (Has(x, end))
            ++end;
    }
}

// Turns the run through (x, y) by n places; what leaves one end enters at the other. Locks travel
// with their crystals, while ice stays with its cell. Locks are not tested here: a caller must not
// shift a locked run, which FindMoves rules out for the moves it returns.
void BoardModel::Shift(int x, int y, bool horizontal, int n)
{
    int first, end;
    Run(x, y, horizontal, first, end);
    const int length = end - first;
    if (length <= 0)
        return;
    // The remainder of a negative number is negative in C++, so length is added before the second
    // one: n = -1 with length 5 gives 4.
    n = ((n % length) + length) % length;
    if (n == 0)
        return;
    int types[10], locks[10];
    for (int i = 0; i < length; ++i)
    {
        const int k = horizontal ? Index(first + i, y) : Index(x, first + i);
        types[i] = type[k];
        locks[i] = locked[k];
    }
    for (int i = 0; i < length; ++i)
    {
        const int j = (i + n) % length;
        const int k = horizontal ? Index(first + j, y) : Index(x, first + j);
        type[k] = types[i];
        locked[k] = static_cast<uint8_t>(locks[i]);
    }
}

// Counts the crystals connected to cell k by sides, not corners, through the same type; a hole or
// an empty cell gives 0. Cells are marked when pushed, so each enters the stack at most once and
// 100 entries are enough.
int BoardModel::GroupSize(int k) const
{
    const int want = type[k];
    if (present[k] == 0 || want < 0)
        return 0;
    bool seen[100] = {};
    int stack[100];
    int top = 0, count = 0;
    stack[top++] = k;
    seen[k] = true;
    while (top > 0)
    {
        const int c = stack[--top];
        ++count;
        // Reverses Index: cell 23 is x 3, y 9 - 2 = 7.
        const int cx = c % 10, cy = 9 - c / 10;
        const int nx[4] = {cx + 1, cx - 1, cx, cx};
        const int ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int i = 0; i < 4; ++i)
        {
            if (!Has(nx[i], ny[i]))
                continue;
            const int n = Index(nx[i], ny[i]);
            if (!seen[n] && type[n] == want)
            {
                seen[n] = true;
                stack[top++] = n;
            }
        }
    }
    return count;
}

bool BoardModel::HasGroup() const
{
    for (int k = 0; k < 100; ++k)
        if (GroupSize(k) >= 3)
            return true;
    return false;
}

// Counts cells, not levels: ice of level 3 counts once. Ice on a hole is left out, so it cannot
// hold up a win.
int BoardModel::IcedCells() const
{
    int n = 0;
    for (int k = 0; k < 100; ++k)
        if (present[k] != 0 && ice[k] > 0)
            ++n;
    return n;
}

// Tries to bring each crystal to every other place in its row and column run, and counts a move
// when the crystal lands in a group of at least three. Groups formed elsewhere by the same slide
// do not count. moves may be null when only the number matters; firstOnly stops at the first hit
// and so returns 0 or 1.
int BoardModel::FindMoves(std::vector<Move>* moves, bool firstOnly) const
{
    // The search sees a cell without a crystal as a gap, like a hole.
    auto live = [this](int x, int y) {
        return x >= 0 && x < 10 && y >= 0 && y < 10 && present[Index(x, y)] != 0 && type[Index(x, y)] >= 0;
    };
    auto runOf = [&](int x, int y, bool horizontal, int& first, int& end) {
        first = horizontal ? x : y;
        end = first;
        if (horizontal)
        {
            while (live(first - 1, y))
                --first;
            while (live(end, y))
                ++end;
        }
        else
        {
            while (live(x, first - 1))
                --first;
            while (live(x, end))
                ++end;
        }
    };
    auto runLocked = [&](int x, int y, bool horizontal) {
        int first, end;
        runOf(x, y, horizontal, first, end);
        for (int i = first; i < end; ++i)
            if (locked[horizontal ? Index(i, y) : Index(x, i)] != 0)
                return true;
        return false;
    };

    int found = 0;
    int trial[100];
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
        {
            if (!live(x, y))
                continue;
            for (int axis = 0; axis < 2; ++axis)
            {
                const bool horizontal = axis == 0;
                if (runLocked(x, y, horizontal))
                    continue;
                int first, end;
                runOf(x, y, horizontal, first, end);
                const int length = end - first;
                const int at = horizontal ? x : y;
                for (int s = first - at; s < end - at; ++s)
                {
                    if (s == 0)
                        continue;
                    std::copy(type.begin(), type.end(), trial);
                    for (int i = first; i < end; ++i)
                    {
                        // s is greater than -length, so adding length once is enough: with first
                        // 2, length 6, i 2 and s -2 the crystal goes to 2 + 4 = 6.
                        const int j = first + ((i - first + s + length) % length);
                        const int from = horizontal ? Index(i, y) : Index(x, i);
                        const int to = horizontal ? Index(j, y) : Index(x, j);
                        trial[to] = type[from];
                    }
                    const int tx = horizontal ? x + s : x;
                    const int ty = horizontal ? y : y + s;
                    const int want = trial[Index(tx, ty)];
                    // Flood fill of the moved crystal's group in the trial types.
                    bool seen[100] = {};
                    int stack[100];
                    int top = 0, size = 0, melts = 0, unlocks = 0;
                    stack[top++] = Index(tx, ty);
                    seen[Index(tx, ty)] = true;
                    while (top > 0)
                    {
                        const int c = stack[--top];
                        ++size;
                        // Ice and locks can be read from the real board although the types are a
                        // trial: ice does not move, and a run with a lock was skipped above.
                        if (ice[c] > 0)
                            ++melts;
                        // The moved crystal carries its lock; the others keep theirs.
                        if (c != Index(tx, ty) && locked[c] != 0)
                            ++unlocks;
                        const int cx = c % 10, cy = 9 - c / 10;
                        const int nx[4] = {cx + 1, cx, cx - 1, cx};
                        const int ny[4] = {cy, cy + 1, cy, cy - 1};
                        for (int i = 0; i < 4; ++i)
                        {
                            if (nx[i] < 0 || nx[i] > 9 || ny[i] < 0 || ny[i] > 9)
                                continue;
                            const int n = Index(nx[i], ny[i]);
                            if (!seen[n] && present[n] != 0 && trial[n] == want)
                            {
                                seen[n] = true;
                                stack[top++] = n;
                            }
                        }
                    }
                    if (size >= 3)
                    {
                        ++found;
                        if (moves != nullptr)
                            moves->push_back({x, y, tx, ty, melts, unlocks, size});
                        if (firstOnly)
                            return found;
                    }
                }
            }
        }
    return found;
}

// Repeats rounds of bursting, falling and refilling until a scan finds no group, and returns the
// number of rounds, not of groups. All groups are marked before anything is removed, so they burst
// together. Without a group it returns at once and leaves empty cells empty.
int Settle(BoardModel& board, LevelRandom& random, bool melt)
{
    int bursts = 0;
    for (;;)
    {
        bool pop[100] = {};
        bool any = false;
        for (int k = 0; k < 100; ++k)
            if (!pop[k] && board.GroupSize(k) >= 3)
            {
                // Mark the whole group.
                const int want = board.type[k];
                int stack[100];
                int top = 0;
                stack[top++] = k;
                pop[k] = true;
                while (top > 0)
                {
                    const int c = stack[--top];
                    const int cx = c % 10, cy = 9 - c / 10;
                    const int nx[4] = {cx + 1, cx - 1, cx, cx};
                    const int ny[4] = {cy, cy, cy + 1, cy - 1};
                    for (int i = 0; i < 4; ++i)
                    {
                        if (!board.Has(nx[i], ny[i]))
                            continue;
                        const int n = BoardModel::Index(nx[i], ny[i]);
                        if (!pop[n] && board.type[n] == want)
                        {
                            pop[n] = true;
                            stack[top++] = n;
                        }
                    }
                }
                any = true;
            }
        if (!any)
            return bursts;
        ++bursts;
        for (int k = 0; k < 100; ++k)
            if (pop[k])
            {
                board.type[k] = -1;
                board.locked[k] = 0;
                if (melt && board.ice[k] > 0)
                    --board.ice[k];
            }
        // Crystals fall across holes into the empty cells below them; what stays
        // empty takes a new crystal.
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
            {
                const int k = BoardModel::Index(x, y);
                if (board.present[k] == 0 || board.type[k] >= 0)
                    continue;
                // Takes the nearest crystal above, with its lock. Since y runs upward, the emptied
                // cell is visited later and filled in turn: with y 0 empty, y 1 a hole and a
                // crystal at y 2, that crystal drops to y 0 and y 2 is refilled.
                for (int above = y + 1; above < 10; ++above)
                {
                    const int a = BoardModel::Index(x, above);
                    if (board.present[a] != 0 && board.type[a] >= 0)
                    {
                        board.type[k] = board.type[a];
                        board.locked[k] = board.locked[a];
                        board.type[a] = -1;
                        board.locked[a] = 0;
                        break;
                    }
                }
                if (board.type[k] < 0)
                    board.type[k] = random.Int(8);
            }
    }
}

// Plays greedily on its own copy of the board and returns the moves used to clear the ice, or -1
// if that fails. Empty cells are filled before the first Settle, which would not do so without a
// burst; that Settle may already melt ice.
int PlayToWin(BoardModel board, int lockSensitivity, uint64_t seed, int maxMoves)
{
    LevelRandom random(seed);
    for (int k = 0; k < 100; ++k)
        if (board.present[k] != 0 && board.type[k] < 0)
            board.type[k] = random.Int(8);
    Settle(board, random, true);
    std::vector<BoardModel::Move> moves;
    int reshuffles = 0;
    for (int played = 0; played < maxMoves; ++played)
    {
        if (board.IcedCells() == 0)
            return played;
        moves.clear();
        if (board.FindMoves(&moves, false) == 0)
        {
            // As in the game: the board is shuffled (every crystal bursts, no ice
            // melts) and a penguin is lost; the third time ends the game.
            if (++reshuffles > 2)
                return -1;
            for (int k = 0; k < 100; ++k)
                if (board.present[k] != 0)
                {
                    board.type[static_cast<size_t>(k)] = random.Int(8);
                    board.locked[static_cast<size_t>(k)] = 0;
                }
            Settle(board, random, false);
            // A reshuffle uses up one of maxMoves as well, since continue still advances played.
            continue;
        }
        // Ice first, then locks (a locked run blocks moves), then big groups.
        auto score = [](const BoardModel::Move& m) { return m.melts * 4 + m.unlocks * 3 + m.size; };
        // Two melts in a group of 3 score 11 and beat one unlock in a group of 5 with 8; on a tie
        // the earlier move stays.
        const BoardModel::Move* best = &moves[0];
        for (const BoardModel::Move& m : moves)
            if (score(m) > score(*best))
                best = &m;
        const bool horizontal = best->y == best->ty;
        board.Shift(best->x, best->y, horizontal, horizontal ? best->tx - best->x : best->ty - best->y);
        Settle(board, random, true);
        // The threshold is a percentage: a sensitivity of 10 gives 25, and 40 gives 100.
        if (random.Unit() * 100.0 <= lockSensitivity * 2.5)
        {
            std::vector<int> free;
            for (int k = 0; k < 100; ++k)
                if (board.present[k] != 0 && board.locked[k] == 0)
                    free.push_back(k);
            if (!free.empty())
                board.locked[free[random.Int(static_cast<int>(free.size()))]] = 1;
        }
    }
    // The loop tests for a win before a move, so the result of the last one is checked here.
    return board.IcedCells() == 0 ? maxMoves : -1;
}

} // namespace assets
