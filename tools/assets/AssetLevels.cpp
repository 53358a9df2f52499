// The level lists and the level files of the three modes.

#include "tools/assets/AssetBoardModel.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace assets
{
namespace
{

// The values are written to the level files and also index the columns of kSwaps, so the order
// must not change.
enum Colour
{
    Blue,
    Brown,
    Black,
    Green,
    Orange,
    Red,
    Violet,
    White,
};

// Going through an unsigned value keeps the shifts well defined; -1 is stored as four FF bytes.
void Put32(Bytes& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The level file: mode, Quest lock sensitivity, the 100 cell records, then the
// layout and shuffle patterns.
Bytes EncodeLevel(int mode, int sensitivity, const BoardModel& board, const std::array<int, 100>& layout,
                  const std::array<int, 100>& shuffle)
{
    Bytes out;
    Put32(out, mode);
    // Only mode 1 has this field, so a reader must look at the mode before it can find the cells.
    if (mode == 1)
        Put32(out, sensitivity);
    for (int k = 0; k < 100; ++k)
    {
        // Records vary in length: one byte for an absent cell, nine for a present one. A mode 0
        // board of 16 cells therefore takes 4 + 100 + 128 + 800 = 1032 bytes.
        out.push_back(board.present[k] != 0 ? 1 : 0);
        if (board.present[k] != 0)
        {
            Put32(out, board.ice[k]);
            Put32(out, board.type[k]);
        }
    }
    // Both patterns are written in every mode; where they have no use the caller passes -1
    // throughout.
    for (int v : layout)
        Put32(out, v);
    for (int v : shuffle)
        Put32(out, v);
    return out;
}

// digits is a minimum width filled with zeros, so "logic", 7 and 3 give "logic_007".
std::string Numbered(const char* prefix, int n, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s_%0*d", prefix, digits, n);
    return buffer;
}

// ---------------------------------------------------------------- Logic

// A target picture over the unit square (u right, v up), sampled at cell centres.
using Design = std::function<int(double u, double v)>;

double Dist(double u, double v, double cu, double cv) { return std::hypot(u - cu, v - cv); }

// The position in this vector is the design number used by kSimple and kRich in MakeLogic, so
// insert nothing in the middle. Within a design the first matching return wins, which puts small
// details before the larger areas they lie on.
std::vector<Design> Designs()
{
    std::vector<Design> d;
    d.push_back([](double, double v) { return v < 0.5 ? Green : Blue; });                       // 0 field and sky
    // On a board four cells wide the centres lie at 0.125, 0.375, 0.625 and 0.875, giving one
    // blue, two white and one red column.
    d.push_back([](double u, double) { return u < 0.34 ? Blue : (u < 0.67 ? White : Red); });   // 1 tricolour
    d.push_back([](double u, double v) { return ((u < 0.5) == (v < 0.5)) ? Black : White; });   // 2 checker
    d.push_back([](double u, double v) {                                                         // 3 frame
        // The larger of the two offsets makes square rings: on a 4 x 4 board the outer ring has
        // 0.375 and the inner 2 x 2 has 0.125.
        const double m = std::max(std::fabs(u - 0.5), std::fabs(v - 0.5));
        return m > 0.3 ? Violet : Orange;
    });
    // On a square board the sums at cell centres are multiples of 1 / side, so with at most ten
    // cells a side only the diagonal with sum 1 falls in the white band.
    d.push_back([](double u, double v) { return u + v < 0.95 ? Red : (u + v < 1.05 ? White : Blue); }); // 4 diagonal
    d.push_back([](double u, double v) {                                                         // 5 cross flag
        return (std::fabs(u - 0.5) < 0.15 || std::fabs(v - 0.5) < 0.15) ? White : Red;
    });
    d.push_back([](double u, double v) {                                                         // 6 heart
        const double x = (u - 0.5) * 2.4, y = (v - 0.45) * 2.4;
        // The usual implicit heart curve, zero or less inside. The scaling maps the unit square to
        // -1.2..1.2 across and -1.08..1.32 up.
        const double f = std::pow(x * x + y * y - 1, 3) - x * x * y * y * y;
        return f <= 0 ? Red : White;
    });
    d.push_back([](double u, double v) {                                                         // 7 smiley
        const double r = Dist(u, v, 0.5, 0.5);
        if (r > 0.46)
            return Blue;
        if (Dist(u, v, 0.33, 0.66) < 0.09 || Dist(u, v, 0.67, 0.66) < 0.09)
            return Black;
        if (v < 0.36 && v > 0.2 && std::fabs(u - 0.5) < 0.25)
            return Black;
        return Orange;
    });
    d.push_back([](double u, double v) {                                                         // 8 fir tree
        if (v < 0.12)
            return White;
        if (v < 0.3)
            return std::fabs(u - 0.5) < 0.1 ? Brown : Blue;
        // The half width shrinks with height, from 0.434 at v = 0.3 to nothing at the top.
        return std::fabs(u - 0.5) < (1.0 - v) * 0.62 ? Green : Blue;
    });
    d.push_back([](double u, double v) {                                                         // 9 house
        if (v < 0.55)
            return (std::fabs(u - 0.5) < 0.1 && v < 0.35) ? Black : (std::fabs(u - 0.5) < 0.38 ? Brown : Green);
        return std::fabs(u - 0.5) < (1.05 - v) * 0.9 ? Red : Blue;
    });
    d.push_back([](double u, double v) {                                                         // 10 arrow
        if (v > 0.5)
            return std::fabs(u - 0.5) < (1.0 - v) ? White : Blue;
        return std::fabs(u - 0.5) < 0.15 ? White : Blue;
    });
    d.push_back([](double u, double v) {                                                         // 11 flower
        if (v < 0.45)
            return std::fabs(u - 0.5) < 0.08 ? Green : (v < 0.12 ? Green : Blue);
        const double r = Dist(u, v, 0.5, 0.7);
        return r < 0.1 ? Orange : (r < 0.28 ? Red : Blue);
    });
    d.push_back([](double u, double v) {                                                         // 12 quarters
        return u < 0.5 ? (v < 0.5 ? Green : Blue) : (v < 0.5 ? Orange : Red);
    });
    d.push_back([](double u, double v) {                                                         // 13 saltire
        return (std::fabs(u - v) < 0.16 || std::fabs(u + v - 1) < 0.16) ? White : Blue;
    });
    d.push_back([](double u, double v) {                                                         // 14 sunset
        // Tested before the bands, so the disc covers the border between blue and red at 0.25.
        if (Dist(u, v, 0.5, 0.35) < 0.22)
            return Orange;
        return v < 0.25 ? Blue : (v < 0.6 ? Red : Violet);
    });
    d.push_back([](double u, double v) {                                                         // 15 gem
        return std::fabs(u - 0.5) + std::fabs(v - 0.5) < 0.42 ? Violet : White;
    });
    d.push_back([](double u, double v) {                                                         // 16 snowman
        if (Dist(u, v, 0.5, 0.72) < 0.17)
            return (Dist(u, v, 0.44, 0.76) < 0.04 || Dist(u, v, 0.56, 0.76) < 0.04) ? Black : White;
        if (Dist(u, v, 0.5, 0.3) < 0.27)
            return White;
        return Blue;
    });
    d.push_back([](double u, double v) {                                                         // 17 mushroom
        if (v < 0.12)
            return Green;
        if (v < 0.5)
            return std::fabs(u - 0.5) < 0.14 ? White : Green;
        if (Dist(u, v, 0.5, 0.5) < 0.45)
            return (Dist(u, v, 0.35, 0.72) < 0.08 || Dist(u, v, 0.64, 0.66) < 0.08) ? White : Red;
        return Blue;
    });
    d.push_back([](double u, double v) {                                                         // 18 fish
        // An ellipse with half axes 0.34 and 0.24; the tail beyond u = 0.7 widens towards the
        // right edge.
        const double x = (u - 0.42) / 0.34, y = (v - 0.5) / 0.24;
        if (x * x + y * y < 1)
            return Dist(u, v, 0.24, 0.55) < 0.05 ? Black : Orange;
        if (u > 0.7 && std::fabs(v - 0.5) < (u - 0.68) * 1.2)
            return Orange;
        return Blue;
    });
    d.push_back([](double u, double v) {                                                         // 19 crescent
        // A disc with a second, shifted disc taken out of it leaves the crescent.
        if (Dist(u, v, 0.45, 0.5) < 0.36 && Dist(u, v, 0.6, 0.58) > 0.3)
            return White;
        return Black;
    });
    return d;
}

// Colour swaps for the later visits of a design, keeping each picture's look.
int Recolour(int colour, int variant)
{
    // Each row is a permutation of the eight colours, so areas that differ in the design still
    // differ after the swap. Variant 1 keeps the green field of design 0 and turns its blue sky
    // violet.
    static const int kSwaps[5][8] = {
        {Blue, Brown, Black, Green, Orange, Red, Violet, White},
        {Violet, Brown, Black, Green, Red, Orange, Blue, White},
        {Blue, Black, Brown, Orange, Green, Violet, Red, White},
        {Green, Brown, Violet, Blue, Orange, Red, Black, White},
        {Blue, Brown, White, Green, Violet, Red, Orange, Black},
    };
    return kSwaps[variant % 5][colour];
}

// The board area of puzzle i: a square that grows page by page; later pages cut
// corners and open holes so the runs get interesting.
BoardModel LogicShape(int page, int slot)
{
    BoardModel board;
    // Pages 0 to 2 have side 4 and each three pages add one, up to side 10 on pages 18 and 19. The
    // square is centred, leaning to the low side when the side is odd: side 5 covers 2..6.
    const int side = std::min(10, 4 + page / 3);
    const int x0 = (10 - side) / 2;
    const int y0 = (10 - side) / 2;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
        {
            const int lx = x - x0, ly = y - y0, last = side - 1;
            const bool corner = (lx == 0 || lx == last) && (ly == 0 || ly == last);
            // From side 6 on, slots 1 and 3 lose their four corner cells.
            if (side >= 6 && slot % 2 == 1 && corner)
                continue;
            // From side 8 on, the last slot of a page loses a 2 x 2 block in the middle; for side
            // 8 these are the local cells 3 and 4 each way.
            if (side >= 8 && slot == 4 && (lx == side / 2 || lx == side / 2 - 1) &&
                (ly == side / 2 || ly == side / 2 - 1))
                continue;
            board.present[BoardModel::Index(x, y)] = 1;
        }
    return board;
}

// Builds 100 puzzles, five to a page. Each one gets its area from LogicShape, a target painted
// from a design, and a start made by shifting runs of that target; its name is then added to the
// list in playing order.
void MakeLogic(AssetOutput& out, std::string& list)
{
    const std::vector<Design> designs = Designs();
    static const int kSimple[] = {0, 1, 2, 12, 3, 5, 13, 4, 15, 10};
    static const int kRich[] = {6, 7, 8, 9, 11, 14, 16, 17, 18, 19, 0, 1, 2, 3, 4, 5, 10, 12, 13, 15};
    for (int i = 0; i < 100; ++i)
    {
        const int page = i / 5;
        const int slot = i % 5;
        BoardModel board = LogicShape(page, slot);
        // Starts inside out, so the first present cell sets all four bounds.
        int x0 = 10, y0 = 10, x1 = -1, y1 = -1;
        for (int k = 0; k < 100; ++k)
            if (board.present[k] != 0)
            {
                // Cells are numbered along the rows from the top while y counts from the bottom,
                // so k = 23 is x = 3, y = 7.
                const int x = k % 10, y = 9 - k / 10;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        const int side = x1 - x0 + 1;
        // The first 30 puzzles have a side of 4 or 5 and go through the ten simple designs. After
        // that the step of 7 shares no factor with 20, so any twenty puzzles in a row use all
        // twenty designs; i = 30 takes entry 210 % 20 = 10, which is design 0.
        const int design = side <= 5 ? kSimple[i % 10] : kRich[(i * 7) % 20];
        // Rich designs come back after 20 puzzles, exactly when the variant changes, so a repeat
        // has other colours.
        const int variant = i / 20;
        std::array<int, 100> layout;
        layout.fill(-1);
        for (int k = 0; k < 100; ++k)
            if (board.present[k] != 0)
            {
                const int x = k % 10, y = 9 - k / 10;
                // The half moves the sample to the cell centre, so u and v stay strictly between 0
                // and 1 and never hit the border.
                const double u = (x - x0 + 0.5) / side;
                const double v = (y - y0 + 0.5) / (y1 - y0 + 1);
                layout[static_cast<size_t>(k)] = Recolour(designs[static_cast<size_t>(design)](u, v), variant);
            }

        // The start is the target scrambled by legal shifts of whole runs, so every
        // puzzle can be solved by undoing them; more shifts on later pages.
        board.type = layout;
        // Grows from 1 on the first page to 10 on the last, plus one for slots 3 and 4. Page 10
        // with slot 3 gives 1 + 90 / 19 + 1 = 6.
        const int wanted = 1 + page * 9 / 19 + slot / 3;
        // A seed of its own for each puzzle means that a change to one does not disturb the random
        // choices of the others.
        LevelRandom random(1000 + static_cast<uint64_t>(i));
        int done = 0;
        int lastRun = -1;
        // Goes on past the wanted number while the shifts happen to have cancelled out, since the
        // start must differ from the target. The attempt limit also counts misses such as absent
        // cells.
        for (int attempt = 0; attempt < 1000 && (done < wanted || board.type == layout); ++attempt)
        {
            const int k = random.Int(100);
            if (board.present[k] == 0)
                continue;
            const int x = k % 10, y = 9 - k / 10;
            const bool horizontal = random.Int(2) == 0;
            int first, end;
            board.Run(x, y, horizontal, first, end);
            // Run returns the range with end excluded, so this is its length; a single cell has
            // nothing to shift.
            if (end - first < 2)
                continue;
            // Unique per run: rows take 100..199 and columns 200..299. The run in row 3 that
            // begins at x = 2 is 132.
            const int runId = horizontal ? 100 + y * 10 + first : 200 + x * 10 + first;
            if (runId == lastRun)
                continue; // a second shift of the same run would merge with the first
            const std::array<int, 100> before = board.type;
            // The amount lies between 1 and length - 1, because shifting by the full length would
            // bring the run back to where it was.
            board.Shift(x, y, horizontal, 1 + random.Int(end - first - 1));
            // A run of one colour, or one whose pattern repeats, can look the same after a shift;
            // that does not count as a step.
            if (board.type == before)
                continue;
            lastRun = runId;
            ++done;
        }
        // The file holds the target as layout and the start as shuffle, with -1 at absent cells in
        // both.
        std::array<int, 100> shuffle = board.type;
        for (int k = 0; k < 100; ++k)
        {
            board.ice[static_cast<size_t>(k)] = 0;
            if (board.present[k] == 0)
                shuffle[static_cast<size_t>(k)] = -1;
        }
        // The cell records must carry the same start as the shuffle pattern.
        board.type = shuffle;
        const std::string name = Numbered("logic", i + 1, 3);
        out.AddArchived("Levels\\" + name + ".lvl", EncodeLevel(0, 0, board, layout, shuffle));
        list += name + "\n";
    }
}

// ---------------------------------------------------------------- Quest and Relax

using Shape = std::function<bool(int x, int y)>;

// Gives the board outline for one of ten locations as a test on x and y in 0..9. The tests are
// called after this function has returned, so what they need is captured by value.
Shape QuestShape(int location, int stage)
{
    const double cx = 4.5, cy = 4.5;
    switch (location)
    {
    case 0:
        // In the last stage the comparison adds 1 and the bottom row goes, leaving 56 of 64 cells.
        return [stage](int x, int y) { return x >= 1 && x <= 8 && y >= 1 + (stage == 4) && y <= 8; };
    case 1:
        return [](int x, int y) {
            return x >= 1 && x <= 8 && y >= 0 && y <= 9 && !((x == 1 || x == 8) && (y == 0 || y == 9));
        };
    case 2:
        // The offsets add up to 9 at a corner cell and 8 at the two beside it, so three cells go
        // at each corner and 88 remain.
        return [](int x, int y) { return std::abs(x - 4.5) + std::abs(y - 4.5) <= 7.5; };
    case 3:
        // Only the 2 x 2 blocks in the corners fail both tests.
        return [](int x, int y) { return (x >= 2 && x <= 7) || (y >= 2 && y <= 7); };
    case 4:
        // The sums are whole numbers, so 6.6 works as a limit of 6: six cells go at each corner
        // and 76 remain.
        return [cx, cy](int x, int y) { return std::fabs(x - cx) + std::fabs(y - cy) <= 6.6; };
    case 5:
        return [](int x, int y) { return !((x == 4 || x == 5) && (y == 4 || y == 5)); };
    case 6:
        // Two side bars three cells wide, joined by a band four cells high.
        return [](int x, int y) { return x <= 2 || x >= 7 || (y >= 3 && y <= 6); };
    case 7:
        return [stage](int x, int y) {
            const bool corner = (x <= 1 || x >= 8) && (y <= 1 || y >= 8);
            // The 2 x 2 hole in the middle appears from stage 2 on.
            const bool middle = stage >= 2 && x >= 4 && x <= 5 && y >= 4 && y <= 5;
            return !corner && !middle;
        };
    case 8:
        return [](int x, int y) {
            const double u = (x - 4.5) / 5.2, v = (y - 4.0) / 5.2;
            const double f = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
            return f <= 0.0;
        };
    default:
        return [](int x, int y) {
            // Four single holes inside the board and a two-cell notch in the left and right edges.
            return !((x == 2 || x == 7) && (y == 2 || y == 7)) && !((x == 0 || x == 9) && (y == 4 || y == 5));
        };
    }
}

// Six outlines in rotation, so each comes back every six levels, with more ice by then.
Shape RelaxShape(int n)
{
    switch (n % 6)
    {
    case 0:
        return [](int, int) { return true; };
    case 1:
        return [](int x, int y) { return !((x <= 0 || x >= 9) && (y <= 0 || y >= 9)); };
    case 2:
        return [](int x, int y) { return std::abs(x - 4.5) + std::abs(y - 4.5) <= 7.5; };
    case 3:
        return [](int x, int y) { return !((x == 4 || x == 5) && (y >= 3 && y <= 6)); };
    case 4:
        return [](int x, int y) { return (x >= 1 && x <= 8) || (y >= 2 && y <= 7); };
    default:
        // For x in 1..8 the sum is a multiple of 9 only when it is 9, so this opens a diagonal
        // slit of eight cells and keeps its two end corners.
        return [](int x, int y) { return !((x + y) % 9 == 0 && x > 0 && x < 9); };
    }
}

BoardModel FromShape(const Shape& shape)
{
    BoardModel board;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            board.present[BoardModel::Index(x, y)] = shape(x, y) ? 1 : 0;
    // No cell has a colour yet; -1 stands for none.
    board.type.fill(-1);
    return board;
}

// Ice only where groups can form: in a row or column run of three or more.
std::vector<int> IceCandidates(const BoardModel& board)
{
    std::vector<int> cells;
    for (int k = 0; k < 100; ++k)
    {
        if (board.present[k] == 0)
            continue;
        const int x = k % 10, y = 9 - k / 10;
        int a, b, c, d;
        board.Run(x, y, true, a, b);
        board.Run(x, y, false, c, d);
        // One direction is enough. A cell whose row run and column run are both two long is left
        // out.
        if (b - a >= 3 || d - c >= 3)
            cells.push_back(k);
    }
    return cells;
}

// Lays count iced cells, a compact patch around the middle, with levels 1..maxLevel
// (thickest in the centre).
void LayIce(BoardModel& board, int count, int maxLevel, LevelRandom& random)
{
    std::vector<int> cells = IceCandidates(board);
    std::vector<std::pair<double, int>> order;
    for (int k : cells)
    {
        const int x = k % 10, y = 9 - k / 10;
        // Up to 2 is added at random to the distance from the middle, which frays the edge of the
        // patch. Sorting then puts the nearest cells first, and equal distances fall back to the
        // cell number, so the order is fixed.
        order.push_back({std::hypot(x - 4.5, y - 4.5) + random.Unit() * 2.0, k});
    }
    std::sort(order.begin(), order.end());
    // Small boards may offer fewer cells than asked for.
    count = std::min<int>(count, static_cast<int>(order.size()));
    // Callers lay ice again on the same board at each try, so the former patch has to go first.
    board.ice.fill(0);
    for (int i = 0; i < count; ++i)
    {
        // The level falls with the position in the sorted order: 8 cells with maxLevel 2 get four
        // times 2, then four times 1.
        const double t = static_cast<double>(i) / std::max(1, count);
        board.ice[static_cast<size_t>(order[static_cast<size_t>(i)].second)] =
            std::max(1, maxLevel - static_cast<int>(t * maxLevel));
    }
}

// A full board without a group of three and with at least one move.
bool FillWithoutGroups(BoardModel& board, LevelRandom& random)
{
    // Cells are coloured in index order, and a cell for which no colour fits ends the attempt and
    // starts the board over. A false result leaves a board that must not be used as a start.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        bool ok = true;
        for (int k = 0; k < 100 && ok; ++k)
        {
            board.type[static_cast<size_t>(k)] = -1;
            if (board.present[k] == 0)
                continue;
            const int first = random.Int(8);
            ok = false;
            for (int i = 0; i < 8 && !ok; ++i)
            {
                // Starting at a random colour and wrapping round tries each of the eight once:
                // from 6 it goes 6, 7, 0, 1 and so on.
                board.type[static_cast<size_t>(k)] = (first + i) % 8;
                ok = board.GroupSize(k) < 3;
            }
        }
        // The whole board is checked again at the end, and one without a move is refused as well.
        if (ok && !board.HasGroup() && board.FindMoves(nullptr, true) > 0)
            return true;
    }
    return false;
}

// Most moves the bot may need: a human at two to three seconds a move stays well
// inside the Quest time limit. The budgets and the number of games are stricter
// than what the validator asks, so a level passes with other luck too.
constexpr int kQuestMoveBudget = 36;
// Twice the Quest budget, as Relax has larger patches of ice.
constexpr int kRelaxMoveBudget = 72;
// A level must be won in all of these games, so raising the number makes acceptance stricter and
// generation slower.
constexpr int kBotRuns = 8;

// A negative result from PlayToWin counts as a game not won within the budget, and the first such
// game settles the answer. Multiplying by 31 leaves room for the run number, so neighbouring seeds
// don't replay the same games.
bool Winnable(const BoardModel& board, int sensitivity, uint64_t seed, int budget)
{
    for (int run = 0; run < kBotRuns; ++run)
        if (PlayToWin(board, sensitivity, seed * 31 + static_cast<uint64_t>(run), budget) < 0)
            return false;
    return true;
}

// Builds 50 levels, five stages at each of ten locations. Each try lays ice, fills in colours and
// lets the bot play; a failed try is repeated with less ice.
void MakeQuest(AssetOutput& out, std::string& list)
{
    std::array<int, 100> unused;
    unused.fill(-1);
    for (int n = 0; n < 50; ++n)
    {
        const int location = n / 5;
        const int stage = n % 5;
        // Whole-number steps: location 0 has 0, location 1 has 1, location 4 has 1 + 15 / 8 = 2
        // and location 9 has 6.
        const int sensitivity = location == 0 ? 0 : 1 + (location - 1) * 5 / 8;
        // Begins at 1, reaches 2 at location 3 at the latest, and is capped at 3.
        const int maxLevel = std::min(3, 1 + (location + stage / 2) / 3);
        // Runs from 6 cells in the first level to 6 + 27 + 8 = 41 in the last, before any easing.
        int count = 6 + 3 * location + 2 * stage;
        LevelRandom random(5000 + static_cast<uint64_t>(n));
        BoardModel board = FromShape(QuestShape(location, stage));
        for (int tries = 0; tries < 40; ++tries)
        {
            LayIce(board, count, maxLevel, random);
            // The bot's games come second, so they are played only on boards that could be filled.
            // Tries stay below 97, so no two levels share a seed.
            if (FillWithoutGroups(board, random) &&
                Winnable(board, sensitivity, static_cast<uint64_t>(n) * 97 + tries, kQuestMoveBudget))
                break;
            // Two cells fewer make the next try easier, but at least one iced cell is kept.
            count = std::max(1, count - 2);
        }
        const std::string name = Numbered("quest", n + 1, 2);
        out.AddArchived("Levels\\" + name + ".lvl", EncodeLevel(1, sensitivity, board, unused, unused));
        list += name + "\n";
    }
}

// Relax has no loss test: every board it can come to must still offer a move.
bool NeverStuck(const BoardModel& shape, LevelRandom& random)
{
    // Plays through forty random fills of the shape and refuses it at the first one that settles
    // without a move. It works on copies, so the caller's board is unchanged, but the random
    // generator moves on.
    for (int fill = 0; fill < 40; ++fill)
    {
        BoardModel board = shape;
        // These colours may form groups at once, so the board is settled before its moves are
        // counted.
        for (int k = 0; k < 100; ++k)
            board.type[static_cast<size_t>(k)] = board.present[k] != 0 ? random.Int(8) : -1;
        Settle(board, random, false);
        if (board.FindMoves(nullptr, true) == 0)
            return false;
    }
    return true;
}

// Builds 24 levels like MakeQuest, but accepts only the outline and its ice, since no starting
// colours are stored.
void MakeRelax(AssetOutput& out, std::string& list)
{
    std::array<int, 100> unused;
    unused.fill(-1);
    for (int n = 0; n < 24; ++n)
    {
        LevelRandom random(9000 + static_cast<uint64_t>(n));
        BoardModel board = FromShape(RelaxShape(n));
        // From 10 cells to 56; the thickness below rises every six levels and stops at 3.
        int count = 10 + n * 2;
        const int maxLevel = std::min(3, 1 + n / 6);
        for (int tries = 0; tries < 40; ++tries)
        {
            LayIce(board, count, maxLevel, random);
            // The checks must judge the level in the form it is written, without colours.
            board.type.fill(-1);
            if (NeverStuck(board, random) &&
                Winnable(board, 0, static_cast<uint64_t>(n) * 131 + tries, kRelaxMoveBudget))
                break;
            // Eases faster than Quest, three cells at a time, as these levels begin with more ice.
            count = std::max(1, count - 3);
        }
        // Present cells are therefore written with type -1.
        board.type.fill(-1);
        const std::string name = Numbered("relax", n + 1, 2);
        out.AddArchived("Levels\\" + name + ".lvl", EncodeLevel(2, 0, board, unused, unused));
        list += name + "\n";
    }
}

// Copies the characters as they are, with no terminating zero.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace

// Each maker stores its level files and collects their names, so the lists can be added only
// afterwards. A list has one name per line, without folder or extension, in the order of the
// levels.
void MakeLevels(AssetOutput& out)
{
    std::string logic, quest, relax;
    MakeLogic(out, logic);
    MakeQuest(out, quest);
    MakeRelax(out, relax);
    out.AddArchived("Levels\\Logic.lst", Text(logic));
    out.AddArchived("Levels\\Quest.lst", Text(quest));
    out.AddArchived("Levels\\Relax.lst", Text(relax));
}

} // namespace assets
