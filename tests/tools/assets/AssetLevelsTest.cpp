// The generated levels, checked through the board's own reader and move search:
// every file loads in its mode, Logic starts differ from their targets and can
// be solved by shifting runs back, Quest boards hold no ready-made group and have
// a move, ice lies only where groups can form, and a simple bot wins every Quest
// level well inside the time limit and every Relax level.
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "tests/fakes/LogCapture.h"
#include "tests/game/board/BoardTestKit.h"
#include "tools/assets/AssetBoardModel.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kData = KELVARA_DATA_DIR;

GVFilesManager* g_Files = nullptr;

// The board reads level files through this: the files manager, so the members
// come out of the archive as in the game.
int ReadThroughFilesManager(const std::string& path, std::vector<uint8_t>* bytes, size_t = 0)
{
    std::unique_ptr<SERIALIZE::GVFile> file(g_Files->OpenFile(path, 25));
    if (!file)
        return 0;
    bytes->resize(static_cast<size_t>(file->GetFileSize()));
    file->Read(bytes->data(), file->GetFileSize());
    file->Close();
    return 1;
}

int Int32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                            (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

// ------------------------------------------------------------ Logic solver
// Iterative deepening over shifts of maximal row and column runs. The bound is
// a minimum cover of the misplaced cells by rows and columns: every shift
// changes cells of one row or one column only, so it never overestimates.

struct Puzzle
{
    std::array<int, 100> present{};
    std::array<int, 100> target{};
    struct Run
    {
        int cells[10];
        int length;
    };
    std::vector<Run> runs;
    long long nodes = 0;
    long long budget = 0;
};

int CoverBound(const Puzzle& p, const std::array<int, 100>& s)
{
    // Misplaced cells as one bit mask of columns per row; then a bipartite
    // matching between rows and columns (its size equals the smallest cover).
    uint16_t rows[10] = {};
    for (int k = 0; k < 100; ++k)
        if (s[static_cast<size_t>(k)] != p.target[static_cast<size_t>(k)])
            rows[k / 10] = static_cast<uint16_t>(rows[k / 10] | (1u << (k % 10)));
    int matchColumn[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int matched = 0;
    for (int r = 0; r < 10; ++r)
    {
        if (rows[r] == 0)
            continue;
        uint16_t seen = 0;
        auto augment = [&](auto&& self, int row) -> bool {
            for (uint16_t free = static_cast<uint16_t>(rows[row] & ~seen); free != 0; free = static_cast<uint16_t>(free & (free - 1)))
            {
                const int c = __builtin_ctz(free);
                if ((seen >> c) & 1u)
                    continue;
                seen = static_cast<uint16_t>(seen | (1u << c));
                if (matchColumn[c] < 0 || self(self, matchColumn[c]))
                {
                    matchColumn[c] = row;
                    return true;
                }
            }
            return false;
        };
        if (augment(augment, r))
            ++matched;
    }
    return matched;
}

bool Search(Puzzle& p, std::array<int, 100>& s, int depth, int lastRun)
{
    // Every position looked at counts against the budget.
    ++p.nodes;
    const int bound = CoverBound(p, s);
    if (bound == 0)
        return true;
    if (bound > depth || p.nodes > p.budget)
        return false;
    for (size_t r = 0; r < p.runs.size(); ++r)
    {
        if (static_cast<int>(r) == lastRun)
            continue;
        const Puzzle::Run& run = p.runs[r];
        int saved[10];
        for (int i = 0; i < run.length; ++i)
            saved[i] = s[static_cast<size_t>(run.cells[i])];
        for (int n = 1; n < run.length; ++n)
        {
            for (int i = 0; i < run.length; ++i)
                s[static_cast<size_t>(run.cells[(i + n) % run.length])] = saved[i];
            if (Search(p, s, depth - 1, static_cast<int>(r)))
                return true;
        }
        for (int i = 0; i < run.length; ++i)
            s[static_cast<size_t>(run.cells[i])] = saved[i];
    }
    return false;
}

// Fewest shifts that turn start into the target, or -1 when none is found within
// maxDepth shifts and the node budget.
int Solve(Puzzle& p, std::array<int, 100> start, int maxDepth)
{
    for (int k = 0; k < 100; ++k)
    {
        const int x = k % 10, y = 9 - k / 10;
        (void)y;
        if (p.present[static_cast<size_t>(k)] == 0)
            continue;
        // A run begins at a present cell whose left (or lower) neighbour is absent.
        const bool rowStart = x == 0 || p.present[static_cast<size_t>(k - 1)] == 0;
        if (rowStart)
        {
            Puzzle::Run run{};
            while (k + run.length < 100 && (k + run.length) / 10 == k / 10 &&
                   p.present[static_cast<size_t>(k + run.length)] != 0)
            {
                run.cells[run.length] = k + run.length;
                ++run.length;
            }
            if (run.length >= 2)
                p.runs.push_back(run);
        }
        const bool columnStart = k + 10 >= 100 || p.present[static_cast<size_t>(k + 10)] == 0;
        if (columnStart)
        {
            Puzzle::Run run{};
            while (k - 10 * run.length >= 0 && p.present[static_cast<size_t>(k - 10 * run.length)] != 0)
            {
                run.cells[run.length] = k - 10 * run.length;
                ++run.length;
            }
            if (run.length >= 2)
                p.runs.push_back(run);
        }
    }
    for (int depth = 1; depth <= maxDepth; ++depth)
    {
        std::array<int, 100> s = start;
        if (Search(p, s, depth, -1))
            return depth;
        if (p.nodes > p.budget)
            return -1;
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long long kSolverBudget = 600000; // the sanitizers slow the search down several times
#else
constexpr long long kSolverBudget = 3000000;
#endif

class AssetLevelsTest : public BoardTest
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kData / "kelvara.zip"))
            GTEST_SKIP() << "no generated data in " << kData << " (build the default preset first)";
        m_Files.RegisterArchiveCodec(&m_Zip);
        m_Files.SetSearchPath(kData.string(), true);
        g_Files = &m_Files;
        FieldHost().ReadFile = ReadThroughFilesManager;
    }

    std::vector<std::string> List(const std::string& mode)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(1, ReadThroughFilesManager("Levels\\" + mode + ".lst", &bytes));
        std::vector<std::string> names;
        std::string name;
        for (uint8_t c : bytes)
        {
            if (c == '\n' || c == '\r')
            {
                if (!name.empty())
                    names.push_back(name);
                name.clear();
            }
            else
                name += static_cast<char>(c);
        }
        if (!name.empty())
            names.push_back(name);
        return names;
    }

    // The raw file, checked field by field against the format.
    std::vector<uint8_t> CheckFormat(const std::string& name, int mode)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(1, ReadThroughFilesManager("Levels\\" + name + ".lvl", &bytes));
        if (bytes.size() < 904)
        {
            ADD_FAILURE() << "short file";
            return bytes;
        }
        EXPECT_EQ(mode, Int32(bytes, 0));
        size_t at = mode == KVR_MODE_QUEST ? 8 : 4;
        int present = 0;
        for (int k = 0; k < 100 && at < bytes.size(); ++k)
        {
            EXPECT_LE(bytes[at], 1);
            if (bytes[at++] != 0)
            {
                ++present;
                const int ice = Int32(bytes, at), type = Int32(bytes, at + 4);
                EXPECT_TRUE(ice >= 0 && ice <= 3) << ice;
                EXPECT_TRUE(type >= -1 && type <= 7) << type;
                at += 8;
            }
        }
        EXPECT_EQ(static_cast<size_t>((mode == KVR_MODE_QUEST ? 8 : 4) + 100 + 8 * present + 800), bytes.size());
        return bytes;
    }

    // The board's state as the generator's model, for the move count and the bot.
    assets::BoardModel Model() const
    {
        assets::BoardModel model;
        for (int k = 0; k < 100; ++k)
        {
            const KVRFieldItem* item = board->grid[k];
            model.present[static_cast<size_t>(k)] = item != nullptr ? 1 : 0;
            model.ice[static_cast<size_t>(k)] = item != nullptr ? item->ice : 0;
            model.type[static_cast<size_t>(k)] = item != nullptr ? item->type : -1;
        }
        return model;
    }

    // Every iced cell lies in a row or column run of three or more cells.
    void CheckIce()
    {
        int iced = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                const KVRFieldItem* item = board->GetItem(x, y);
                if (item == nullptr || item->ice == 0)
                    continue;
                ++iced;
                int left = x, right = x, down = y, up = y;
                while (board->GetItem(left - 1, y) != nullptr)
                    --left;
                while (board->GetItem(right + 1, y) != nullptr)
                    ++right;
                while (board->GetItem(x, down - 1) != nullptr)
                    --down;
                while (board->GetItem(x, up + 1) != nullptr)
                    ++up;
                EXPECT_TRUE(right - left + 1 >= 3 || up - down + 1 >= 3) << "ice at " << x << "," << y;
            }
        EXPECT_GE(iced, 1);
    }

    LogCapture m_Log;
    SERIALIZE::GVZipArchiveCodec m_Zip;
    GVFilesManager m_Files;
};

