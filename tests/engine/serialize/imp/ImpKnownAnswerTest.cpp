// Streams assembled by hand from the format's own rules and worked examples,
// so the reader is checked against known answers rather than against the
// test writer alone.
#include "engine/serialize/imp/ImpBitReader.h"
#include "engine/serialize/imp/ImpCodeLengths.h"
#include "engine/serialize/imp/ImpCrc32.h"
#include "engine/serialize/imp/ImpDecodeTable.h"
#include "engine/serialize/imp/ImpDeltaSegments.h"
#include "engine/serialize/imp/ImpLzDecoder.h"
#include "engine/serialize/imp/ImpSortedDecoder.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/support/imp/ImpArchiveWriter.h"
#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpCodeLengthWriter.h"
#include "tests/support/imp/ImpHuffmanCode.h"
#include "tests/support/imp/ImpLzBlockAssembler.h"
#include "tests/support/imp/ImpSortedEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Decodes an LZ77 block body behind the given history; the bytes produced, or
// the error code as the only element's negative in result.
struct LzResult
{
    int Code = 0;
    std::vector<uint8_t> Bytes;
};

LzResult DecodeLz(const ImpBitWriter& bits, const std::vector<uint8_t>& history, size_t unpacked, bool delta = false)
{
    std::vector<uint8_t> window(history);
    window.resize(history.size() + unpacked + 512, 0xCC);
    ImpBitReader reader;
    reader.Reset(bits.Bytes().data(), bits.Bytes().size());
    ImpDeltaSegments segments;
    LzResult result;
    result.Code = ImpReader_DecodeBlock(reader, window.data(), history.size(), unpacked, delta ? &segments : nullptr);
    if (result.Code > 0)
        result.Bytes.assign(window.begin() + static_cast<long>(history.size()),
                            window.begin() + static_cast<long>(history.size()) + result.Code);
    return result;
}

std::vector<uint8_t> Repeat(uint8_t b, size_t n)
{
    return std::vector<uint8_t>(n, b);
}
} // namespace

TEST(ImpKnownAnswer, Crc32OfTheCheckString)
{
    const std::string check = "123456789";
    EXPECT_EQ(0xCBF43926u, ImpCrc32::Of(check.data(), check.size()));
    EXPECT_EQ(0x3926u, ImpCrc32::Check16(check.data(), check.size()));
    // The sliced tables agree with the plain bitwise definition at every length and alignment.
    std::vector<uint8_t> data = ImpTestData::Random(4200, 7);
    for (size_t from : {0, 1, 3, 7})
        for (size_t length : {0, 1, 8, 15, 4096})
            EXPECT_EQ(ImpArchiveWriter::Crc32(data.data() + from, length), ImpCrc32::Of(data.data() + from, length));
}

TEST(ImpKnownAnswer, CanonicalCodesAreAssignedAsInDeflateAndReversed)
{
    // The example of RFC 1951: lengths (3, 3, 3, 3, 3, 2, 4, 4) give A 010, B 011,
    // C 100, D 101, E 110, F 00, G 1110, H 1111; stored bit-reversed.
    const uint8_t lengths[8] = {3, 3, 3, 3, 3, 2, 4, 4};
    uint16_t codes[8];
    ImpReader_AssignCodes(codes, lengths, 8);
    const uint16_t expected[8] = {0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111};
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(expected[s], codes[s]) << s;
}

TEST(ImpKnownAnswer, DecodeTableTakesLongCodesThroughTheSecondLevel)
{
    // Lengths 1, 2, ..., 16, 16: every code past the direct table's 9 bits too.
    std::vector<uint8_t> lengths;
    for (uint8_t l = 1; l <= 16; ++l)
        lengths.push_back(l);
    lengths.push_back(16);
    ImpDecodeTable table;
    ASSERT_EQ(0, table.Build(lengths.data(), static_cast<unsigned>(lengths.size()), 9));
    ImpHuffmanCode code = ImpHuffmanCode::FromLengths(lengths);
    ImpBitWriter bits;
    for (unsigned s = 0; s < lengths.size(); ++s)
        bits.PutCode(code.Codes[lengths.size() - 1 - s], code.Lengths[lengths.size() - 1 - s]);
    ImpBitReader reader;
    reader.Reset(bits.Bytes().data(), bits.Bytes().size());
    for (unsigned s = 0; s < lengths.size(); ++s)
    {
        reader.Refill();
        EXPECT_EQ(static_cast<int>(lengths.size() - 1 - s), table.Decode(reader));
    }
    EXPECT_EQ(bits.BitCount(), reader.ConsumedBits());
}

