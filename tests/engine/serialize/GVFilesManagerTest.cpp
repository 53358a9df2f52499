#include "engine/serialize/GVFilesManager.h"

#include "engine/serialize/GVArchiveCodec.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using SERIALIZE::GVFile;

namespace
{
// Accepts files whose name ends in its extension; its members are a fixed table
// (the archive's bytes are not read).
class FakeArchiveCodec final : public SERIALIZE::GVArchiveCodec
{
public:
    FakeArchiveCodec(const std::string& name, const std::string& extension) : m_Extension(extension)
    {
        Name = name;
    }
    void Release() override {}
    bool IsArchive(GVString path) override
    {
        Offered.push_back(path);
        return path.size() >= m_Extension.size() &&
               path.compare(path.size() - m_Extension.size(), m_Extension.size(), m_Extension) == 0;
    }
    unsigned char* ExtractFile(GVString archivePath, GVString memberName, int* size) override
    {
        Asked.push_back(archivePath + "|" + memberName);
        const auto member = Members.find(archivePath + "|" + memberName);
        if (member == Members.end())
            return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(member->second.size() + 1));
        std::memcpy(block, member->second.data(), member->second.size());
        *size = static_cast<int>(member->second.size());
        return block;
    }

    std::map<std::string, std::string> Members;
    std::vector<std::string> Offered;
    std::vector<std::string> Asked;

private:
    std::string m_Extension;
};

std::string Contents(GVFile& file)
{
    std::string bytes(static_cast<size_t>(file.FileSize), '\0');
    bytes.resize(static_cast<size_t>(file.Read(bytes.data(), file.FileSize)));
    return bytes;
}

std::string OpenAndRead(GVFilesManager& files, const std::string& name)
{
    std::unique_ptr<GVFile> file(files.OpenFile(name, GV_FILE_READ));
    if (!file)
        return "<null>";
    const std::string bytes = Contents(*file);
    file->Close();
    return bytes;
}

// A folder where the temporary file of the data folder's copy would go: the
// data folder refuses that one save, as a read-only one refuses them all.
void RefuseInDataFolder(const TempWorkingDirectory& dir, const std::string& name)
{
    std::filesystem::create_directories(dir.Path() / "Data" / (name + ".tmp"));
}

// One moment for every file of a test, so that two files of one age are as old.
const std::filesystem::file_time_type kNow = std::filesystem::file_time_type::clock::now();

// Writes the text through the files manager's write mode; whether it is in place.
bool Save(GVFilesManager& files, const std::string& name, const std::string& text)
{
    std::unique_ptr<GVFile> file(files.OpenFile(name, GV_FILE_WRITE));
    return file && file->Write(text.data(), static_cast<int>(text.size())) == 1 && file->Close() == 1;
}

void SetAge(const TempWorkingDirectory& dir, const std::string& name, int secondsAgo)
{
    std::filesystem::last_write_time(dir.Path() / name, kNow - std::chrono::seconds(secondsAgo));
}
}

TEST(GVFilesManager, DataFolderHidesWorkingDirectoryWhichHidesArchives)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/pack.fake", "");
    dir.WriteFile("Data/levels/level_01.lvl", "data folder");
    dir.WriteFile("levels/level_01.lvl", "working directory");
    // Not written later than the data folder's copy (a later one is read, as
    // a save the data folder refused).
    SetAge(dir, "levels/level_01.lvl", 60);
    FakeArchiveCodec codec("FAKE", ".fake");
    codec.Members["Data\\pack.fake|levels\\level_01.lvl"] = "archive";
    GVFilesManager files;
    ASSERT_TRUE(files.RegisterArchiveCodec(&codec));
    files.SetSearchPath("Data", true);

    EXPECT_EQ("data folder", OpenAndRead(files, "levels\\level_01.lvl"));
    std::filesystem::remove(dir.Path() / "Data/levels/level_01.lvl");
    EXPECT_EQ("working directory", OpenAndRead(files, "levels\\level_01.lvl"));
    std::filesystem::remove(dir.Path() / "levels/level_01.lvl");
    EXPECT_TRUE(codec.Asked.empty());
    std::unique_ptr<GVFile> member(files.OpenFile("levels\\level_01.lvl", GV_FILE_READ));
    ASSERT_NE(nullptr, member);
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
    files.SetSearchPath("blocker", false);
    EXPECT_EQ(nullptr, files.OpenFile("missing.png", GV_FILE_READ));
    EXPECT_EQ(1, CountInLog(log, "Can't open file missing.png."));
    EXPECT_EQ(nullptr, files.OpenFile("blocker\\out.dat", GV_FILE_WRITE));
    EXPECT_EQ(1, CountInLog(log, "<br>"));
}

