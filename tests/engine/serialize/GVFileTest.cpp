/*
 * Checks the file object, which stands either for a file on disk or for an image held in memory.
 * Memory images are built by MemoryFile; disk files are opened through a files manager inside a
 * temporary directory. What is written goes to a temporary file first and takes its final name at
 * the close, so the write tests look at the directory and at what Close and GetError answer. Two
 * tests drive a writer through trouble: one makes its writes fail, the other kills it in the
 * middle of its saves.
 */
#include "engine/serialize/GVFile.h"

#include "engine/serialize/GVFilesManager.h"
#include "tests/engine/serialize/SerializeTestSupport.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using SERIALIZE::GVFile;

namespace
{
const char kTenBytes[] = "0123456789";

std::unique_ptr<GVFile> MemoryFile(const std::string& bytes)
{
    // The spare byte keeps the request above zero for an empty image, since malloc(0) may return
    // null and the empty image is expected to have a pointer.
    auto* block = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    std::memcpy(block, bytes.data(), bytes.size());
    auto file = std::make_unique<GVFile>();
    file->AttachImage(block, static_cast<int>(bytes.size()));
    return file;
}

// One row of the table: the position is set to StartPos, Seek gets Origin and Offset and must
// answer ExpectPos, then Read asks for Count bytes and IsEOF is asked last.
struct MemoryCase
{
    int StartPos;
    int Origin;
    int Offset;
    // A memory image takes a position outside its bytes as it is: 25 and -3 are kept on 10 bytes.
    // From the end the offset is subtracted, so 3 gives 7 and -6 gives 16. A sum too large for an
    // int stops at INT_MAX, and an unknown origin such as 99 leaves the position alone.
    int ExpectPos;
    // A count beyond the bytes left is cut: 5 bytes asked at position 8 give "89". A count of 0 or
    // -1 reads nothing.
    int Count;
    std::string ExpectRead;
    // The end means a position at or past the size after the read. Reading 3 bytes from 6 stops at
    // 9 of 10, so it is not reached; a negative position reads nothing and is not the end either.
    bool ExpectEOF;
};

// Seek, then Read on a 10-byte image.
const MemoryCase kMemoryCases[] = {
    {0, GV_SEEK_SET, 8, 8, 5, "89", true},
    {0, GV_SEEK_END, 3, 7, 5, "789", true},
    {4, GV_SEEK_CUR, 2, 6, 3, "678", false},
    {4, GV_SEEK_CUR, -4, 0, 10, kTenBytes, true},
    {0, GV_SEEK_SET, 10, 10, 1, "", true},
    {0, GV_SEEK_SET, 25, 25, 4, "", true},
    {0, GV_SEEK_SET, -3, -3, 4, "", false},
    {0, GV_SEEK_END, -6, 16, 4, "", true},
    {3, 99, 5, 3, 2, "34", false},
    {0, GV_SEEK_SET, INT_MAX, INT_MAX, 4, "", true},
    {INT_MAX, GV_SEEK_CUR, INT_MAX, INT_MAX, 4, "", true},
    {0, GV_SEEK_END, INT_MIN, INT_MAX, 4, "", true},
    {2, GV_SEEK_SET, 2, 2, -1, "", false},
    {2, GV_SEEK_SET, 2, 2, 0, "", false},
};

std::string ReadAll(GVFile& file, int count)
{
    // The buffer is filled with marks and is eight bytes longer than the count, so the eight bytes
    // right after the data read exist even when the read is full. A negative count is treated as
    // no room.
    std::string buffer(static_cast<size_t>(count > 0 ? count : 0) + 8, '#');
    const int read = file.Read(buffer.data(), count);
    // The rest of the buffer is never touched.
    EXPECT_EQ(std::string(8, '#'), buffer.substr(static_cast<size_t>(read > 0 ? read : 0), 8));
    return buffer.substr(0, static_cast<size_t>(read > 0 ? read : 0));
}

GVFile* OpenForWriting(GVFilesManager& files, const std::string& name)
{
    return files.OpenFile(name, GV_FILE_WRITE);
}
}

