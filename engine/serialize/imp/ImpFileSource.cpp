/*
 * Serves reads at arbitrary offsets from a file whose size is measured once, on opening.
 */
#include "engine/serialize/imp/ImpFileSource.h"

bool ImpFileSource::Open(const char* path)
{
    m_File.reset(std::fopen(path, "rb"));
    if (!m_File)
        return false;
    if (std::fseek(m_File.get(), 0, SEEK_END) != 0)
        return false;
    long end = std::ftell(m_File.get());
    if (end < 0)
        return false;
    m_Size = static_cast<uint64_t>(end);
    return true;
}

size_t ImpFileSource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    // The size check comes first, so a source whose file never opened, with size 0, returns before
    // the null handle is used.
    if (offset >= m_Size || std::fseek(m_File.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return 0;
    return std::fread(buffer, 1, count, m_File.get());
}

const uint8_t* ImpFileSource::View(uint64_t offset, size_t count, std::vector<uint8_t>& scratch, size_t& got)
{
    if (scratch.size() < count)
        scratch.resize(count);
    // The bytes live in scratch until its next use; those past got are not from this read.
    got = ReadAt(offset, scratch.data(), count);
    return scratch.data();
}
