/*
 * Builds small zip archives in a temporary working directory and checks how the zip codec treats
 * them, first called directly and then through GVFilesManager. GameMembers supplies the shared
 * contents, WriteZipFixture packs them, and the damage cases edit the bytes of a good archive
 * before writing them to disk. Extract turns the codec's answer into a string, so tables of cases
 * can compare it. In the manager tests the codec is registered first, then the search path is set,
 * then files are opened. Tests that hold a LogCapture also count log lines, because how often
 * damage is reported matters as much as the result.
 */
#include "engine/serialize/zip/GVZipArchiveCodec.h"

#include "engine/serialize/GVFilesManager.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/engine/serialize/ZipFixture.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using SERIALIZE::GVFile;
using SERIALIZE::GVZipArchiveCodec;

namespace
{
// A run of one byte deflates to very little, so getting all 3000 bytes back shows that the
// unpacked size is used and not the packed one.
const std::string kButton(3000, 'b');
// This member is stored, so its 17 bytes stand unchanged in the archive and CorruptStoredMember
// can find them by searching for the text.
const std::string kLevel = "level one, stored";
const std::string kReadme = "read me, deflated and long enough to be compressed: read me, read me, read me";

// The names mix both separators and both letter cases, so a lookup has to ignore these differences
// on the archive's side as well as on the caller's.
std::vector<ZipFixtureMember> GameMembers()
{
    return {
        {"gui/Button.jpg", kButton, false},
        {"levels\\Level_01.lvl", kLevel, true},
        {"empty.txt", "", false},
        {"Readme.TXT", kReadme, false},
    };
}

// What ExtractFile gives for a name: the bytes, or "<null>".
std::string Extract(GVZipArchiveCodec& codec, const std::string& archive, const std::string& name)
{
    // If a block came back without its size being set, -1 would turn into a huge size_t below and
    // the string constructor would throw, so the mistake could not pass unnoticed.
    int size = -1;
    unsigned char* block = codec.ExtractFile(archive, name, &size);
    if (!block)
        return "<null>";
    // The length is given explicitly, so zero bytes survive and an empty member becomes "", which
    // stays distinct from "<null>".
    std::string bytes(reinterpret_cast<const char*>(block), static_cast<size_t>(size));
    // The block belongs to the caller and is released with free, so the codec has to allocate it
    // with malloc or a relative of it.
    std::free(block);
    return bytes;
}

// Counts the entries of /proc/self/fd, which exists on Linux. The iterator's own descriptor is
// counted too, but equally in every call, so two results can be compared for a leak.
int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
}

TEST(GVZipArchiveCodec, AcceptsOnlyZipArchives)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directory(dir.Path() / "Data");
    ASSERT_TRUE(WriteZipFixture("Data/pack.zip", GameMembers()));
    dir.WriteFile("Data/text.txt", "not an archive at all");
    dir.WriteFile("Data/empty.zip", "");
    // With the magic and 64 bytes in all, this file is long enough for the IMP probe, so it checks
    // that the zip codec does not claim an archive of the other format.
    dir.WriteFile("Data/pack.imp", std::string("IMP\n") + std::string(60, '\0'));
    GVZipArchiveCodec codec;
    EXPECT_EQ("ZIP", codec.GetName());
    EXPECT_TRUE(codec.IsArchive("Data\\pack.zip"));
    // Neither the folder nor the file is spelled this way on disk, so the codec has to resolve the
    // path without regard to case even on a case-sensitive file system.
    EXPECT_TRUE(codec.IsArchive("data\\PACK.ZIP"));
    EXPECT_FALSE(codec.IsArchive("Data\\text.txt"));
    EXPECT_FALSE(codec.IsArchive("Data\\empty.zip"));
    EXPECT_FALSE(codec.IsArchive("Data\\pack.imp"));
    EXPECT_FALSE(codec.IsArchive("Data\\missing.zip"));
    // A directory exists under this name but cannot be an archive, so existence alone must not
    // count.
    EXPECT_FALSE(codec.IsArchive("Data"));
    // The log page is searched for the line break markup, so a count of zero means that refusing a
    // file, even an empty one named .zip, writes nothing.
    EXPECT_EQ(0, CountInLog(log, "<br>"));
}

