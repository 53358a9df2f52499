/*
 * Checks how game files are found, read and saved across two places: a search folder, usually
 * Data, and the working directory, with archives behind both for reading. The tests plant files in
 * a temporary directory, act through GVFilesManager, then compare the bytes on disk, the log page
 * or the calls a fake codec recorded. Codecs are registered before SetSearchPath, because setting
 * the path is what scans the folder and offers its files to them. What a run has read or written
 * itself decides whether a later save replaces a copy or keeps it aside, so the order of reads and
 * saves in a test matters. Bodies that need a refused write run through helpers and report back by
 * an int or a string.
 */
#include "engine/serialize/GVFilesManager.h"

#include "engine/serialize/GVArchiveCodec.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using SERIALIZE::GVFile;

namespace
{
// Accepts files whose name ends in its extension; its members are a fixed table
// (the archive's bytes are not read).
class FakeArchiveCodec final : public SERIALIZE::GVArchiveCodec
{
public:
    // Name is a member of the base class, so it is set in the body and cannot stand in the
    // initialiser list. The manager refuses a second codec with the same Name.
    FakeArchiveCodec(const std::string& name, const std::string& extension) : m_Extension(extension)
    {
        Name = name;
    }
    // The codecs live on the test's stack and are used again after the manager's Release, so this
    // must not delete the object.
    void Release() override {}
    bool IsArchive(GVString path) override
    {
        Offered.push_back(path);
        // The size test comes first because the unsigned subtraction would wrap for a path shorter
        // than the extension. For Data\a.fake (11 characters) and .fake (5), the comparison starts
        // at index 6, the dot.
        return path.size() >= m_Extension.size() &&
               path.compare(path.size() - m_Extension.size(), m_Extension.size(), m_Extension) == 0;
    }
    unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) override
    {
        Asked.push_back(archivePath + "|" + memberName);
        const auto member = Members.find(archivePath + "|" + memberName);
        // Null means that the archive lacks the member, which lets the search go on to the next
        // storage. An empty member must not end here, as it counts as found.
        if (member == Members.end())
            return nullptr;
        // The extra byte keeps the request above zero: malloc(0) may return null, and an empty
        // member would then look like a missing one. No pointer to the block is kept here.
        auto* block = static_cast<unsigned char*>(std::malloc(member->second.size() + 1));
        std::memcpy(block, member->second.data(), member->second.size());
        *size = static_cast<int>(member->second.size());
        return block;
    }

    // Keyed by archive path and member name joined with a bar, both with backslashes, as in
    // Data\pack.fake|x.txt. A key with forward slashes would never match.
    std::map<std::string, std::string> Members;
    // Filled by IsArchive in call order, with refused paths as well as accepted ones, so a test
    // can check what was offered and in which sequence.
    std::vector<std::string> Offered;
    // Lookups that miss are recorded too, so an empty list proves that no archive was consulted.
    std::vector<std::string> Asked;

private:
    std::string m_Extension;
};

// The buffer is sized by FileSize and then cut to the count Read returned, so a short read shows
// up as a shorter string and not as trailing zero bytes.
std::string Contents(GVFile& file)
{
    std::string bytes(static_cast<size_t>(file.FileSize), '\0');
    bytes.resize(static_cast<size_t>(file.Read(bytes.data(), file.FileSize)));
    return bytes;
}

std::string OpenAndRead(GVFilesManager& files, const std::string& name)
{
    std::unique_ptr<GVFile> file(files.OpenFile(name, GV_FILE_READ));
    // The marker keeps a file that was not found apart from an empty one, which gives an empty
    // string.
    if (!file)
        return "<null>";
    const std::string bytes = Contents(*file);
    file->Close();
    return bytes;
}

// One moment for every file of a test, so that two files of one age are as old.
const std::filesystem::file_time_type kNow = std::filesystem::file_time_type::clock::now();

// Writes the text through the files manager's write mode; whether it is in place.
bool Save(GVFilesManager& files, const std::string& name, const std::string& text)
{
    std::unique_ptr<GVFile> file(files.OpenFile(name, GV_FILE_WRITE));
    // Both calls must return 1, since the bytes Write accepts are not in place until Close
    // succeeds. A failed Write ends the chain, and the file is then destroyed without an explicit
    // Close.
    return file && file->Write(text.data(), static_cast<int>(text.size())) == 1 && file->Close() == 1;
}

// A negative age lies in the future: -86400 gives kNow plus one day.
void SetAge(const TempWorkingDirectory& dir, const std::string& name, int secondsAgo)
{
    std::filesystem::last_write_time(dir.Path() / name, kNow - std::chrono::seconds(secondsAgo));
}
}

