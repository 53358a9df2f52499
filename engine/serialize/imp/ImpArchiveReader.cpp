/*
 * Finds one member in an IMP archive and unpacks it into a block that passes to the caller.
 * Process checks the header and walks the directory; directory blocks unpack into m_Directory,
 * stream blocks into m_Window. Stream blocks may build on earlier output, so extraction decodes
 * from the stream's start, passes over what precedes the member and hands the rest to m_Output,
 * whose CRC decides whether the block is released. In the window, m_History bytes of earlier
 * output stand right before the m_BlockSize bytes of the current block; m_BlockStart is that
 * block's offset in the unpacked stream.
 */
#include "engine/serialize/imp/ImpArchiveReader.h"

#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/imp/ImpBitReader.h"
#include "engine/serialize/imp/ImpCrc32.h"
#include "engine/serialize/imp/ImpFileSource.h"
#include "engine/serialize/imp/ImpLzDecoder.h"
#include "engine/serialize/imp/ImpMemorySource.h"
#include "engine/serialize/imp/ImpReader.h"
#include "engine/serialize/imp/ImpSource.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint8_t kMagic[4] = {'I', 'M', 'P', '\n'};
constexpr uint8_t kDirSignature[6] = {'I', 'M', 'P', 'D', 'E', 0};
constexpr size_t kHeaderSize = 42;
constexpr size_t kEntryFixedSize = 38;
constexpr size_t kSearchSize = 32768;
constexpr size_t kDirectorySize = 8192;
constexpr size_t kSpare = 512;
constexpr size_t kCommentLimit = 0x104F;
constexpr uint32_t kMaxVersion = 0x10A;
constexpr size_t kStoredHistory = 0x80000;
// How much earlier output a coded block keeps. The selector's low two bits pick the row, its upper
// three the column: selector 14 is row 2, column 3, so 262144 bytes.
constexpr size_t kHistoryRows[3][8] = {
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 131072, 196608, 262144, 327680, 393216, 458752, 524288},
};

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    // Each byte is widened to unsigned first; as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The check of a record whose own 16-bit check at checkAt is taken as 0.
uint16_t CheckWithout(const uint8_t* record, size_t length, size_t checkAt)
{
    // Two zero bytes stand in for the stored check, so the record itself need not be changed. The
    // length must be at least checkAt + 2, or the subtraction for the tail wraps; the header (42,
    // 40) and the shortest directory entry (38, 36) just meet that.
    const uint8_t zero[2] = {0, 0};
    uint32_t c = ImpCrc32::Update(0xFFFFFFFFu, record, checkAt);
    c = ImpCrc32::Update(c, zero, 2);
    c = ImpCrc32::Update(c, record + checkAt + 2, length - checkAt - 2);
    return static_cast<uint16_t>(~c);
}

// The bit-packed start of each block: 4 bits of method, 1 last flag, 20 bits each of unpacked and
// packed size, 45 in all, and for methods 1 and 3 a 5-bit selector, making 50. Packed counts the
// block from its header on, so it is also the distance to the next one.
struct BlockHeader
{
    unsigned Method = 0;
    bool Last = false;
    size_t Unpacked = 0;
    size_t Packed = 0;
    unsigned Selector = 0;
    bool Coded() const { return Method == 1 || Method == 3; }
    size_t Bits() const { return Coded() ? 50 : 45; }
    size_t Bytes() const { return Coded() ? 7 : 6; }
};

// Reads the header at data[0, got); false when fewer bytes than it needs.
bool ParseBlockHeader(const uint8_t* data, size_t got, BlockHeader& header)
{
    if (got < 6)
        return false;
    ImpBitReader bits;
    bits.Reset(data, std::min<size_t>(got, 7));
    bits.Refill();
    header.Method = bits.Bits(4);
    header.Last = bits.Bits(1) != 0;
    header.Unpacked = bits.Bits(20);
    header.Packed = bits.Bits(20);
    if (header.Coded())
    {
        if (got < 7)
            return false;
        header.Selector = bits.Bits(5);
    }
    return true;
}
} // namespace

// The window's memory comes from realloc, so it has to go back through free.
void ImpArchiveReader::FreeDeleter::operator()(uint8_t* p) const
{
    std::free(p);
}

// The source is held by reference and must outlive the reader. The directory buffer is sized once
// for the largest block ImpReader_ReadBlock accepts, so names that point into it are not moved by
// a reallocation.
ImpArchiveReader::ImpArchiveReader(ImpSource& source) : m_Source(source), m_Directory(kDirectorySize + kSpare) {}

