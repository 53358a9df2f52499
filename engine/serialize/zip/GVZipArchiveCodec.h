#pragma once

#include "engine/serialize/GVArchiveCodec.h"
#include "engine/serialize/zip/GVZipReader.h"

#include <set>
#include <unordered_map>

namespace SERIALIZE
{
// Zip archives, read through minizip. Every call opens the archive, reads and
// closes it again, so no file stays open; what is kept between calls is an
// index of each archive's members (their directory positions), made once per
// archive and made again when the file changes, so that a lookup never walks
// the directory. A damaged archive (cut short, overwritten) is logged once,
// with its name and the reason; the members that still read back whole are
// handed out as usual.
class GVZipArchiveCodec final : public GVArchiveCodec
{
public:
    GVZipArchiveCodec();
    // Forgets the indexes and which archives were reported.
    void Release() override;
    bool IsArchive(GVString path) override;
    unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) override;

    // The member name with every backslash turned into a slash.
    static GVString ToZipPath(GVString name);

private:
    struct Archive
    {
        GVZipReader::FileIdentity Identity;
        GVZipReader::MemberIndex Members;
    };

    // The index of the archive open in reader, made when missing or stale.
    const Archive& Indexed(const GVString& path, const GVString& hostPath, GVZipReader& reader);
    // Logs the first fault found in an archive; later ones stay silent.
    void Report(const GVString& path, const char* reason, const GVString& detail = GVString());

    std::unordered_map<GVString, Archive> m_Archives; // by host path
    std::set<GVString> m_Reported;
};
}
