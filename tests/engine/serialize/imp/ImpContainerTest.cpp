/*
 * Tests the container layer of the IMP reader: finding the magic, checking the header, walking the
 * directory, matching names and following the blocks of a stream. SmallArchive provides a good
 * archive, and the damage tests change a few bytes of a copy. Where a change lies under a
 * checksum, the test recomputes it, so the reader gets past that check and reaches the rule in
 * question. The expected codes therefore also show which stage refused the archive. The last test
 * goes through a file on disk instead of memory.
 */
#include "engine/serialize/imp/ImpReader.h"
#include "tests/engine/serialize/imp/ImpArchiveTestSupport.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using ImpArchiveTest::Extract;
using ImpArchiveTest::Probe;
using Member = ImpArchiveWriter::Member;

namespace
{
// The members hold 3000, 500 and 0 bytes in one stream, far more than the block size of 1024. The
// level therefore lies behind the first block, which RefusedBlockHeaders depends on.
ImpArchiveWriter SmallArchive()
{
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of("gui\\Button.jpg", ImpTestData::Text(3000, 1)));
    w.Members.push_back(Member::Of("levels\\level_01.lvl", ImpTestData::Random(500, 2)));
    w.Members.push_back(Member::Of("empty.txt", {}));
    ImpArchiveWriter::Block block;
    block.Size = 1024;
    w.Streams.push_back({{0, 1, 2}, {block}});
    return w;
}
} // namespace

TEST(ImpContainer, ProbeAcceptsTheMagicWithoutLookingAtTheHeaderCheck)
{
    ImpArchiveWriter w = SmallArchive();
    std::vector<uint8_t> archive = w.Build();
    EXPECT_EQ(0, Probe(archive));
    // This byte belongs to the header. Probing still accepts the archive, while extraction
    // verifies the header and refuses it.
    archive[40] ^= 0xFF;
    EXPECT_EQ(0, Probe(archive));
    std::vector<uint8_t> out;
    EXPECT_EQ(kImpBadData, Extract(archive, "empty.txt", out));

    std::vector<uint8_t> magic = ImpTestData::Bytes("IMP\n");
    // The limit is exact: the magic padded to 44 bytes counts as an archive, and one byte less
    // does not.
    magic.resize(44, 0);
    EXPECT_EQ(0, Probe(magic));
    magic.resize(43);
    EXPECT_EQ(kImpNotArchive, Probe(magic));
    EXPECT_EQ(kImpNotArchive, Extract(magic, "x", out));
    // The first letter of the magic occurs at every position but is not followed by the rest, so
    // no partial match may be accepted.
    EXPECT_EQ(kImpNotArchive, Probe(std::vector<uint8_t>(5000, 'I')));
}

TEST(ImpContainer, ArchiveBehindOtherDataCountsItsOffsetsFromItsMagic)
{
    ImpArchiveWriter w = SmallArchive();
    w.Prefix = ImpTestData::Random(100, 9);
    // Random bytes could happen to contain the magic, and the reader would then start at the wrong
    // place. Without any 'I' the prefix cannot hold it.
    for (uint8_t& b : w.Prefix)
        if (b == 'I')
            b = 'i';
    std::vector<uint8_t> archive = w.Build();
    EXPECT_EQ(0, Probe(archive));
    std::vector<uint8_t> out;
    ASSERT_EQ(0, Extract(archive, "levels\\level_01.lvl", out));
    EXPECT_EQ(w.Members[1].Data, out);

    // The magic must lie in the first 32 KB, with a whole header behind it.
    w.Prefix.assign(32768, 0);
    EXPECT_EQ(kImpNotArchive, Probe(w.Build()));
    // The file is long enough as a whole, but just 34 bytes remain from the magic at 1000, so the
    // room behind the magic is what counts.
    std::vector<uint8_t> cut(1034, 0);
    const char magic[] = "IMP\n";
    std::copy(magic, magic + 4, cut.begin() + 1000);
    EXPECT_EQ(kImpNotArchive, Probe(cut));
}