ImpArchiveReader::~ImpArchiveReader() = default;

int ImpArchiveReader::Process(int mode, void** output, const char* memberName, int* size)
{
    // Extraction needs somewhere to put the block, and a pointer that already holds something is
    // refused rather than overwritten.
    if (mode == 0 && (!output || *output))
        return kImpNotFound;
    const uint64_t fileSize = m_Source.Size();
    if (fileSize < 44)
        return kImpNotArchive;
    uint8_t head[kHeaderSize];
    if (m_Source.ReadAt(0, head, 4) != 4)
        return kImpReadFailed;
    // The offsets read from the header count from here, not from the start of the file, so an
    // archive with other data in front of it still resolves.
    m_ArchiveStart = 0;
    if (std::memcmp(head, kMagic, 4) != 0)
    {
        int r = ImpReader_LocateHeader();
        if (r < 0)
            return r;
        if (m_ArchiveStart + kHeaderSize > fileSize)
            return kImpReadFailed;
    }
    if (m_Source.ReadAt(m_ArchiveStart, head, kHeaderSize) != kHeaderSize)
        return kImpReadFailed;
    // A probe ends here: the magic was found and a whole header could be read, but its check was
    // not compared.
    if (mode != 0)
        return kImpOk;

    if (CheckWithout(head, kHeaderSize, 40) != Read16(head + 40))
        return kImpBadData;
    const uint32_t entryCount = Read32(head + 8);
    if (entryCount == 0)
        return kImpOk;
    const uint16_t flags = Read16(head + 38);
    if (flags & 1)
        return kImpFlagBit0;
    if (flags & 4)
        return kImpFlagBit2;
    const uint32_t commentOffset = Read32(head + 16);
    if (commentOffset != 0)
    {
        if (m_ArchiveStart + commentOffset > fileSize)
            return kImpReadFailed;
        int r = ImpReader_ReadExtraBlock(commentOffset);
        if (r < 0)
            return r;
    }
    // An empty range makes the first ImpReader_ReadDirEntry load a directory block.
    m_DirPos = 0;
    m_DirEnd = 0;
    m_NextDirBlock = m_ArchiveStart + Read32(head + 4);
    if (m_NextDirBlock > fileSize)
        return kImpReadFailed;
    ForgetStream();
    // No stream can start here, so the extraction below begins its stream afresh instead of going
    // on from blocks of an earlier call.
    m_StreamPos = UINT64_MAX;

    for (uint32_t e = 0; e < entryCount; ++e)
    {
        DirEntry entry;
        int r = ImpReader_ReadDirEntry(entry);
        if (r < 0)
            return r;
        if (memberName && !SERIALIZE::SameFileName(entry.Name, memberName))
            continue;
        // Entries with this bit are passed over even when the name matches. Without a member name,
        // the first entry that lacks it is extracted.
        if (entry.Attributes & 1)
            continue;
        // The size is handed back as an int, so a larger member could not be reported.
        if (entry.Size > static_cast<uint32_t>(INT_MAX))
            return kImpOutOfMemory;
        // When both bits are set, bit 1 wins and the 16-bit filter is used.
        const ImpMemberOutput::Filter filter = (entry.Attributes & 2)   ? ImpMemberOutput::Filter::Call16
                                               : (entry.Attributes & 4) ? ImpMemberOutput::Filter::Call32
                                                                        : ImpMemberOutput::Filter::None;
        if (!m_Output.Begin(entry.Size, filter))
            return kImpOutOfMemory;
        r = ImpReader_ExtractEntry(entry.StreamOffset, entry.MemberOffset, entry.Size, entry.Attributes);
        if (r < 0)
            return r;
        // A corrupted member is not handed out: the caller goes on to its next source.
        if (m_Output.Crc() != entry.Crc)
        {
            std::fputs("File fails CRC error check\n", stderr);
            return kImpBadData;
        }
        *output = m_Output.TakeBlock();
        if (size)
            *size = static_cast<int>(entry.Size);
        return kImpOk;
    }
    return kImpNotFound;
}

int ImpArchiveReader::ImpReader_LocateHeader()
{
    std::vector<uint8_t> search(kSearchSize);
    const size_t got = m_Source.ReadAt(0, search.data(), kSearchSize);
    if (got < kHeaderSize)
        return kImpNotArchive;
    // A magic counts only if a whole header follows it within the bytes read, so in a full
    // 32768-byte read the last place tried is 32726. The first match wins.
    for (size_t p = 0; p + kHeaderSize <= got; ++p)
    {
        if (std::memcmp(search.data() + p, kMagic, 4) == 0)
        {
            m_ArchiveStart = p;
            return kImpOk;
        }
    }
    return kImpNotArchive;
}

