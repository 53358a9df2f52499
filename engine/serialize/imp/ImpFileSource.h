#pragma once

#include "engine/core/GVStdFile.h"
#include "engine/serialize/imp/ImpSource.h"

// An archive file on disk, open for the source's lifetime.
class ImpFileSource final : public ImpSource
{
public:
    // False when the file cannot be opened or measured.
    bool Open(const char* path);

    uint64_t Size() const override { return m_Size; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
    const uint8_t* View(uint64_t offset, size_t count, std::vector<uint8_t>& scratch, size_t& got) override;

private:
    GVStdFilePtr m_File;
    uint64_t m_Size = 0;
};
