#include "engine/serialize/imp/ImpReader.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct FreeBlock
{
    void operator()(void* p) const { std::free(p); }
};

// Extracts one member of an archive in memory; the result code and the bytes.
int Extract(const std::vector<uint8_t>& archive, const char* name, std::vector<uint8_t>& out)
{
    void* block = nullptr;
    int size = -1;
    int r = ImpReader_ProcessMemory(archive.data(), archive.size(), 0, &block, name, &size);
    std::unique_ptr<void, FreeBlock> owned(block);
    out.clear();
    if (r == 0 && block)
        out.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    return r;
}

using Block = ImpArchiveWriter::Block;

Block Method(unsigned method, size_t size)
{
    Block b;
    b.Method = method;
    b.Size = size;
    b.Selector = 2 | (7 << 2);
    return b;
}
} // namespace

TEST(ImpRoundTrip, SmokeEveryMethod)
{
    for (unsigned method : {0u, 1u, 2u, 3u})
    {
        ImpArchiveWriter w;
        w.Members.push_back(ImpArchiveWriter::Member::Of("Data\\a.txt", ImpTestData::Text(50000, 1)));
        w.Members.push_back(ImpArchiveWriter::Member::Of("Data\\b.bin", ImpTestData::Random(3000, 2)));
        w.Streams.push_back({{0, 1}, {Method(method, 20000)}});
        std::vector<uint8_t> archive = w.Build();
        std::vector<uint8_t> out;
        ASSERT_EQ(Extract(archive, "data\\A.TXT", out), 0) << method;
        EXPECT_EQ(out, w.Members[0].Data) << method;
        ASSERT_EQ(Extract(archive, "Data/b.bin", out), 0) << method;
        EXPECT_EQ(out, w.Members[1].Data) << method;
    }
}