// The same name stands in three places, and the copies are deleted from the front. Each read
// therefore falls through to the next place, down to the archive.
TEST(GVFilesManager, DataFolderHidesWorkingDirectoryWhichHidesArchives)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/pack.fake", "");
    dir.WriteFile("Data/levels/level_01.lvl", "data folder");
    dir.WriteFile("levels/level_01.lvl", "working directory");
    // A day newer: the times of the copies never decide.
    SetAge(dir, "levels/level_01.lvl", -86400);
    FakeArchiveCodec codec("FAKE", ".fake");
    codec.Members["Data\\pack.fake|levels\\level_01.lvl"] = "archive";
    GVFilesManager files;
    ASSERT_TRUE(files.RegisterArchiveCodec(&codec));
    files.SetSearchPath("Data", true);

    EXPECT_EQ("data folder", OpenAndRead(files, "levels\\level_01.lvl"));
    std::filesystem::remove(dir.Path() / "Data/levels/level_01.lvl");
    EXPECT_EQ("working directory", OpenAndRead(files, "levels\\level_01.lvl"));
    std::filesystem::remove(dir.Path() / "levels/level_01.lvl");
    // Two reads have been answered from disk by now, and neither may have reached the codec.
    EXPECT_TRUE(codec.Asked.empty());
    std::unique_ptr<GVFile> member(files.OpenFile("levels\\level_01.lvl", GV_FILE_READ));
    ASSERT_NE(nullptr, member);
    // A member from an archive has no disk file behind it, and its size, 7 for "archive", is known
    // before the first read.
    EXPECT_EQ(0, member->DiskFile);
    EXPECT_EQ(0, member->WriteMode);
    EXPECT_EQ(7, member->FileSize);
    EXPECT_EQ("archive", Contents(*member));
}

TEST(GVFilesManager, ANameFoundNowhereLogsOneErrorAndAFailedWriteLogsNothing)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("blocker", "a file where a folder is needed");
    GVFilesManager files;
    // The search folder is itself a plain file. Both places a save could go, inside it or under
    // blocker in the working directory, then need a folder where a file stands.
    files.SetSearchPath("blocker", false);
    EXPECT_EQ(nullptr, files.OpenFile("missing.png", GV_FILE_READ));
    EXPECT_EQ(1, CountInLog(log, "Can't open file missing.png."));
    EXPECT_EQ(nullptr, files.OpenFile("blocker\\out.dat", GV_FILE_WRITE));
    // The page still holds a single line break, the one from the failed read, so the failed write
    // added no entry.
    EXPECT_EQ(1, CountInLog(log, "<br>"));
}

TEST(GVFilesManager, WritesIntoTheDataFolderWhenItExistsElseTheWorkingDirectory)
{
    TempWorkingDirectory dir;
    GVFilesManager files;
    // The folder does not exist yet, and setting it as the search path is still accepted.
    files.SetSearchPath("Data", false);
    std::unique_ptr<GVFile> loose(files.OpenFile("Scores.dat", GV_FILE_WRITE));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(1, loose->WriteMode);
    loose->Write("1", 1);
    loose->Close();
    EXPECT_EQ("1", dir.ReadFile("Scores.dat"));

    // Once the data folder is there, saves land in it, and the copy this run
    // wrote in the working folder goes: one copy remains.
    std::filesystem::create_directory(dir.Path() / "Data");
    // The manager is not told of the new folder. It has to notice it when the file is opened for
    // writing, not remember what SetSearchPath found.
    std::unique_ptr<GVFile> inData(files.OpenFile("Scores.dat", GV_FILE_WRITE));
    ASSERT_NE(nullptr, inData);
    inData->Write("2", 1);
    inData->Close();
    EXPECT_EQ("2", dir.ReadFile("Data/Scores.dat"));
    // The old copy may go because this run wrote it. A copy the run neither read nor wrote would
    // be kept aside as .unread instead.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Scores.dat"));
}

