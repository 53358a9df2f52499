// The board's per-frame costs on a full 10 x 10 board: the move search (run by
// the Quest loss test at every rest and by the hint) and one frame of the update.
// Both must fit easily inside a 16 ms frame.
#include "engine/core/GVCRandom.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/FakeGameWorld.h"

#include <benchmark/benchmark.h>

namespace
{
// A full board of crystals in a fixed pattern: every cell has nine row and nine
// column shifts to try, the search's largest case.
void FillBoard(KVRField& board)
{
    board.cellWidth = board.cellHeight = 71;
    board.originX = board.originY = 34;
    board.designOffsetY = 34;
    KVRField::EditCreateAllCells();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            board.GetItem(x, y)->type = (x + 2 * y) % 5 + (y % 2) * 3;
}

void BM_FindMove(benchmark::State& state)
{
    FakeGameWorldScope world;
    KVRField board;
    world->field = &board;
    board.rules = KVRGameRules::ForMode(KVR_MODE_QUEST, 0);
    FillBoard(board);
    int found = 0;
    for (auto _ : state)
        found += board.FindMove(1);
    benchmark::DoNotOptimize(found);
    state.counters["moves"] = static_cast<double>(board.candidateMoves.size());
    world->field = nullptr;
}
BENCHMARK(BM_FindMove);

void BM_UpdateAtRest(benchmark::State& state)
{
    FakeGameWorldScope world;
    KVRField board;
    world->field = &board;
    board.rules = KVRGameRules::ForMode(KVR_MODE_QUEST, 0);
    FillBoard(board);
    board.GetItem(0, 0)->ice = 1;
    for (auto _ : state)
        board.Update();
    world->field = nullptr;
}
BENCHMARK(BM_UpdateAtRest);
}

BENCHMARK_MAIN();