TEST(ImpKnownAnswer, DecodeTableRefusesOverFullCodesAndLeavesGapsEmpty)
{
    const uint8_t overFull[3] = {1, 1, 1};
    const uint8_t tooLong[2] = {17, 1};
    const uint8_t incomplete[2] = {1, 0};
    ImpDecodeTable table;
    EXPECT_EQ(-3, table.Build(overFull, 3, 6));
    EXPECT_EQ(-3, table.Build(tooLong, 2, 6));
    ASSERT_EQ(0, table.Build(incomplete, 2, 6));
    const uint8_t zeroBit[1] = {0x00};
    const uint8_t oneBit[1] = {0x01};
    ImpBitReader reader;
    reader.Reset(zeroBit, 1);
    reader.Refill();
    EXPECT_EQ(0, table.Decode(reader));
    reader.Reset(oneBit, 1);
    reader.Refill();
    EXPECT_EQ(-1, table.Decode(reader));
}

TEST(ImpKnownAnswer, CodeLengthSetsFollowTheRelativeAndRunRules)
{
    // All 21 pre-code symbols get length 5 (value 6), so symbol s has the code s.
    std::vector<uint8_t> pre(21, 5);
    const std::vector<uint8_t> tokens = {3, 19, 20, 17, 17, 15, 0, 2, 16, 18, 19, 0, 4, 19, 19};
    ImpBitWriter bits;
    ImpCodeLengthWriter::WriteTokens(bits, pre, tokens);
    ImpBitReader reader;
    reader.Reset(bits.Bytes().data(), bits.Bytes().size());
    uint8_t lengths[20];
    ASSERT_EQ(0, ImpReader_ReadCodeLengths(reader, lengths, 10, 2, 0));
    // Set 1: 3; repeat 1 + 4; zeros 1 + 2; (3 + 15) mod 17.
    // Set 2: relative to set 1 where it is not 0, else to the running value; the last repeat run is cut.
    const uint8_t expected[20] = {3, 3, 3, 3, 3, 3, 0, 0, 0, 1, 3, 5, 2, 0, 0, 3, 3, 7, 7, 1};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(expected[i], lengths[i]) << i;
}

TEST(ImpKnownAnswer, PreCodeZeroRunsAreBijectiveBaseTwo)
{
    // Pre-code values: 2 (symbol 0 has length 1), 1 0 0 0 (16 zeros: 2 + 2 + 4 + 8),
    // 2 (symbol 17 has length 1), 0 0 (3 zeros: 1 + 2).
    ImpBitWriter bits;
    for (unsigned v : {2u, 1u, 0u, 0u, 0u, 2u, 0u, 0u})
        bits.Put(v, 5);
    // Symbol 0 is the code 0, symbol 17 the code 1: a length 0, then zero runs 1 + 2.
    for (unsigned bit : {0u, 1u, 1u})
        bits.PutBit(bit);
    ImpBitReader reader;
    reader.Reset(bits.Bytes().data(), bits.Bytes().size());
    uint8_t lengths[4] = {9, 9, 9, 9};
    ASSERT_EQ(0, ImpReader_ReadCodeLengths(reader, lengths, 4, 1, 0));
    for (uint8_t l : lengths)
        EXPECT_EQ(0, l);
    EXPECT_EQ(bits.BitCount(), reader.ConsumedBits());

    ImpBitWriter bad;
    bad.Put(18, 5);
    reader.Reset(bad.Bytes().data(), bad.Bytes().size());
    EXPECT_EQ(-3, ImpReader_ReadCodeLengths(reader, lengths, 4, 1, 0));
}

