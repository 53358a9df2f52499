// Decoding speed of IMP members against the reference decoders: method 1
// (LZ77 + Huffman) against zlib's inflate with crc32(), method 2 (block
// sorting) against libbz2, all on the same 8 MB of the project's own sources
// followed by compiled code. Prints output MB/s and the ratios.
#include "engine/serialize/imp/ImpReader.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
// This caps the input and does not promise its length: with too little to read, Input() comes out
// shorter, so the benchmarks measure against Input().size() instead.
constexpr size_t kInputSize = 8 * 1024 * 1024;

// The limit applies to the total length of out, not to one file. With 3,000,000 bytes already held
// and a limit of 3,145,728, at most 145,728 more are taken. The inner min keeps the unsigned
// subtraction from wrapping once out is past the limit. A file that cannot be opened adds nothing.
void Append(std::vector<uint8_t>& out, const std::filesystem::path& path, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(std::min(bytes.size(), limit - std::min(limit, out.size())));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// About 3 MB of sources (sorted by path), then compiled code up to 8 MB.
const std::vector<uint8_t>& Input()
{
    // Built on the first call and kept for the whole run, so every packed form and every size
    // check refers to the same bytes.
    static const std::vector<uint8_t> input = [] {
        std::vector<uint8_t> out;
        std::vector<std::filesystem::path> sources;
        for (const char* area : {"engine", "game", "platform", "tools", "tests"})
        {
            // With the error code, a source folder that cannot be opened gives an empty loop
            // instead of an exception.
            std::error_code error;
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(std::filesystem::path(KELVARA_SOURCE_DIR) / area, error))
            {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".txt" || ext == ".md"))
                    sources.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order; sorting keeps the input identical between runs
        // on the same tree.
        std::sort(sources.begin(), sources.end());
        for (const auto& path : sources)
            Append(out, path, 3 * 1024 * 1024);
        // The first entry is the running bench itself, so the input, and with it the absolute
        // rates, can shift from build to build. The ratios still compare decoders on equal bytes.
        for (const char* binary : {"/proc/self/exe", "/usr/lib/x86_64-linux-gnu/libstdc++.so.6",
                                   "/usr/lib/x86_64-linux-gnu/libc.so.6"})
            Append(out, binary, kInputSize);
        return out;
    }();
    return input;
}

// Packs the whole input as a single member. Its name has to stay the one DecodeImp asks for.
std::vector<uint8_t> ImpArchive(unsigned method)
{
    ImpArchiveWriter w;
    w.Members.push_back(ImpArchiveWriter::Member::Of("bench.bin", Input()));
    ImpArchiveWriter::Block block;
    block.Method = method;
    if (method == 1)
    {
        block.Size = 1048575;
        // Two in the low two bits and seven above them: 2 | 28 = 30.
        block.Selector = 2 | (7 << 2);
        block.Tables = 3;
        block.SetCount = 4;
    }
    else
    {
        // The same figure as the 900,000-byte block of bzip2's level 9, which Bzipped() uses, so
        // both sides sort blocks of like size.
        block.Size = 900000;
        block.SortedTables = 6;
    }
    w.Streams.push_back({{0}, {block}});
    return w.Build();
}

const std::vector<uint8_t>& Method1()
{
    static const std::vector<uint8_t> archive = ImpArchive(1);
    return archive;
}

const std::vector<uint8_t>& Method2()
{
    static const std::vector<uint8_t> archive = ImpArchive(2);
    return archive;
}

const std::vector<uint8_t>& Deflated()
{
    static const std::vector<uint8_t> packed = [] {
        // Starts as the worst-case capacity; compress2 replaces it with the real length, to which
        // the buffer is then cut.
        uLongf size = compressBound(Input().size());
        std::vector<uint8_t> out(size);
        compress2(out.data(), &size, Input().data(), Input().size(), 6);
        out.resize(size);
        return out;
    }();
    return packed;
}

const std::vector<uint8_t>& Bzipped()
{
    static const std::vector<uint8_t> packed = [] {
        // libbz2's documented worst case is one percent extra plus 600 bytes: a full
        // 8,388,608-byte input gets 8,473,094.
        unsigned size = static_cast<unsigned>(Input().size() + Input().size() / 100 + 600);
        std::vector<uint8_t> out(size);
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                 const_cast<char*>(reinterpret_cast<const char*>(Input().data())),
                                 static_cast<unsigned>(Input().size()), 9, 0, 0);
        out.resize(size);
        return out;
    }();
    return packed;
}