// The "<null>" rows fix the limits of the loose matching: a folder prefix such as "gui", a longer
// name that starts with a member's name, and the empty name all find nothing.
TEST(GVZipArchiveCodec, FindsMembersWhateverTheirCaseAndSeparators)
{
    TempWorkingDirectory dir;
    ASSERT_TRUE(WriteZipFixture("pack.zip", GameMembers()));
    GVZipArchiveCodec codec;
    struct Case
    {
        std::string Name;
        std::string Expected;
    };
    const Case cases[] = {
        {"gui\\Button.jpg", kButton},
        {"GUI\\button.JPG", kButton},
        {"gui/button.jpg", kButton},
        {"levels\\Level_01.lvl", kLevel},
        {"LEVELS/level_01.LVL", kLevel},
        {"readme.txt", kReadme},
        {"empty.txt", ""},
        {"gui", "<null>"},
        {"gui\\Button.jpg.bak", "<null>"},
        {"missing.png", "<null>"},
        {"", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Expected, Extract(codec, "pack.zip", c.Name)) << c.Name;
}

// A null block means failure, so an empty member needs a non-null block with size 0, which the
// caller still has to free.
TEST(GVZipArchiveCodec, AnEmptyMemberIsABlockOfNoBytes)
{
    TempWorkingDirectory dir;
    ASSERT_TRUE(WriteZipFixture("pack.zip", GameMembers()));
    GVZipArchiveCodec codec;
    int size = -1;
    unsigned char* block = codec.ExtractFile("pack.zip", "EMPTY.TXT", &size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, size);
    std::free(block);
}

// Each damaged copy differs from good.zip in one respect, and where its directory survives,
// another member is read as well to show that the damage stays confined to one member.
TEST(GVZipArchiveCodec, RefusesMembersThatFailTheirChecksumOrReadShort)
{
    TempWorkingDirectory dir;
    ASSERT_TRUE(WriteZipFixture("good.zip", GameMembers()));
    const std::string good = dir.ReadFile("good.zip");
    dir.WriteFile("crc.zip", CorruptStoredMember(good, kLevel));
    // The deflated data ends 10 bytes before the declared size, so a reader that trusted the
    // header would hand out bytes that were not filled.
    dir.WriteFile("short.zip", LengthenMember(good, "Readme.TXT", 10));
    // The stored member declares 20 bytes but holds 17, which covers the same shortage without
    // inflation.
    dir.WriteFile("short_stored.zip", LengthenMember(good, "levels\\Level_01.lvl", 3));
    // The end record lies in the half that is dropped, so no directory can be found, although the
    // first local headers are still there.
    dir.WriteFile("cut.zip", good.substr(0, good.size() / 2));
    GVZipArchiveCodec codec;
    // The count is taken after the fixtures are written and before the first extraction, so it
    // covers just the codec's own opens.
    const int descriptors = OpenDescriptors();
    EXPECT_EQ("<null>", Extract(codec, "crc.zip", "levels\\level_01.lvl"));
    EXPECT_EQ(kReadme, Extract(codec, "crc.zip", "readme.txt"));
    EXPECT_EQ("<null>", Extract(codec, "short.zip", "readme.txt"));
    EXPECT_EQ(kLevel, Extract(codec, "short.zip", "levels\\level_01.lvl"));
    EXPECT_EQ("<null>", Extract(codec, "short_stored.zip", "levels\\level_01.lvl"));
    EXPECT_FALSE(codec.IsArchive("cut.zip"));
    EXPECT_EQ("<null>", Extract(codec, "cut.zip", "gui\\button.jpg"));
    EXPECT_EQ("<null>", Extract(codec, "missing.zip", "gui\\button.jpg"));
    // Nothing stays open after a failure.
    EXPECT_EQ(descriptors, OpenDescriptors());
}

TEST(GVZipArchiveCodec, TurnsBackslashesIntoSlashes)
{
    EXPECT_EQ("items/Personages/animal_01", GVZipArchiveCodec::ToZipPath("items\\Personages\\animal_01"));
    EXPECT_EQ("a/b", GVZipArchiveCodec::ToZipPath("a/b"));
}

// Member names are looked up from the archive's own root: the archive lies in Data\packs, yet the
// level opens as Levels\level_01.LVL with no trace of that folder.
TEST(GVZipArchiveCodec, FilesManagerOpensMembersOfArchivesInSubFolders)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data/packs");
    ASSERT_TRUE(WriteZipFixture("Data/packs/game.zip", GameMembers()));
    // The manager is given this object's address, so the codec is declared before it and is
    // destroyed after it.
    GVZipArchiveCodec codec;
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    // The archives are listed by the time this returns, so the codec has to be registered
    // beforehand to be asked about them.
    files.SetSearchPath("Data", true);
    ASSERT_EQ(1u, files.GetArchiveStorages().size());
    EXPECT_EQ("Data\\packs\\game.zip", files.GetArchiveStorages()[0].Path);
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\packs\\game.zip storage founded. Archive type: ZIP"));

    std::unique_ptr<GVFile> file(files.OpenFile("Levels\\level_01.LVL", GV_FILE_READ));
    ASSERT_NE(nullptr, file);
    // DiskFile is 0 for a file served from an archive; a loose file on disk has 1.
    EXPECT_EQ(0, file->DiskFile);
    std::string bytes(static_cast<size_t>(file->FileSize), '\0');
    EXPECT_EQ(file->FileSize, file->Read(bytes.data(), file->FileSize));
    EXPECT_EQ(kLevel, bytes);
    EXPECT_TRUE(file->IsEOF());

    std::unique_ptr<GVFile> empty(files.OpenFile("empty.txt", GV_FILE_READ));
    ASSERT_NE(nullptr, empty);
    // An empty member opens as a file of size 0 and is not mistaken for a missing one, which would
    // have been logged.
    EXPECT_EQ(0, empty->FileSize);
    EXPECT_EQ(0, CountInLog(log, "Can't open file"));
}

