#pragma once

#include "engine/serialize/GVArchiveCodec.h"

namespace SERIALIZE
{
// Zip archives, read through minizip. Every call opens the archive, reads and
// closes it again.
class GVZipArchiveCodec final : public GVArchiveCodec
{
public:
    GVZipArchiveCodec();
    void Release() override {}
    bool IsArchive(GVString path) override;
    unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) override;

    // The member name with every backslash turned into a slash.
    static GVString ToZipPath(GVString name);
};
}