// The working folder gets the data folder's sub-folder the file is in, and
// no other. Tests run as root, which writes anywhere: the save runs as
// another user.
TEST(GVFilesManager, ASaveTheDataFolderRefusesMakesItsFolderInTheWorkingFolder)
{
    TempWorkingDirectory dir;
    std::filesystem::create_directories(dir.Path() / "Data/Levels");
    dir.WriteFile("Data/Typo", "a file, not a folder");
    // The checks inside are folded into one int, 1 when they all hold, because that number is what
    // the helper hands back.
    const int saved = RunWithAReadOnlyFolder(dir.Path() / "Data", [] {
        GVFilesManager files;
        files.SetSearchPath("Data", false);
        return Save(files, "Levels\\relax_00.lvl", "level") && OpenAndRead(files, "Levels\\relax_00.lvl") == "level" &&
                       files.OpenFile("Typo\\x.lvl", GV_FILE_WRITE) == nullptr
                   ? 1
                   : 0;
    });
    // This value is kept apart from the body's own 0 and 1, so a system that cannot set up the
    // read-only folder skips the test and does not fail it.
    if (saved == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    EXPECT_EQ(1, saved);
    EXPECT_EQ("level", dir.ReadFile("Levels/relax_00.lvl"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Typo"));
}

TEST(GVFilesManager, AReadOnlyDataFolderSendsTheSaveToTheWorkingFolderWhereTheNextStartReadsIt)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/profiles.dat", "old");
    // The data folder's copy a day newer: the times of the copies never decide.
    SetAge(dir, "Data/profiles.dat", -86400);
    const int saved = RunWithAReadOnlyFolder(dir.Path() / "Data", [] {
        GVFilesManager files;
        files.SetSearchPath("Data", false);
        if (OpenAndRead(files, "profiles.dat") != "old" || !Save(files, "profiles.dat", "new"))
            return 0;
        // A second manager stands for the next start. It must pick the working folder's copy
        // although the one in Data is dated a day later.
        GVFilesManager restarted;
        restarted.SetSearchPath("Data", false);
        return OpenAndRead(restarted, "profiles.dat") == "new" ? 1 : 0;
    });
    if (saved == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    ASSERT_EQ(1, saved) << "the next start reads the save";
    EXPECT_EQ("old", dir.ReadFile("Data/profiles.dat")) << "a read-only folder keeps its copy";
    EXPECT_EQ("new", dir.ReadFile("profiles.dat"));

    // Neither folder can be written: no file, and errno says why.
    const int refused = RunWithAReadOnlyFolder(dir.Path(), [] {
        // The static functions take the folder with its trailing backslash, the form GetSearchPath
        // returns, while SetSearchPath is given the bare name.
        std::unique_ptr<GVFile> file(GVFilesManager::OpenForSaving("Data\\", "profiles.dat"));
        // errno is read straight after the refused open, before another call can change it. Zero
        // stands for an open that wrongly succeeded.
        return file ? 0 : errno;
    });
    EXPECT_EQ(EACCES, refused);
    EXPECT_EQ("new", dir.ReadFile("profiles.dat"));
}

TEST(GVFilesManager, HasFileSearchesAsReadingDoesAndLogsNothing)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/pack.fake", "");
    dir.WriteFile("Data/in_data.txt", "");
    dir.WriteFile("loose.txt", "");
    FakeArchiveCodec codec("FAKE", ".fake");
    codec.Members["Data\\pack.fake|gui\\member.jpg"] = "member";
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    files.SetSearchPath("Data", false);
    // Taken after SetSearchPath, because the scan itself logs the archive it finds. Comparing the
    // whole page then catches an entry from any of the lookups, found or missing.
    const std::string before = log.Page();
    EXPECT_TRUE(files.HasFile("in_data.txt"));
    EXPECT_TRUE(files.HasFile("loose.txt"));
    EXPECT_TRUE(files.HasFile("gui\\member.jpg"));
    EXPECT_FALSE(files.HasFile("gui\\missing.jpg"));
    EXPECT_FALSE(files.HasFile("Data")) << "a folder is not a file";
    EXPECT_EQ(before, log.Page());
}

// A file of the working folder alone (the options) has one place.
TEST(GVFilesManager, AFileForSavingIsPutInPlaceOnlyByASuccessfulClose)
{
    TempWorkingDirectory dir;
    std::filesystem::create_directories(dir.Path() / "Data/ps");
    dir.WriteFile("Data/ps/PS_SNOW", "old");
    // With an empty folder the name is used as it stands. If Data were put in front of it a second
    // time, the decoy would be the file that is read or replaced.
    dir.WriteFile("Data/Data/ps/PS_SNOW", "decoy");
    // Reading first matters: it makes the old copy one this run knows, so the save replaces it.
    // Without this read the old bytes would be kept as PS_SNOW.unread.
    ASSERT_EQ("old", GVFilesManager::ReadSavedFile("", "Data\\ps\\PS_SNOW", 100).Bytes);
    std::unique_ptr<GVFile> file(GVFilesManager::OpenForSaving("", "Data\\ps\\PS_SNOW"));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(1, file->Write("new", 3));
    EXPECT_EQ("old", dir.ReadFile("Data/ps/PS_SNOW")) << "nothing is in place before the close";
    EXPECT_EQ(1, file->Close());
    EXPECT_EQ("new", dir.ReadFile("Data/ps/PS_SNOW"));
    EXPECT_EQ("decoy", dir.ReadFile("Data/Data/ps/PS_SNOW"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Data/ps/PS_SNOW.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Data/ps/PS_SNOW.unread")) << "the copy read is replaced";

    std::filesystem::create_directories(dir.Path() / "Data/ps/PS_FOLDER");
    // Cleared so that a value left over from an earlier call cannot satisfy the check below.
    errno = 0;
    EXPECT_EQ(nullptr, GVFilesManager::OpenForSaving("", "Data\\ps\\PS_FOLDER"));
    EXPECT_EQ(EISDIR, errno);
    // A missing folder is an error here and is not created, unlike a sub-folder of Data that a
    // save has to mirror in the working directory.
    EXPECT_EQ(nullptr, GVFilesManager::OpenForSaving("", "no_folder\\file"));
    EXPECT_EQ(ENOENT, errno);
}

TEST(GVFilesManager, FindsANameWrittenInAnotherCaseWithBackslashes)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/gui/Button_Small.jpg", "jpeg");
    GVFilesManager files;
    files.SetSearchPath("data", true);
    // The path keeps the case it was given and only gains a separator. The match with the folder
    // Data on disk is made when a file is looked up.
    EXPECT_EQ("data\\", files.GetSearchPath());
    EXPECT_EQ("jpeg", OpenAndRead(files, "GUI\\button_small.JPG"));
    // Writing a name in another case replaces the existing file, as on Windows.
    std::unique_ptr<GVFile> file(files.OpenFile("gui\\BUTTON_SMALL.jpg", GV_FILE_WRITE));
    ASSERT_NE(nullptr, file);
    file->Write("new", 3);
    file->Close();
    EXPECT_EQ("new", dir.ReadFile("Data/gui/Button_Small.jpg"));
}

TEST(GVFilesManager, AFolderIsNotAFile)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data/levels");
    GVFilesManager files;
    files.SetSearchPath("Data", true);
    // On Linux a folder can be opened for reading and fails only at the first read, so a
    // successful open alone does not prove that the name is a file.
    EXPECT_EQ(nullptr, files.OpenFile("levels", GV_FILE_READ));
    EXPECT_EQ(1, CountInLog(log, "Can't open file levels."));
}

TEST(GVFilesManager, ScanFindsArchivesInSubFoldersInNameOrderWithoutFollowingLinks)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/b.fake", "");
    dir.WriteFile("Data/a.fake", "");
    dir.WriteFile("Data/readme.txt", "");
    dir.WriteFile("Data/sub/deeper/c.fake", "");
    // This link leads back to an ancestor folder. A scan that followed it would find the same
    // archives again and again under ever longer paths.
    std::filesystem::create_directory_symlink(dir.Path() / "Data", dir.Path() / "Data/sub/loop");
    std::filesystem::create_symlink(dir.Path() / "Data/a.fake", dir.Path() / "Data/sub/link.fake");
    // Opening a pipe for reading blocks until a writer appears, so a codec that looked inside this
    // one would hang the scan. It must not be offered even though its name fits.
    mkfifo((dir.Path() / "Data/pipe.fake").c_str(), 0600);
    FakeArchiveCodec codec("FAKE", ".fake");
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    files.SetSearchPath("Data", true);

    std::vector<std::string> found;
    for (const SERIALIZE::GVArchiveStorage& storage : files.GetArchiveStorages())
    {
        found.push_back(storage.Path);
        EXPECT_EQ(&codec, storage.Codec);
    }
    // b.fake was created before a.fake, so the order comes from sorting and not from the disk. The
    // link to a file counts as an archive; only links to folders are left alone.
    const std::vector<std::string> expected = {"Data\\a.fake", "Data\\b.fake", "Data\\sub\\deeper\\c.fake",
                                               "Data\\sub\\link.fake"};
    EXPECT_EQ(expected, found);
    const std::vector<std::string> offered = {"Data\\a.fake", "Data\\b.fake", "Data\\readme.txt",
                                              "Data\\sub\\deeper\\c.fake", "Data\\sub\\link.fake"};
    EXPECT_EQ(offered, codec.Offered);
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\sub\\deeper\\c.fake storage founded. Archive type: FAKE"));

    // Without recursion only the folder's own files are offered; scans add up.
    files.ScanFolder("Data\\sub\\deeper", false);
    // The first scan gave four storages, and this one adds c.fake again. A second scan neither
    // clears the list nor drops duplicates.
    EXPECT_EQ(5u, files.GetArchiveStorages().size());
}

TEST(GVFilesManager, RegistersACodecNameOnceAndOffersFilesInRegistrationOrder)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/pack.fake", "");
    FakeArchiveCodec first("ZIP", ".fake");
    FakeArchiveCodec sameName("ZIP", ".fake");
    FakeArchiveCodec second("IMP", ".fake");
    // Present but empty, while the second codec has text under the same key. This shows that the
    // search stops at the first codec that has the member, whatever its size.
    first.Members["Data\\pack.fake|x.txt"] = "";
    second.Members["Data\\pack.fake|x.txt"] = "second";
    second.Members["Data\\pack.fake|y.txt"] = "only second";
    GVFilesManager files;
    EXPECT_TRUE(files.RegisterArchiveCodec(&first));
    EXPECT_FALSE(files.RegisterArchiveCodec(&sameName));
    EXPECT_TRUE(files.RegisterArchiveCodec(&second));
    EXPECT_EQ(1, CountInLog(log, "Archive codec ZIP was already registered."));
    files.SetSearchPath("Data", true);
    EXPECT_TRUE(sameName.Offered.empty());
    // There is one file but two storages, since the file is offered to each registered codec and
    // both accept it. Their order decides which is searched first.
    ASSERT_EQ(2u, files.GetArchiveStorages().size());
    EXPECT_EQ(&first, files.GetArchiveStorages()[0].Codec);
    EXPECT_EQ(&second, files.GetArchiveStorages()[1].Codec);

    // An empty member is found (and wins), a member the first codec lacks comes
    // from the next storage.
    std::unique_ptr<GVFile> empty(files.OpenFile("x.txt", GV_FILE_READ));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->FileSize);
    EXPECT_TRUE(empty->IsEOF());
    EXPECT_EQ("only second", OpenAndRead(files, "y.txt"));
}

