// Finding and inflating members of the generated game archive: through the zip
// codec, whose index finds a member at once, against walking the directory to
// it, as every lookup did before. Run after a build: it reads Data/kelvara.zip
// of this build.
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "engine/serialize/zip/GVZipReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const std::string kArchive = std::string(KELVARA_DATA_DIR) + "/kelvara.zip";

std::vector<GVString> Members()
{
    SERIALIZE::GVZipReader reader;
    if (!reader.OpenFile(kArchive))
        return {};
    return reader.MemberNames(100000);
}

// Every member once, in directory order, as the loading screen takes them.
void BM_CodecFindsAndInflatesEveryMember(benchmark::State& state)
{
    const std::vector<GVString> names = Members();
    if (names.empty())
    {
        state.SkipWithError("no generated archive: build the default preset first");
        return;
    }
    SERIALIZE::GVZipArchiveCodec codec;
    codec.IsArchive(kArchive);
    for (auto _ : state)
        for (const GVString& name : names)
        {
            int size = 0;
            std::free(codec.ExtractFile(kArchive, name, &size));
        }
    state.counters["members"] = static_cast<double>(names.size());
    state.counters["per member"] =
        benchmark::Counter(static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_CodecFindsAndInflatesEveryMember)->Unit(benchmark::kMillisecond);

// The same with the archive opened and its directory walked for every member.
void BM_WalkingTheDirectoryForEveryMember(benchmark::State& state)
{
    const std::vector<GVString> names = Members();
    if (names.empty())
    {
        state.SkipWithError("no generated archive: build the default preset first");
        return;
    }
    for (auto _ : state)
        for (const GVString& name : names)
        {
            SERIALIZE::GVZipReader reader;
            reader.OpenFile(kArchive);
            int size = 0;
            std::free(reader.Extract(name, &size));
        }
    state.counters["members"] = static_cast<double>(names.size());
    state.counters["per member"] =
        benchmark::Counter(static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkingTheDirectoryForEveryMember)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
