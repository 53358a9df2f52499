#include "engine/core/GVWholeFile.h"

#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
namespace fs = std::filesystem;

// What stands at path: "-" for nothing, "folder", "link", or the file's bytes.
std::string What(const TempWorkingDirectory& dir, const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(dir.Path() / path, error);
    if (!fs::exists(status))
        return "-";
    if (fs::is_symlink(status))
        return "link";
    return fs::is_directory(status) ? "folder" : dir.ReadFile(path);
}
}

// A file written whole replaces its place only once every byte is written,
// whatever stands where its temporary goes; nothing is written through a
// link, and a failure leaves the previous file and no temporary.
TEST(GVWholeFile, ReplacesItsPlaceWholeOrLeavesItAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(const TempWorkingDirectory&)> plant;
        std::string error; // "" for a file put in place
    };
    const Case cases[] = {
        {"nothing in the temporary's place", [](const TempWorkingDirectory&) {}, ""},
        {"a file left by a write cut short",
         [](const TempWorkingDirectory& dir) { dir.WriteFile("options.ini.tmp", "half"); }, ""},
        {"a link to a file outside",
         [](const TempWorkingDirectory& dir) { fs::create_symlink(dir.Path() / "outside", "options.ini.tmp"); }, ""},
        {"a folder", [](const TempWorkingDirectory&) { fs::create_directory("options.ini.tmp"); },
         std::strerror(EISDIR)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        dir.WriteFile("options.ini", "old");
        dir.WriteFile("outside", "outside");
        c.plant(dir);
        const int error = GVWriteWholeFile("options.ini", "new");
        EXPECT_EQ(c.error, error == 0 ? "" : std::strerror(error));
        EXPECT_EQ(c.error.empty() ? "new" : "old", What(dir, "options.ini"));
        EXPECT_EQ("outside", What(dir, "outside"));
        EXPECT_EQ(c.error.empty() ? "-" : "folder", What(dir, "options.ini.tmp"));
    }

    // A full disk: the write fails, and the previous file stays whole.
    TempWorkingDirectory dir;
    dir.WriteFile("options.ini", "old");
    const int error = RunOnAFullDisk([] { return GVWriteWholeFile("options.ini", std::string(64, 'x')); }, 16);
    EXPECT_EQ(EFBIG, error);
    EXPECT_EQ("old", What(dir, "options.ini"));
    EXPECT_EQ("-", What(dir, "options.ini.tmp"));
}

// A file discarded, or one whose write failed, never takes its place; the
// stream stays open after the rename, so a lock taken on it before holds.
TEST(GVWholeFile, OnlyAWholeFileTakesItsPlaceAndItsStreamOutlivesTheRename)
{
    TempWorkingDirectory dir;
    {
        GVWholeFile file;
        ASSERT_TRUE(file.Create("kelvara.lock"));
        ASSERT_TRUE(file.Write("42\n"));
        file.Discard();
    }
    EXPECT_EQ("-", What(dir, "kelvara.lock"));
    EXPECT_EQ("-", What(dir, "kelvara.lock.tmp"));

    GVWholeFile file;
    ASSERT_TRUE(file.Create("kelvara.lock"));
    ASSERT_TRUE(file.Write("42\n"));
    const int fd = fileno(file.Stream());
    ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
    ASSERT_EQ(0, file.PutInPlace());
    EXPECT_EQ("42\n", What(dir, "kelvara.lock"));
    const int other = open("kelvara.lock", O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(0, flock(other, LOCK_SH | LOCK_NB)) << "the lock is held through the renamed file";
    close(other);
}