TEST(GVFile, MemoryImageSeeksAndReadsWithinItsImage)
{
    for (const MemoryCase& c : kMemoryCases)
    {
        SCOPED_TRACE("start " + std::to_string(c.StartPos) + " origin " + std::to_string(c.Origin) + " offset " +
                     std::to_string(c.Offset) + " count " + std::to_string(c.Count));
        auto file = MemoryFile(kTenBytes);
        // The position is set directly, so that a case can start at INT_MAX without using the Seek
        // it is about to check.
        file->FilePos = c.StartPos;
        EXPECT_EQ(c.ExpectPos, file->Seek(c.Origin, c.Offset));
        const int before = file->FilePos;
        const std::string read = ReadAll(*file, c.Count);
        EXPECT_EQ(c.ExpectRead, read);
        // The position moves by the bytes really read and not by the count asked for, so a short
        // or refused read cannot push it further.
        EXPECT_EQ(before + static_cast<int>(read.size()), file->FilePos);
        EXPECT_EQ(c.ExpectEOF, file->IsEOF());
    }
}

TEST(GVFile, EmptyMemoryImageIsAtItsEnd)
{
    auto file = MemoryFile("");
    EXPECT_TRUE(file->IsEOF());
    EXPECT_EQ("", ReadAll(*file, 4));
    EXPECT_NE(nullptr, file->GetMemPtr());
}

TEST(GVFile, WithoutStreamOrImageSeekIsZeroAndItIsAtItsEnd)
{
    GVFile memory;
    EXPECT_EQ(0, memory.Seek(GV_SEEK_SET, 5));
    EXPECT_TRUE(memory.IsEOF());
    GVFile disk;
    // Setting the flag by hand makes a disk file without a stream, which has to answer like the
    // memory file without an image above.
    disk.DiskFile = 1;
    EXPECT_EQ(0, disk.Seek(GV_SEEK_SET, 5));
    EXPECT_TRUE(disk.IsEOF());
    char byte = 0;
    EXPECT_EQ(0, disk.Read(&byte, 1));
}

TEST(GVFile, DiskFileIsAtItsEndOnlyAfterAReadHitsTheEnd)
{
    TempWorkingDirectory dir;
    dir.WriteFile("six.bin", "abcdef");
    GVFilesManager files;
    std::unique_ptr<GVFile> file(files.OpenFile("six.bin", GV_FILE_READ));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(1, file->DiskFile);
    EXPECT_EQ(0, file->WriteMode);
    EXPECT_EQ(6, file->FileSize);
    EXPECT_EQ("abcdef", ReadAll(*file, 6));
    // Reading exactly the six bytes is not the end yet; as with feof in the C library, a read has
    // to run into it. A memory image differs, being at its end as soon as the position reaches its
    // size.
    EXPECT_FALSE(file->IsEOF());
    EXPECT_EQ("", ReadAll(*file, 1));
    EXPECT_TRUE(file->IsEOF());
    file->Close();
}

TEST(GVFile, DiskFileSeeksFromEachOrigin)
{
    TempWorkingDirectory dir;
    dir.WriteFile("ten.bin", kTenBytes);
    GVFilesManager files;
    std::unique_ptr<GVFile> file(files.OpenFile("ten.bin", GV_FILE_READ));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(4, file->Seek(GV_SEEK_SET, 4));
    EXPECT_EQ(6, file->Seek(GV_SEEK_CUR, 2));
    // 7 is not a known origin, so the position stays at 6.
    EXPECT_EQ(6, file->Seek(7, 1));
    // On a disk file the offset from the end is added, so -3 leads to 7 of 10. A memory image
    // subtracts it and needs 3 for the same place, so code that handles both kinds must mind the
    // sign.
    EXPECT_EQ(7, file->Seek(GV_SEEK_END, -3));
    EXPECT_EQ("789", ReadAll(*file, 5));
    // A failed move keeps the position.
    EXPECT_EQ(10, file->Seek(GV_SEEK_SET, -20));
}

