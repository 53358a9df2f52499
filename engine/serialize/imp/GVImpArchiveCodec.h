#pragma once

#include "engine/serialize/GVArchiveCodec.h"

namespace SERIALIZE
{
// IMP archives, the program's own packed format, through the IMP reader.
// Paths and member names are limited to 255 characters (the reader's text
// buffers); longer ones are refused.
class GVImpArchiveCodec final : public GVArchiveCodec
{
public:
    GVImpArchiveCodec();
    void Release() override {}
    // At least 44 bytes with the IMP magic at the start or within the first
    // 32 KB; the header check is left to extraction.
    bool IsArchive(GVString path) override;
    unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) override;
};
}
