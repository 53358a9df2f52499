#include "engine/serialize/GVFilesManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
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

// Opens the place saves land in for writing into file, through a temporary
// file beside it. The temporary is made afresh, never through a link: one
// left by a save cut short, or a link put in its place, is removed first. A
// folder is not a file here, as on Windows.
bool OpenForWriting(GVFile& file, const SERIALIZE::GVSavedPlaces& places, SERIALIZE::GVSavedTest test)
{
    const GVString& target = places.Landing;
    struct stat status;
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    const GVString temporary = target + ".tmp";
    // Another process could put a link back between the removal and the
    // creation; the creation then fails and is tried again a few times.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0)
        {
            FILE* stream = fdopen(descriptor, "wb");
            if (!stream)
            {
                const int error = errno;
                close(descriptor);
                unlink(temporary.c_str());
                errno = error;
                return false;
            }
            file.AttachSaving(stream, temporary, places, test);
            return true;
        }
        if (errno != EEXIST || unlink(temporary.c_str()) != 0)
            return false;
    }
    errno = EEXIST;
    return false;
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

struct SavedCopy
{
    const GVString* Host;
    const GVString* Name;
};

// The copies of places in the order they are read, settled first where both
// changed and this is a read.
SERIALIZE::GVSavedOrder OrderFor(const SERIALIZE::GVSavedPlaces& places, bool reading, SERIALIZE::GVSavedTest test)
{
    SERIALIZE::GVSavedOrder order = SERIALIZE::GVSavedCopies::ReadOrder(places);
    if (reading && order.BothChanged)
    {
        SERIALIZE::GVSavedCopies::SettleBothChanged(places, order, test);
        order = SERIALIZE::GVSavedCopies::ReadOrder(places);
        order.BothChanged = false;
    }
    return order;
}

// Opens a copy that is there into file; false when there is none, and the
// first copy that is there but does not open is named in unreadable, with
// its errno.
bool OpenCopy(GVFile& file, const SavedCopy& copy, GVString* unreadable, int* error)
{
    struct stat status;
    if (copy.Host->empty() || lstat(copy.Host->c_str(), &status) != 0)
        return false;
    if (OpenForReading(file, *copy.Host))
        return true;
    if (unreadable && unreadable->empty())
    {
        *unreadable = *copy.Name;
        if (error)
            *error = errno;
    }
    return false;
}

// The copy read is noted as read, and the one it supersedes with it.
void NoteChosen(GVFile& file, const SERIALIZE::GVSavedOrder& order, bool first)
{
    SERIALIZE::GVSavedCopies::NoteRead(file.GetHostPath(), fileno(file.FilePtr));
    if (first && order.Supersedes)
        SERIALIZE::GVSavedCopies::NoteSuperseded(order.Second);
}

// The first copy of places that opens, noted as read when this is a read
// (a look for whether there is one leaves the run's record as it was).
bool OpenSavedCopy(GVFile& file, const SERIALIZE::GVSavedPlaces& places, bool reading, GVString* readName,
                   GVString* unreadable, int* error)
{
    const SERIALIZE::GVSavedOrder order = OrderFor(places, reading, nullptr);
    const SavedCopy copies[] = {{&order.First, &order.FirstName}, {&order.Second, &order.SecondName}};
    for (int i = 0; i < 2; ++i)
    {
        if (!OpenCopy(file, copies[i], unreadable, error))
            continue;
        if (reading)
            NoteChosen(file, order, i == 0);
        if (readName)
            *readName = *copies[i].Name;
        return true;
    }
    return false;
}

bool IsWhole(SERIALIZE::GVSavedTest test, const std::string& bytes)
{
    return test ? test(bytes) == SERIALIZE::GVSavedWorth::Whole : !bytes.empty();
}

// Reads what is left of an open copy, up to most bytes.
std::string ReadBytes(GVFile& file, size_t most)
{
    std::string bytes(std::min(most, static_cast<size_t>(std::max(0, file.GetFileSize()))), '\0');
    const int read = file.Read(bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(0, read)));
    return bytes;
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
    GVString passedOver;
    int error = 0;
    GVFile* file = Find(name, true, &passedOver, &error);
    if (!passedOver.empty())
        GetLog()->Error("Can't read file %s: %s.", passedOver.c_str(), std::strerror(error));
    if (unreadable)
        *unreadable = passedOver;
    if (!file)
        GetLog()->Error("Can't open file %s.", name.c_str());
    return file;
}