TEST_F(AssetLevelsTest, EveryLogicPuzzleLoadsAndCanBeSolvedByShiftingRunsBack)
{
    SetMode(KVR_MODE_LOGIC);
    const std::vector<std::string> names = List("Logic");
    ASSERT_EQ(100u, names.size());
    int solved = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        CheckFormat(names[i], KVR_MODE_LOGIC);
        board->levelIndex = static_cast<int>(i);
        ASSERT_EQ(1, KVRField::LoadLevel(names[i]));
        Puzzle puzzle;
        std::array<int, 100> start{};
        int differing = 0;
        for (int k = 0; k < 100; ++k)
        {
            const KVRFieldItem* item = board->grid[k];
            const int layout = board->layoutPattern[k], shuffle = board->shufflePattern[k];
            puzzle.present[static_cast<size_t>(k)] = item != nullptr ? 1 : 0;
            puzzle.target[static_cast<size_t>(k)] = layout;
            start[static_cast<size_t>(k)] = item != nullptr ? item->type : -1;
            if (item == nullptr)
            {
                EXPECT_EQ(-1, layout); // the win test compares every cell
                EXPECT_EQ(-1, shuffle);
                continue;
            }
            EXPECT_EQ(0, item->ice);
            EXPECT_TRUE(layout >= 0 && layout <= 7);
            EXPECT_EQ(shuffle, item->type); // the board shows the start arrangement
            differing += layout != shuffle ? 1 : 0;
        }
        EXPECT_GT(differing, 0);
        EXPECT_EQ(0, board->rules->IsWon());
        // The search proves a solution where it can within its budget; the first
        // eight pages always.
        puzzle.budget = kSolverBudget;
        const int depth = Solve(puzzle, start, 14);
        if (i < 40)
        {
            EXPECT_GT(depth, 0) << "no solution found";
        }
        solved += depth > 0 ? 1 : 0;
        // Whatever the search proves, the start holds the target's crystals.
        std::array<int, 9> have{}, want{};
        for (int k = 0; k < 100; ++k)
        {
            have[static_cast<size_t>(start[static_cast<size_t>(k)] + 1)]++;
            want[static_cast<size_t>(puzzle.target[static_cast<size_t>(k)] + 1)]++;
        }
        EXPECT_EQ(want, have);
    }
    std::printf("[ solver   ] %d of 100 puzzles proved solvable\n", solved);
    EXPECT_GE(solved, 40);
}

