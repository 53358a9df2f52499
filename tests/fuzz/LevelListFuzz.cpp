// Reads arbitrary bytes as a level list, as the loading screen does: nothing
// may crash, and the list must be exactly the file's non-empty lines, whether
// they end in LF, CR or CR LF.
#include "engine/core/GVServices.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorld.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Lines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i)
    {
        const char c = static_cast<char>(data[i]);
        if (c != '\n' && c != '\r')
        {
            line += c;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    static GVFilesManager files;
    if (size > (1u << 16))
        return 0;
    folder.Clean({"Data/Levels"});
    folder.Write("Data/Levels/Quest.lst", data, size);
    FuzzInFolder inside(folder);
    ServiceOverride services(&files);
    files.SetSearchPath("Data", false);

    static KVRGameWorld world;
    std::vector<std::string> list = {"left over from before"};
    world.LevelList_Load(&list, "Levels\\Quest.lst");
    if (list != Lines(data, size))
        std::abort();
    return 0;
}