TEST(GVFilesManager, ReleaseForgetsEverythingAndDumpNamesTheCodecs)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/pack.fake", "");
    FakeArchiveCodec codec("FAKE", ".fake");
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    files.SetSearchPath("Data", true);
    files.Dump();
    EXPECT_EQ(1, CountInLog(log, "SERIALIZE::GVFilesManager: Search path - Data\\"));
    EXPECT_EQ(1, CountInLog(log, "SERIALIZE::GVArchiveCodec: Codec name - FAKE"));
    files.Release();
    EXPECT_EQ("", files.GetSearchPath());
    EXPECT_TRUE(files.GetArchiveStorages().empty());
    // The same name would be refused while it is still registered, so success here shows that
    // Release emptied the codec list too.
    EXPECT_TRUE(files.RegisterArchiveCodec(&codec));
}

// An empty folder is the working directory, never the file system's root.
TEST(GVFilesManager, AnEmptySearchPathScansTheWorkingDirectory)
{
    TempWorkingDirectory dir;
    dir.WriteFile("pack.fake", "");
    FakeArchiveCodec codec("FAKE", ".fake");
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    // The path must stay empty: a separator added to it would turn it into the root. The scanned
    // file is therefore offered as pack.fake, with no folder in front.
    files.SetSearchPath("", false);
    EXPECT_EQ("", files.GetSearchPath());
    const std::vector<std::string> offered = {"pack.fake"};
    EXPECT_EQ(offered, codec.Offered);
}