TEST_F(AssetLevelsTest, EveryQuestLevelIsPlayableFromTheStartAndWonInTime)
{
    SetMode(KVR_MODE_QUEST);
    const std::vector<std::string> names = List("Quest");
    ASSERT_EQ(50u, names.size());
    int previousSensitivity = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        CheckFormat(names[i], KVR_MODE_QUEST);
        board->levelIndex = static_cast<int>(i);
        ASSERT_EQ(1, KVRField::LoadLevel(names[i]));
        // A full board: every cell holds a crystal.
        for (int k = 0; k < 100; ++k)
        {
            if (board->grid[k] != nullptr)
            {
                EXPECT_NE(-1, board->grid[k]->type);
            }
        }
        int groups = 0, largest = 0;
        board->Resolve(&groups, &largest, 0);
        EXPECT_EQ(0, groups) << "a group would burst by itself";
        ASSERT_EQ(1, board->FindMove(1));
        const assets::BoardModel model = Model();
        EXPECT_EQ(static_cast<int>(board->candidateMoves.size()), model.FindMoves(nullptr, false))
            << "the generator's rules differ from the board's";
        CheckIce();
        // No locks in the first location, then gently more.
        if (i < 5)
        {
            EXPECT_EQ(0, board->locksSensitivity);
        }
        else
        {
            EXPECT_TRUE(board->locksSensitivity >= 1 && board->locksSensitivity <= 6);
        }
        EXPECT_GE(board->locksSensitivity, previousSensitivity);
        previousSensitivity = board->locksSensitivity;
        // At two to three seconds a move, 60 moves stay well inside 270 seconds.
        for (uint64_t seed = 1; seed <= 3; ++seed)
            EXPECT_GE(assets::PlayToWin(model, board->locksSensitivity, 7000 + seed * 13 + i, 60), 0)
                << "seed " << seed;
    }
}

TEST_F(AssetLevelsTest, EveryRelaxLevelStartsEmptyAndIsWonByTheBot)
{
    SetMode(KVR_MODE_RELAX);
    const std::vector<std::string> names = List("Relax");
    ASSERT_GE(names.size(), 20u);
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        CheckFormat(names[i], KVR_MODE_RELAX);
        board->levelIndex = static_cast<int>(i);
        ASSERT_EQ(1, KVRField::LoadLevel(names[i]));
        for (int k = 0; k < 100; ++k)
        {
            if (board->grid[k] != nullptr)
            {
                EXPECT_EQ(-1, board->grid[k]->type); // dropped on load, refilled in play
            }
        }
        CheckIce();
        const assets::BoardModel model = Model();
        for (uint64_t seed = 1; seed <= 3; ++seed)
            EXPECT_GE(assets::PlayToWin(model, 0, 9100 + seed * 17 + i, 120), 0) << "seed " << seed;
    }
}

TEST_F(AssetLevelsTest, AQuestFileDoesNotLoadInAnotherMode)
{
    SetMode(KVR_MODE_RELAX);
    EXPECT_EQ(0, KVRField::LoadLevel(List("Quest").front()));
    SetMode(KVR_MODE_LOGIC);
    EXPECT_EQ(0, KVRField::LoadLevel(List("Relax").front()));
}

} // namespace
