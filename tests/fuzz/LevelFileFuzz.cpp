// Reads arbitrary bytes as a level file in each of the three modes, as the game
// does when a level starts: nothing may crash, and whatever is accepted must
// leave a board whose crystals and ice can be drawn and played.
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/FakeGameWorld.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FakeGameWorldScope world;
    static KVRField board;
    world->field = &board;
    world->levelLists[KVR_MODE_LOGIC] = {"x"};
    const std::vector<uint8_t> bytes(data, data + size);
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
    {
        world->gameMode = mode;
        board.rules = KVRGameRules::ForMode(mode, 0);
        if (!KVRField::ReadLevelData(bytes, "Levels\\fuzz.lvl"))
            continue;
        for (const KVRFieldItem* item : board.grid)
            if (item && (item->ice < 0 || item->ice > 3 || item->type < -1 || item->type > 7))
                std::abort();
        board.FindMove(1);
    }
    return 0;
}