// Both archives hold the level, but the copy in a.zip fails its checksum. The manager has to treat
// that as "not here" and go on to b.zip instead of giving up.
TEST(GVZipArchiveCodec, FilesManagerSkipsACorruptMemberForTheNextArchive)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data");
    ASSERT_TRUE(WriteZipFixture("Data/b.zip", GameMembers()));
    const std::string good = dir.ReadFile("Data/b.zip");
    dir.WriteFile("Data/a.zip", CorruptStoredMember(good, kLevel));
    GVZipArchiveCodec codec;
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    files.SetSearchPath("Data", true);
    ASSERT_EQ(2u, files.GetArchiveStorages().size());

    std::unique_ptr<GVFile> file(files.OpenFile("levels\\level_01.lvl", GV_FILE_READ));
    ASSERT_NE(nullptr, file);
    std::string bytes(static_cast<size_t>(file->FileSize), '\0');
    file->Read(bytes.data(), file->FileSize);
    EXPECT_EQ(kLevel, bytes);

    // With b.zip gone, the corrupt copy is the remaining candidate, so the open must fail. The
    // manager still lists b.zip, since the search path is not set again.
    std::filesystem::remove(dir.Path() / "Data/b.zip");
    EXPECT_EQ(nullptr, files.OpenFile("levels\\level_01.lvl", GV_FILE_READ));
    // One line in total: the earlier open, which fell back to the intact copy, must not have
    // logged a failure.
    EXPECT_EQ(1, CountInLog(log, "Can't open file levels\\level_01.lvl."));
}

namespace
{
// The archive's bytes with count bytes from offset replaced by zeros.
std::string Overwritten(std::string archive, size_t offset, size_t count)
{
    for (size_t i = offset; i < offset + count && i < archive.size(); ++i)
        archive[i] = '\0';
    return archive;
}

// The archive must hold an end record. The search runs from the back because that record comes
// last, so an equal byte sequence in member data is not taken for it. The top byte is widened
// before its shift, since a value of 128 or more shifted by 24 would not fit an int.
size_t DirectoryStart(const std::string& archive)
{
    // The end record's offset field (bytes 16..19) points at the directory.
    const size_t end = archive.rfind(std::string("PK\x05\x06", 4));
    return static_cast<unsigned char>(archive[end + 16]) | static_cast<unsigned char>(archive[end + 17]) << 8 |
           static_cast<unsigned char>(archive[end + 18]) << 16 |
           static_cast<size_t>(static_cast<unsigned char>(archive[end + 19])) << 24;
}
}

