// Reads arbitrary bytes as a level file in each of the three modes, as the game
// does when a level starts: from the disk through the files manager, which
// reads no more of a file than a level can hold. Nothing may crash; whatever
// is accepted must leave a board whose crystals and ice can be drawn and
// played; and a file longer than a level loads as its first bytes would.
#include "engine/serialize/GVFilesManager.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldHost.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
constexpr size_t kLargestInput = 1u << 16;

// What the board holds, cell by cell: -2 for no cell, else type and ice.
std::array<int32_t, 200> Cells(const KVRField& board)
{
    std::array<int32_t, 200> cells{};
    for (size_t k = 0; k < 100; ++k)
    {
        const KVRFieldItem* item = board.grid[k];
        cells[2 * k] = item ? item->type : -2;
        cells[2 * k + 1] = item ? item->ice : -2;
    }
    return cells;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    static FakeGameWorldScope world;
    static KVRField board;
    if (size > kLargestInput)
        return 0;
    folder.Clean({"Data/Levels"});
    folder.Write("Data/Levels/fuzz.lvl", data, size);
    FuzzInFolder inside(folder);
    GVFilesManager files;
    ServiceOverride services(&files);
    files.SetSearchPath("Data", false);
    KVRScopedFieldHost host;
    FieldHost() = DefaultFieldHost();

    world->field = &board;
    world->levelLists[KVR_MODE_LOGIC] = {"x"};
    const std::vector<uint8_t> head(data, data + std::min(size, KVRField::LevelFileMost));
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
    {
        world->gameMode = mode;
        board.rules = KVRGameRules::ForMode(mode, 0);
        const int loaded = KVRField::LoadLevel("fuzz");
        const std::array<int32_t, 200> cells = Cells(board);
        if (KVRField::ReadLevelData(head, "Levels\\fuzz.lvl") != loaded || Cells(board) != cells)
            std::abort();
        if (!loaded)
            continue;
        for (const KVRFieldItem* item : board.grid)
            if (item && (item->ice < 0 || item->ice > 3 || item->type < -1 || item->type > 7))
                std::abort();
        board.FindMove(1);
    }
    return 0;
}