// Verifies the comment block and drops its text: a 16-bit length, a 16-bit check, then the bytes.
// The length is capped before the read, and the check is taken over the capped bytes. A failure
// here stops the extraction.
int ImpArchiveReader::ImpReader_ReadExtraBlock(uint32_t offset)
{
    uint8_t prefix[4];
    if (m_Source.ReadAt(m_ArchiveStart + offset, prefix, 4) != 4)
        return kImpReadFailed;
    const size_t length = std::min<size_t>(Read16(prefix), kCommentLimit);
    std::vector<uint8_t> text(length);
    if (m_Source.ReadAt(m_ArchiveStart + offset + 4, text.data(), length) != length)
        return kImpReadFailed;
    if (ImpCrc32::Check16(text.data(), length) != Read16(prefix + 2))
        return kImpBadData;
    return kImpOk;
}

int ImpArchiveReader::ImpReader_ReadBlock()
{
    uint8_t signature[6];
    const uint64_t blockPos = m_NextDirBlock;
    if (m_Source.ReadAt(blockPos, signature, 6) != 6)
        return kImpReadFailed;
    if (std::memcmp(signature, kDirSignature, 6) != 0)
        return kImpBadDirectory;
    size_t got = 0;
    const uint8_t* data = m_Source.View(blockPos + 6, 7, m_Scratch, got);
    BlockHeader header;
    if (!ParseBlockHeader(data, got, header))
        return kImpReadFailed;
    // Directory blocks are stored or method 1 only, and the size limit keeps the output within
    // m_Directory.
    if (header.Method > 1 || header.Unpacked > kDirectorySize)
        return kImpBadDirectory;
    // The packed size leaves out the 6 signature bytes: a block at 1000 with 300 packed bytes is
    // followed by one at 1306.
    m_NextDirBlock = blockPos + 6 + header.Packed;
    m_DirPos = 0;
    m_DirEnd = 0;
    size_t produced = 0;
    if (header.Method == 0)
    {
        produced = m_Source.ReadAt(blockPos + 6 + header.Bytes(), m_Directory.data(), header.Unpacked);
    }
    else
    {
        // Viewed again from the header on, since the coded bits follow it without byte alignment:
        // after 50 bits they go on two bits into the seventh byte. The view may reuse m_Scratch,
        // so the earlier data pointer is replaced too.
        data = m_Source.View(blockPos + 6, std::max(header.Packed, header.Bytes()), m_Scratch, got);
        ImpBitReader bits;
        bits.Reset(data, got);
        bits.Refill();
        bits.Consume(static_cast<unsigned>(header.Bits()));
        int r = ImpReader_DecodeBlock(bits, m_Directory.data(), 0, header.Unpacked, nullptr);
        if (r < 0)
            return r;
        produced = static_cast<size_t>(r);
    }
    m_DirEnd = produced;
    return kImpOk;
}

int ImpArchiveReader::ImpReader_ReadDirEntry(DirEntry& entry)
{
    // Entries do not span blocks: a new block is loaded only once the last is used up, and an
    // entry that runs past the end is refused below. A block that yields nothing fails the same
    // way.
    if (m_DirPos >= m_DirEnd)
    {
        int r = ImpReader_ReadBlock();
        if (r < 0)
            return r;
    }
    const size_t left = m_DirEnd - m_DirPos;
    if (left < kEntryFixedSize)
        return kImpBadDirectory;
    const uint8_t* p = m_Directory.data() + m_DirPos;
    // An entry that asks for a newer version than this ends the whole search, not just this entry.
    if ((Read16(p) & 0xFFF) > kMaxVersion)
        return kImpNotFound;
    entry.StreamOffset = Read32(p + 4);
    const size_t commentLength = p[10];
    entry.Attributes = p[11];
    entry.MemberOffset = Read32(p + 12);
    entry.Size = Read32(p + 16);
    entry.Crc = Read32(p + 20);
    const size_t extraLength = Read16(p + 24);
    const size_t nameLength = Read16(p + 26);
    // The fixed part plus three variable ones: a 9-byte name, no comment and 5 extra bytes give 38
    // + 9 + 0 + 5 = 52. The check covers them all.
    const size_t total = kEntryFixedSize + nameLength + commentLength + extraLength;
    if (total > left)
        return kImpBadDirectory;
    if (CheckWithout(p, total, 36) != Read16(p + 36))
        return kImpBadDirectory;
    // The name points into m_Directory and holds only until the next directory block is loaded, so
    // it has to be compared before another entry is read.
    entry.Name = std::string_view(reinterpret_cast<const char*>(p + kEntryFixedSize), nameLength);
    m_DirPos += total;
    return kImpOk;
}

