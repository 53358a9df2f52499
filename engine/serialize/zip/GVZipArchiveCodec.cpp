#include "engine/serialize/zip/GVZipArchiveCodec.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"
#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace SERIALIZE
{
namespace
{
// The end-of-directory record is at most this far from the end of an archive
// (its own 22 bytes and a comment of up to 65535).
constexpr long kEndRecordReach = 22 + 65535;

// Why a file that minizip refuses is a damaged zip archive, or null when it
// does not look like one at all (so that every other file of the data folder
// is passed over without a word).
const char* DiagnoseUnreadable(const GVString& hostPath)
{
    GVStdFilePtr file(std::fopen(hostPath.c_str(), "rb"));
    if (!file)
        return nullptr;
    unsigned char head[4] = {};
    const bool startsLikeZip = std::fread(head, 1, 4, file.get()) == 4 && head[0] == 'P' && head[1] == 'K' &&
                               ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return nullptr;
    const long size = std::ftell(file.get());
    const long reach = std::min(size, kEndRecordReach);
    std::vector<unsigned char> tail(static_cast<size_t>(std::max(reach, 0L)));
    bool endRecord = false;
    if (reach >= 22 && std::fseek(file.get(), size - reach, SEEK_SET) == 0 &&
        std::fread(tail.data(), 1, tail.size(), file.get()) == tail.size())
        for (size_t i = 0; i + 4 <= tail.size() && !endRecord; ++i)
            endRecord = tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6;
    if (endRecord)
        return "its directory is damaged";
    if (startsLikeZip)
        return "its directory is missing (the file is cut short or overwritten at its end)";
    return nullptr;
}
}

GVZipArchiveCodec::GVZipArchiveCodec()
{
    Name = "ZIP";
}

void GVZipArchiveCodec::Release()
{
    m_Archives.clear();
    m_Reported.clear();
}

bool GVZipArchiveCodec::IsArchive(GVString path)
{
    const GVString hostPath = ToHostPath(path);
    GVZipReader reader;
    if (!reader.OpenFile(hostPath))
    {
        if (const char* reason = DiagnoseUnreadable(hostPath))
            Report(path, reason);
        return false;
    }
    // The files manager asks this of every archive while it scans: the index is
    // made now, before the first member is wanted.
    Indexed(path, hostPath, reader);
    return true;
}

unsigned char* GVZipArchiveCodec::ExtractFile(GVString archivePath, GVString memberName, int* size)
{
    if (!size)
        return nullptr;
    const GVString hostPath = ToHostPath(archivePath);
    GVZipReader reader;
    if (!reader.OpenFile(hostPath))
    {
        if (const char* reason = DiagnoseUnreadable(hostPath))
            Report(archivePath, reason);
        return nullptr;
    }
    const Archive& archive = Indexed(archivePath, hostPath, reader);
    const auto member = archive.Members.find(GVZipReader::IndexKey(memberName));
    if (member == archive.Members.end())
        return nullptr;
    unsigned char* block = reader.ExtractAt(member->second, size);
    if (!block)
        Report(archivePath, "member %s does not read back whole", memberName);
    return block;
}

const GVZipArchiveCodec::Archive& GVZipArchiveCodec::Indexed(const GVString& path, const GVString& hostPath,
                                                             GVZipReader& reader)
{
    Archive& archive = m_Archives[hostPath];
    if (archive.Identity == reader.Identity() && !archive.Members.empty())
        return archive;
    archive.Identity = reader.Identity();
    if (!reader.BuildIndex(archive.Members))
        Report(path, "its directory is damaged after %s members", std::to_string(archive.Members.size()));
    return archive;
}

void GVZipArchiveCodec::Report(const GVString& path, const char* reason, const GVString& detail)
{
    if (!m_Reported.insert(path).second)
        return;
    char text[512];
    std::snprintf(text, sizeof text, reason, detail.c_str());
    GetLog()->Error("Archive %s can't be read whole: %s.", path.c_str(), text);
}

GVString GVZipArchiveCodec::ToZipPath(GVString name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}
}
