#pragma once

#include "engine/serialize/imp/ImpDeltaSegments.h"
#include "engine/serialize/imp/ImpMemberOutput.h"
#include "engine/serialize/imp/ImpSortedDecoder.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ImpSource;

// One run of the IMP reader over one archive: the header and its checks, the
// chain of directory blocks, and the solid stream of the selected member with
// its history window. ImpReader_Process creates one per call.
class ImpArchiveReader
{
public:
    explicit ImpArchiveReader(ImpSource& source);
    ~ImpArchiveReader();
    ImpArchiveReader(const ImpArchiveReader&) = delete;
    ImpArchiveReader& operator=(const ImpArchiveReader&) = delete;

    int Process(int mode, void** output, const char* memberName, int* size);

private:
    struct DirEntry
    {
        uint32_t StreamOffset = 0;
        uint32_t MemberOffset = 0;
        uint32_t Size = 0;
        uint32_t Crc = 0;
        uint8_t Attributes = 0;
        std::string_view Name;
    };

    int ImpReader_LocateHeader();
    int ImpReader_ReadExtraBlock(uint32_t offset);
    int ImpReader_ReadBlock();
    int ImpReader_ReadDirEntry(DirEntry& entry);
    int ImpReader_ExtractEntry(uint32_t streamOffset, uint32_t memberOffset, uint32_t size, uint8_t attributes);
    int LoadNextBlock();
    void ForgetStream();
    bool ReserveWindow(size_t capacity);

    ImpSource& m_Source;
    uint64_t m_ArchiveStart = 0;

    std::vector<uint8_t> m_Directory;
    size_t m_DirPos = 0;
    size_t m_DirEnd = 0;
    uint64_t m_NextDirBlock = 0;

    struct FreeDeleter
    {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeDeleter> m_Window;
    size_t m_WindowAllocated = 0;
    size_t m_Capacity = 0; // 0 while no stream is decoded
    size_t m_History = 0;
    uint64_t m_BlockStart = 0;
    size_t m_BlockSize = 0;
    uint64_t m_StreamPos = UINT64_MAX;
    uint64_t m_NextBlock = 0;
    bool m_LastSeen = false;
    bool m_HaveBlock = false;
    ImpDeltaSegments m_Delta;
    ImpSortedDecoder m_Sorted;
    std::vector<uint8_t> m_Scratch;

    ImpMemberOutput m_Output;
};