// Drops the decoding position but keeps the window's memory for the next stream. m_StreamPos and
// m_NextBlock are left to the caller to set.
void ImpArchiveReader::ForgetStream()
{
    m_History = 0;
    m_BlockSize = 0;
    m_BlockStart = 0;
    m_LastSeen = false;
    m_HaveBlock = false;
    m_Capacity = 0;
    m_Delta.Clear();
}

bool ImpArchiveReader::ReserveWindow(size_t capacity)
{
    m_Capacity = capacity;
    const size_t need = capacity + kSpare;
    if (need <= m_WindowAllocated)
        return true;
    // The kept history has to survive growth, which realloc sees to by copying it. If it fails,
    // the old block is untouched and still owned by m_Window.
    void* grown = std::realloc(m_Window.get(), need);
    if (!grown)
        return false;
    (void)m_Window.release();
    // The old pointer was released without being freed, because realloc has already disposed of
    // that block.
    m_Window.reset(static_cast<uint8_t*>(grown));
    m_WindowAllocated = need;
    return true;
}

int ImpArchiveReader::ImpReader_ExtractEntry(uint32_t streamOffset, uint32_t memberOffset, uint32_t size,
                                             uint8_t attributes)
{
    (void)attributes; // the filter was chosen when the output began
    if (size == 0)
        return kImpOk;
    const uint64_t streamPos = m_ArchiveStart + streamOffset + 6;
    // Decoding only runs forward, so another stream, or a member that starts before the loaded
    // block, means starting over at the stream's first block.
    if (streamPos != m_StreamPos || memberOffset < m_BlockStart)
    {
        ForgetStream();
        m_StreamPos = streamPos;
        m_NextBlock = streamPos;
    }

    // The member's local header, the bytes it says to skip, then the contents.
    enum class Phase
    {
        LocalHeader,
        Skip,
        Contents
    };
    Phase phase = Phase::LocalHeader;
    uint8_t local[11];
    size_t localGot = 0;
    uint64_t skip = 0;
    uint64_t cursor = memberOffset;
    uint64_t position = 0;
    const uint64_t memberSize = size;

    for (;;)
    {
        // Uses up the loaded block piece by piece. The cursor counts in the unpacked stream,
        // position in the member's contents. Any phase may cross a block's end: with a block
        // ending at 65536 and a member at 65530, 6 bytes of the local header come from this block
        // and 5 from the next. Blocks that end before the member skip this loop, but still had to
        // be decoded as history for later ones.
        while (position < memberSize && cursor >= m_BlockStart && cursor < m_BlockStart + m_BlockSize)
        {
            const uint8_t* at = m_Window.get() + m_History + (cursor - m_BlockStart);
            const uint64_t available = m_BlockStart + m_BlockSize - cursor;
            if (phase == Phase::LocalHeader)
            {
                size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof(local) - localGot, available));
                std::memcpy(local + localGot, at, n);
                localGot += n;
                cursor += n;
                if (localGot == sizeof(local))
                {
                    skip = Read16(local + 4);
                    phase = skip ? Phase::Skip : Phase::Contents;
                }
            }
            else if (phase == Phase::Skip)
            {
                uint64_t n = std::min(skip, available);
                skip -= n;
                cursor += n;
                if (skip == 0)
                    phase = Phase::Contents;
            }
            else
            {
                size_t n = static_cast<size_t>(std::min(memberSize - position, available));
                int r = m_Output.Deliver(at, n, position, position + n == memberSize);
                if (r < 0)
                    return r;
                cursor += n;
                position += n;
            }
        }
        if (position == memberSize)
            return kImpOk;
        // The stream ended before the member did: its missing bytes are unknown.
        if (m_LastSeen)
            return kImpReadFailed;
        int r = LoadNextBlock();
        if (r < 0)
            return r;
    }
}

