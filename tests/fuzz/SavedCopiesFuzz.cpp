// Arbitrary bytes as the two copies of a saved file and the record beside the
// game folder's, in any mix an earlier sitting, a kill and outside hands may
// leave them, then a sitting that reads the file, saves what it read and
// more, and the next start, with Data/ read-only and writable. What the
// player relies on:
// - the save lands;
// - no whole copy present before the sitting is lost: it is in one of the
//   player's copies afterwards (the two copies, a copy kept aside), or it was
//   the copy read, whose records the save carries on; a record beside a save
//   or a temporary holds nothing of the player's;
// - where the record of the last save that landed stands as it was written,
//   with the game folder's copy a save it describes, the sitting reads that
//   copy while the data folder's is as recorded, and the data folder's where
//   that alone changed (a copy that is not whole gives way to one that is);
// - the next start reads the save, whichever of the two modes Data/ has.
//
// The input: a byte of flags, three byte-sized lengths, then the three
// parts A, B and C they measure.
//   flag 1: the sitting finds Data/ read-only (it runs as another user, in a
//           child, whose coverage the fuzzer does not see);
//   flag 2: an earlier read-only sitting found A in Data/ and saved B, with
//           its record;
//   flag 64 (with 2): a second read-only sitting read B and saved again, and
//           a kill between its record and its rename left B in place, the new
//           save in its temporary and the record naming both;
//   then flags 4, 8 and 16 put C in place of the data folder's copy, the save
//   and the record;
//   without flag 2, flags 4, 8 and 16 plant A as the data folder's copy, B
//   as the game folder's and C as the record.
// Where the earlier save's record stands with the copy it was written beside,
// and the game folder's copy is a save it describes, that copy is the save's
// to carry on, and only the save is judged; a copy put in the save's place by
// hand supersedes nothing.
//   flag 32: Data is a link back to the game folder (and never read-only):
//           the two copies are one file, which is the one read.
// A copy is whole when it begins with 'W', holds part of its records with
// 'P', and nothing else.
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/GVSavedCopies.h"
#include "tests/fakes/WriterChild.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kData = "Data/profiles.dat";
constexpr const char* kWorking = "profiles.dat";
constexpr const char* kRecord = "profiles.dat.beside";
// Where the game folder's copy waits while a second sitting saves over it.
constexpr const char* kHeld = ".held";
constexpr const char* kSaveFailed = "\x01save failed";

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

bool There(const char* path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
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

// The private folder, and the one the fuzzer was started in.
const FuzzWorkingFolder* g_Folder = nullptr;

[[noreturn]] void Fail(int rule, const char* what)
{
    std::fprintf(stderr, "saved copies: rule %d failed: %s\n", rule, what);
    // The finding is written where the fuzzer was started, not in the
    // private folder, which the abort leaves as the input left it.
    if (g_Folder)
    {
        std::fprintf(stderr, "saved copies: the files are left in %s\n", g_Folder->Path().c_str());
        if (chdir(g_Folder->Back().c_str()) != 0)
            std::fprintf(stderr, "saved copies: can't go back to %s\n", g_Folder->Back().c_str());
    }
    std::abort();
}

bool StartsWith(const std::string& name, const char* head)
{
    return name.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// The bytes of the player's copies of the file: the two, and those kept
// aside beside either. A record or a temporary holds nothing the next start
// reads, nor anything the player is pointed to.
std::vector<std::string> PlayersCopies()
{
    std::vector<std::string> copies;
    std::error_code error;
    for (const char* folder : {".", "Data"})
    {
        if (!fs::is_directory(fs::symlink_status(folder, error)))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        {
            const std::string name = entry.path().filename().string();
            const bool kept = StartsWith(name, "profiles.dat.unread") || StartsWith(name, "profiles.dat.damaged");
            const bool temporary = name.size() >= 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
            if ((name == kWorking || (kept && !temporary)) && fs::is_regular_file(entry.symlink_status(error)))
                copies.push_back(Contents(entry.path()));
        }
    }
    return copies;
}

// What a sitting that read read saved.
std::string SaveOf(const std::string& read)
{
    return (Whole(read) ? read : std::string("W")) + "+saved";
}

// Reads the profiles as a start of the program does, and saves them again
// with more: what it read ("" when nothing), or kSaveFailed.
std::string Sitting()
{
    SERIALIZE::GVSavedCopies::ForgetRun();
    const GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth);
    if (read.Result == GVFilesManager::SavedRead::Read && !Whole(read.Bytes))
        GVFilesManager::NoteDamaged(read.HostPath);
    const std::string saved = SaveOf(read.Bytes);
    const int error = GVFilesManager::SaveFile("Data\\", "profiles.dat", saved.data(), saved.size(), nullptr, Worth);
    for (SERIALIZE::GVSavedNotice notice; SERIALIZE::GVSavedCopies::TakeNotice(notice);)
    {
    }
    return error == 0 ? read.Bytes : std::string(kSaveFailed);
}

// What the next start reads, in this process: nothing is saved.
std::string NextStart()
{
    SERIALIZE::GVSavedCopies::ForgetRun();
    return GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth).Bytes;
}

