#include "engine/serialize/GVFilesManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVArchiveCodec.h"
#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

using SERIALIZE::GVArchiveCodec;
using SERIALIZE::GVFile;

namespace
{
GVString WithBackslash(const GVString& folder)
{
    if (folder.empty() || folder.back() == '\\')
        return folder;
    return folder + '\\';
}

bool IsRegularFile(FILE* stream)
{
    struct stat status;
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

// Opens name (Windows style) on disk into file. A folder is not a file here, as
// on Windows (glibc would open it for reading).
bool OpenOnDisk(GVFile& file, const GVString& name, bool write)
{
    const GVString host = SERIALIZE::ToHostPath(name);
    if (write)
    {
        struct stat status;
        if (stat(host.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return false;
        // Written beside the target and renamed over it on a successful close.
        const GVString temporary = host + ".tmp";
        FILE* stream = std::fopen(temporary.c_str(), "wb");
        if (!stream)
            return false;
        file.AttachStream(stream, 0, true, temporary, host);
        return true;
    }
    FILE* stream = std::fopen(host.c_str(), "rb");
    if (!stream)
        return false;
    long size = -1;
    if (IsRegularFile(stream) && std::fseek(stream, 0, SEEK_END) == 0)
        size = std::ftell(stream);
    if (size < 0 || size > INT_MAX || std::fseek(stream, 0, SEEK_SET) != 0)
    {
        std::fclose(stream);
        return false;
    }
    file.AttachStream(stream, static_cast<int>(size), false, GVString(), GVString());
    return true;
}

struct FolderEntry
{
    GVString Name;
    bool Folder = false;
    bool RegularFile = false;
};

// The entries of a folder in name order, so that the first archive found is the
// same on every machine.
std::vector<FolderEntry> ListFolder(const GVString& hostFolder)
{
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(hostFolder.empty() ? "." : hostFolder, error), end; !error && it != end;
         it.increment(error))
    {
        FolderEntry entry;
        entry.Name = it->path().filename().string();
        std::error_code statusError;
        // A link to a folder is never followed: a loop would recurse without end.
        entry.Folder = it->is_directory(statusError) && !it->is_symlink(statusError);
        entry.RegularFile = it->is_regular_file(statusError);
        // A backslash cannot be part of a name in the program's path form.
        if (entry.Name.find('\\') == GVString::npos)
            entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    return entries;
}
}

GVFilesManager::~GVFilesManager()
{
    Release();
}

bool GVFilesManager::RegisterArchiveCodec(GVArchiveCodec* codec)
{
    if (!codec)
        return false;
    for (const GVArchiveCodec* registered : m_Codecs)
    {
        if (registered->GetName() == codec->GetName())
        {
            GetLog()->Warning("Archive codec %s was already registered.", codec->GetName().c_str());
            return false;
        }
    }
    m_Codecs.push_back(codec);
    return true;
}

void GVFilesManager::SetSearchPath(GVString path, bool recursive)
{
    m_SearchPath = WithBackslash(path);
    ScanArchives(path, recursive);
}

void GVFilesManager::ScanFolder(GVString folder, bool recursive)
{
    ScanArchives(WithBackslash(folder), recursive);
}

void GVFilesManager::ScanArchives(GVString folder, bool recursive)
{
    // An empty folder is the working directory (a lone backslash would be the
    // file system's root here).
    const GVString base = WithBackslash(folder);
    for (const FolderEntry& entry : ListFolder(SERIALIZE::ToHostPath(base)))
    {
        const GVString candidate = base + entry.Name;
        if (entry.Folder)
        {
            if (recursive)
                ScanFolder(candidate, recursive);
            continue;
        }
        if (!entry.RegularFile)
            continue;
        for (GVArchiveCodec* codec : m_Codecs)
        {
            if (!codec->IsArchive(candidate))
                continue;
            m_Storages.push_back(SERIALIZE::GVArchiveStorage{candidate, codec});
            GetLog()->Message("Archive %s storage founded. Archive type: %s", candidate.c_str(),
                              codec->GetName().c_str());
        }
    }
}

GVFile* GVFilesManager::OpenFile(GVString name, int mode)
{
    if (mode == GV_FILE_WRITE)
    {
        auto file = std::make_unique<GVFile>();
        if (OpenOnDisk(*file, m_SearchPath + name, true) || OpenOnDisk(*file, name, true))
            return file.release();
        return nullptr;
    }
    if (GVFile* file = Find(name))
        return file;
    GetLog()->Error("Can't open file %s.", name.c_str());
    return nullptr;
}

bool GVFilesManager::HasFile(const GVString& name)
{
    std::unique_ptr<GVFile> file(Find(name));
    return file != nullptr;
}

GVFile* GVFilesManager::OpenDiskFileForWriting(const GVString& name)
{
    auto file = std::make_unique<GVFile>();
    return OpenOnDisk(*file, name, true) ? file.release() : nullptr;
}

GVFile* GVFilesManager::Find(const GVString& name)
{
    auto file = std::make_unique<GVFile>();
    if (OpenOnDisk(*file, m_SearchPath + name, false) || OpenOnDisk(*file, name, false))
        return file.release();
    for (const SERIALIZE::GVArchiveStorage& storage : m_Storages)
    {
        int size = 0;
        unsigned char* block = storage.Codec->ExtractFile(storage.Path, name, &size);
        if (!block)
            continue;
        if (size < 0)
        {
            std::free(block);
            continue;
        }
        file->AttachImage(block, size);
        return file.release();
    }
    return nullptr;
}

void GVFilesManager::Release()
{
    m_Storages.clear();
    m_Codecs.clear();
    m_SearchPath.clear();
}

void GVFilesManager::Dump()
{
    GetLog()->Message("SERIALIZE::GVFilesManager: Search path - %s", m_SearchPath.c_str());
    for (GVArchiveCodec* codec : m_Codecs)
        codec->Dump();
}