TEST(ImpKnownAnswer, DefaultSetRowsDependOnTheDataSize)
{
    uint8_t small[344];
    uint8_t large[344];
    ImpReader_DefaultLengths(small, 8192);
    ImpReader_DefaultLengths(large, 8193);
    EXPECT_EQ(8, small[0]);
    EXPECT_EQ(8, small[243]);
    EXPECT_EQ(9, small[244]);
    EXPECT_EQ(0, small[256]);
    EXPECT_EQ(9, small[260]);
    EXPECT_EQ(10, small[261]);
    EXPECT_EQ(11, small[287]);
    EXPECT_EQ(4, small[288 + 3]);
    EXPECT_EQ(5, small[288 + 27]);
    EXPECT_EQ(0, small[288 + 28]);
    EXPECT_EQ(5, large[288 + 21]);
    EXPECT_EQ(6, large[288 + 41]);
    EXPECT_EQ(3, large[330 + 1]);
    EXPECT_EQ(4, large[330 + 13]);
}

TEST(ImpKnownAnswer, DistanceOneRepeatsTheLastByte)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 11);
    block.Literal(0x61);
    block.Match(10, 1);
    LzResult r = DecodeLz(bits, {}, 11);
    EXPECT_EQ(11, r.Code);
    EXPECT_EQ(Repeat(0x61, 11), r.Bytes);
}

TEST(ImpKnownAnswer, LongestMatchIsThirtyThreeThousandAndTwentySix)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 33027);
    block.Literal('x');
    block.Symbol(286);
    block.Extra(0x7FFF, 15);
    block.DistanceSymbol(0, 2); // distance 1
    LzResult r = DecodeLz(bits, {}, 33027);
    EXPECT_EQ(33027, r.Code);
    EXPECT_EQ(Repeat('x', 33027), r.Bytes);
}

TEST(ImpKnownAnswer, SecondLastDistanceTwiceRestoresBothDistances)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 64);
    for (char c : std::string("abcdefghijklmnop"))
        block.Literal(static_cast<uint8_t>(c));
    block.Symbol(258); // length 3
    block.DistanceSymbol(0, 6); // 5: last 5, second-last 0
    block.Extra(0, 1);
    block.Symbol(258);
    block.DistanceSymbol(0, 7); // 7: last 7, second-last 5
    block.Extra(0, 1);
    block.Symbol(258);
    block.DistanceSymbol(0, 1); // 5, swapped: last 5, second-last 7
    block.Symbol(258);
    block.DistanceSymbol(0, 1); // 7, swapped back: last 7, second-last 5
    block.Symbol(258);
    block.DistanceSymbol(0, 0); // the last: 7
    block.Symbol(258);
    block.DistanceSymbol(0, 5); // 4, the two stay
    block.Symbol(258);
    block.DistanceSymbol(0, 1); // the second-last: 5
    std::vector<uint8_t> expected;
    for (char c : std::string("abcdefghijklmnop"))
        expected.push_back(static_cast<uint8_t>(c));
    for (size_t distance : {5, 7, 5, 7, 7, 4, 5})
        for (int k = 0; k < 3; ++k)
            expected.push_back(expected[expected.size() - distance]);
    LzResult r = DecodeLz(bits, {}, expected.size());
    EXPECT_EQ(static_cast<int>(expected.size()), r.Code);
    EXPECT_EQ(expected, r.Bytes);
}

TEST(ImpKnownAnswer, MatchesReachIntoTheHistoryButNotBeforeTheWindow)
{
    const std::vector<uint8_t> history = ImpTestData::Bytes("hello");
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 100);
    block.Match(5, 5);  // the whole history
    block.Match(3, 11); // before the window's start: nothing
    block.Literal('!');
    LzResult r = DecodeLz(bits, history, 6);
    EXPECT_EQ(6, r.Code);
    EXPECT_EQ(ImpTestData::Bytes("hello!"), r.Bytes);
}

TEST(ImpKnownAnswer, DefaultSetEndsOnlyAtTheUnpackedSize)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 1, {}, 4);
    for (char c : std::string("abcdefgh"))
        block.Literal(static_cast<uint8_t>(c));
    LzResult r = DecodeLz(bits, {}, 4);
    EXPECT_EQ(ImpTestData::Bytes("abcd"), r.Bytes);
}