TEST(ImpContainer, NamesMatchWithoutRegardToCaseOrSlashes)
{
    ImpArchiveWriter w = SmallArchive();
    std::vector<uint8_t> archive = w.Build();
    std::vector<uint8_t> out;
    for (const char* name : {"gui\\Button.jpg", "GUI\\BUTTON.JPG", "gui/button.jpg"})
    {
        ASSERT_EQ(0, Extract(archive, name, out)) << name;
        EXPECT_EQ(w.Members[0].Data, out) << name;
    }
    // One character less and one more both miss, so a name has to match over its full length.
    EXPECT_EQ(kImpNotFound, Extract(archive, "gui\\Button.jp", out));
    EXPECT_EQ(kImpNotFound, Extract(archive, "gui\\Button.jpgx", out));
    // A null name takes the first member.
    ASSERT_EQ(0, Extract(archive, nullptr, out));
    EXPECT_EQ(w.Members[0].Data, out);
}

// The third argument marks the entry as not extractable. The search must go on past it to a later
// entry of the same name, and "shown" still lies behind the 6 bytes of "hidden" in the stream.
TEST(ImpContainer, EntriesThatAreNotExtractableAreSkipped)
{
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of("same.txt", ImpTestData::Bytes("hidden"), 1));
    w.Members.push_back(Member::Of("same.txt", ImpTestData::Bytes("shown")));
    w.Members.push_back(Member::Of("only.txt", ImpTestData::Bytes("never"), 1));
    w.Streams.push_back({{0, 1, 2}, {ImpArchiveWriter::Block()}});
    std::vector<uint8_t> archive = w.Build();
    std::vector<uint8_t> out;
    ASSERT_EQ(0, Extract(archive, "same.txt", out));
    EXPECT_EQ(ImpTestData::Bytes("shown"), out);
    EXPECT_EQ(kImpNotFound, Extract(archive, "only.txt", out));
}

// The reader is called directly because Extract gives an empty vector for a null block and for an
// empty one alike.
TEST(ImpContainer, EmptyMemberIsAnEmptyBlock)
{
    std::vector<uint8_t> archive = SmallArchive().Build();
    void* block = nullptr;
    int size = -1;
    ASSERT_EQ(0, ImpReader_ProcessMemory(archive.data(), archive.size(), 0, &block, "EMPTY.TXT", &size));
    EXPECT_NE(nullptr, block);
    EXPECT_EQ(0, size);
    std::free(block);
}