int ImpArchiveReader::LoadNextBlock()
{
    // The block just used becomes the newest part of the history, and the next one starts where it
    // ended in the stream.
    if (m_HaveBlock)
    {
        m_History += m_BlockSize;
        m_BlockStart += m_BlockSize;
        m_BlockSize = 0;
    }
    size_t got = 0;
    const uint8_t* data = m_Source.View(m_NextBlock, 7, m_Scratch, got);
    BlockHeader header;
    if (!ParseBlockHeader(data, got, header))
        return kImpReadFailed;
    if (header.Method > 3)
        return kImpBadData;
    // A block that does not cover its own header would be read again and again.
    if (header.Packed < header.Bytes())
        return kImpBadData;

    size_t keep = 0;
    if (header.Coded())
    {
        if (m_HaveBlock)
        {
            // The table has three rows, so row 3 is refused. The first block of a stream has no
            // history and its selector is not looked at.
            const unsigned row = header.Selector & 3;
            if (row == 3)
                return kImpBadData;
            keep = kHistoryRows[row][header.Selector >> 2];
        }
    }
    else if (!header.Last)
    {
        // A block that is not coded keeps history for later blocks, but only what fits beside it
        // without growing the window: with a capacity of 200000 and a block of 60000, at most
        // 140000 bytes. When it is the last one, nothing is kept.
        keep = header.Unpacked < kStoredHistory ? kStoredHistory - header.Unpacked : 0;
        const size_t capacity = m_Capacity ? m_Capacity : header.Unpacked;
        keep = std::min(keep, capacity > header.Unpacked ? capacity - header.Unpacked : 0);
    }
    keep = std::min(keep, m_History);
    if (!m_Delta.Empty())
    {
        // Has to run before the move below and before m_History is cut to keep, as it takes the
        // full history length along with the part to be kept.
        ImpReader_DeltaEncodeHistory(m_Window.get(), m_Delta, m_History, keep);
        // The segments' offsets belong to the window before the cut.
        m_Delta.Clear();
    }
    // Moves the newest bytes to the front: of 200000 with 131072 kept, those from 68928 on. The
    // ranges can overlap, hence memmove.
    if (keep && keep < m_History)
        std::memmove(m_Window.get(), m_Window.get() + (m_History - keep), keep);
    m_History = keep;
    const size_t capacity = std::max(m_Capacity ? m_Capacity : header.Unpacked, keep + header.Unpacked);
    if (!ReserveWindow(capacity))
        return kImpOutOfMemory;

    // Taken only after ReserveWindow, which may have moved the window.
    uint8_t* const destination = m_Window.get() + m_History;
    size_t produced = header.Unpacked;
    bool last = header.Last;
    if (header.Method == 0)
    {
        produced = m_Source.ReadAt(m_NextBlock + header.Bytes(), destination, header.Unpacked);
        // The file ended inside the block. What was read still counts, so a member that ends
        // before the cut can be extracted, while one that needs more fails in
        // ImpReader_ExtractEntry.
        if (produced < header.Unpacked)
            last = true;
    }
    else
    {
        data = m_Source.View(m_NextBlock, header.Packed, m_Scratch, got);
        ImpBitReader bits;
        bits.Reset(data, got);
        bits.Refill();
        bits.Consume(static_cast<unsigned>(header.Bits()));
        if (header.Coded())
        {
            // Gets the whole window and the history length, so that matches can reach back into
            // earlier blocks; method 2 below is given only its destination.
            int r = ImpReader_DecodeBlock(bits, m_Window.get(), m_History, header.Unpacked, &m_Delta);
            if (r < 0)
                return r;
            produced = static_cast<size_t>(r);
            if (produced < header.Unpacked)
                last = true;
        }
        else
        {
            int r = m_Sorted.ImpReader_DecodeBlockB(bits, destination, header.Unpacked);
            if (r < 0)
                return r;
        }
    }
    m_LastSeen = last;
    m_HaveBlock = true;
    m_BlockSize = produced;
    // Packed is at least the header's length, checked above, so each pass moves on in the file.
    m_NextBlock += header.Packed;
    return kImpOk;
}

int ImpReader_ProcessMemory(const void* archive, size_t length, int mode, void** output, const char* memberName,
                            int* size)
{
    // Declared before the reader, which refers to it, and so destroyed after it.
    ImpMemorySource source(archive, length);
    ImpArchiveReader reader(source);
    return reader.Process(mode, output, memberName, size);
}

int ImpReader_Process(const char* archivePath, int mode, void** output, const char* memberName, int* size)
{
    ImpFileSource source;
    if (!archivePath || !source.Open(archivePath))
        return kImpNotFound;
    ImpArchiveReader reader(source);
    return reader.Process(mode, output, memberName, size);
}