TEST(ImpKnownAnswer, EndOfTheLastSetEndsTheBlockEarly)
{
    std::vector<uint8_t> set(344, 0);
    set['a'] = 1;
    set[256] = 1;
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 1, {set}, 10);
    block.Literal('a');
    block.Literal('a');
    block.EndOfSet();
    LzResult r = DecodeLz(bits, {}, 10);
    EXPECT_EQ(2, r.Code);
}

TEST(ImpKnownAnswer, EndOfSetSwitchesToTheNextSet)
{
    std::vector<uint8_t> first(344, 0);
    first['a'] = 1;
    first[256] = 1;
    std::vector<uint8_t> second(344, 0);
    second['b'] = 2;
    second['c'] = 2;
    second[257] = 2; // length 2
    second[288 + 2] = 1; // distance 1
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 1, {first, second}, 7);
    block.Literal('a');
    block.EndOfSet();
    block.Literal('b');
    block.Literal('c');
    block.Symbol(257);
    block.DistanceSymbol(0, 2);
    LzResult r = DecodeLz(bits, {}, 7);
    // A length-2 match in a block of one distance table refers to a table it does not build.
    EXPECT_EQ(-3, r.Code);

    ImpBitWriter good;
    ImpLzBlockAssembler valid(good, 1, {first, second}, 4);
    valid.Literal('a');
    valid.EndOfSet();
    valid.Literal('b');
    valid.Literal('c');
    valid.Literal('c');
    r = DecodeLz(good, {}, 4);
    EXPECT_EQ(ImpTestData::Bytes("abcc"), r.Bytes);
}

TEST(ImpKnownAnswer, RefusedTableCounts)
{
    ImpBitWriter none;
    none.Put(0, 2);
    none.Put(0, 6);
    EXPECT_EQ(-3, DecodeLz(none, {}, 4).Code);
    // Three distance tables and the default set: no lengths for table 2.
    ImpBitWriter three;
    three.Put(3, 2);
    three.Put(0, 6);
    EXPECT_EQ(-3, DecodeLz(three, {}, 4).Code);
}

TEST(ImpKnownAnswer, DistanceZeroBeforeAnyDistanceIsDamaged)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 10);
    block.Literal('a');
    block.Symbol(258);
    block.DistanceSymbol(0, 0);
    EXPECT_EQ(-3, DecodeLz(bits, {}, 10).Code);
}

TEST(ImpKnownAnswer, DeltaSegmentOfDistanceOne)
{
    ImpBitWriter bits;
    ImpLzBlockAssembler block(bits, 2, {}, 3);
    block.Delta(1);
    block.Literal(1);
    block.Literal(1);
    block.Literal(1);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), DecodeLz(bits, {}, 3, true).Bytes);
    // Without the delta filter (directory blocks) the switch is read and ignored.
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), DecodeLz(bits, {}, 3, false).Bytes);
}

TEST(ImpKnownAnswer, DeltaSegmentsRunToTheNextSegment)
{
    // Segments: from 2 with d 1, from 5 with d 0 (no change), from 7 with d 2.
    std::vector<uint8_t> w = {10, 20, 1, 1, 1, 5, 5, 1, 1, 1, 1};
    ImpDeltaSegments segments;
    segments.Append(2, 1);
    segments.Append(5, 0);
    segments.Append(7, 2);
    std::vector<uint8_t> decoded = w;
    ImpReader_DeltaDecode(decoded.data(), segments, decoded.size());
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 21, 22, 23, 5, 5, 6, 6, 7, 7}), decoded);
    // Re-encoding the whole history gives the coded bytes back; a shorter region only its tail.
    std::vector<uint8_t> coded = decoded;
    ImpReader_DeltaEncodeHistory(coded.data(), segments, coded.size(), coded.size());
    EXPECT_EQ(w, coded);
    coded = decoded;
    ImpReader_DeltaEncodeHistory(coded.data(), segments, coded.size(), 3);
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 21, 22, 23, 5, 5, 6, 1, 1, 1}), coded);
    // A segment whose distance reaches before the window changes nothing there.
    std::vector<uint8_t> edge = {3, 3, 3};
    ImpDeltaSegments early;
    early.Append(0, 2);
    ImpReader_DeltaDecode(edge.data(), early, edge.size());
    EXPECT_EQ((std::vector<uint8_t>{3, 3, 6}), edge);
}

