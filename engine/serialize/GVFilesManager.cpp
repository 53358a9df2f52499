#include "engine/serialize/GVFilesManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVArchiveCodec.h"
#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

// A host path in the program's form, for the log.
GVString WindowsName(GVString path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool IsRegularFile(FILE* stream)
{
    struct stat status;
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

// Opens name (Windows style) on disk for writing into file: a temporary file
// beside the target, renamed over it on a successful close. A folder is not a
// file here, as on Windows.
bool OpenForWriting(GVFile& file, const GVString& name)
{
    const GVString host = SERIALIZE::ToHostPath(name);
    struct stat status;
    if (stat(host.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    const GVString temporary = host + ".tmp";
    FILE* stream = std::fopen(temporary.c_str(), "wb");
    if (!stream)
        return false;
    file.AttachStream(stream, 0, true, temporary, host);
    return true;
}

// Opens a host path for reading into file; a folder is not a file here, as on
// Windows (glibc would open it for reading).
bool OpenForReading(GVFile& file, const GVString& host)
{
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
    file.AttachStream(stream, static_cast<int>(size), false, GVString(), host);
    return true;
}

// Whether the working folder's copy of a saved file (host paths) is the one to
// read: the only one there, or written later than the data folder's. A save
// the data folder refused went to the working folder, and one it took later
// is the newer again; a tie keeps the data folder first.
bool WorkingCopyIsLater(const GVString& inFolder, const GVString& inWorking)
{
    struct stat working, folder;
    if (inFolder == inWorking || stat(inWorking.c_str(), &working) != 0)
        return false;
    if (stat(inFolder.c_str(), &folder) != 0)
        return true;
    if (working.st_mtim.tv_sec != folder.st_mtim.tv_sec)
        return working.st_mtim.tv_sec > folder.st_mtim.tv_sec;
    return working.st_mtim.tv_nsec > folder.st_mtim.tv_nsec;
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
        return OpenForSaving(m_SearchPath, name);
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
    return OpenForWriting(*file, name) ? file.release() : nullptr;
}

GVFile* GVFilesManager::OpenForSaving(const GVString& folder, const GVString& name)
{
    if (GVFile* file = OpenDiskFileForWriting(folder + name))
        return file;
    if (folder.empty())
        return nullptr;
    // A level saved as "Levels\..." needs its folder in the working folder
    // too; only a folder the data folder has is made there (a name with a
    // typing slip grows no tree).
    namespace fs = std::filesystem;
    const fs::path inFolder = fs::path(SERIALIZE::ToHostPath(folder + name)).parent_path();
    const fs::path inWorking = fs::path(SERIALIZE::ToHostPath(name)).parent_path();
    std::error_code error;
    if (!inWorking.empty() && fs::is_directory(inFolder, error))
        fs::create_directories(inWorking, error);
    return OpenDiskFileForWriting(name);
}

int GVFilesManager::SaveFile(const GVString& folder, const GVString& name, const void* bytes, size_t size,
                             GVString* failedName)
{
    SERIALIZE::GVFilePtr file(OpenForSaving(folder, name));
    if (!file)
    {
        // The working folder's copy is the last one OpenForSaving tries.
        if (failedName)
            *failedName = name;
        return errno != 0 ? errno : EIO;
    }
    const bool written = size == 0 || file->Write(bytes, static_cast<int>(size)) == 1;
    // A write error often shows only when the data is flushed at the close,
    // which then keeps the previous file: only a file put in place is saved.
    if (file->Close() == 1 && written)
        return 0;
    if (failedName)
        *failedName = WindowsName(file->GetHostPath());
    return file->GetError() != 0 ? file->GetError() : EIO;
}

GVString GVFilesManager::SavedCopy(const GVString& folder, const GVString& name)
{
    return WorkingCopyIsLater(SERIALIZE::ToHostPath(folder + name), SERIALIZE::ToHostPath(name)) ? name
                                                                                                  : folder + name;
}

GVString GVFilesManager::KeepDamagedCopy(const GVString& hostPath)
{
    namespace fs = std::filesystem;
    const fs::path source(hostPath);
    const std::string base = source.filename().string() + ".damaged";
    std::vector<fs::path> folders{source.parent_path()};
    if (!source.parent_path().empty())
        folders.emplace_back();
    std::error_code error;
    for (const fs::path& folder : folders)
    {
        for (int n = 1; n < 100; ++n)
        {
            const fs::path kept = folder / (n == 1 ? base : base + "." + std::to_string(n));
            // A copy of its own (not a second name for the same bytes): the
            // kept copy must not change with whatever is done to the file.
            if (fs::copy_file(source, kept, fs::copy_options::none, error))
            {
                GetLog()->Warning("The damaged file %s is kept as %s.", WindowsName(hostPath).c_str(),
                                  WindowsName(kept.string()).c_str());
                return kept.string();
            }
            if (error == std::errc::file_exists)
                continue;
            // A copy cut short is no kept copy.
            std::error_code ignored;
            fs::remove(kept, ignored);
            break;
        }
    }
    GetLog()->Error("The damaged file %s could not be kept aside: %s.", WindowsName(hostPath).c_str(),
                    error.message().c_str());
    return GVString();
}

GVFile* GVFilesManager::Find(const GVString& name)
{
    auto file = std::make_unique<GVFile>();
    const GVString inFolder = SERIALIZE::ToHostPath(m_SearchPath + name);
    const GVString inWorking = SERIALIZE::ToHostPath(name);
    const bool workingFirst = WorkingCopyIsLater(inFolder, inWorking);
    if (OpenForReading(*file, workingFirst ? inWorking : inFolder) ||
        (inFolder != inWorking && OpenForReading(*file, workingFirst ? inFolder : inWorking)))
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
