#pragma once

#include "engine/core/GVString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SERIALIZE
{
// One open zip archive, on disk or in memory, read through minizip. Members are
// looked up by walking the directory: names compare without regard to ASCII
// case, with '\' and '/' equal. A member is handed out only when it reads back
// whole with a good checksum.
class GVZipReader
{
public:
    GVZipReader() = default;
    ~GVZipReader();
    GVZipReader(const GVZipReader&) = delete;
    GVZipReader& operator=(const GVZipReader&) = delete;

    bool OpenFile(const GVString& hostPath);
    // The bytes must outlive the reader.
    bool OpenMemory(const void* data, size_t size);
    void Close();
    bool IsOpen() const { return m_Zip != nullptr; }

    // Member names in directory order, at most limit of them.
    std::vector<GVString> MemberNames(size_t limit);
    // A block from std::malloc of exactly *size bytes (at least one byte is
    // allocated), or null. *size is set only on success.
    unsigned char* Extract(const GVString& memberName, int* size);

    // Where an archive held in memory is being read (minizip's stream).
    struct MemoryStream
    {
        const unsigned char* Data = nullptr;
        uint64_t Size = 0;
        uint64_t Position = 0;
    };

private:
    void* m_Zip = nullptr;
    uint64_t m_ArchiveSize = 0;
    MemoryStream m_Memory;
};
}