// body in a child as another user, for whom Data/ cannot be written; its
// answer, or rule 4 fails.
std::string AsAnotherUser(const std::function<std::string()>& body)
{
    std::string answer;
    if (!RunAsAnotherUser(body, answer))
        Fail(4, "a child playing as another user did not end normally");
    return answer;
}

// The copy read first of two, where the first gives way to a second that is
// whole when it is not; none where neither is whole.
std::optional<std::string> Expect(const std::string& first, const std::string& second)
{
    if (Whole(first))
        return first;
    if (Whole(second))
        return second;
    return std::nullopt;
}

// What the input left before the sitting, as far as the target knows it.
struct Before
{
    // The copy the sitting must read, where the record of the last save
    // that landed orders the copies.
    std::optional<std::string> Read;
    // The data folder's copy is carried on by the save the record describes.
    bool Superseded = false;
};

// The earlier read-only sittings of flags 2 and 64, then C where flags 4, 8
// and 16 put it.
Before EarlierSittings(uint8_t flags, bool linked, const std::string& a, const std::string& b,
                       const std::string& c)
{
    Put(kData, a);
    // The first saves B whatever it read, as if the player changed it.
    const std::string landed = AsAnotherUser([&b] {
        SERIALIZE::GVSavedCopies::ForgetRun();
        GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 4096, Worth);
        return std::to_string(GVFilesManager::SaveFile("Data\\", "profiles.dat", b.data(), b.size(), nullptr, Worth));
    });
    if (landed != "0")
        Fail(1, "an earlier sitting's save did not land");
    // The saves the record describes, and the earlier one it names: one
    // the sitting that saved read whole.
    std::vector<std::string> saves{b};
    if (flags & 64)
    {
        // A kill just before the rename: the game folder's copy as it was,
        // the save whole in its temporary, the record written.
        if (link(kWorking, kHeld) != 0)
            std::abort();
        const std::string read = AsAnotherUser(Sitting);
        if (read == kSaveFailed)
            Fail(1, "an earlier sitting's save did not land");
        if (rename(kWorking, (std::string(kWorking) + ".tmp").c_str()) != 0 || rename(kHeld, kWorking) != 0)
            std::abort();
        saves = {SaveOf(read)};
        if (Whole(b))
            saves.push_back(b);
    }
    // The record as the game left it: it is written with every save there.
    const bool recordThere = There(kRecord);
    const std::string record = Contents(kRecord);
    if (flags & 4)
        Put(kData, c);
    if (flags & 8)
        Put(kWorking, c);
    if (flags & 16)
        Put(kRecord, c);
    Before before;
    if (linked)
    {
        // One file, which is read however it came to be.
        before.Read = Contents(kData);
        return before;
    }
    const std::string data = Contents(kData);
    const std::string working = Contents(kWorking);
    const bool recordStands = There(kRecord) == recordThere && Contents(kRecord) == record;
    const bool workingSame = There(kWorking) && std::find(saves.begin(), saves.end(), working) != saves.end();
    if (!recordStands || !workingSame || !There(kData))
        return before;
    const bool dataSame = data == a;
    before.Read = dataSame ? Expect(working, data) : Expect(data, working);
    before.Superseded = dataSame;
    return before;
}

// The sitting under test and the next start in both modes of Data/; fails
// the first rule that does not hold.
void Play(bool readOnly, bool linked, const Before& before)
{
    std::vector<std::string> wholeBefore;
    for (const char* copy : {kData, kWorking})
        if (std::string bytes = Contents(copy);
            There(copy) && Whole(bytes) && !(before.Superseded && copy == kData))
            wholeBefore.push_back(std::move(bytes));
    const std::string read = readOnly ? AsAnotherUser(Sitting) : Sitting();
    if (read == kSaveFailed)
        Fail(1, "the sitting's save did not land");
    const std::vector<std::string> after = PlayersCopies();
    for (const std::string& whole : wholeBefore)
        if (whole != read && std::find(after.begin(), after.end(), whole) == after.end())
            Fail(2, "a whole copy is in none of the player's copies");
    if (before.Read && read != *before.Read)
        Fail(5, "the sitting did not read the copy the last save and what changed since put first");
    const std::string saved = SaveOf(read);
    if (!linked)
    {
        // A start for which Data/ is read-only reads and moves nothing.
        if (AsAnotherUser(NextStart) != saved)
            Fail(3, "the next start with Data/ read-only does not read the save");
        chmod("Data", 0755);
    }
    if (NextStart() != saved)
        Fail(3, "the next start does not read the save");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    g_Folder = &folder;
    // Another user's start reads what this process saved, whatever mask the
    // fuzzer was started with.
    umask(022);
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
    Before before;
    if (flags & 2)
    {
        before = EarlierSittings(flags, linked, a, b, c);
    }
    else
    {
        if (flags & 4)
            Put(kData, a);
        if (flags & 8)
            Put(kWorking, b);
        if (flags & 16)
            Put(kRecord, c);
        if (linked)
            before.Read = Contents(kData);
    }
    for (const char* copy : {kData, kWorking, kRecord})
        chmod(copy, 0644);
    if (!readOnly && !linked)
        chmod("Data", 0755);
    Play(readOnly, linked, before);
    return 0;
}