TEST(ImpKnownAnswer, DeltaListIsBounded)
{
    ImpDeltaSegments segments;
    for (size_t i = 0; i < ImpDeltaSegments::kMaxSegments; ++i)
        ASSERT_TRUE(segments.Append(static_cast<uint32_t>(i), 1));
    EXPECT_FALSE(segments.Append(2000, 1));
}

TEST(ImpKnownAnswer, SortTransformOfBanana)
{
    const std::string text = "banana";
    size_t primary = 0;
    std::vector<uint8_t> column =
        ImpSortedEncoder::Transform(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &primary);
    EXPECT_EQ(4u, primary);
    EXPECT_EQ((std::vector<uint8_t>{'a', 'n', 'n', 'b', 0, 'a', 'a'}), column);
}

namespace
{
// A sorted block of one table over the symbols given, with add and table count as given.
ImpBitWriter SortedBlock(const std::vector<unsigned>& symbols, uint8_t add, unsigned tableCount = 1,
                         unsigned selectorOnes = 0)
{
    std::vector<uint8_t> lengths(258, 0);
    for (unsigned s : symbols)
        lengths[s] = 4;
    ImpBitWriter bits;
    bits.Put(add, 8);
    bits.Put(tableCount, 3);
    for (unsigned t = 0; t < tableCount; ++t)
        ImpCodeLengthWriter::Write(bits, {lengths});
    bits.AlignToByte();
    for (unsigned i = 0; i < selectorOnes; ++i)
        bits.PutBit(1);
    bits.PutBit(0);
    ImpHuffmanCode code = ImpHuffmanCode::FromLengths(lengths);
    for (unsigned s : symbols)
        bits.PutCode(code.Codes[s], code.Lengths[s]);
    return bits;
}

int DecodeSorted(const ImpBitWriter& bits, size_t size, std::string& out)
{
    std::vector<uint8_t> destination(size + 1 + 512);
    ImpBitReader reader;
    reader.Reset(bits.Bytes().data(), bits.Bytes().size());
    ImpSortedDecoder decoder;
    int r = decoder.ImpReader_DecodeBlockB(reader, destination.data(), size);
    out.assign(destination.begin(), destination.begin() + static_cast<long>(size));
    return r;
}
} // namespace

TEST(ImpKnownAnswer, SortedBlockOfBanana)
{
    // Column a n n b <end> a a: move-to-front positions 97, 110, run 1, 98, end of row, 2, run 1.
    const std::vector<unsigned> symbols = {98, 111, 0, 100, 257, 3, 0};
    std::string out;
    EXPECT_EQ(0, DecodeSorted(SortedBlock(symbols, 0), 6, out));
    EXPECT_EQ("banana", out);
    EXPECT_EQ(0, DecodeSorted(SortedBlock(symbols, 1), 6, out));
    EXPECT_EQ("cbobob", out);
}

TEST(ImpKnownAnswer, DamagedSortedBlocks)
{
    std::string out;
    // No end-of-row sign in a full column, and two of them.
    EXPECT_EQ(-3, DecodeSorted(SortedBlock({98, 111, 0, 100, 3, 0, 0}, 0), 6, out));
    EXPECT_EQ(-3, DecodeSorted(SortedBlock({98, 257, 0, 257, 3, 0, 0}, 0), 6, out));
    // A selector beyond the table count; table count 7 with a selector reaching the seventh entry.
    EXPECT_EQ(-3, DecodeSorted(SortedBlock({98, 111, 0, 100, 257, 3, 0}, 0, 2, 2), 6, out));
    EXPECT_EQ(-3, DecodeSorted(SortedBlock({98, 111, 0, 100, 257, 3, 0}, 0, 7, 6), 6, out));
    EXPECT_EQ(0, DecodeSorted(SortedBlock({98, 111, 0, 100, 257, 3, 0}, 0, 7, 5), 6, out));
    EXPECT_EQ("banana", out);
    ImpBitWriter none;
    none.Put(0, 8);
    none.Put(0, 3);
    EXPECT_EQ(-3, DecodeSorted(none, 6, out));
}
