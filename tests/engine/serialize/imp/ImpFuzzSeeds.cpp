// Writes small archives of every block method, filter and directory form as
// seeds for the IMP fuzz target.
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <cstdio>
#include <string>

namespace
{
using Block = ImpArchiveWriter::Block;
using Member = ImpArchiveWriter::Member;

// True only if the file opened, took every byte and closed without error.
bool Save(const std::string& folder, const std::string& name, const ImpArchiveWriter& writer)
{
    std::vector<uint8_t> bytes = writer.Build();
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file)
        return false;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && whole;
}

ImpArchiveWriter Archive(Block block, uint8_t attributes = 0)
{
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of("gui\\a.txt", ImpTestData::Text(700, 1), attributes));
    w.Members.push_back(Member::Of("b.exe", ImpTestData::Executable(500, 2), attributes));
    // An empty member shares the stream with the two that hold data.
    w.Members.push_back(Member::Of("c", {}));
    w.Streams.push_back({{0, 1, 2}, {block}});
    return w;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: kv_imp_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    Block stored;
    stored.Method = 0;
    stored.Size = 300;
    Block lzDefault;
    // Method is not set here or for lzSets, so both rely on the default in Block.
    lzDefault.Size = 400;
    lzDefault.SetCount = 0;
    Block lzSets;
    lzSets.Size = 500;
    lzSets.Tables = 3;
    lzSets.SetCount = 2;
    // 2 + 4 = 6: the low two bits hold 2, the bits above them 1.
    lzSets.Selector = 2 | (1 << 2);
    lzSets.Deltas = {{3, 1}, {40, 2}};
    Block sorted;
    sorted.Method = 2;
    sorted.Size = 450;
    sorted.SortedTables = 2;
    sorted.Add = 3;

    bool ok = Save(folder, "stored.imp", Archive(stored));
    // Save stands to the left of && so that it runs even after an earlier failure; one bad write
    // still fails the exit code.
    ok = Save(folder, "lz_default.imp", Archive(lzDefault, 4)) && ok;
    ok = Save(folder, "lz_sets_delta.imp", Archive(lzSets)) && ok;
    ok = Save(folder, "sorted_call16.imp", Archive(sorted, 2)) && ok;
    // Same members and blocks as lz_sets_delta.imp; only the directory method, comment and prefix
    // differ.
    ImpArchiveWriter coded = Archive(lzSets);
    coded.DirectoryMethod = 1;
    coded.Comment = "seed";
    coded.Prefix = {'M', 'Z', 0, 0};
    ok = Save(folder, "coded_directory.imp", coded) && ok;
    return ok ? 0 : 1;
}
