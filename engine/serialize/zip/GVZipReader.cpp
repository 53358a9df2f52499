/*
 * Reads zip members through minizip, from a file or from a block of memory served by the callbacks
 * below. OpenFile or OpenMemory must succeed first; otherwise m_Zip is null and the reading
 * methods return nothing. A member is found by walking the directory (Extract) or by a position
 * saved in BuildIndex (ExtractAt), and both end in ExtractCurrent, which checks the claimed sizes
 * before it allocates. All of them move minizip's single current entry, so calls on one reader
 * must not overlap.
 */
#include "engine/serialize/zip/GVZipReader.h"

#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unzip.h>

namespace SERIALIZE
{
namespace
{
// Deflate cannot expand data by more than about 1032 to 1; a member that claims
// more is corrupt, and refusing it keeps a forged size from allocating gigabytes.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kRatioSlack = 1024;

unzFile Handle(void* zip)
{
    return static_cast<unzFile>(zip);
}

bool CurrentName(unzFile zip, unz_file_info64& info, GVString& name)
{
    // The first call only learns the record and the name's length; the second fills a string of
    // exactly that length, without a terminating zero.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.assign(info.size_filename, '\0');
    if (info.size_filename == 0)
        return true;
    return unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) ==
           UNZ_OK;
}

// Makes the first entry named memberName the current one, with its record in
// info. minizip's own lookup can ignore case but not the two separators, so
// the directory is walked here.
bool LocateMember(unzFile zip, const GVString& memberName, unz_file_info64& info)
{
    // The end of the directory and a damaged entry both end the walk as "not found".
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip))
    {
        GVString name;
        if (!CurrentName(zip, info, name))
            return false;
        if (SameFileName(name, memberName))
            return true;
    }
    return false;
}

// Reads the current member, whose record is info, into a new block.
unsigned char* ExtractCurrent(unzFile zip, const unz_file_info64& info, uint64_t archiveSize, int* size)
{
    // Encrypted members would read as garbage without a password.
    if ((info.flag & 1) != 0 || info.uncompressed_size > static_cast<ZPOS64_T>(INT_MAX))
        return nullptr;
    // A stored member holds its bytes as they are.
    if (info.compression_method == 0 && info.uncompressed_size > info.compressed_size)
        return nullptr;
    // The first size test also keeps the unsigned subtraction from wrapping. A member with 100
    // compressed bytes may claim up to 105255 bytes; one more is refused.
    if (info.compression_method == Z_DEFLATED && info.uncompressed_size > kRatioSlack &&
        (info.uncompressed_size - kRatioSlack) / kMaxDeflateRatio > info.compressed_size)
        return nullptr;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return nullptr;
    const ZPOS64_T dataStart = unzGetCurrentFileZStreamPos64(zip);
    // Compared in two steps, because the sum of start and compressed size could overflow with
    // damaged values.
    if (dataStart > archiveSize || info.compressed_size > archiveSize - dataStart)
    {
        unzCloseCurrentFile(zip);
        return nullptr;
    }
    const int length = static_cast<int>(info.uncompressed_size);
    // An empty member still gets a block of one byte, so null always means failure. The caller
    // frees the block with free().
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(std::max(length, 1))));
    if (!block)
    {
        unzCloseCurrentFile(zip);
        return nullptr;
    }
    int total = 0;
    while (total < length)
    {
        const int read = unzReadCurrentFile(zip, block + total, static_cast<unsigned>(length - total));
        // Zero means the data ended early and a negative value is an error; both leave total
        // short, and the block is discarded below.
        if (read <= 0)
            break;
        total += read;
    }
    // Closing checks the checksum once the whole member has been read.
    const int closed = unzCloseCurrentFile(zip);
    // Both tests are needed: minizip compares the checksum only after a complete read, so a short
    // member could close without an error.
    if (total != length || closed != UNZ_OK)
    {
        std::free(block);
        return nullptr;
    }
    *size = length;
    return block;
}

// minizip's stream callbacks over a block of memory.
voidpf ZCALLBACK MemoryOpen(voidpf opaque, const void*, int mode)
{
    // Only opening for reading is accepted. The opaque pointer is the MemoryStream itself and
    // comes back as the stream handle for the other callbacks.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto* stream = static_cast<GVZipReader::MemoryStream*>(opaque);
    stream->Position = 0;
    return stream;
}

uLong ZCALLBACK MemoryRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* memory = static_cast<GVZipReader::MemoryStream*>(stream);
    if (memory->Position >= memory->Size)
        return 0;
    // A read across the end is cut short, and the smaller count tells minizip so.
    const uint64_t count = std::min<uint64_t>(size, memory->Size - memory->Position);
    std::memcpy(buffer, memory->Data + memory->Position, count);
    memory->Position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong)
{
    // Zero bytes written makes any write fail; the memory is read-only here.
    return 0;
}

ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf stream)
{
    return static_cast<GVZipReader::MemoryStream*>(stream)->Position;
}

