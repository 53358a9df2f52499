/*
 * Checks that packed data comes back unchanged, at two levels. The parameterized test packs four
 * members into one stream with the test writer, once per block layout, and extracts each by name.
 * The call filter tests skip the archive and feed stored bytes straight to ImpMemberOutput, first
 * with operands worked out by hand, then with encoded programs cut into pieces of many sizes. The
 * result must not depend on where the cuts fall.
 */
#include "engine/serialize/imp/ImpMemberOutput.h"
#include "tests/engine/serialize/imp/ImpArchiveTestSupport.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/support/imp/ImpArchiveWriter.h"
#include "tests/support/imp/ImpCallFilterEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using ImpArchiveTest::Extract;
using Block = ImpArchiveWriter::Block;
using Member = ImpArchiveWriter::Member;

namespace
{
// The default selector is 2 + 28 = 30. Its low two bits are the row and the bits above them the
// column in the history_row_col case names. Passing 0 for sets asks for the default set, and
// method 3 is built here as well as method 1.
Block Lz(size_t size, unsigned selector = 2 | (7 << 2), unsigned tables = 2, unsigned sets = 1, unsigned method = 1)
{
    Block b;
    b.Method = method;
    b.Size = size;
    b.Selector = selector;
    b.Tables = tables;
    b.SetCount = sets;
    return b;
}

Block Stored(size_t size)
{
    Block b;
    b.Method = 0;
    b.Size = size;
    return b;
}

Block Sorted(size_t size, unsigned tables, uint8_t add = 0)
{
    Block b;
    b.Method = 2;
    b.Size = size;
    b.SortedTables = tables;
    b.Add = add;
    return b;
}

Block WithDeltas(Block b, std::vector<Block::Delta> deltas)
{
    b.Deltas = std::move(deltas);
    return b;
}

// One block layout with its member settings. The cases fill it by position, so the order of the
// fields matters: a trailing "0, 300" means Attributes 0 and Skip 300.
struct Case
{
    const char* Name;
    std::vector<Block> Blocks;
    // Given to all four members. The cases use 2 for the 16-bit call filter, 4 for the 32-bit one,
    // and 6 for both bits, where the 16-bit one is expected to win.
    uint8_t Attributes = 0;
    uint16_t Skip = 0;
};

// Four members of different kinds in one stream, so members straddle blocks and
// the later ones start deep inside it.
std::vector<Member> Members(uint8_t attributes, uint16_t skip)
{
    // With the sizes asked for, the members start at 0, 70000, 79000 and 139000 in a stream of
    // 179000 bytes. A block size above that total, such as 300000 or 1048575, holds the whole
    // stream in one block.
    std::vector<Member> m;
    m.push_back(Member::Of("Data\\text.txt", ImpTestData::Text(70000, 1), attributes));
    m.push_back(Member::Of("Data\\noise.bin", ImpTestData::Random(9000, 2), attributes));
    m.push_back(Member::Of("Data\\program.exe", ImpTestData::Executable(60000, 3), attributes));
    m.push_back(Member::Of("Data\\pattern.dat", ImpTestData::Repetitive(40000), attributes));
    for (Member& each : m)
        each.Skip = skip;
    return m;
}

class ImpRoundTrip : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(ImpRoundTrip, EveryMemberComesBackWhole)
{
    const Case& c = GetParam();
    ImpArchiveWriter w;
    w.Members = Members(c.Attributes, c.Skip);
    w.Streams.push_back({{0, 1, 2, 3}, c.Blocks});
    const std::vector<uint8_t> archive = w.Build();
    // A failed extraction ends the case, while wrong bytes are only recorded and the remaining
    // members are still tried.
    for (const Member& m : w.Members)
    {
        std::vector<uint8_t> out;
        ASSERT_EQ(0, Extract(archive, m.Name.c_str(), out)) << m.Name;
        EXPECT_TRUE(out == m.Data) << m.Name;
    }
}

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores. In mixed_methods the blocks before the last add up to 155000 bytes, less than the
// stream's 179000, so the last one is needed too. The call cases use odd block sizes, which lets
// block ends fall inside call operands.
INSTANTIATE_TEST_SUITE_P(
    Methods, ImpRoundTrip,
    testing::Values(
        Case{"stored", {Stored(16384)}},
        Case{"stored_large_blocks", {Stored(300000)}},
        Case{"lz_default_set", {Lz(32768, 2 | (7 << 2), 2, 0)}},
        Case{"lz_default_set_one_table", {Lz(32768, 2 | (7 << 2), 1, 0)}},
        Case{"lz_one_table", {Lz(65536, 2 | (7 << 2), 1)}},
        Case{"lz_three_tables", {Lz(65536, 2 | (7 << 2), 3)}},
        Case{"lz_many_sets", {Lz(50000, 2 | (7 << 2), 3, 9)}},
        Case{"lz_method_3", {Lz(65536, 1 | (3 << 2), 2, 1, 3)}},
        Case{"lz_whole_stream_in_one_block", {Lz(1048575)}},
        Case{"history_row0_col0", {Lz(20000, 0 | (0 << 2))}},
        Case{"history_row0_col7", {Lz(20000, 0 | (7 << 2))}},
        Case{"history_row1_col3", {Lz(20000, 1 | (3 << 2))}},
        Case{"history_row2_col1", {Lz(20000, 2 | (1 << 2))}},
        Case{"history_row2_col7", {Lz(20000, 2 | (7 << 2))}},
        Case{"sorted_one_table", {Sorted(100000, 1)}},
        Case{"sorted_six_tables_add", {Sorted(65536, 6, 77)}},
        Case{"sorted_small_blocks", {Sorted(3000, 3)}},
        Case{"mixed_methods", {Lz(30000), Stored(20000), Sorted(25000, 2), Lz(40000, 2 | (3 << 2)), Stored(5000),
                               Lz(35000, 1 | (5 << 2), 3, 2, 3), Sorted(60000, 4)}},
        Case{"deltas", {WithDeltas(Lz(30000), {{100, 1}, {2000, 2}, {2500, 0}, {9000, 4}}), Lz(30000),
                        WithDeltas(Lz(30000, 2 | (2 << 2)), {{0, 3}, {10, 1}}), Stored(9000),
                        WithDeltas(Lz(30000), {{5, 7}})}},
        Case{"call16_small_blocks", {Lz(7001), Stored(513), Sorted(3001, 2)}, 2},
        Case{"call32_small_blocks", {Lz(6007), Stored(1027), Sorted(2999, 2)}, 4},
        Case{"call_both_bits_is_16", {Lz(8191)}, 6},
        Case{"skipped_local_bytes", {Lz(200), Stored(97)}, 0, 300}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

TEST(ImpRoundTripFilters, OperandsAreAbsoluteInTheArchive)
{
    // The filters change what the archive holds, not what comes out.
    std::vector<uint8_t> program = ImpTestData::Executable(5000, 11);
    // An encoder that returned its input unchanged would leave the filter nothing to undo.
    EXPECT_NE(program, ImpCallFilterEncoder::Encode32(program));
    EXPECT_NE(program, ImpCallFilterEncoder::Encode16(program));
}

namespace
{
// Runs stored bytes through one ImpMemberOutput, cut to the sizes in pieces, which are used in
// rotation: {1, 7, 2, 9} gives 1, 7, 2, 9, 1, 7 and so on. The list must not be empty, since its
// size is a divisor, and must hold a size above zero, or the loop would never advance.
std::vector<uint8_t> Filter(ImpMemberOutput::Filter kind, const std::vector<uint8_t>& stored,
                            const std::vector<size_t>& pieces)
{
    ImpMemberOutput output;
    EXPECT_TRUE(output.Begin(stored.size(), kind));
    size_t at = 0;
    size_t piece = 0;
    while (at < stored.size())
    {
        // The last piece is shortened to what is left.
        size_t n = std::min(pieces[piece++ % pieces.size()], stored.size() - at);
        // The final argument is true only for the piece that reaches the end of the member.
        EXPECT_EQ(0, output.Deliver(stored.data() + at, n, at, at + n == stored.size()));
        at += n;
    }
    // Checked after the last piece, when no byte may still be held back.
    EXPECT_EQ(stored.size(), output.Written());
    // The block now belongs to this function, which copies it and releases it with free.
    uint8_t* block = static_cast<uint8_t*>(output.TakeBlock());
    std::vector<uint8_t> out(block, block + stored.size());
    std::free(block);
    return out;
}

// The caller must keep at + bytes.size() within n, as the copy does not check it.
std::vector<uint8_t> Zeros(size_t n, size_t at, std::vector<uint8_t> bytes)
{
    std::vector<uint8_t> out(n, 0);
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<long>(at));
    return out;
}
} // namespace

TEST(ImpCallFilter, WorkedExamples)
{
    using F = ImpMemberOutput::Filter;
    // 32-bit, member of 1000 bytes: operand 100 at position 11 becomes 100 - 11.
    EXPECT_EQ(Zeros(1000, 10, {0xE8, 89, 0, 0, 0}), Filter(F::Call32, Zeros(1000, 10, {0xE8, 100, 0, 0, 0}), {1000}));
    // A negative operand from -Q to -1 maps to S - Q - X - 1: here 1000 - 11 + 1 - 1.
    EXPECT_EQ(Zeros(1000, 10, {0xE8, 0xDD, 0x03, 0, 0}),
              Filter(F::Call32, Zeros(1000, 10, {0xE8, 0xFF, 0xFF, 0xFF, 0xFF}), {1000}));
    // Outside both ranges the operand passes unchanged.
    EXPECT_EQ(Zeros(1000, 10, {0xE8, 0xE8, 0x03, 0, 0}),
              Filter(F::Call32, Zeros(1000, 10, {0xE8, 0xE8, 0x03, 0, 0}), {1000}));
    // The operand bytes, low byte first, are -2147483648, far below the -11 at which the negative
    // range starts for position 11.
    EXPECT_EQ(Zeros(1000, 10, {0xE8, 0x00, 0x00, 0x00, 0x80}),
              Filter(F::Call32, Zeros(1000, 10, {0xE8, 0x00, 0x00, 0x00, 0x80}), {1000}));
    // 16-bit at position 0.
    EXPECT_EQ((std::vector<uint8_t>{0xE8, 0x04, 0x00}), Filter(F::Call16, {0xE8, 0x05, 0x00}, {3}));
    // A call among the last bytes of the member stays as it is.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 0xE8}), Filter(F::Call16, {1, 2, 0xE8}, {3}));
    // Only one byte follows the 0xE8, too few for a 16-bit operand.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 0xE8, 5}), Filter(F::Call16, {1, 2, 0xE8, 5}, {1}));
    // One byte at a time, a call that is not among the last bytes is still converted.
    EXPECT_EQ((std::vector<uint8_t>{1, 0xE8, 3, 0}), Filter(F::Call16, {1, 0xE8, 5, 0}, {1}));
    // Pieces of 2, 2 and 1 bytes split the operand across all three. Its value 0x04030201 is far
    // above the member size of 5, so it comes out unchanged.
    EXPECT_EQ((std::vector<uint8_t>{0xE8, 1, 2, 3, 4}), Filter(F::Call32, {0xE8, 1, 2, 3, 4}, {2}));
}

TEST(ImpCallFilter, PiecesGiveTheSameBytesAsTheWhole)
{
    using F = ImpMemberOutput::Filter;
    std::vector<uint8_t> program = ImpTestData::Executable(20000, 5);
    // Ends the program with a call byte that has no operand, which must pass through as it is.
    program.push_back(0xE8);
    for (F kind : {F::Call16, F::Call32})
    {
        std::vector<uint8_t> stored =
            kind == F::Call16 ? ImpCallFilterEncoder::Encode16(program) : ImpCallFilterEncoder::Encode32(program);
        const std::vector<uint8_t> whole = Filter(kind, stored, {stored.size()});
        // Ties the one-piece result to the original program first, so that the piecewise runs are
        // compared with a proven reference.
        EXPECT_EQ(program, whole);
        // Pieces of one or two bytes are shorter than any call, so every operand is split from its
        // 0xE8 or within itself. The mixed lists shift the cuts from call to call, and 16384
        // leaves one large cut.
        for (const std::vector<size_t>& pieces :
             std::vector<std::vector<size_t>>{{1}, {2}, {3}, {5}, {1, 7, 2, 9}, {4096, 1, 1, 3}, {16384}})
            EXPECT_EQ(whole, Filter(kind, stored, pieces)) << pieces.size() << " " << pieces[0];
    }
}