TEST(ImpContainer, CorruptedMemberIsNotDelivered)
{
    ImpArchiveWriter w = SmallArchive();
    w.Members[1].WrongCrc = true;
    std::vector<uint8_t> archive = w.Build();
    std::vector<uint8_t> out;
    // The checksum message goes to stderr, so it is captured both to compare it and to keep it out
    // of the test's output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(kImpBadData, Extract(archive, "levels\\level_01.lvl", out));
    EXPECT_EQ("File fails CRC error check\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(out.empty());
    // The button comes before the bad member in the same stream and must still extract.
    ASSERT_EQ(0, Extract(archive, "gui\\button.jpg", out));
}

TEST(ImpContainer, MemberCutShortByTheEndOfItsStreamIsAnError)
{
    ImpArchiveWriter w = SmallArchive();
    std::vector<uint8_t> archive = w.Build();
    // The second entry claims more bytes than its stream holds.
    size_t entry = ImpArchiveTest::FirstEntry(w);
    // The first entry has neither comment nor extra data, so the second starts 38 bytes plus the
    // name's length further on, here 52.
    entry += 38 + w.Members[0].Name.size();
    // The stream holds 3500 bytes, so a claim of 100000 cannot be met. The entry's check is then
    // renewed; otherwise the directory would be refused before any data was read.
    ImpArchiveWriter::Set32(archive, entry + 16, 100000);
    ImpArchiveTest::FixEntryCheck(archive, entry);
    std::vector<uint8_t> out;
    EXPECT_EQ(kImpReadFailed, Extract(archive, "levels\\level_01.lvl", out));
}

TEST(ImpContainer, HeaderRefusals)
{
    struct Case
    {
        const char* What;
        uint16_t Flags;
        int Expected;
    };
    // With both bits set, bit 0 decides the result. 0xFFFA sets every bit except 0 and 2, which
    // shows that no other bit leads to a refusal.
    const Case cases[] = {
        {"flag bit 0", 1, kImpFlagBit0},
        {"flag bit 2", 4, kImpFlagBit2},
        {"both", 5, kImpFlagBit0},
        {"other bits are ignored", 0xFFFA, 0},
    };
    for (const Case& c : cases)
    {
        ImpArchiveWriter w = SmallArchive();
        w.Flags = c.Flags;
        std::vector<uint8_t> out;
        EXPECT_EQ(c.Expected, Extract(w.Build(), "empty.txt", out)) << c.What;
    }
}

// The reader reports success although nothing was found, so a caller must test the block as well
// as the result.
TEST(ImpContainer, ArchiveWithoutEntriesSucceedsWithNothing)
{
    ImpArchiveWriter w;
    std::vector<uint8_t> archive = w.Build();
    archive.resize(44, 0); // a file needs 44 bytes to count as an archive
    void* block = nullptr;
    int size = 7;
    EXPECT_EQ(0, ImpReader_ProcessMemory(archive.data(), archive.size(), 0, &block, "x", &size));
    EXPECT_EQ(nullptr, block);
}

TEST(ImpContainer, ArchiveCommentIsChecked)
{
    ImpArchiveWriter w = SmallArchive();
    w.Comment = "Kelvara data, packed on a quiet evening";
    std::vector<uint8_t> archive = w.Build();
    std::vector<uint8_t> out;
    ASSERT_EQ(0, Extract(archive, "gui\\button.jpg", out));
    EXPECT_EQ(w.Members[0].Data, out);
    archive[42 + 4 + 3] ^= 1; // a byte of the text
    EXPECT_EQ(kImpBadData, Extract(archive, "gui\\button.jpg", out));

    // The archive is built afresh because the text was damaged above. The field at 16 now points
    // one byte behind the end, and the header check is renewed so that the read itself fails.
    archive = w.Build();
    ImpArchiveWriter::Set32(archive, 16, static_cast<uint32_t>(archive.size() + 1));
    ImpArchiveWriter::FixHeaderCheck(archive);
    EXPECT_EQ(kImpReadFailed, Extract(archive, "gui\\button.jpg", out));
}

// Each case starts from a fresh copy of the good archive, so the damages do not add up. The member
// asked for is mostly the third, which forces the reader to walk past the damaged first entry.
TEST(ImpContainer, DirectoryDamage)
{
    ImpArchiveWriter w = SmallArchive();
    const std::vector<uint8_t> good = w.Build();
    const size_t entry = ImpArchiveTest::FirstEntry(w);
    std::vector<uint8_t> out;

    std::vector<uint8_t> archive = good;
    archive[w.DirectoryOffset + 3] = 'X'; // the signature
    EXPECT_EQ(kImpBadDirectory, Extract(archive, "empty.txt", out));

    archive = good;
    // The name starts at 38, so this turns the 'i' of "gui" into 'h'. The entry's check is not
    // renewed, and that alone refuses the directory.
    archive[entry + 40] ^= 1; // a letter of the first name
    EXPECT_EQ(kImpBadDirectory, Extract(archive, "empty.txt", out));

    archive = good;
    // The check is valid here, but the value is not one the reader accepts. The third entry is
    // then not found, so the walk ends at this entry instead of skipping it.
    ImpArchiveWriter::Set16(archive, entry, 0x10B);
    ImpArchiveTest::FixEntryCheck(archive, entry);
    EXPECT_EQ(kImpNotFound, Extract(archive, "empty.txt", out));

    archive = good;
    // The lower twelve bits are 0x10A, which is accepted, whereas 0x10B above was not.
    ImpArchiveWriter::Set16(archive, entry, 0xF10A); // the upper four bits do not count
    ImpArchiveTest::FixEntryCheck(archive, entry);
    EXPECT_EQ(0, Extract(archive, "empty.txt", out));

    archive = good;
    // The field at 4 now points 10 bytes behind the end of the archive, so reading the directory
    // fails.
    ImpArchiveWriter::Set32(archive, 4, static_cast<uint32_t>(archive.size() + 10));
    ImpArchiveWriter::FixHeaderCheck(archive);
    EXPECT_EQ(kImpReadFailed, Extract(archive, "empty.txt", out));

    // More entries announced than the directory holds.
    archive = good;
    // The archive has three entries. Asking for a name that does not exist makes the reader go on
    // to the fourth, and the failed read is reported instead of "not found".
    ImpArchiveWriter::Set32(archive, 8, 4);
    ImpArchiveWriter::FixHeaderCheck(archive);
    EXPECT_EQ(kImpReadFailed, Extract(archive, "missing.txt", out));
}

// The 400 entries take about 23 KB, well above the limit of 3000, so entries have to be read
// across block borders. The members picked below are the first two, one in the middle and the
// last, which lies behind 83391 bytes of the shared stream.
TEST(ImpContainer, CodedDirectoryInSeveralBlocks)
{
    ImpArchiveWriter w;
    ImpArchiveWriter::Stream stream;
    for (int i = 0; i < 400; ++i)
    {
        w.Members.push_back(Member::Of("levels\\level_" + std::to_string(i) + ".lvl",
                                       ImpTestData::Text(static_cast<size_t>(10 + i), static_cast<uint32_t>(i))));
        stream.Members.push_back(static_cast<size_t>(i));
    }
    ImpArchiveWriter::Block block;
    block.Size = 4096;
    stream.Blocks.push_back(block);
    w.Streams.push_back(stream);
    w.DirectoryMethod = 1;
    w.DirectoryBlockLimit = 3000;
    std::vector<uint8_t> archive = w.Build();
    std::vector<uint8_t> out;
    for (int i : {0, 1, 137, 399})
    {
        ASSERT_EQ(0, Extract(archive, ("LEVELS\\LEVEL_" + std::to_string(i) + ".LVL").c_str(), out)) << i;
        EXPECT_EQ(w.Members[static_cast<size_t>(i)].Data, out) << i;
    }
}

TEST(ImpContainer, RefusedBlockHeaders)
{
    ImpArchiveWriter w = SmallArchive();
    const std::vector<uint8_t> good = w.Build();
    // Build fills StreamOffsets, so it has to run before this line. The first block header follows
    // 6 bytes after the start of the stream.
    const size_t block = w.StreamOffsets[0] + 6;
    std::vector<uint8_t> out;
    // Byte 0 of a block header: method in bits 0-3, last in bit 4.
    for (uint8_t method : {4, 9, 15})
    {
        std::vector<uint8_t> archive = good;
        // The upper four bits are kept, so the block differs from a good one in its method alone.
        archive[block] = static_cast<uint8_t>((archive[block] & 0xF0) | method);
        EXPECT_EQ(kImpBadData, Extract(archive, "gui\\button.jpg", out)) << int(method);
    }
    // History selector row 3 on a block after the first.
    std::vector<uint8_t> archive = good;
    // The distance to the next block is a 20-bit number that starts at bit 25 of the header and
    // counts from the header's first byte. The bytes 0x02, 0x01, 0x00 at 3 to 5 would give 1 + 128
    // = 129.
    const size_t second = block + (((archive[block + 3] >> 1) | (archive[block + 4] << 7) | (archive[block + 5] << 15)) & 0xFFFFF);
    archive[second + 5] |= 0x60; // selector bits 45-46
    // The level lies behind the first block, so the reader has to go through the changed header to
    // reach it.
    EXPECT_EQ(kImpBadData, Extract(archive, "levels\\level_01.lvl", out));
}

TEST(ImpContainer, ReadsArchiveFilesAndRefusesDiskExtraction)
{
    TempWorkingDirectory dir;
    ImpArchiveWriter w = SmallArchive();
    std::vector<uint8_t> archive = w.Build();
    dir.WriteFile("pack.imp", std::string(archive.begin(), archive.end()));
    const std::string path = (dir.Path() / "pack.imp").string();
    EXPECT_EQ(0, ImpReader_Process(path.c_str(), 1, nullptr, nullptr, nullptr));
    void* block = nullptr;
    int size = 0;
    ASSERT_EQ(0, ImpReader_Process(path.c_str(), 0, &block, "levels\\LEVEL_01.lvl", &size));
    EXPECT_EQ(w.Members[1].Data, std::vector<uint8_t>(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size));
    std::free(block);
    EXPECT_EQ(kImpNotFound, ImpReader_Process((dir.Path() / "missing.imp").string().c_str(), 1, nullptr, nullptr, nullptr));
    int existing = 0;
    // A pointer that is not null on entry is refused and left unchanged, although the member
    // exists. Callers must therefore set it to null before they extract to memory.
    void* target = &existing;
    EXPECT_EQ(kImpNotFound, ImpReader_Process(path.c_str(), 0, &target, "empty.txt", &size));
    EXPECT_EQ(&existing, target);
}
