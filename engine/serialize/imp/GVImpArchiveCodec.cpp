/*
 * Serves IMP archives through ImpReader_Process: mode 1 only looks for the header, mode 0 unpacks
 * the named member into a block that becomes the caller's.
 */
#include "engine/serialize/imp/GVImpArchiveCodec.h"

#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/imp/ImpReader.h"

namespace SERIALIZE
{
namespace
{
constexpr size_t kTextLimit = 255;
}

GVImpArchiveCodec::GVImpArchiveCodec()
{
    Name = "IMP";
}

bool GVImpArchiveCodec::IsArchive(GVString path)
{
    if (path.size() > kTextLimit)
        return false;
    return ImpReader_Process(ToHostPath(path).c_str(), 1, nullptr, nullptr, nullptr) == kImpOk;
}

unsigned char* GVImpArchiveCodec::ExtractFile(GVString archivePath, GVString memberName, int* size)
{
    if (!size || archivePath.size() > kTextLimit || memberName.size() > kTextLimit)
        return nullptr;
    // The reader refuses mode 0 unless this starts out null.
    void* block = nullptr;
    // Kept apart from *size, which changes only when a block is returned.
    int extracted = 0;
    if (ImpReader_Process(ToHostPath(archivePath).c_str(), 0, &block, memberName.c_str(), &extracted) != kImpOk)
        return nullptr;
    // An archive without entries succeeds without a block.
    if (block)
        *size = extracted;
    return static_cast<unsigned char*>(block);
}
}
