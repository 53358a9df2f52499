#include "engine/serialize/GVFilesManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVWholeFile.h"
#include "engine/serialize/GVArchiveCodec.h"
#include "engine/serialize/GVHostPath.h"
#include "engine/serialize/GVSavedCopies.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Opens a host path for reading into file. A folder is not a file here, as on
// Windows (glibc would open it for reading), and neither is a pipe, which
// would wait for a writer.
bool OpenForReading(GVFile& file, const GVString& host)
{
    const int descriptor = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > INT_MAX)
    {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : S_ISREG(status.st_mode) ? EFBIG : EINVAL;
        close(descriptor);
        errno = error;
        return false;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = fdopen(descriptor, "rb");
    if (!stream)
    {
        close(descriptor);
        return false;
    }
    file.AttachStream(stream, static_cast<int>(status.st_size), host);
    return true;
}

// Reads what is left of an open copy, up to most bytes.
std::string ReadBytes(GVFile& file, size_t most)
{
    std::string bytes(std::min(most, static_cast<size_t>(std::max(0, file.GetFileSize()))), '\0');
    const int read = file.Read(bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(0, read)));
    return bytes;
}

// What the choice of a saved file's copy is for: a look that changes nothing
// (HasFile), the copy read opened (OpenFile), or its bytes read
// (ReadSavedFile), where two whole copies that no record orders are settled.
enum class Use
{
    Look,
    Open,
    Read,
};

struct Choice
{
    // The copy read, open: at its start, unless Use::Read read its bytes.
    std::unique_ptr<GVFile> File;
    SERIALIZE::GVSavedPlace Place;
    std::string Bytes;
    // The first copy that is there but does not open, and why.
    GVString UnreadableName;
    int Error = 0;
};

// Opens a copy that is there; null when there is none, and the first copy
// that is there but does not open is named in choice, with its errno.
std::unique_ptr<GVFile> OpenCopy(const SERIALIZE::GVSavedPlace& copy, Choice& choice)
{
    struct stat status;
    if (copy.Host.empty() || lstat(copy.Host.c_str(), &status) != 0)
        return nullptr;
    auto file = std::make_unique<GVFile>();
    if (OpenForReading(*file, copy.Host))
        return file;
    if (choice.UnreadableName.empty())
    {
        choice.UnreadableName = copy.Name;
        choice.Error = errno;
    }
    return nullptr;
}

