/*
 * Checks the IMP codec on archives built in memory by ImpArchiveWriter and written to a temporary
 * working directory. The first tests call the codec directly for probing, extraction and the limit
 * on name length. The last one registers it with GVFilesManager and follows the order in which
 * sources are tried: a loose file first, then the archives, passing over a copy that fails its
 * checksum. Opened files are held by a pointer with FileCloser, which closes them before deleting
 * them.
 */
#include "engine/serialize/imp/GVImpArchiveCodec.h"

#include "engine/serialize/GVFilesManager.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/engine/serialize/imp/ImpTestData.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/support/imp/ImpArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using SERIALIZE::GVFile;
using SERIALIZE::GVImpArchiveCodec;
using Member = ImpArchiveWriter::Member;

namespace
{
void WriteArchive(const TempWorkingDirectory& dir, const std::string& path, const ImpArchiveWriter& writer)
{
    std::vector<uint8_t> bytes = writer.Build();
    dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Both members share one stream, so the level's bytes follow the 5000 of the button. With corrupt
// set, just the level gets a wrong checksum; the button stays readable in such an archive.
ImpArchiveWriter GameArchive(const std::string& level, bool corrupt = false)
{
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of("gui\\Button.jpg", ImpTestData::Random(5000, 3)));
    w.Members.push_back(Member::Of("Levels\\level_01.lvl", ImpTestData::Bytes(level)));
    w.Members.back().WrongCrc = corrupt;
    ImpArchiveWriter::Block block;
    block.Method = 2;
    block.Size = 2000;
    w.Streams.push_back({{0, 1}, {block}});
    return w;
}

// Expects a freshly opened file: the read must return the whole size in one call, which it could
// not do from a later position.
std::string Contents(GVFile* file)
{
    std::string bytes(static_cast<size_t>(file->GetFileSize()), '\0');
    EXPECT_EQ(file->GetFileSize(), file->Read(bytes.data(), file->GetFileSize()));
    return bytes;
}

// Lets unique_ptr close a file before it is deleted. A null pointer never reaches this deleter, so
// a failed open needs no check here.
struct FileCloser
{
    void operator()(GVFile* file) const
    {
        file->Close();
        delete file;
    }
};
} // namespace

TEST(GVImpArchiveCodec, ProbesAndExtractsLikeTheReader)
{
    TempWorkingDirectory dir;
    WriteArchive(dir, "pack.imp", GameArchive("level one"));
    // The text is longer than the 44 bytes an archive needs, so it is refused for its missing
    // magic and not for its length.
    dir.WriteFile("text.txt", "not an archive at all, but long enough to be read as one if it had the magic");
    GVImpArchiveCodec codec;
    EXPECT_EQ("IMP", codec.GetName());
    EXPECT_TRUE(codec.IsArchive("pack.imp"));
    EXPECT_TRUE(codec.IsArchive("PACK.IMP"));
    EXPECT_FALSE(codec.IsArchive("text.txt"));
    EXPECT_FALSE(codec.IsArchive("missing.imp"));

    int size = -1;
    unsigned char* block = codec.ExtractFile("pack.imp", "levels\\LEVEL_01.LVL", &size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ("level one", std::string(reinterpret_cast<char*>(block), static_cast<size_t>(size)));
    std::free(block);
    // Resetting the size to -1 shows that a failed extraction leaves the caller's value alone.
    size = -1;
    EXPECT_EQ(nullptr, codec.ExtractFile("pack.imp", "levels\\level_02.lvl", &size));
    EXPECT_EQ(-1, size);
}

TEST(GVImpArchiveCodec, RefusesNamesLongerThan255Characters)
{
    TempWorkingDirectory dir;
    // 250 letters, a backslash and the five characters of "a.txt" make 256, one above the limit.
    // The member really is in the archive, so the null result comes from the length of its name.
    const std::string longName = std::string(250, 'n') + "\\a.txt";
    ImpArchiveWriter w;
    w.Members.push_back(Member::Of(longName, ImpTestData::Bytes("deep")));
    w.Members.push_back(Member::Of(std::string(255, 'm'), ImpTestData::Bytes("edge")));
    w.Streams.push_back({{0, 1}, {ImpArchiveWriter::Block()}});
    WriteArchive(dir, "pack.imp", w);
    GVImpArchiveCodec codec;
    int size = 0;
    EXPECT_EQ(nullptr, codec.ExtractFile("pack.imp", longName, &size));
    // Exactly 255 characters still pass, and the upper-case spelling shows that long names are
    // matched without regard to case as well.
    unsigned char* block = codec.ExtractFile("pack.imp", std::string(255, 'M'), &size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(4, size);
    std::free(block);
    EXPECT_FALSE(codec.IsArchive(std::string(256, 'p')));
}

TEST(GVImpArchiveCodec, FilesManagerOpensImpMembers)
{
    LogCapture log;
    const TempWorkingDirectory& dir = log.Directory();
    std::filesystem::create_directories(dir.Path() / "Data" / "packs");
    // The first archive by name holds a corrupted copy: it must not win.
    WriteArchive(dir, "Data/packs/a.imp", GameArchive("corrupted", true));
    WriteArchive(dir, "Data/packs/b.imp", GameArchive("level one"));
    GVImpArchiveCodec codec;
    GVFilesManager files;
    // Registration comes before the search path is set, because the two archives are recognised,
    // and logged, during that call.
    ASSERT_TRUE(files.RegisterArchiveCodec(&codec));
    files.SetSearchPath("Data", true);
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\packs\\a.imp storage founded. Archive type: IMP"));
    EXPECT_EQ(1, CountInLog(log, "Archive Data\\packs\\b.imp storage founded. Archive type: IMP"));

    // The reader prints checksum failures to stderr. Exactly one such line shows that a.imp was
    // tried and rejected before b.imp delivered the level.
    testing::internal::CaptureStderr();
    std::unique_ptr<GVFile, FileCloser> level(files.OpenFile("Levels\\Level_01.lvl", GV_FILE_READ));
    EXPECT_EQ("File fails CRC error check\n", testing::internal::GetCapturedStderr());
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(0, level->DiskFile);
    EXPECT_EQ("level one", Contents(level.get()));

    std::unique_ptr<GVFile, FileCloser> button(files.OpenFile("gui\\button.jpg", GV_FILE_READ));
    ASSERT_NE(nullptr, button);
    // The generator gives the same bytes for the same size and seed, so the contents put in by
    // GameArchive can be made again here.
    std::vector<uint8_t> expected = ImpTestData::Random(5000, 3);
    EXPECT_EQ(std::string(expected.begin(), expected.end()), Contents(button.get()));

    // A loose file of the same name wins over the archives.
    dir.WriteFile("Data/Levels/level_01.lvl", "loose");
    std::unique_ptr<GVFile, FileCloser> loose(files.OpenFile("Levels\\level_01.lvl", GV_FILE_READ));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(1, loose->DiskFile);

    EXPECT_EQ(nullptr, files.OpenFile("Levels\\level_09.lvl", GV_FILE_READ));
    EXPECT_EQ(1, CountInLog(log, "Can't open file Levels\\level_09.lvl."));
}