TEST(GVZipArchiveCodec, ADamagedArchiveIsLoggedOnceWithItsNameAndReasonAndItsWholeMembersStayReadable)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    ASSERT_TRUE(WriteZipFixture("good.zip", GameMembers()));
    const std::string good = dir.ReadFile("good.zip");
    const size_t directory = DirectoryStart(good);
    struct Case
    {
        const char* file;
        std::string bytes;
        // What IsArchive must return: true as long as the end record can be found, even if the
        // directory or a member is damaged.
        bool opens;
        const char* line; // the one log line
        std::string readable; // a member that must still come out whole, or empty
    };
    // The cases go from the outside in: no end record by truncation, no end record by wiping, an
    // intact end record whose first directory entry has lost its 46 fixed bytes, and an intact
    // directory with one bad member. Just the last one leaves other members to read.
    const Case cases[] = {
        {"cut.zip", good.substr(0, good.size() / 2), false,
         "Archive cut.zip can't be read whole: its directory is missing (the file is cut short or overwritten at "
         "its end).",
         ""},
        {"tail.zip", Overwritten(good, directory, good.size() - directory), false,
         "Archive tail.zip can't be read whole: its directory is missing (the file is cut short or overwritten at "
         "its end).",
         ""},
        {"records.zip", Overwritten(good, directory, 46), true,
         "Archive records.zip can't be read whole: its directory is damaged after 0 members.", ""},
        {"member.zip", CorruptStoredMember(good, kLevel), true,
         "Archive member.zip can't be read whole: member levels\\level_01.lvl does not read back whole.", kReadme},
    };
    GVZipArchiveCodec codec;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        dir.WriteFile(c.file, c.bytes);
        EXPECT_EQ(c.opens, codec.IsArchive(c.file));
        // Repeating the failed extraction shows that the codec remembers what it has reported;
        // without that, member.zip would be logged three times.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ("<null>", Extract(codec, c.file, "levels\\level_01.lvl"));
        if (!c.readable.empty())
        {
            EXPECT_EQ(kReadme, Extract(codec, c.file, "readme.txt"));
            EXPECT_EQ(kButton, Extract(codec, c.file, "gui\\button.jpg"));
        }
        EXPECT_EQ(1, CountInLog(log, c.line));
        // The line above is matched in full, while this shorter text also catches a second report
        // that gives another reason for the same archive.
        EXPECT_EQ(1, CountInLog(log, std::string("Archive ") + c.file));
    }
    // Files that are no zip archive at all are passed over in silence.
    dir.WriteFile("other.bin", std::string(4096, 'x'));
    EXPECT_FALSE(codec.IsArchive("other.bin"));
    EXPECT_EQ(0, CountInLog(log, "other.bin"));
}

// One codec object is used throughout, so whatever it keeps about pack.zip has to be dropped when
// the file changes, without a new IsArchive call.
TEST(GVZipArchiveCodec, ARewrittenArchiveIsIndexedAgain)
{
    TempWorkingDirectory dir;
    ASSERT_TRUE(WriteZipFixture("pack.zip", {{"a.txt", "first", true}, {"b.txt", "gone later", true}}));
    GVZipArchiveCodec codec;
    ASSERT_TRUE(codec.IsArchive("pack.zip"));
    EXPECT_EQ("first", Extract(codec, "pack.zip", "A.TXT"));
    EXPECT_EQ("gone later", Extract(codec, "pack.zip", "b.txt"));
    // The new archive puts c.txt first, so a.txt lies at another offset and is now deflated; an
    // index kept from the old file would read the wrong bytes.
    ASSERT_TRUE(WriteZipFixture("pack.zip", {{"c.txt", "new member", true}, {"a.txt", "second version", false}}));
    EXPECT_EQ("second version", Extract(codec, "pack.zip", "a.txt"));
    EXPECT_EQ("new member", Extract(codec, "pack.zip", "c.txt"));
    EXPECT_EQ("<null>", Extract(codec, "pack.zip", "b.txt"));
}

TEST(GVZipArchiveCodec, FilesManagerReadsWhatADamagedArchiveStillHoldsAndNamesTheArchiveOnce)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data");
    ASSERT_TRUE(WriteZipFixture("Data/game.zip", GameMembers()));
    dir.WriteFile("Data/game.zip", CorruptStoredMember(dir.ReadFile("Data/game.zip"), kLevel));
    GVZipArchiveCodec codec;
    GVFilesManager files;
    files.RegisterArchiveCodec(&codec);
    files.SetSearchPath("Data", true);
    std::unique_ptr<GVFile> readme(files.OpenFile("readme.txt", GV_FILE_READ));
    ASSERT_NE(nullptr, readme);
    // The manager reports each of the three failed opens, while the codec names the damaged
    // archive once. The two counts below keep these rules apart.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, files.OpenFile("levels\\level_01.lvl", GV_FILE_READ));
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\game.zip can't be read whole"));
    EXPECT_EQ(3, CountInLog(log, "Can't open file levels\\level_01.lvl."));
}