// The reader hands back a block that is freed inside the timed loop, so its allocation counts
// towards the IMP time, while the reference decoders reuse one output buffer.
void DecodeImp(benchmark::State& state, const std::vector<uint8_t>& archive)
{
    for (auto _ : state)
    {
        void* block = nullptr;
        int size = 0;
        int r = ImpReader_ProcessMemory(archive.data(), archive.size(), 0, &block, "bench.bin", &size);
        // SkipWithError does not leave the body; the free below still runs, and the loop then
        // ends.
        if (r != 0 || static_cast<size_t>(size) != Input().size())
            state.SkipWithError("the member did not decode");
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    // Counts unpacked bytes, which makes rates comparable between formats that pack differently.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input().size()));
    state.counters["packed_ratio"] = static_cast<double>(archive.size()) / static_cast<double>(Input().size());
}

void BM_ImpMethod1(benchmark::State& state)
{
    DecodeImp(state, Method1());
}

void BM_ImpMethod2(benchmark::State& state)
{
    DecodeImp(state, Method2());
}

void BM_ZlibInflateCrc32(benchmark::State& state)
{
    const std::vector<uint8_t>& packed = Deflated();
    std::vector<uint8_t> out(Input().size());
    for (auto _ : state)
    {
        // On entry this is the buffer's capacity and on return the length written, so it is set
        // afresh for each pass.
        uLongf size = out.size();
        uncompress(out.data(), &size, packed.data(), packed.size());
        // A second pass over the output, on top of the Adler-32 check that uncompress makes
        // itself.
        uLong crc = crc32(0L, out.data(), static_cast<uInt>(size));
        benchmark::DoNotOptimize(crc);
        if (size != Input().size())
            state.SkipWithError("inflate failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input().size()));
    state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(Input().size());
}

void BM_Bzip2Decompress(benchmark::State& state)
{
    const std::vector<uint8_t>& packed = Bzipped();
    std::vector<uint8_t> out(Input().size());
    for (auto _ : state)
    {
        unsigned size = static_cast<unsigned>(out.size());
        // The first zero after the packed size selects libbz2's faster decoder, which needs more
        // memory, and the second keeps it silent. Block checksums are verified within this call,
        // so no separate pass follows.
        BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &size,
                                   const_cast<char*>(reinterpret_cast<const char*>(packed.data())),
                                   static_cast<unsigned>(packed.size()), 0, 0);
        if (size != Input().size())
            state.SkipWithError("bzip2 failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input().size()));
    state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(Input().size());
}

// The minimum time becomes part of the reported name, so a change here must be repeated in the
// names main looks up.
BENCHMARK(BM_ImpMethod1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibInflateCrc32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImpMethod2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Bzip2Decompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Remembers each run's output rate so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // SetBytesProcessed produces this counter. A run without it leaves no entry, and a
            // repeated name keeps its last rate.
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end())
                Rates[run.benchmark_name()] = it->second.value / (1024.0 * 1024.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Rates;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("input: %zu bytes; preparing the archives...\n", Input().size());
    // These four calls fill the function statics before any benchmark starts.
    Method1();
    Method2();
    Deflated();
    Bzipped();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a command-line filter has no entry and reads as 0; the ratios below
    // then print 0.00 instead of dividing by zero.
    auto rate = [&](const char* name) { return reporter.Rates.count(name) ? reporter.Rates[name] : 0.0; };
    const double m1 = rate("BM_ImpMethod1/min_time:2.000");
    const double zl = rate("BM_ZlibInflateCrc32/min_time:2.000");
    const double m2 = rate("BM_ImpMethod2/min_time:2.000");
    const double bz = rate("BM_Bzip2Decompress/min_time:2.000");
    // Higher is better: 400 MB/s against 500 gives 0.80. The targets are only printed and do not
    // affect the exit code.
    std::printf("method 1: %.1f MB/s, zlib inflate + crc32: %.1f MB/s, ratio %.2f (target 0.80)\n", m1, zl,
                zl > 0 ? m1 / zl : 0.0);
    std::printf("method 2: %.1f MB/s, libbz2: %.1f MB/s, ratio %.2f (target 1.00)\n", m2, bz, bz > 0 ? m2 / bz : 0.0);
    benchmark::Shutdown();
    return 0;
}