long ZCALLBACK MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* memory = static_cast<GVZipReader::MemoryStream*>(stream);
    uint64_t base;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = memory->Position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = memory->Size; break;
    default: return -1;
    }
    // The offset is unsigned, so seeks only go forward from their base. Checking it alone first
    // keeps the sum from overflowing. In 1000 bytes, offset 0 from the end gives position 1000,
    // while offset 1 is refused.
    if (offset > memory->Size || base + offset > memory->Size)
        return -1;
    memory->Position = base + offset;
    return 0;
}

int ZCALLBACK MemoryClose(voidpf, voidpf)
{
    // Nothing to release: the bytes belong to the caller and the stream to the reader.
    return 0;
}

int ZCALLBACK MemoryError(voidpf, voidpf)
{
    // There is no error state to report; a failed read shows in its count.
    return 0;
}
}

GVZipReader::~GVZipReader()
{
    Close();
}

bool GVZipReader::OpenFile(const GVString& hostPath)
{
    Close();
    struct stat status;
    // Directories and other special files are refused before minizip sees them.
    if (stat(hostPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    m_ArchiveSize = static_cast<uint64_t>(status.st_size);
    // Device, inode, size and modification time in nanoseconds together tell whether the file was
    // replaced or rewritten, so that an index made earlier can be recognised as stale.
    m_Identity = FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                              m_ArchiveSize,
                              static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    m_Zip = unzOpen64(hostPath.c_str());
    return m_Zip != nullptr;
}

// The data is not copied and must stay valid until Close.
bool GVZipReader::OpenMemory(const void* data, size_t size)
{
    Close();
    m_Memory.Data = static_cast<const unsigned char*>(data);
    m_Memory.Size = size;
    m_Memory.Position = 0;
    m_ArchiveSize = size;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = MemoryOpen;
    functions.zread_file = MemoryRead;
    functions.zwrite_file = MemoryWrite;
    functions.ztell64_file = MemoryTell;
    functions.zseek64_file = MemorySeek;
    functions.zclose_file = MemoryClose;
    functions.zerror_file = MemoryError;
    // minizip keeps this address, so the reader must not move in memory while the archive is open.
    functions.opaque = &m_Memory;
    m_Zip = unzOpen2_64("", &functions);
    return m_Zip != nullptr;
}

// May be called repeatedly, as m_Zip is null afterwards; both open methods and the destructor rely
// on this.
void GVZipReader::Close()
{
    if (m_Zip)
        unzClose(Handle(m_Zip));
    m_Zip = nullptr;
    m_ArchiveSize = 0;
}

// Gives names in directory order, at most limit of them. An unreadable entry ends the list, and
// the names before it are still returned.
std::vector<GVString> GVZipReader::MemberNames(size_t limit)
{
    std::vector<GVString> names;
    if (!m_Zip)
        return names;
    unzFile zip = Handle(m_Zip);
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK && names.size() < limit;
         result = unzGoToNextFile(zip))
    {
        unz_file_info64 info;
        GVString name;
        if (!CurrentName(zip, info, name))
            break;
        names.push_back(std::move(name));
    }
    return names;
}

// On damage it returns false but leaves the entries read so far in index, so those members can
// still be extracted.
bool GVZipReader::BuildIndex(MemberIndex& index)
{
    index.clear();
    if (!m_Zip)
        return false;
    unzFile zip = Handle(m_Zip);
    int result = unzGoToFirstFile(zip);
    for (; result == UNZ_OK; result = unzGoToNextFile(zip))
    {
        unz_file_info64 info;
        GVString name;
        unz64_file_pos position;
        if (!CurrentName(zip, info, name) || unzGetFilePos64(zip, &position) != UNZ_OK)
            return false;
        index.emplace(IndexKey(name), MemberPosition{position.pos_in_zip_directory, position.num_of_file});
    }
    // Only the end-of-list code means that the whole directory was walked; any other code is a
    // failure.
    return result == UNZ_END_OF_LIST_OF_FILE;
}

// Index entries and lookups must both go through this key. "Data\Maps\A.TXT" becomes
// "data/maps/a.txt"; only ASCII letters change, so other bytes compare exactly and no locale
// matters.
GVString GVZipReader::IndexKey(const GVString& name)
{
    GVString key = name;
    for (char& c : key)
    {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

unsigned char* GVZipReader::Extract(const GVString& memberName, int* size)
{
    if (!m_Zip)
        return nullptr;
    unz_file_info64 info;
    if (!LocateMember(Handle(m_Zip), memberName, info))
        return nullptr;
    return ExtractCurrent(Handle(m_Zip), info, m_ArchiveSize, size);
}

// The position must come from an index of this same archive, unchanged since. The record is read
// again here because ExtractCurrent needs its sizes, flags and method.
unsigned char* GVZipReader::ExtractAt(const MemberPosition& position, int* size)
{
    if (!m_Zip)
        return nullptr;
    unzFile zip = Handle(m_Zip);
    unz64_file_pos pos{position.DirectoryOffset, position.Number};
    unz_file_info64 info;
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    return ExtractCurrent(zip, info, m_ArchiveSize, size);
}
}