TEST(GVFilesManager, WritesIntoTheDataFolderWhenItExistsElseTheWorkingDirectory)
{
    TempWorkingDirectory dir;
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    std::unique_ptr<GVFile> loose(files.OpenFile("Scores.dat", GV_FILE_WRITE));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(1, loose->WriteMode);
    loose->Write("1", 1);
    loose->Close();
    EXPECT_EQ("1", dir.ReadFile("Scores.dat"));

    std::filesystem::create_directory(dir.Path() / "Data");
    std::unique_ptr<GVFile> inData(files.OpenFile("Scores.dat", GV_FILE_WRITE));
    ASSERT_NE(nullptr, inData);
    inData->Write("2", 1);
    inData->Close();
    EXPECT_EQ("2", dir.ReadFile("Data/Scores.dat"));
    EXPECT_EQ("1", dir.ReadFile("Scores.dat"));
}

// The save a data folder refuses lands in the working folder, and the next
// start reads it there although the data folder still holds the older copy.
TEST(GVFilesManager, ASaveTheDataFolderRefusesIsReadBackFromTheWorkingFolder)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/profiles.dat", "old");
    SetAge(dir, "Data/profiles.dat", 60);
    RefuseInDataFolder(dir, "profiles.dat");
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    ASSERT_TRUE(Save(files, "profiles.dat", "new"));
    EXPECT_EQ("new", dir.ReadFile("profiles.dat"));
    EXPECT_EQ("old", dir.ReadFile("Data/profiles.dat"));

    GVFilesManager restarted;
    restarted.SetSearchPath("Data", false);
    EXPECT_EQ("new", OpenAndRead(restarted, "profiles.dat"));
    // Once the data folder takes a save again, its copy is the later one.
    std::filesystem::remove(dir.Path() / "Data/profiles.dat.tmp");
    ASSERT_TRUE(Save(restarted, "profiles.dat", "newer"));
    EXPECT_EQ("newer", OpenAndRead(restarted, "profiles.dat"));
    EXPECT_EQ("new", dir.ReadFile("profiles.dat"));
}

TEST(GVFilesManager, OfTwoCopiesOnDiskTheOneWrittenLaterIsRead)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/Levels/relax_01.lvl", "data folder");
    dir.WriteFile("Levels/relax_01.lvl", "working folder");
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    struct Case
    {
        int dataAge, workingAge;
        const char* read;
        const char* copy;
    };
    for (const Case& c : {Case{60, 30, "working folder", "Levels\\relax_01.lvl"},
                          Case{30, 60, "data folder", "Data\\Levels\\relax_01.lvl"},
                          Case{30, 30, "data folder", "Data\\Levels\\relax_01.lvl"}})
    {
        SCOPED_TRACE(std::to_string(c.dataAge) + " s and " + std::to_string(c.workingAge) + " s old");
        SetAge(dir, "Data/Levels/relax_01.lvl", c.dataAge);
        SetAge(dir, "Levels/relax_01.lvl", c.workingAge);
        EXPECT_EQ(c.read, OpenAndRead(files, "Levels\\relax_01.lvl"));
        EXPECT_EQ(c.copy, GVFilesManager::SavedCopy("Data\\", "Levels\\relax_01.lvl"));
    }
    // A later copy that cannot be read leaves the other one.
    std::filesystem::remove(dir.Path() / "Levels/relax_01.lvl");
    std::filesystem::create_directories(dir.Path() / "Levels/relax_01.lvl");
    EXPECT_EQ("data folder", OpenAndRead(files, "Levels\\relax_01.lvl"));
    std::filesystem::remove(dir.Path() / "Data/Levels/relax_01.lvl");
    EXPECT_EQ("Levels\\relax_01.lvl", GVFilesManager::SavedCopy("Data\\", "Levels\\relax_01.lvl"));
    EXPECT_EQ("Data\\gone.dat", GVFilesManager::SavedCopy("Data\\", "gone.dat")) << "neither is there";
}

