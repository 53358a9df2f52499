#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"

namespace SERIALIZE
{
// An archive format known to GVFilesManager: tells whether a file is an
// archive of its kind and takes one member out of it as a block of memory.
// Paths and member names are the program's own Windows-style names
// ("Data\pack.zip", "gui\button.jpg"); a codec converts a path with
// ToHostPath (engine/serialize/GVHostPath.h) where it opens the file. A codec
// keeps no archive open between calls and logs nothing: failures are a false
// or a null, and the files manager goes on to the next codec or archive.
class GVArchiveCodec : public GVObject
{
public:
    ~GVArchiveCodec() override = default;
    void Release() override = 0;
    void Dump() override;
    virtual bool IsArchive(GVString path) = 0;
    // A block of exactly *size bytes from std::malloc holding the member (at
    // least one byte is allocated for an empty member, so that it is found),
    // or null when the member is missing or does not read back whole. The
    // caller owns the block.
    virtual unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) = 0;

    const GVString& GetName() const { return Name; }

protected:
    GVString Name;
};
}