// The reason of a failed save belongs to the copy it was to write: the data
// folder's while it can be written. A full disk is a file size limit.
TEST(GVFilesManagerSaveFile, AFailureNamesTheCopyItWasToWrite)
{
    struct Case
    {
        std::string name;
        bool temporaryIsAFolder, fullDisk;
        int error;
        std::string failedName;
    };
    // EFBIG is what a write past a file size limit reports, where a disk that is really full would
    // give ENOSPC. The failed name is the final file in the data folder, not its temporary.
    const Case cases[] = {
        {"a folder where the temporary goes", true, false, EISDIR, "Data\\Scores.dat"},
        {"the disk is full", false, true, EFBIG, "Data\\Scores.dat"},
        {"saved", false, false, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        std::filesystem::create_directories(dir.Path() / "Data");
        if (c.temporaryIsAFolder)
            std::filesystem::create_directories(dir.Path() / "Data/Scores.dat.tmp");
        const auto save = [&c] {
            GVString failed;
            // The last argument receives the name of the copy that could not be written and stays
            // empty after a successful save.
            const int error = GVFilesManager::SaveFile("Data\\", "Scores.dat", "scores", 6, &failed);
            return error == c.error && failed == c.failedName ? 1 : 0;
        };
        EXPECT_EQ(1, c.fullDisk ? RunOnAFullDisk(save, 0) : save());
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Scores.dat")) << "the other place is never tried";
        EXPECT_EQ(c.error == 0 ? "scores" : "", dir.ReadFile("Data/Scores.dat"));
    }
}

namespace
{
// What a copy of a saved file is found as: missing, whole, whole but damaged
// (its reader tells the files manager so), there but unreadable, or a link to
// a file outside the game folder.
enum class Copy
{
    Absent,
    Whole,
    Damaged,
    Unreadable,
    Link,
};

// One row of the table: a label and the state of the two folders, followed by what reading and
// then saving must give.
struct FolderState
{
    const char* name;
    bool dataWritable;
    Copy data, working;
    // What the one reader gives ("" for nothing) and the copy it passed over.
    std::string read, passedOver;
    // After a save of "new": each place ("-" when absent), and the copies kept
    // aside beside them (path in the game folder, bytes).
    std::string dataAfter, workingAfter;
    // Listed in sorted order, since the comparison is with the sorted result of Kept: Data/ comes
    // before profiles.dat.
    std::vector<std::pair<std::string, std::string>> kept;
};

// While Data can be written its copy is read first; when it is read-only the working folder's
// comes first. An unreadable copy is passed over and named, but a damaged one is still returned,
// as only its reader can tell. In "an unreadable other copy" no name is expected, because the
// reader stopped at the good copy before reaching it. In "read-only, an unreadable data folder's
// copy" nothing is kept aside, since a file cannot be renamed inside a read-only folder.
const FolderState kFolderStates[] = {
    {"nothing yet", true, Copy::Absent, Copy::Absent, "", "", "new", "-", {}},
    {"the data folder's copy", true, Copy::Whole, Copy::Absent, "data", "", "new", "-", {}},
    {"the working folder's copy", true, Copy::Absent, Copy::Whole, "working", "", "new", "-", {}},
    {"both copies", true, Copy::Whole, Copy::Whole, "data", "", "new", "-",
     {{"profiles.dat.unread", "working"}}},
    {"a damaged copy", true, Copy::Damaged, Copy::Absent, "data damaged", "", "new", "-",
     {{"Data/profiles.dat.damaged", "data damaged"}}},
    {"a damaged copy and the other", true, Copy::Damaged, Copy::Whole, "data damaged", "", "new", "-",
     {{"Data/profiles.dat.damaged", "data damaged"}, {"profiles.dat.unread", "working"}}},
    {"an unreadable copy", true, Copy::Unreadable, Copy::Absent, "", "Data\\profiles.dat", "new", "-",
     {{"Data/profiles.dat.unread", "data"}}},
    {"an unreadable copy and the other", true, Copy::Unreadable, Copy::Whole, "working", "Data\\profiles.dat",
     "new", "-", {{"Data/profiles.dat.unread", "data"}}},
    {"an unreadable other copy", true, Copy::Whole, Copy::Unreadable, "data", "", "new", "-",
     {{"profiles.dat.unread", "working"}}},
    {"a link", true, Copy::Link, Copy::Absent, "outside", "", "new", "-", {}},
    {"a link in the other place", true, Copy::Absent, Copy::Link, "outside", "", "new", "-", {}},
    {"read-only, the data folder's copy", false, Copy::Whole, Copy::Absent, "data", "", "data", "new", {}},
    {"read-only, both copies", false, Copy::Whole, Copy::Whole, "working", "", "data", "new", {}},
    {"read-only, an unreadable copy", false, Copy::Absent, Copy::Unreadable, "", "profiles.dat", "-", "new",
     {{"profiles.dat.unread", "working"}}},
    {"read-only, an unreadable data folder's copy", false, Copy::Unreadable, Copy::Absent, "",
     "Data\\profiles.dat", "data", "new", {}},
    {"read-only, a link", false, Copy::Whole, Copy::Link, "outside", "", "data", "new", {}},
};

void Plant(const std::filesystem::path& path, Copy copy, const std::string& bytes,
           const std::filesystem::path& outside)
{
    namespace fs = std::filesystem;
    if (copy == Copy::Absent)
        return;
    if (copy == Copy::Link)
    {
        // The outside path is used only here. The link must survive neither as a way to write
        // outside nor as a copy kept aside.
        fs::create_symlink(outside, path);
        return;
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the permissions are taken away. The added word is what the test's reader looks for to
    // call a copy damaged.
    std::ofstream(path, std::ios::binary) << (copy == Copy::Damaged ? bytes + " damaged" : bytes);
    // Nobody but the owner reads it; the owner does not either.
    if (copy == Copy::Unreadable)
        fs::permissions(path, fs::perms::none);
}

std::string Slurp(const std::filesystem::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as present and does not
    // give "-". An empty file gives an empty string.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return "-";
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The copies kept aside in the game folder and its data folder.
std::vector<std::pair<std::string, std::string>> Kept(const std::filesystem::path& game)
{
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* folder : {"Data/", ""})
        for (const auto& entry : std::filesystem::directory_iterator(game / folder))
        {
            const std::string name = entry.path().filename().string();
            // The dot at the end of the prefix leaves out profiles.dat itself. The .beside file is
            // a record and not a kept copy, and the test checks it separately.
            if (name.rfind("profiles.dat.", 0) == 0 && name != "profiles.dat.beside")
                kept.emplace_back(folder + name, Slurp(entry.path()));
        }
    // directory_iterator gives entries in no fixed order.
    std::sort(kept.begin(), kept.end());
    return kept;
}
}

// The one reader and writer over every state the two folders may be in. The
// reader and the save run as another user, for whom a mode makes a file
// unreadable or a folder read-only; the two copies' times, in any order,
// change nothing.
TEST(GVFilesManagerSavedFiles, TheOneReaderAndWriterOverTheFoldersStates)
{
    namespace fs = std::filesystem;
    for (const int workingAhead : {-86400, 0, 86400})
        for (const FolderState& c : kFolderStates)
        {
            SCOPED_TRACE(std::string(c.name) + ", the working folder's copy " + std::to_string(workingAhead) +
                         " s ahead");
            TempWorkingDirectory dir;
            // The game runs one level down, so that "outside" lies beyond the game folder yet
            // still within the temporary directory.
            const fs::path game = dir.Path() / "game";
            const fs::path outside = dir.Path() / "outside";
            fs::create_directories(game / "Data");
            std::ofstream(outside) << "outside";
            Plant(game / "Data/profiles.dat", c.data, "data", outside);
            Plant(game / "profiles.dat", c.working, "working", outside);
            // Setting a time follows a link and would change the outside file, and it throws for a
            // missing one. Only two real files get times.
            if (c.data != Copy::Absent && c.data != Copy::Link && c.working != Copy::Absent && c.working != Copy::Link)
            {
                fs::last_write_time(game / "Data/profiles.dat", kNow);
                fs::last_write_time(game / "profiles.dat", kNow + std::chrono::seconds(workingAhead));
            }
            // The other user has to reach and write these folders. Mode 0555 on Data lets it list
            // and read there but not create, rename or delete.
            fs::permissions(dir.Path(), fs::perms::all);
            fs::permissions(game, fs::perms::all);
            fs::permissions(game / "Data", c.dataWritable ? fs::perms::all : fs::perms(0555));
            // The names given to the files manager are relative, so the game folder has to be the
            // working directory.
            fs::current_path(game);

            std::string outcome;
            const bool ran = RunAsAnotherUser(
                [] {
                    // The read, the note of damage and the save share one body, because what the
                    // save keeps aside depends on what was read before it.
                    GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", "profiles.dat", 100);
                    // ReadSavedFile returns damaged bytes like any others. The caller judges them
                    // and reports the host path, which turns the kept name from .unread into
                    // .damaged.
                    if (read.Bytes.find("damaged") != std::string::npos)
                        GVFilesManager::NoteDamaged(read.HostPath);
                    const int error = GVFilesManager::SaveFile("Data\\", "profiles.dat", "new", 3);
                    return read.Bytes + "|" + read.UnreadableName + "|" + std::strerror(error);
                },
                outcome);
            // The folder and its permissions are restored before the assertion, since a failed
            // ASSERT_TRUE leaves the test at once.
            fs::current_path(dir.Path());
            fs::permissions(game / "Data", fs::perms::owner_all);
            ASSERT_TRUE(ran);
            // For "an unreadable copy and the other" this is working|Data\profiles.dat| followed
            // by the text for error 0. The save must succeed in every state.
            EXPECT_EQ(c.read + "|" + c.passedOver + "|" + std::strerror(0), outcome);
            EXPECT_EQ(c.dataAfter, Slurp(game / "Data/profiles.dat"));
            EXPECT_EQ(c.workingAfter, Slurp(game / "profiles.dat"));
            EXPECT_EQ(c.kept, Kept(game));
            // The record is expected in each read-only row, even where Data held no copy, and in
            // no writable one.
            EXPECT_EQ(!c.dataWritable, fs::exists(game / "profiles.dat.beside"))
                << "a save beside the data folder's copy leaves its record";
            EXPECT_EQ("outside", Slurp(outside)) << "nothing outside the game folder changes";
            EXPECT_FALSE(fs::exists(game / "Data/profiles.dat.tmp"));
            EXPECT_FALSE(fs::exists(game / "profiles.dat.tmp"));
        }
}

// The same reader finds the profiles and levels through OpenFile, and passes
// over a copy it cannot open to the next one.
TEST(GVFilesManagerSavedFiles, OpenFileReadsTheCopySavesLandInAndNamesOneItCannotRead)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/Levels/relax_01.lvl", "data folder");
    dir.WriteFile("Levels/relax_01.lvl", "working folder");
    SetAge(dir, "Levels/relax_01.lvl", -86400);
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    EXPECT_EQ("data folder", OpenAndRead(files, "Levels\\relax_01.lvl"));

    std::filesystem::remove(dir.Path() / "Data/Levels/relax_01.lvl");
    // A folder now has the file's name, so the first place holds something that exists but cannot
    // be read as a file.
    std::filesystem::create_directories(dir.Path() / "Data/Levels/relax_01.lvl");
    GVString unreadable;
    std::unique_ptr<GVFile> file(files.OpenFile("Levels\\relax_01.lvl", GV_FILE_READ, &unreadable));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ("working folder", Contents(*file));
    // The caller learns which copy was passed over although the open succeeded with the other one,
    // and the log names it too.
    EXPECT_EQ("Data\\Levels\\relax_01.lvl", unreadable);
    EXPECT_EQ(1, CountInLog(log, "Error: Can't read file Data\\Levels\\relax_01.lvl: Is a directory."));
}

// A link or a stale file in the temporary's place is removed, never written
// through, and a dangling link creates nothing where it points.
TEST(GVFilesManagerSavedFiles, ASaveNeverWritesThroughWhatStandsInItsTemporarysPlace)
{
    namespace fs = std::filesystem;
    TempWorkingDirectory dir;
    fs::create_directories(dir.Path() / "game/Data");
    std::ofstream(dir.Path() / "outside") << "outside";
    // Three things stand where temporaries go: a link to a real file, a dangling link and a stale
    // file. Opening the first for writing would overwrite the outside file, and opening the second
    // would create nowhere.
    fs::create_symlink(dir.Path() / "outside", dir.Path() / "game/Data/profiles.dat.tmp");
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "game/Data/Scores.dat.tmp");
    std::ofstream(dir.Path() / "game/options.ini.tmp") << "cut short";
    fs::current_path(dir.Path() / "game");
    EXPECT_EQ(0, GVFilesManager::SaveFile("Data\\", "profiles.dat", "profiles", 8));
    EXPECT_EQ(0, GVFilesManager::SaveFile("Data\\", "Scores.dat", "scores", 6));
    EXPECT_EQ(0, GVFilesManager::SaveFile("", "options.ini", "options", 7));
    fs::current_path(dir.Path());
    EXPECT_EQ("outside", Slurp(dir.Path() / "outside"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "nowhere")));
    EXPECT_EQ("profiles", Slurp(dir.Path() / "game/Data/profiles.dat"));
    EXPECT_EQ("scores", Slurp(dir.Path() / "game/Data/Scores.dat"));
    EXPECT_EQ("options", Slurp(dir.Path() / "game/options.ini"));
    // exists alone follows links and would call a leftover dangling link absent, so the status of
    // the link itself is checked.
    for (const char* left : {"game/Data/profiles.dat.tmp", "game/Data/Scores.dat.tmp", "game/options.ini.tmp"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / left))) << left;
}