// The working folder gets the data folder's sub-folder the file is in, and
// no other.
TEST(GVFilesManager, ASaveTheDataFolderRefusesMakesItsFolderInTheWorkingFolder)
{
    TempWorkingDirectory dir;
    std::filesystem::create_directories(dir.Path() / "Data/Levels");
    RefuseInDataFolder(dir, "Levels/relax_00.lvl");
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    ASSERT_TRUE(Save(files, "Levels\\relax_00.lvl", "level"));
    EXPECT_EQ("level", dir.ReadFile("Levels/relax_00.lvl"));
    EXPECT_EQ("level", OpenAndRead(files, "Levels\\relax_00.lvl"));

    dir.WriteFile("Data/Typo", "a file, not a folder");
    EXPECT_EQ(nullptr, files.OpenFile("Typo\\x.lvl", GV_FILE_WRITE));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Typo"));
}

// Tests run as root, which writes anywhere: the save runs as another user.
TEST(GVFilesManager, AReadOnlyDataFolderSendsTheSaveToTheWorkingFolderWhereTheNextStartReadsIt)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/profiles.dat", "old");
    SetAge(dir, "Data/profiles.dat", 60);
    const int saved = RunWithAReadOnlyFolder(dir.Path() / "Data", [] {
        GVFilesManager files;
        files.SetSearchPath("Data", false);
        return Save(files, "profiles.dat", "new") ? 1 : 0;
    });
    if (saved == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    ASSERT_EQ(1, saved);
    EXPECT_EQ("old", dir.ReadFile("Data/profiles.dat"));
    GVFilesManager restarted;
    restarted.SetSearchPath("Data", false);
    EXPECT_EQ("new", OpenAndRead(restarted, "profiles.dat"));

    // Neither folder can be written: no file, and errno says why.
    const int refused = RunWithAReadOnlyFolder(dir.Path(), [] {
        std::unique_ptr<GVFile> file(GVFilesManager::OpenForSaving("Data\\", "profiles.dat"));
        return file ? 0 : errno;
    });
    EXPECT_EQ(EACCES, refused);
    EXPECT_EQ("new", OpenAndRead(restarted, "profiles.dat"));
}

// A damaged file is kept under a new name each time, never over an earlier one.
TEST(GVFilesManager, ADamagedFileIsKeptBesideItselfUnderANewNameEachTime)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    dir.WriteFile("Data/profiles.dat", "damaged once");
    EXPECT_EQ("Data/profiles.dat.damaged", GVFilesManager::KeepDamagedCopy("Data/profiles.dat"));
    dir.WriteFile("Data/profiles.dat", "damaged twice");
    EXPECT_EQ("Data/profiles.dat.damaged.2", GVFilesManager::KeepDamagedCopy("Data/profiles.dat"));
    EXPECT_EQ("damaged once", dir.ReadFile("Data/profiles.dat.damaged"));
    EXPECT_EQ("damaged twice", dir.ReadFile("Data/profiles.dat.damaged.2"));
    EXPECT_EQ(2, CountInLog(log, "The damaged file Data\\profiles.dat is kept as Data\\profiles.dat.damaged"));
    EXPECT_EQ(1, CountInLog(log, "The damaged file Data\\profiles.dat is kept as Data\\profiles.dat.damaged.2."));
    // A save replaces the file's name; the kept copy keeps its bytes.
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    ASSERT_TRUE(Save(files, "profiles.dat", "whole"));
    EXPECT_EQ("damaged twice", dir.ReadFile("Data/profiles.dat.damaged.2"));

    EXPECT_EQ("", GVFilesManager::KeepDamagedCopy("Data/missing.dat"));
    EXPECT_EQ(1, CountInLog(log, "Error: The damaged file Data\\missing.dat could not be kept aside"));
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
    const std::string before = log.Page();
    EXPECT_TRUE(files.HasFile("in_data.txt"));
    EXPECT_TRUE(files.HasFile("loose.txt"));
    EXPECT_TRUE(files.HasFile("gui\\member.jpg"));
    EXPECT_FALSE(files.HasFile("gui\\missing.jpg"));
    EXPECT_FALSE(files.HasFile("Data")) << "a folder is not a file";
    EXPECT_EQ(before, log.Page());
}

