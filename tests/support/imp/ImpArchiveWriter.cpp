/*
 * Turns descriptions of members and streams into the bytes of an archive. Build lays out the
 * header, the optional comment, the streams and the directory in that order, and fills in header
 * fields as positions become known. Each stream joins its members' bytes, cuts them into blocks
 * and passes each to EncodeBlock with the history that WindowModel grants it. The positions noted
 * on the way go into the directory entries, so the streams must come first, and the header check
 * comes last because it covers the other header fields.
 */
#include "tests/support/imp/ImpArchiveWriter.h"

#include "tests/support/imp/ImpBitWriter.h"
#include "tests/support/imp/ImpCallFilterEncoder.h"
#include "tests/support/imp/ImpLzEncoder.h"
#include "tests/support/imp/ImpSortedEncoder.h"

#include <algorithm>
#include <cstring>

namespace
{
// History limits in bytes for LZ77 blocks: the selector's low two bits pick the row, the next
// three the column. Selector 6 means row 2, column 1, so 131072. There is no row 3, so a selector
// must not have both low bits set.
constexpr size_t kHistoryRows[3][8] = {
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 131072, 196608, 262144, 327680, 393216, 458752, 524288},
};

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Mirrors the reader's window: the history it keeps, in the form its matches see.
struct WindowModel
{
    // The last block's window, its own history included, with deltas still applied.
    std::vector<uint8_t> History;
    // The largest window so far; 0 before the first block.
    size_t Capacity = 0;
    bool HaveBlock = false;

    // Returns how many bytes of history stand before a block of the given size. LZ77 blocks take
    // the selector's limit, except that a stream's first block has none. Other blocks carry no
    // selector: they keep what fits beside them in both 0x80000 bytes and the capacity so far, and
    // nothing if they are last. With capacity 200000 and size 65536 that is min(458752, 134464) =
    // 134464.
    size_t Keep(const ImpArchiveWriter::Block& block, bool last, size_t size) const
    {
        size_t keep = 0;
        if (block.Method == 1 || block.Method == 3)
        {
            if (HaveBlock)
                keep = kHistoryRows[block.Selector & 3][(block.Selector >> 2) & 7];
        }
        else if (!last)
        {
            keep = size < 0x80000 ? 0x80000 - size : 0;
            const size_t capacity = Capacity ? Capacity : size;
            keep = std::min(keep, capacity > size ? capacity - size : 0);
        }
        return std::min(keep, History.size());
    }
};
} // namespace

void ImpArchiveWriter::Set16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void ImpArchiveWriter::Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    Set16(bytes, at, value & 0xFFFF);
    Set16(bytes, at + 2, value >> 16);
}