TEST(GVFile, WriteGoesOnlyToADiskFileOpenedForWriting)
{
    TempWorkingDirectory dir;
    dir.WriteFile("read.bin", "old");
    GVFilesManager files;
    std::unique_ptr<GVFile> reading(files.OpenFile("read.bin", GV_FILE_READ));
    ASSERT_NE(nullptr, reading);
    EXPECT_EQ(0, reading->Write("new", 3));
    reading->Close();
    EXPECT_EQ("old", dir.ReadFile("read.bin"));

    auto memory = MemoryFile(kTenBytes);
    EXPECT_EQ(0, memory->Write("xy", 2));
    EXPECT_EQ(kTenBytes, ReadAll(*memory, 10));

    std::unique_ptr<GVFile> writing(OpenForWriting(files, "new.bin"));
    ASSERT_NE(nullptr, writing);
    EXPECT_EQ(1, writing->Write("abc", 3));
    // A count of -1 or 0 is refused without harm to the stream: the next write lands right after
    // "abc".
    EXPECT_EQ(0, writing->Write("zzz", -1));
    EXPECT_EQ(0, writing->Write("zzz", 0));
    EXPECT_EQ(1, writing->Write("de", 2));
    writing->Close();
    EXPECT_EQ("abcde", dir.ReadFile("new.bin"));
}