// For the files written where the player's folder is, never in the data folder.
TEST(GVFilesManager, ADiskFileForWritingIsPutInPlaceOnlyByASuccessfulClose)
{
    TempWorkingDirectory dir;
    std::filesystem::create_directories(dir.Path() / "Data/ps");
    dir.WriteFile("Data/ps/PS_SNOW", "old");
    dir.WriteFile("Data/Data/ps/PS_SNOW", "decoy");
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    std::unique_ptr<GVFile> file(GVFilesManager::OpenDiskFileForWriting("Data\\ps\\PS_SNOW"));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(1, file->Write("new", 3));
    EXPECT_EQ("old", dir.ReadFile("Data/ps/PS_SNOW")) << "nothing is in place before the close";
    EXPECT_EQ(1, file->Close());
    EXPECT_EQ("new", dir.ReadFile("Data/ps/PS_SNOW"));
    EXPECT_EQ("decoy", dir.ReadFile("Data/Data/ps/PS_SNOW"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Data/ps/PS_SNOW.tmp"));

    std::filesystem::create_directories(dir.Path() / "Data/ps/PS_FOLDER");
    EXPECT_EQ(nullptr, GVFilesManager::OpenDiskFileForWriting("Data\\ps\\PS_FOLDER"));
    EXPECT_EQ(nullptr, GVFilesManager::OpenDiskFileForWriting("no_folder\\file"));
}

TEST(GVFilesManager, FindsANameWrittenInAnotherCaseWithBackslashes)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/gui/Button_Small.jpg", "jpeg");
    GVFilesManager files;
    files.SetSearchPath("data", true);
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
    std::filesystem::create_directory_symlink(dir.Path() / "Data", dir.Path() / "Data/sub/loop");
    std::filesystem::create_symlink(dir.Path() / "Data/a.fake", dir.Path() / "Data/sub/link.fake");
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
    const std::vector<std::string> expected = {"Data\\a.fake", "Data\\b.fake", "Data\\sub\\deeper\\c.fake",
                                               "Data\\sub\\link.fake"};
    EXPECT_EQ(expected, found);
    const std::vector<std::string> offered = {"Data\\a.fake", "Data\\b.fake", "Data\\readme.txt",
                                              "Data\\sub\\deeper\\c.fake", "Data\\sub\\link.fake"};
    EXPECT_EQ(offered, codec.Offered);
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\sub\\deeper\\c.fake storage founded. Archive type: FAKE"));

    // Without recursion only the folder's own files are offered; scans add up.
    files.ScanFolder("Data\\sub\\deeper", false);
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
    files.SetSearchPath("", false);
    EXPECT_EQ("", files.GetSearchPath());
    const std::vector<std::string> offered = {"pack.fake"};
    EXPECT_EQ(offered, codec.Offered);
}

// The reason of a failed save belongs to the copy tried last: the working
// folder's when the data folder refused to open the file, the data folder's
// when it opened it and the write failed there.
TEST(GVFilesManagerSaveFile, AFailureNamesTheCopyItsReasonBelongsTo)
{
    struct Case
    {
        std::string name;
        // What stands in each folder's temporary file's place.
        bool dataFolderRefuses, workingFolderRefuses, dataFolderFull;
        int error;
        std::string failedName;
    };
    const Case cases[] = {
        {"both refuse", true, true, false, EISDIR, "Scores.dat"},
        {"the data folder's disk is full", false, false, true, ENOSPC, "Data\\Scores.dat"},
        {"saved in the data folder", false, true, false, 0, ""},
        {"saved in the working folder", true, false, false, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        std::filesystem::create_directories(dir.Path() / "Data");
        if (c.dataFolderRefuses)
            std::filesystem::create_directories(dir.Path() / "Data/Scores.dat.tmp");
        if (c.workingFolderRefuses)
            std::filesystem::create_directories(dir.Path() / "Scores.dat.tmp");
        if (c.dataFolderFull)
        {
            if (!std::filesystem::exists("/dev/full"))
                GTEST_SKIP() << "no /dev/full to fill the disk with";
            std::filesystem::create_symlink("/dev/full", dir.Path() / "Data/Scores.dat.tmp");
        }
        GVString failed;
        EXPECT_EQ(GVFilesManager::SaveFile("Data\\", "Scores.dat", "scores", 6, &failed), c.error);
        EXPECT_EQ(failed, c.failedName);
    }
}
