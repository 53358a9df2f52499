/*
 * Runs the IMP reader on archives held in memory and repairs entry checks after a test has edited
 * a directory. Extract and Probe call the same reader function with 0 and 1 as its mode. The
 * editing helpers work on bytes from ImpArchiveWriter, so Build has to run first.
 */
#include "tests/engine/serialize/imp/ImpArchiveTestSupport.h"

#include "engine/serialize/imp/ImpReader.h"

#include <cstdlib>
#include <memory>

namespace ImpArchiveTest
{
namespace
{
// A void pointer cannot be deleted, so the reader's block is released with free.
struct FreeBlock
{
    void operator()(void* p) const { std::free(p); }
};
} // namespace

int Extract(const std::vector<uint8_t>& archive, const char* name, std::vector<uint8_t>& out)
{
    void* block = nullptr;
    int size = -1;
    int r = ImpReader_ProcessMemory(archive.data(), archive.size(), 0, &block, name, &size);
    // Ownership is taken before any check, so the block is freed on every return. Clearing out
    // next means that a failure leaves it empty.
    std::unique_ptr<void, FreeBlock> owned(block);
    out.clear();
    if (r == 0 && block)
        out.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    if (r != 0 && block)
        return 1000; // a failure must not hand out a block
    return r;
}

int Probe(const std::vector<uint8_t>& archive)
{
    return ImpReader_ProcessMemory(archive.data(), archive.size(), 1, nullptr, nullptr, nullptr);
}

size_t FirstEntry(const ImpArchiveWriter& writer)
{
    // DirectoryOffset does not include the prefix, so it is added here.
    return writer.Prefix.size() + writer.DirectoryOffset + 6 + 6;
}

void FixEntryCheck(std::vector<uint8_t>& archive, size_t entry)
{
    // The length covers 38 fixed bytes and three variable parts: a 14-character name with nothing
    // else gives 52. Edited length fields must be in place before this call.
    const size_t length = 38 + archive[entry + 10] + (archive[entry + 24] | (archive[entry + 25] << 8)) +
                          (archive[entry + 26] | (archive[entry + 27] << 8));
    // The check field lies inside the range it covers, so it is zeroed before the sum is taken.
    ImpArchiveWriter::Set16(archive, entry + 36, 0);
    ImpArchiveWriter::Set16(archive, entry + 36, ImpArchiveWriter::Check16(archive.data() + entry, length));
}
} // namespace ImpArchiveTest