TEST(GVFile, ReplacesTheFileOnlyWhenClosedAndLeavesNoTemporaryFile)
{
    TempWorkingDirectory dir;
    dir.WriteFile("profiles.dat", "old progress");
    GVFilesManager files;
    // Read first, as the game reads its files: a copy not read is kept aside.
    ASSERT_EQ("old progress", GVFilesManager::ReadSavedFile("", "profiles.dat", 100).Bytes);
    std::unique_ptr<GVFile> file(OpenForWriting(files, "profiles.dat"));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(1, file->Write("new progress", 12));
    // The new bytes are still in the temporary file here, so a reader sees the old content until
    // the close.
    EXPECT_EQ("old progress", dir.ReadFile("profiles.dat"));
    // Destroying the object closes it too, which puts the file in place without a call to Close.
    file.reset();
    EXPECT_EQ("new progress", dir.ReadFile("profiles.dat"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // A single entry means that neither the temporary file nor a kept copy of the old one is left.
    EXPECT_EQ(1, entries);
}

TEST(GVFile, CloseTellsWhetherTheWrittenFileIsInPlace)
{
    TempWorkingDirectory dir;
    dir.WriteFile("scores.dat", "old");
    GVFilesManager files;
    std::unique_ptr<GVFile> placed(OpenForWriting(files, "scores.dat"));
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(1, placed->Write("new", 3));
    EXPECT_EQ(1, placed->Close());
    EXPECT_EQ("new", dir.ReadFile("scores.dat"));
    // Closing again is allowed and still answers 1.
    EXPECT_EQ(1, placed->Close());

    // A folder that appears in the file's place before the close makes the
    // rename fail: the writer must hear of it, and no temporary file stays.
    std::unique_ptr<GVFile> refused(OpenForWriting(files, "moved.dat"));
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ(1, refused->Write("lost", 4));
    dir.WriteFile("moved.dat/keep", "x");
    EXPECT_EQ(0, refused->Close());
    EXPECT_EQ("x", dir.ReadFile("moved.dat/keep"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "moved.dat.tmp"));

    std::unique_ptr<GVFile> reading(files.OpenFile("scores.dat", GV_FILE_READ));
    ASSERT_NE(nullptr, reading);
    // A file that was only read, or a memory image, has nothing to put in place, so its close
    // answers 1.
    EXPECT_EQ(1, reading->Close());
    EXPECT_EQ(1, MemoryFile(kTenBytes)->Close());
}

TEST(GVFile, ReleaseKeepsTheKindAndClearsThePosition)
{
    TempWorkingDirectory dir;
    GVFilesManager files;
    std::unique_ptr<GVFile> file(OpenForWriting(files, "out.bin"));
    ASSERT_NE(nullptr, file);
    file->Write("abc", 3);
    // Release also finishes the write, as out.bin holds the bytes afterwards without a call to
    // Close. The stream, size and position are cleared, but the two flags keep saying what kind of
    // file it was.
    file->Release();
    EXPECT_EQ(1, file->DiskFile);
    EXPECT_EQ(1, file->WriteMode);
    EXPECT_EQ(nullptr, file->FilePtr);
    EXPECT_EQ(0, file->FileSize);
    EXPECT_EQ(0, file->FilePos);
    EXPECT_EQ("abc", dir.ReadFile("out.bin"));

    auto memory = MemoryFile(kTenBytes);
    memory->Seek(GV_SEEK_SET, 4);
    memory->Close();
    EXPECT_EQ(nullptr, memory->GetMemPtr());
    EXPECT_EQ(0, memory->FileSize);
    EXPECT_EQ(0, memory->FilePos);
    EXPECT_EQ(0, memory->DiskFile);
}

TEST(GVFile, LoadToMemoryTurnsADiskFileIntoAnImage)
{
    TempWorkingDirectory dir;
    dir.WriteFile("image.tga", kTenBytes);
    GVFilesManager files;
    std::unique_ptr<GVFile> file(files.OpenFile("image.tga", GV_FILE_READ));
    ASSERT_NE(nullptr, file);
    file->LoadToMemory();
    EXPECT_EQ(0, file->DiskFile);
    EXPECT_EQ(nullptr, file->FilePtr);
    ASSERT_NE(nullptr, file->GetMemPtr());
    EXPECT_EQ(10, file->FileSize);
    EXPECT_EQ(0, std::memcmp(kTenBytes, file->GetMemPtr(), 10));
    // The file now follows the memory rule for seeking from the end: 10 - 3 = 7.
    EXPECT_EQ(7, file->Seek(GV_SEEK_END, 3));
    EXPECT_EQ("789", ReadAll(*file, 8));

    // A file being written stays a disk file.
    std::unique_ptr<GVFile> writing(OpenForWriting(files, "out.bin"));
    ASSERT_NE(nullptr, writing);
    writing->LoadToMemory();
    EXPECT_EQ(1, writing->DiskFile);
    EXPECT_EQ(1, writing->Write("x", 1));
}

// The file size limit makes the writes fail as a full disk would.
TEST(GVFile, AFailedWriteLeavesTheOldFileUntouched)
{
    TempWorkingDirectory dir;
    dir.WriteFile("scores.dat", "old scores");
    // The returned number tells the failures apart: 2 means the file did not open, 4 that the
    // close claimed success and 5 that the error was not the expected one.
    const int result = RunOnAFullDisk([] {
        GVFilesManager files;
        GVFile* file = files.OpenFile("scores.dat", GV_FILE_WRITE);
        if (!file)
            return 2;
        const std::string chunk(1000, 'n');
        // The results of the single writes are not looked at, because the close has to remember a
        // failure among them.
        for (int i = 0; i < 100; ++i)
            file->Write(chunk.data(), static_cast<int>(chunk.size()));
        const int placed = file->Close();
        // The error can still be asked for after the close. EFBIG is the system's code for a file
        // that grows over its size limit.
        const int error = file->GetError();
        delete file;
        // The close must tell the writer that nothing was put in place, and why.
        return placed != 0 ? 4 : error == EFBIG ? 0 : 5;
    });
    ASSERT_EQ(0, result);
    EXPECT_EQ("old scores", dir.ReadFile("scores.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "scores.dat.tmp"));
}

// A child rewrites the file in a loop, each time whole and with its own
// generation byte; killed at any moment after the first finished rewrite, the
// file holds one whole later generation.
TEST(GVFile, AKillDuringAWriteNeverLeavesADamagedFile)
{
    constexpr size_t kSize = 256 * 1024;
    TempWorkingDirectory dir;
    dir.WriteFile("profiles.dat", std::string(kSize, 'A'));
    for (int round = 0; round < 12; ++round)
    {
        GVFilesManager files;
        // The last argument changes with the round, so the kill does not come at the same moment
        // each time: it goes 0, 797, 1594 up to 4782 in round 6 and wraps to 579 in round 7.
        const int first = KillWriterDuringItsSaves(
            [&files](int generation) {
                GVFile* file = files.OpenFile("profiles.dat", GV_FILE_WRITE);
                if (!file)
                    return false;
                // The byte runs from 'B' to 'U' and is never the 'A' of the first file, so an 'A'
                // found afterwards means that no rewrite was put in place. Each save writes 64 of
                // these chunks.
                const std::string chunk(4096, static_cast<char>('B' + generation % 20));
                for (size_t written = 0; written < kSize; written += chunk.size())
                    file->Write(chunk.data(), static_cast<int>(chunk.size()));
                file->Close();
                delete file;
                return true;
            },
            static_cast<unsigned>((round * 797) % 5000));
        ASSERT_GT(first, 0) << "round " << round;
        const std::string content = dir.ReadFile("profiles.dat");
        ASSERT_EQ(kSize, content.size()) << "round " << round;
        EXPECT_NE('A', content[0]) << "round " << round;
        // Each byte must equal the first one, so a mix of two generations fails even when the size
        // is right.
        EXPECT_EQ(std::string(kSize, content[0]), content) << "round " << round;
    }
}

TEST(GVFile, DumpWritesTheRecord)
{
    LogCapture log;
    auto file = MemoryFile(kTenBytes);
    file->Seek(GV_SEEK_SET, 3);
    file->Dump();
    // The expected text stops after the last 0x because the address of the image differs from run
    // to run.
    EXPECT_EQ(1, CountInLog(log, "SERIALIZE::GVFile: DiskFile - No, WriteMode - No, FilePos - 3, FileSize - 10, "
                                   "FilePtr - 0x0, MemPtr - 0x"));
}

TEST(GVFile, ADiskFileKnowsItsPathAndAWriteThatWorkedHasNoError)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/in.dat", "in");
    GVFilesManager files;
    // Both names below are resolved against this folder, the one to be read and the one to be
    // written, and GetHostPath answers the joined path.
    files.SetSearchPath("Data", false);
    std::unique_ptr<GVFile> read(files.OpenFile("in.dat", GV_FILE_READ));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("Data/in.dat", read->GetHostPath());
    std::unique_ptr<GVFile> written(files.OpenFile("out.dat", GV_FILE_WRITE));
    ASSERT_NE(nullptr, written);
    EXPECT_EQ("Data/out.dat", written->GetHostPath());
    EXPECT_EQ(1, written->Write("x", 1));
    EXPECT_EQ(1, written->Close());
    EXPECT_EQ(0, written->GetError());
    // A memory image has no place on disk, so its path is empty.
    EXPECT_EQ("", MemoryFile("image")->GetHostPath());
}

// The folder of a file put in place is synced too; a save into a folder, and
// over a file already there, leaves only the file and logs nothing about it.
TEST(GVFile, AFileWrittenIntoAFolderIsInPlaceWithNoTemporaryLeft)
{
    LogCapture log;
    log.Directory().WriteFile("Data/Levels/old.lvl", "old level");
    GVFilesManager files;
    files.SetSearchPath("Data", false);
    // The old file is read before it is replaced: a copy that was not read would be kept aside and
    // show up as a third name in the list below.
    std::unique_ptr<GVFile> read(files.OpenFile("Levels\\old.lvl", GV_FILE_READ));
    ASSERT_NE(nullptr, read);
    read.reset();
    // One name is new and the other replaces a file. The backslash is taken as a folder separator,
    // so the files land in Data/Levels.
    for (const char* name : {"Levels\\new.lvl", "Levels\\old.lvl"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<GVFile> file(OpenForWriting(files, name));
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(1, file->Write("level", 5));
        EXPECT_EQ(1, file->Close());
        EXPECT_EQ(0, file->GetError());
    }
    EXPECT_EQ("level", log.Directory().ReadFile("Data/Levels/new.lvl"));
    EXPECT_EQ("level", log.Directory().ReadFile("Data/Levels/old.lvl"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(log.Directory().Path() / "Data/Levels"))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.lvl", "old.lvl"}));
    EXPECT_EQ(0, CountInLog(log, "Can't sync")) << log.Page();
}
