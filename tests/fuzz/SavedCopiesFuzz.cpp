// Arbitrary bytes as the two copies of a saved file and the record beside the
// game folder's, in any mix an earlier sitting and outside hands may leave
// them, then a sitting that reads the file, saves what it read and more, and
// the next start: no whole copy present before the sitting may be lost (it
// is in a file afterwards, or it was the copy read, whose records the save
// carries on), and the next start reads the save.
//
// The input: a byte of flags, three byte-sized lengths, then the three
// parts A, B and C they measure.
//   flag 1: the sitting finds Data/ read-only (it runs as another user, in a
//           child, whose coverage the fuzzer does not see);
//   flag 2: an earlier read-only sitting found A in Data/ and saved B, with
//           its record; then flags 4, 8 and 16 put C in place of the data
//           folder's copy, the save and the record;
//   without flag 2, flags 4, 8 and 16 plant A as the data folder's copy, B
//   as the game folder's and C as the record.
// Where the earlier save's record stands with the copy it was written beside,
// that copy is the save's to carry on, and only the save is judged.
//   flag 32: Data is a link back to the game folder (and never read-only):
//           the two copies are one file.
// A copy is whole when it begins with 'W', holds part of its records with
// 'P', and nothing else.
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/GVSavedCopies.h"
#include "tests/fakes/WriterChild.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kData = "Data/profiles.dat";
constexpr const char* kWorking = "profiles.dat";
constexpr const char* kRecord = "profiles.dat.beside";

SERIALIZE::GVSavedWorth Worth(const std::string& bytes)
{
    if (!bytes.empty() && bytes[0] == 'W')
        return SERIALIZE::GVSavedWorth::Whole;
    return !bytes.empty() && bytes[0] == 'P' ? SERIALIZE::GVSavedWorth::Part : SERIALIZE::GVSavedWorth::Nothing;
}

bool Whole(const std::string& bytes)
{
    return Worth(bytes) == SERIALIZE::GVSavedWorth::Whole;
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const char* path, const std::string& bytes)
{
    std::error_code error;
    fs::remove(path, error);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of every file under the working folder.
std::vector<std::string> EveryFile()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".", error))
        if (entry.is_regular_file(error))
            files.push_back(Contents(entry.path()));
    return files;
}

// Reads the profiles as a start of the program does, and saves them again
// with more: what it read, or "" when nothing.
std::string Sitting(std::string& saved)
{
    const GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth);
    if (read.Result == GVFilesManager::SavedRead::Read && !Whole(read.Bytes))
        GVFilesManager::NoteDamaged(read.HostPath);
    saved = (Whole(read.Bytes) ? read.Bytes : std::string("W")) + "+saved";
    const int error = GVFilesManager::SaveFile("Data\\", "profiles.dat", saved.data(), saved.size(), nullptr, Worth);
    for (SERIALIZE::GVSavedNotice notice; SERIALIZE::GVSavedCopies::TakeNotice(notice);)
    {
    }
    return error == 0 ? read.Bytes : std::string("\x01save failed");
}

// The sitting under test and the next start, in this process: 0 when all
// holds, else the first rule that failed. A data folder's copy that the
// record of an earlier save says it superseded is that save's to carry on.
int Play(bool superseded)
{
    std::vector<std::string> wholeBefore;
    for (const char* copy : {kData, kWorking})
        if (std::string bytes = Contents(copy);
            fs::is_regular_file(copy) && Whole(bytes) && !(superseded && copy == kData))
            wholeBefore.push_back(std::move(bytes));
    SERIALIZE::GVSavedCopies::ForgetRun();
    std::string saved;
    const std::string read = Sitting(saved);
    if (read == "\x01save failed")
        return 1;
    const std::vector<std::string> after = EveryFile();
    for (const std::string& whole : wholeBefore)
        if (whole != read && std::find(after.begin(), after.end(), whole) == after.end())
            return 2;
    SERIALIZE::GVSavedCopies::ForgetRun();
    if (GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth).Bytes != saved)
        return 3;
    return 0;
}

// Plays in a child as another user, for whom Data/ cannot be written.
int PlayReadOnly(bool superseded)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(BecomeAnotherUser() ? Play(superseded) : 0);
    int status = 0;
    return WaitForChild(child, status) && WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size < 4)
        return 0;
    const uint8_t flags = data[0];
    const size_t lengths[] = {data[1], data[2], data[3]};
    if (size < 4 + lengths[0] + lengths[1] + lengths[2])
        return 0;
    const char* at = reinterpret_cast<const char*>(data + 4);
    const std::string a(at, lengths[0]);
    const std::string b(at + lengths[0], lengths[1]);
    const std::string c(at + lengths[0] + lengths[1], lengths[2]);
    const bool linked = (flags & 32) != 0;
    const bool readOnly = (flags & 1) != 0 && !linked;

    folder.Clean(linked ? std::initializer_list<const char*>{} : std::initializer_list<const char*>{"Data"});
    FuzzInFolder inside(folder);
    if (linked && symlink(".", "Data") != 0)
        std::abort();
    // Another user reaches the game folder and writes it, and reads Data/.
    chmod(".", 0777);
    if (!linked)
        chmod("Data", 0555);
    if (flags & 2)
    {
        Put(kData, a);
        const pid_t child = fork();
        if (child == 0)
        {
            if (!BecomeAnotherUser())
                _exit(1);
            SERIALIZE::GVSavedCopies::ForgetRun();
            GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth);
            _exit(GVFilesManager::SaveFile("Data\\", "profiles.dat", b.data(), b.size(), nullptr, Worth));
        }
        int status = 0;
        if (!WaitForChild(child, status))
            std::abort();
        if (flags & 4)
            Put(kData, c);
        if (flags & 8)
            Put(kWorking, c);
        if (flags & 16)
            Put(kRecord, c);
    }
    else
    {
        if (flags & 4)
            Put(kData, a);
        if (flags & 8)
            Put(kWorking, b);
        if (flags & 16)
            Put(kRecord, c);
    }
    for (const char* copy : {kData, kWorking, kRecord})
        chmod(copy, 0644);
    if (!readOnly && !linked)
        chmod("Data", 0755);
    // The earlier save's record stands, and the copy it was written beside.
    const bool superseded = (flags & 2) && !(flags & 4) && !(flags & 16);
    if (const int failed = readOnly ? PlayReadOnly(superseded) : Play(superseded))
    {
        std::fprintf(stderr, "saved copies: rule %d failed\n", failed);
        std::abort();
    }
    if (!linked)
        chmod("Data", 0755);
    return 0;
}