// No save waits for a copy kept aside: not with many kept, not when the
// damaged file has gone before the save.
TEST(GVFilesManagerSavedFiles, KeptCopiesNeverStopASave)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data");
    for (int start = 1; start <= 5; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        // Written by someone else since the last save: not read by this run.
        dir.WriteFile("Data/profiles.dat", "planted " + std::to_string(start));
        // From the second turn on this run has written the file itself, but the bytes there are no
        // longer its own. The planted copy is therefore moved aside, not overwritten.
        ASSERT_EQ(0, GVFilesManager::SaveFile("Data\\", "profiles.dat", "save", 4));
        dir.WriteFile("Data/Scores.dat", "damaged " + std::to_string(start));
        const GVFilesManager::SavedFile read = GVFilesManager::ReadSavedFile("Data\\", "Scores.dat", 100);
        // Without this note the bytes just read would simply be replaced. With it, the save keeps
        // them under .damaged first.
        GVFilesManager::NoteDamaged(read.HostPath);
        ASSERT_EQ(0, GVFilesManager::SaveFile("Data\\", "Scores.dat", "scores", 6));
    }
    // The first kept copy has no number and later ones end in their turn, so the fifth is
    // .unread.5. An earlier copy is never overwritten by a later one.
    EXPECT_EQ("planted 1", dir.ReadFile("Data/profiles.dat.unread"));
    EXPECT_EQ("planted 5", dir.ReadFile("Data/profiles.dat.unread.5"));
    EXPECT_EQ("damaged 1", dir.ReadFile("Data/Scores.dat.damaged"));
    EXPECT_EQ("damaged 5", dir.ReadFile("Data/Scores.dat.damaged.5"));
    EXPECT_EQ("save", dir.ReadFile("Data/profiles.dat"));
    EXPECT_EQ("scores", dir.ReadFile("Data/Scores.dat"));
    EXPECT_EQ(1, CountInLog(log, "The file Data\\profiles.dat, which the game did not read, is kept as "
                                 "Data\\profiles.dat.unread.3."));
    EXPECT_EQ(1, CountInLog(log, "The damaged file Data\\Scores.dat is kept as Data\\Scores.dat.damaged.2."));

    // The damaged file moved away by the player before the save.
    dir.WriteFile("Data/gone.dat", "damaged");
    // The note holds a path whose file is gone by the time of the save. With nothing left to move
    // aside, the save must still succeed and must leave the moved file alone.
    GVFilesManager::NoteDamaged(GVFilesManager::ReadSavedFile("Data\\", "gone.dat", 100).HostPath);
    std::filesystem::rename(dir.Path() / "Data/gone.dat", dir.Path() / "moved.dat");
    EXPECT_EQ(0, GVFilesManager::SaveFile("Data\\", "gone.dat", "whole", 5));
    EXPECT_EQ("whole", dir.ReadFile("Data/gone.dat"));
    EXPECT_EQ("damaged", dir.ReadFile("moved.dat"));
}