// The common reflected CRC-32, worked out bit by bit without a table. Empty input gives 0.
uint32_t ImpArchiveWriter::Crc32(const uint8_t* bytes, size_t length)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
    {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// The low half of the CRC-32: the text 123456789 has 0xCBF43926, so its check is 0x3926.
uint16_t ImpArchiveWriter::Check16(const uint8_t* bytes, size_t length)
{
    return static_cast<uint16_t>(Crc32(bytes, length));
}

// The check at offset 40 lies within the 42 bytes it covers, so it is zeroed first; otherwise the
// result would depend on the old value.
void ImpArchiveWriter::FixHeaderCheck(std::vector<uint8_t>& archive, size_t start)
{
    Set16(archive, start + 40, 0);
    Set16(archive, start + 40, Check16(archive.data() + start, 42));
}

// The window holds the history bytes and then the block's own size bytes. The common header takes
// 4 + 1 + 20 + 20 = 45 bits. A stored body starts at the next whole byte, byte 6, while a coded
// one goes on at bit 45.
std::vector<uint8_t> ImpArchiveWriter::EncodeBlock(const Block& block, bool last, const uint8_t* window, size_t history,
                                                   size_t size)
{
    ImpBitWriter bits;
    bits.Put(block.Method, 4);
    bits.Put(last ? 1 : 0, 1);
    // Only 20 bits are written, so a block must stay below 1048576 bytes.
    bits.Put(static_cast<uint32_t>(size), 20);
    bits.Put(0, 20); // the packed size, set below
    const uint8_t* data = window + history;
    if (block.Method == 2)
    {
        ImpSortedEncoder::Encode(bits, data, size, block.SortedTables, block.Add);
    }
    else if (block.Method != 0)
    {
        bits.Put(block.Selector, 5);
        ImpLzEncoder::Options options;
        options.Tables = block.Tables;
        options.SetCount = block.SetCount;
        std::vector<ImpLzEncoder::DeltaSwitch> deltas;
        for (const Block::Delta& d : block.Deltas)
            deltas.push_back({d.Offset, d.Distance});
        ImpLzEncoder::Encode(bits, window, history, size, options, deltas);
    }
    // The packed size counts the header: a stored block is its 6 header bytes
    // and the data, a coded one at least 7 bytes.
    const size_t packed = block.Method == 0 ? 6 + size : std::max<size_t>(bits.Bytes().size(), 7);
    // Bit 25 is where the packed size begins, after 4 + 1 + 20 bits.
    bits.Patch(25, static_cast<uint32_t>(packed), 20);
    std::vector<uint8_t> out = bits.Bytes();
    out.resize(block.Method == 0 ? 6 : packed);
    if (block.Method == 0)
        out.insert(out.end(), data, data + size);
    return out;
}

std::vector<uint8_t> ImpArchiveWriter::Build() const
{
    std::vector<uint8_t> archive(42, 0);
    std::memcpy(archive.data(), "IMP\n", 4);
    Set16(archive, 38, Flags);

    // Without a comment the offset at 16 stays 0. The length is stored in 16 bits, so a comment
    // may have at most 65535 bytes.
    if (!Comment.empty())
    {
        Set32(archive, 16, static_cast<uint32_t>(archive.size()));
        Put16(archive, static_cast<uint32_t>(Comment.size()));
        Put16(archive, Check16(reinterpret_cast<const uint8_t*>(Comment.data()), Comment.size()));
        archive.insert(archive.end(), Comment.begin(), Comment.end());
    }

    // Where the member's stream starts in the archive, and where its local header starts in the
    // decoded stream. A member that no stream lists keeps 0 for both.
    struct Placement
    {
        uint32_t Stream = 0;
        uint32_t Offset = 0;
    };
    std::vector<Placement> placement(Members.size());
    // The offsets are mutable results of a const method; clearing them lets Build run again
    // without piling them up.
    StreamOffsets.clear();
    for (const Stream& stream : Streams)
    {
        // The stream's decoded bytes: each member's local header, skipped bytes, contents.
        std::vector<uint8_t> decoded;
        for (size_t index : stream.Members)
        {
            const Member& m = Members[index];
            placement[index].Stream = static_cast<uint32_t>(archive.size());
            placement[index].Offset = static_cast<uint32_t>(decoded.size());
            uint8_t local[11] = {'L', 'H', 0, 0, static_cast<uint8_t>(m.Skip), static_cast<uint8_t>(m.Skip >> 8), 0, 0, 0, 0, 0};
            decoded.insert(decoded.end(), local, local + 11);
            for (unsigned k = 0; k < m.Skip; ++k)
                decoded.push_back(static_cast<uint8_t>(0xA5 ^ k));
            // The 16-bit filter wins if both bits are set. Only the stream sees the filtered
            // bytes: the directory's size and CRC come from the plain data.
            std::vector<uint8_t> contents = (m.Attributes & 2)   ? ImpCallFilterEncoder::Encode16(m.Data)
                                            : (m.Attributes & 4) ? ImpCallFilterEncoder::Encode32(m.Data)
                                                                 : m.Data;
            decoded.insert(decoded.end(), contents.begin(), contents.end());
        }
        StreamOffsets.push_back(archive.size());
        const char marker[6] = {'I', 'M', 'P', 'D', 'S', 0};
        archive.insert(archive.end(), marker, marker + 6);

        WindowModel model;
        size_t done = 0;
        size_t planIndex = 0;
        // An empty stream still gets one block, of size 0 and marked last; the break at the end of
        // the loop then leaves.
        while (done < decoded.size() || (decoded.empty() && planIndex == 0))
        {
            // Blocks must hold at least one entry, and the repeated last one needs a nonzero Size,
            // or the loop would not advance.
            const Block& plan = stream.Blocks[std::min(planIndex, stream.Blocks.size() - 1)];
            ++planIndex;
            // A stream of 150000 bytes with Size 65536 gives blocks of 65536, 65536 and 18928.
            const size_t size = std::min(plan.Size, decoded.size() - done);
            const bool last = done + size == decoded.size();
            const size_t keep = model.Keep(plan, last, size);
            std::vector<uint8_t> window(model.History.end() - static_cast<long>(keep), model.History.end());
            const size_t history = window.size();
            window.insert(window.end(), decoded.begin() + static_cast<long>(done),
                          decoded.begin() + static_cast<long>(done + size));
            if ((plan.Method == 1 || plan.Method == 3) && !plan.Deltas.empty())
            {
                // The block's bytes as the reader holds them before undoing the deltas.
                std::vector<uint8_t> coded = window;
                // A segment runs up to the next one's offset or the block's end, so Deltas must be
                // sorted by offset. Bytes before the first segment stay as they are.
                for (size_t s = 0; s < plan.Deltas.size(); ++s)
                {
                    const size_t d = plan.Deltas[s].Distance;
                    const size_t from = history + plan.Deltas[s].Offset;
                    const size_t to = s + 1 < plan.Deltas.size() ? history + plan.Deltas[s + 1].Offset : window.size();
                    if (d == 0)
                        continue;
                    // Each byte becomes its difference, modulo 256, from the one d places earlier:
                    // at distance 1, the bytes 12 and 15 after a 10 become 2 and 3. Within the
                    // block the plain earlier byte counts; in the history the two arrays are
                    // equal. Starting at d or later keeps p - d inside the window.
                    for (size_t p = std::max(from, d); p < std::min(to, window.size()); ++p)
                        coded[p] = static_cast<uint8_t>(window[p] - (p - d >= history ? window[p - d] : coded[p - d]));
                }
                // The coded form is both what gets compressed and what later blocks see as
                // history.
                window = coded;
            }
            std::vector<uint8_t> block = EncodeBlock(plan, last, window.data(), history, size);
            archive.insert(archive.end(), block.begin(), block.end());
            model.Capacity = std::max(model.Capacity ? model.Capacity : size, history + size);
            model.History = window;
            model.HaveBlock = true;
            done += size;
            if (decoded.empty())
                break;
        }
    }

    // The directory entries, then the blocks that hold them.
    std::vector<std::vector<uint8_t>> entries;
    for (size_t i = 0; i < Members.size(); ++i)
    {
        const Member& m = Members[i];
        std::vector<uint8_t> e(38, 0);
        Set16(e, 0, m.Version);
        Set32(e, 4, placement[i].Stream);
        // One byte holds this length, so a member's comment may have at most 255 bytes; name and
        // extra data have 16 bits each.
        e[10] = static_cast<uint8_t>(m.Comment.size());
        e[11] = m.Attributes;
        Set32(e, 12, placement[i].Offset);
        Set32(e, 16, static_cast<uint32_t>(m.Data.size()));
        uint32_t crc = m.Data.empty() ? 0 : Crc32(m.Data.data(), m.Data.size());
        // Flipping one bit is enough for a certain mismatch.
        Set32(e, 20, m.WrongCrc ? crc ^ 0x00010000u : crc);
        Set16(e, 24, static_cast<uint32_t>(m.Extra.size()));
        Set16(e, 26, static_cast<uint32_t>(m.Name.size()));
        e.insert(e.end(), m.Name.begin(), m.Name.end());
        e.insert(e.end(), m.Comment.begin(), m.Comment.end());
        e.insert(e.end(), m.Extra.begin(), m.Extra.end());
        // Taken over the whole entry while its own field is still 0, so it must be the last field
        // set.
        Set16(e, 36, Check16(e.data(), e.size()));
        entries.push_back(std::move(e));
    }
    DirectoryOffset = archive.size();
    Set32(archive, 4, static_cast<uint32_t>(DirectoryOffset));
    Set32(archive, 8, static_cast<uint32_t>(Members.size()));
    size_t next = 0;
    // Without members no directory block is written, and the header holds a count of 0.
    while (next < entries.size())
    {
        std::vector<uint8_t> data;
        // Entries are not split between blocks: at a limit of 8192, entries of 3000 bytes go two
        // to a block.
        while (next < entries.size() && data.size() + entries[next].size() <= DirectoryBlockLimit)
        {
            data.insert(data.end(), entries[next].begin(), entries[next].end());
            ++next;
        }
        if (data.empty())
            break; // an entry larger than a block cannot be written
        Block plan;
        plan.Method = DirectoryMethod;
        plan.SetCount = 0;
        // Directory blocks get no history, so each can be decoded without the ones before.
        std::vector<uint8_t> block = EncodeBlock(plan, next == entries.size(), data.data(), 0, data.size());
        const char signature[6] = {'I', 'M', 'P', 'D', 'E', 0};
        archive.insert(archive.end(), signature, signature + 6);
        archive.insert(archive.end(), block.begin(), block.end());
    }
    FixHeaderCheck(archive);

    // Added only now, so that the stored offsets count from the archive's start and not from the
    // file's.
    std::vector<uint8_t> file = Prefix;
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
}