// Which copy of a saved file is read: the copies in the order
// GVSavedCopies::ReadOrder gives, the first that its kind's test finds whole
// (without a test, the first that holds a byte), or where none is, the first
// that opened. A first copy passed over for a second is damaged: the save
// that replaces it keeps it aside. The copy read is noted by its descriptor.
Choice Choose(const SERIALIZE::GVSavedPlaces& places, SERIALIZE::GVSavedTest test, size_t most, Use use)
{
    const SERIALIZE::GVSavedOrder order = SERIALIZE::GVSavedCopies::ReadOrder(places);
    const SERIALIZE::GVSavedPlace* const copies[] = {&order.First, &order.Second};
    const auto whole = [test](const std::string& bytes) {
        return test ? test(bytes) == SERIALIZE::GVSavedWorth::Whole : !bytes.empty();
    };
    Choice choice;
    std::unique_ptr<GVFile> files[2];
    std::string bytes[2];
    int chosen = -1;
    for (int i = 0; i < 2 && chosen < 0; ++i)
    {
        if (!(files[i] = OpenCopy(*copies[i], choice)))
            continue;
        if (use == Use::Read)
            bytes[i] = ReadBytes(*files[i], most);
        if (use == Use::Read ? whole(bytes[i]) : files[i]->GetFileSize() > 0)
            chosen = i;
    }
    if (chosen < 0)
        chosen = files[0] ? 0 : files[1] ? 1 : -1;
    if (chosen < 0)
        return choice;
    if (use != Use::Look)
    {
        if (chosen == 1 && files[0])
        {
            SERIALIZE::GVSavedCopies::NoteRead(files[0]->GetHostPath(), fileno(files[0]->FilePtr));
            SERIALIZE::GVSavedCopies::NoteDamaged(files[0]->GetHostPath());
        }
        SERIALIZE::GVSavedCopies::NoteRead(files[chosen]->GetHostPath(), fileno(files[chosen]->FilePtr));
        if (chosen == 0 && order.Supersedes)
            SERIALIZE::GVSavedCopies::NoteSuperseded(order.Second.Host);
    }
    // Two copies no record orders: where the other is whole too and differs,
    // the player is told where it is kept.
    if (use == Use::Read && chosen == 0 && order.Standing != SERIALIZE::GVSavedStanding::Ordered)
    {
        Choice unused;
        if (const std::unique_ptr<GVFile> second = OpenCopy(order.Second, unused))
        {
            const std::string secondBytes = ReadBytes(*second, most);
            // The same bytes are read all the same: the save removes them.
            if (secondBytes == bytes[0])
                SERIALIZE::GVSavedCopies::NoteRead(second->GetHostPath(), fileno(second->FilePtr));
            else if (whole(bytes[0]) && whole(secondBytes))
                SERIALIZE::GVSavedCopies::Settle(places, order, test);
        }
    }
    choice.File = std::move(files[chosen]);
    choice.Place = *copies[chosen];
    choice.Bytes = std::move(bytes[chosen]);
    return choice;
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

GVFile* GVFilesManager::OpenFile(GVString name, int mode, GVString* unreadable)
{
    if (mode == GV_FILE_WRITE)
        return OpenForSaving(m_SearchPath, name);
    Choice choice = Choose(SERIALIZE::GVSavedCopies::Places(m_SearchPath, name), nullptr, 0, Use::Open);
    if (!choice.UnreadableName.empty())
        GetLog()->Error("Can't read file %s: %s.", choice.UnreadableName.c_str(), std::strerror(choice.Error));
    if (unreadable)
        *unreadable = choice.UnreadableName;
    if (choice.File)
        return choice.File.release();
    if (GVFile* member = OpenMember(name))
        return member;
    GetLog()->Error("Can't open file %s.", name.c_str());
    return nullptr;
}

bool GVFilesManager::HasFile(const GVString& name)
{
    if (Choose(SERIALIZE::GVSavedCopies::Places(m_SearchPath, name), nullptr, 0, Use::Look).File)
        return true;
    std::unique_ptr<GVFile> member(OpenMember(name));
    return member != nullptr;
}

GVFilesManager::SavedFile GVFilesManager::ReadFile(const GVString& name, size_t most, SERIALIZE::GVSavedTest test,
                                                   GVString* unreadable)
{
    SavedFile saved = ReadSavedFile(m_SearchPath, name, most, test);
    if (!saved.UnreadableName.empty())
        GetLog()->Error("Can't read file %s: %s.", saved.UnreadableName.c_str(), std::strerror(saved.Error));
    if (unreadable)
        *unreadable = saved.UnreadableName;
    if (saved.Result == SavedRead::Read)
        return saved;
    if (const std::unique_ptr<GVFile> member{OpenMember(name)})
    {
        saved.Result = SavedRead::Read;
        saved.Name = name;
        saved.Size = member->GetFileSize();
        saved.Bytes.assign(reinterpret_cast<const char*>(member->GetMemPtr()),
                           std::min(most, static_cast<size_t>(member->GetFileSize())));
        return saved;
    }
    GetLog()->Error("Can't open file %s.", name.c_str());
    return saved;
}

GVFile* GVFilesManager::OpenForSaving(const GVString& folder, const GVString& name, SERIALIZE::GVSavedTest test)
{
    const SERIALIZE::GVSavedPlaces places = SERIALIZE::GVSavedCopies::Places(folder, name);
    if (places.HasOther() && !places.LandsInData)
    {
        // A level saved as "Levels\..." needs its folder in the working
        // folder too; only a folder the data folder has is made there (a name
        // with a typing slip grows no tree).
        namespace fs = std::filesystem;
        const fs::path inFolder = fs::path(places.Data().Host).parent_path();
        const fs::path inWorking = fs::path(places.Working().Host).parent_path();
        std::error_code error;
        if (!inWorking.empty() && fs::is_directory(inFolder, error))
            fs::create_directories(inWorking, error);
    }
    // A folder is not a file here, as on Windows.
    struct stat status;
    if (lstat(places.Landing.Host.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        errno = EISDIR;
        return nullptr;
    }
    auto save = std::make_unique<GVWholeFile>();
    if (!save->Create(places.Landing.Host))
        return nullptr;
    auto file = std::make_unique<GVFile>();
    file->AttachSaving(std::move(save), places, test);
    return file.release();
}

int GVFilesManager::SaveFile(const GVString& folder, const GVString& name, const void* bytes, size_t size,
                             GVString* failedName, SERIALIZE::GVSavedTest test)
{
    if (failedName)
        *failedName = SERIALIZE::GVSavedCopies::Places(folder, name).Landing.Name;
    SERIALIZE::GVFilePtr file(OpenForSaving(folder, name, test));
    if (!file)
        return errno != 0 ? errno : EIO;
    const bool written = size == 0 || file->Write(bytes, static_cast<int>(size)) == 1;
    // A write error often shows only when the data is flushed at the close,
    // which then keeps the previous file: only a file put in place is saved.
    if (file->Close() == 1 && written)
    {
        if (failedName)
            failedName->clear();
        return 0;
    }
    return file->GetError() != 0 ? file->GetError() : EIO;
}

GVFilesManager::SavedFile GVFilesManager::ReadSavedFile(const GVString& folder, const GVString& name, size_t most,
                                                        SERIALIZE::GVSavedTest test)
{
    SavedFile saved;
    Choice choice = Choose(SERIALIZE::GVSavedCopies::Places(folder, name), test, most, Use::Read);
    saved.UnreadableName = std::move(choice.UnreadableName);
    saved.Error = choice.Error;
    if (!choice.File)
    {
        saved.Result = saved.UnreadableName.empty() ? SavedRead::Missing : SavedRead::Unreadable;
        return saved;
    }
    saved.Result = SavedRead::Read;
    saved.Name = choice.Place.Name;
    saved.HostPath = choice.File->GetHostPath();
    saved.Size = choice.File->GetFileSize();
    saved.Bytes = std::move(choice.Bytes);
    return saved;
}

void GVFilesManager::NoteDamaged(const GVString& hostPath)
{
    SERIALIZE::GVSavedCopies::NoteDamaged(hostPath);
}

GVFile* GVFilesManager::OpenMember(const GVString& name)
{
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
        auto file = std::make_unique<GVFile>();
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
