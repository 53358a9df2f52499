// Reads arbitrary bytes as the high-score file, as the loading screen does:
// nothing may crash; the table must hold the whole records the file holds
// (empty rows for the rest), sorted lowest first with every name ended; the
// file it read is never rewritten; and a score entered over it writes a file
// that reads back to the same table.
#include "game/app/KVRGameWorld.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr size_t kRecordBytes = 24;

std::vector<KVRScoreRecord> Expected(const uint8_t* data, size_t size)
{
    std::vector<KVRScoreRecord> records(10);
    for (size_t i = 0; i < 10 && kRecordBytes * (i + 1) <= size; ++i)
    {
        const uint8_t* at = data + kRecordBytes * i;
        uint32_t score = 0;
        for (size_t b = 0; b < 4; ++b)
            score |= static_cast<uint32_t>(at[b]) << (8 * b);
        records[i].score = static_cast<int32_t>(score);
        std::memcpy(records[i].name, at + 4, sizeof records[i].name);
        records[i].name[sizeof records[i].name - 1] = '\0';
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const KVRScoreRecord& a, const KVRScoreRecord& b) { return a.score < b.score; });
    return records;
}

bool Same(const KVRScoreTable& table, const std::vector<KVRScoreRecord>& records)
{
    for (size_t i = 0; i < 10; ++i)
        if (table.records[i].score != records[i].score ||
            std::memcmp(table.records[i].name, records[i].name, sizeof records[i].name) != 0)
            return false;
    return true;
}

std::string Contents(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size > 4096)
        return 0;
    // The table written for one input, and the damaged file kept aside before
    // it, must not be there for the next.
    folder.Clean({"Data"});
    folder.Write("Data/Scores.dat", data, size);
    FuzzInFolder inside(folder);

    KVRGameWorld world;
    world.Scores_Load();
    const std::vector<KVRScoreRecord> expected = Expected(data, size);
    if (!Same(world.scores, expected))
        std::abort();
    for (const KVRScoreRecord& record : world.scores.records)
        if (record.name[sizeof record.name - 1] != '\0')
            std::abort();
    if (Contents("Data/Scores.dat") != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();

    // A score above the lowest enters and the table is written whole.
    if (world.scores.records[0].score == INT32_MAX)
        return 0;
    if (world.Scores_Add(world.scores.records[0].score + 1) != 1)
        std::abort();
    KVRGameWorld reader;
    reader.Scores_Load();
    if (std::memcmp(reader.scores.records, world.scores.records, sizeof world.scores.records) != 0)
        std::abort();
    return 0;
}
