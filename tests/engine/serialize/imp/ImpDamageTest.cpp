/*
 * Damages small two-member archives in many places and checks that extraction never returns wrong
 * bytes as a success. One archive is built for each pairing of block methods 0, 1 and 2 with
 * attributes 0 and 4, then either a byte is flipped or the tail is cut off. Both members are
 * extracted from each damaged copy and judged by the same helper.
 */
#include "tests/engine/serialize/imp/ImpArchiveTestSupport.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Block = ImpArchiveWriter::Block;
using Member = ImpArchiveWriter::Member;

namespace
{
ImpArchiveWriter Archive(unsigned method, uint8_t attributes)
{
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of("a.txt", ImpTestData::Text(1500, 4), attributes));
    w.Members.push_back(Member::Of("b.exe", ImpTestData::Executable(1200, 5), attributes));
    Block block;
    block.Method = method;
    block.Size = 700;
    block.Tables = 3;
    block.SetCount = 2;
    block.SortedTables = 3;
    block.Deltas = {{5, 1}};
    w.Streams.push_back({{0, 1}, {block}});
    // Only method 1 gets directory method 1, so its flips and cuts also fall on a directory of
    // that form.
    w.DirectoryMethod = method == 1 ? 1 : 0;
    return w;
}

// Damaged data either fails without a block or, when the damage hit nothing
// that matters, still gives exactly the member's bytes.
void ExpectCleanOutcome(const std::vector<uint8_t>& archive, const ImpArchiveWriter& w, const std::string& what)
{
    for (const Member& m : w.Members)
    {
        std::vector<uint8_t> out;
        const int r = ImpArchiveTest::Extract(archive, m.Name.c_str(), out);
        // A fatal assertion returns from this helper only; the caller's loops go on to the next
        // damage.
        ASSERT_LE(r, 0) << what;
        ASSERT_NE(r, 1000) << what;
        if (r == 0)
        {
            ASSERT_TRUE(out == m.Data) << what;
        }
    }
}
} // namespace

TEST(ImpDamage, FlippedBytesAndTruncationsFailCleanly)
{
    // Stderr stays captured across the whole run, and the closing GetCapturedStderr call restores
    // it and drops the text.
    testing::internal::CaptureStderr();
    for (unsigned method : {0u, 1u, 2u})
        for (uint8_t attributes : {uint8_t(0), uint8_t(4)})
        {
            const ImpArchiveWriter w = Archive(method, attributes);
            const std::vector<uint8_t> good = w.Build();
            for (size_t at = 0; at < good.size(); at += 3)
            {
                // Lowest bit, highest bit, all bits: 0x5A becomes 0x5B, 0xDA or 0xA5.
                for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
                {
                    std::vector<uint8_t> damaged = good;
                    damaged[at] ^= mask;
                    ImpArchiveWriter::FixHeaderCheck(damaged);
                    ExpectCleanOutcome(damaged, w, "flip at " + std::to_string(at));
                }
            }
            // Starts with an empty archive; the full length is never reached.
            for (size_t length = 0; length < good.size(); length += 7)
                ExpectCleanOutcome(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)), w,
                                   "cut at " + std::to_string(length));
        }
    testing::internal::GetCapturedStderr();
}
