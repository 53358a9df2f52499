#pragma once

#include "engine/core/GVString.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace SERIALIZE
{
// One open zip archive, on disk or in memory, read through minizip. Members are
// looked up by walking the directory, or once for all through an index of
// their directory positions: names compare without regard to ASCII case, with
// '\' and '/' equal. A member is handed out only when it reads back whole with
// a good checksum.
class GVZipReader
{
public:
    // Where a member's record lies in the directory; stays valid for every
    // later opening of the same, unchanged archive.
    struct MemberPosition
    {
        uint64_t DirectoryOffset = 0;
        uint64_t Number = 0;
    };
    // Member positions by IndexKey of their names, the first member of a name.
    using MemberIndex = std::unordered_map<GVString, MemberPosition>;

    // What tells one state of an archive file from another: a rewritten or
    // replaced archive must be indexed again.
    struct FileIdentity
    {
        uint64_t Device = 0, Inode = 0, Size = 0;
        int64_t ModifiedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    GVZipReader() = default;
    ~GVZipReader();
    GVZipReader(const GVZipReader&) = delete;
    GVZipReader& operator=(const GVZipReader&) = delete;

    bool OpenFile(const GVString& hostPath);
    // The bytes must outlive the reader.
    bool OpenMemory(const void* data, size_t size);
    void Close();
    bool IsOpen() const { return m_Zip != nullptr; }

    // The state of the file last opened with OpenFile.
    const FileIdentity& Identity() const { return m_Identity; }

    // Member names in directory order, at most limit of them.
    std::vector<GVString> MemberNames(size_t limit);
    // Walks the directory once and fills index. False when the walk stops at a
    // damaged record; the index then holds the members before it.
    bool BuildIndex(MemberIndex& index);
    // The name as an index key: ASCII letters in lower case, '\' as '/'.
    static GVString IndexKey(const GVString& name);
    // A block from std::malloc of exactly *size bytes (at least one byte is
    // allocated), or null. *size is set only on success.
    unsigned char* Extract(const GVString& memberName, int* size);
    // The same for the member at a position taken from BuildIndex.
    unsigned char* ExtractAt(const MemberPosition& position, int* size);

    // Where an archive held in memory is being read (minizip's stream).
    struct MemoryStream
    {
        const unsigned char* Data = nullptr;
        uint64_t Size = 0;
        uint64_t Position = 0;
    };

private:
    void* m_Zip = nullptr;
    FileIdentity m_Identity;
    uint64_t m_ArchiveSize = 0;
    MemoryStream m_Memory;
};
}