bool GVFilesManager::HasFile(const GVString& name)
{
    std::unique_ptr<GVFile> file(Find(name, false, nullptr, nullptr));
    return file != nullptr;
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
    for (const SERIALIZE::GVArchiveStorage& storage : m_Storages)
    {
        int size = 0;
        unsigned char* block = storage.Codec->ExtractFile(storage.Path, name, &size);
        if (!block)
            continue;
        if (size >= 0)
        {
            saved.Result = SavedRead::Read;
            saved.Name = name;
            saved.Size = size;
            saved.Bytes.assign(reinterpret_cast<const char*>(block), std::min(most, static_cast<size_t>(size)));
        }
        std::free(block);
        if (saved.Result == SavedRead::Read)
            return saved;
    }
    GetLog()->Error("Can't open file %s.", name.c_str());
    return saved;
}

GVFile* GVFilesManager::OpenForSaving(const GVString& folder, const GVString& name, SERIALIZE::GVSavedTest test)
{
    const SERIALIZE::GVSavedPlaces places = SERIALIZE::GVSavedCopies::Places(folder, name);
    if (!folder.empty() && places.Landing == places.Working)
    {
        // A level saved as "Levels\..." needs its folder in the working
        // folder too; only a folder the data folder has is made there (a name
        // with a typing slip grows no tree).
        namespace fs = std::filesystem;
        const fs::path inFolder = fs::path(places.Data).parent_path();
        const fs::path inWorking = fs::path(places.Working).parent_path();
        std::error_code error;
        if (!inWorking.empty() && fs::is_directory(inFolder, error))
            fs::create_directories(inWorking, error);
    }
    auto file = std::make_unique<GVFile>();
    return OpenForWriting(*file, places, test) ? file.release() : nullptr;
}

int GVFilesManager::SaveFile(const GVString& folder, const GVString& name, const void* bytes, size_t size,
                             GVString* failedName, SERIALIZE::GVSavedTest test)
{
    if (failedName)
        *failedName = SERIALIZE::GVSavedCopies::Places(folder, name).LandingName;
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
    const SERIALIZE::GVSavedPlaces places = SERIALIZE::GVSavedCopies::Places(folder, name);
    const SERIALIZE::GVSavedOrder order = OrderFor(places, true, test);
    const SavedCopy copies[] = {{&order.First, &order.FirstName}, {&order.Second, &order.SecondName}};
    // Both copies stay open until one is chosen, so that the one read is
    // noted by the descriptor read; the one not chosen counts as unread.
    GVFile files[2];
    std::string bytes[2];
    int chosen = -1;
    for (int i = 0; i < 2 && chosen < 0; ++i)
    {
        if (!OpenCopy(files[i], copies[i], &saved.UnreadableName, &saved.Error))
            continue;
        bytes[i] = ReadBytes(files[i], most);
        if (IsWhole(test, bytes[i]))
            chosen = i;
    }
    // Where neither is whole, the first that opened is read as it is.
    if (chosen < 0)
        chosen = files[0].FilePtr ? 0 : files[1].FilePtr ? 1 : -1;
    if (chosen < 0)
    {
        saved.Result = saved.UnreadableName.empty() ? SavedRead::Missing : SavedRead::Unreadable;
        return saved;
    }
    if (chosen == 1 && files[0].FilePtr)
    {
        // The first was read and found damaged: a save keeps it aside.
        SERIALIZE::GVSavedCopies::NoteRead(files[0].GetHostPath(), fileno(files[0].FilePtr));
        SERIALIZE::GVSavedCopies::NoteDamaged(files[0].GetHostPath());
    }
    NoteChosen(files[chosen], order, chosen == 0);
    saved.Result = SavedRead::Read;
    saved.Name = *copies[chosen].Name;
    saved.HostPath = files[chosen].GetHostPath();
    saved.Size = files[chosen].GetFileSize();
    saved.Bytes = std::move(bytes[chosen]);
    return saved;
}

void GVFilesManager::NoteDamaged(const GVString& hostPath)
{
    SERIALIZE::GVSavedCopies::NoteDamaged(hostPath);
}

GVFile* GVFilesManager::Find(const GVString& name, bool reading, GVString* unreadable, int* error)
{
    auto file = std::make_unique<GVFile>();
    if (OpenSavedCopy(*file, SERIALIZE::GVSavedCopies::Places(m_SearchPath, name), reading, nullptr, unreadable,
                      error))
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
