#include "engine/serialize/zip/GVZipArchiveCodec.h"

#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/zip/GVZipReader.h"

#include <algorithm>

namespace SERIALIZE
{
GVZipArchiveCodec::GVZipArchiveCodec()
{
    Name = "ZIP";
}

bool GVZipArchiveCodec::IsArchive(GVString path)
{
    GVZipReader reader;
    return reader.OpenFile(ToHostPath(path));
}

unsigned char* GVZipArchiveCodec::ExtractFile(GVString archivePath, GVString memberName, int* size)
{
    if (!size)
        return nullptr;
    GVZipReader reader;
    if (!reader.OpenFile(ToHostPath(archivePath)))
        return nullptr;
    return reader.Extract(ToZipPath(memberName), size);
}

GVString GVZipArchiveCodec::ToZipPath(GVString name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}
}
