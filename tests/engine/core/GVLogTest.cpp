/*
 * Checks the HTML log page by reading back the file that a GVLog wrote in a temporary folder.
 * Whole pages are compared with a golden file, and its opening part serves as the expected start
 * elsewhere. A fake clock fixes the time stamps where they are compared. Later tests put links, a
 * FIFO, a read-only folder or a file size limit in the log's way and check where the lines go
 * instead, some of them in a child process so that the test program keeps its own state.
 */
#include "engine/core/GVLog.h"

#include "tests/fakes/FakeClock.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace
{
// Binary mode keeps every byte as stored. A file that can't be opened gives an empty string, which
// shows up as a failed comparison.
std::string ReadGolden(const std::string& name)
{
    std::ifstream in(std::string(KELVARA_GOLDEN_DIR) + "/log/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The page as the golden file has it, up to the start of the lines.
std::string GoldenHeader()
{
    const std::string page = ReadGolden("closed_page.html");
    const std::string marker = "<tr><td>\n<font";
    // Keeps the row's opening tags but not the font tag, which belongs to the first line. If the
    // marker starts at 500, the header is the first 509 characters, as "<tr><td>\n" has nine.
    return page.substr(0, page.find(marker) + std::string("<tr><td>\n").size());
}
}

TEST(GVLog, WritesThePageLinesTablesAndClosingPartByteForByte)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    // The golden page carries this time in its lines. Hour, minute and second are written without
    // padding, as [9:5:3].
    clock.SetLocalTime(GVSystemTime{2026, 12, 2, 15, 9, 5, 3, 0});
    {
        GVLog log;
        ASSERT_EQ(1, log.Open("syslog.html"));
        log.Error("Can't open file %s.", "a.png");
        log.Message("%s", "plain <b> & text");
        // Markup characters in the text, so that the golden page settles how they come out.
        log.Info("info %d", 7);
        log.Warning("careful");
        log.BeginTable("CPU info");
        log.BeginRow();
        log.CellInfo("Name");
        log.CellInfo("Value");
        log.EndRow();
        log.BeginRow();
        log.Cell("Vendor");
        log.CellWarning("100%%");
        log.CellError("bad");
        log.EndRow();
        log.EndTable();
        // Adds the closing part of the page, so it has to come before the file is compared.
        log.Close();
    }
    EXPECT_EQ(ReadGolden("closed_page.html"), dir.ReadFile("syslog.html"));
}

TEST(GVLog, AnOpenPageEndsWithTheLastFlushedLine)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    log.Message("first");
    // Rows not followed by a flushed cell are not on disk yet.
    log.BeginRow();
    EXPECT_EQ(GoldenHeader() + "<font color = #999999>[9:5:3] - </font><font color = #000000><b>first</b></font><br>\n",
              dir.ReadFile("syslog.html"));
    // A cell is flushed, and takes the row start that was held back to the disk with it.
    log.Cell("x");
    const std::string text = dir.ReadFile("syslog.html");
    EXPECT_NE(std::string::npos, text.find("<tr class=imagerow>\n<td valign=top>"));
    log.Release();
    EXPECT_FALSE(log.IsOpen());
}

TEST(GVLog, CutsLongTextsAt259Characters)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    log.Message("%s", std::string(1000, 'x').c_str());
    const std::string text = dir.ReadFile("syslog.html");
    // The first check wants all 259 characters between the tags, the second makes sure that a
    // 260th did not slip through.
    EXPECT_NE(std::string::npos, text.find("<b>" + std::string(259, 'x') + "</b>"));
    EXPECT_EQ(std::string::npos, text.find(std::string(260, 'x')));
}

TEST(GVLog, AClosedLogOrANullFormatWritesNothing)
{
    TempWorkingDirectory dir;
    GVLog log;
    // No page has been opened yet, so these calls have nowhere to write and must simply return.
    log.Message("nothing");
    log.Cell("nothing");
    log.BeginTable("nothing");
    EXPECT_FALSE(log.IsOpen());
    ASSERT_EQ(1, log.Open("syslog.html"));
    // The page already holds its header here, so it is compared with itself and not with an empty
    // file.
    const std::string before = dir.ReadFile("syslog.html");
    log.Message(nullptr);
    log.Cell(nullptr);
    EXPECT_EQ(before, dir.ReadFile("syslog.html"));
}

TEST(GVLog, OpeningAgainStartsAFreshPage)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    log.Message("old");
    // Opens without a Close in between: the line "old" must be gone and the header must stand
    // there once.
    ASSERT_EQ(1, log.Open("syslog.html"));
    EXPECT_EQ(GoldenHeader(), dir.ReadFile("syslog.html"));
}

TEST(GVLog, APageThatCannotBeCreatedSendsItsLinesToStandardError)
{
    TempWorkingDirectory dir;
    GVLog log;
    // Starts before Open, because the note about the page is written by Open itself.
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, log.Open("no-such-folder/syslog.html"));
    // Not open, yet the lines below still come out: after a failed Open the log writes to standard
    // error until Close. A log that was never opened stays silent.
    EXPECT_FALSE(log.IsOpen());
    log.Error("Can't open file %s.", "gui\\cursor.jpg");
    log.Warning("a warning");
    log.BeginTable("CPU");
    log.Cell("%s", "a cell");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("The log file no-such-folder/syslog.html cannot be written"), std::string::npos) << errors;
    // The bracket ends the time stamp. No fake clock is set here, so the time itself is left out
    // of the comparison.
    EXPECT_NE(errors.find("] Error: Can't open file gui\\cursor.jpg.\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("] Warning: a warning\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("] CPU\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a cell\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("<"), std::string::npos) << "plain text, no page markup";

    // A closed log writes nothing anywhere.
    log.Close();
    // Reading the captured text ended the first capture, so a second one is needed.
    testing::internal::CaptureStderr();
    log.Error("ignored");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Something planted in the page's place (the game folder is the player's,
// and anyone who could write there could leave it): the page replaces it and
// says so, and nothing outside the folder changes.
TEST(GVLog, APageNeverWritesThroughWhatWasPlantedInItsPlace)
{
    namespace fs = std::filesystem;
    // What stands at the page's path before the log opens it.
    enum class Planted
    {
        Link,
        HardLink,
        Fifo
    };
    struct Case
    {
        std::string name;
        Planted planted;
        // What a link leads to, in the folder outside.
        std::string target;
        std::string said; // in the page's warning line
    };
    // The file made.txt is never created, so its link dangles, and "hop" is itself a link to
    // notes.txt, which makes a chain of two. A FIFO opened plainly for writing would block until a
    // reader came, so following it would hang the test.
    const Case cases[] = {
        {"a link to a file outside", Planted::Link, "notes.txt", "was a symbolic link to "},
        {"a dangling link", Planted::Link, "made.txt", "was a symbolic link to "},
        {"a link to a link", Planted::Link, "hop", "was a symbolic link to "},
        {"a second name of a file outside", Planted::HardLink, "notes.txt",
         "was a second name (a hard link) of another file"},
        {"a FIFO", Planted::Fifo, "", "was not a plain file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        fs::create_directory(dir.Path() / "game");
        fs::create_directory(dir.Path() / "outside");
        dir.WriteFile("outside/notes.txt", "the player's own notes\n");
        const fs::path page = dir.Path() / "game/syslog.html";
        fs::create_symlink(dir.Path() / "outside/notes.txt", dir.Path() / "outside/hop");
        if (c.planted == Planted::Link)
            fs::create_symlink(dir.Path() / "outside" / c.target, page);
        else if (c.planted == Planted::HardLink)
            fs::create_hard_link(dir.Path() / "outside" / c.target, page);
        else
            ASSERT_EQ(0, mkfifo(page.c_str(), 0644));
        // The log is given a bare file name, so the planted entry has to be in the current folder.
        fs::current_path(dir.Path() / "game");
        FakeClock clock;
        {
            GVLog log;
            ASSERT_EQ(1, log.Open("syslog.html"));
            log.Message("a line of the run");
        }
        fs::current_path(dir.Path());
        EXPECT_EQ(dir.ReadFile("outside/notes.txt"), "the player's own notes\n");
        // Opening a dangling link for writing would have created its target.
        EXPECT_FALSE(fs::exists(dir.Path() / "outside/made.txt"));
        // Looks at the entry itself: symlink_status does not follow links, whereas a plain status
        // check would accept a link to a regular file.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(page)));
        // A count of 2 would mean that the page still shares its contents with notes.txt.
        EXPECT_EQ(fs::hard_link_count(page), 1u);
        const std::string text = dir.ReadFile("game/syslog.html");
        // Searching backwards from position 0 can match only there, so this tests how the text
        // starts.
        EXPECT_EQ(text.rfind(GoldenHeader(), 0), 0u);
        // The page's first line.
        const std::string warning = "<font color = #999999>[9:5:3] - </font><font color = #FF6600><b>Warning: "
                                    "The log file syslog.html " +
                                    c.said;
        // The warning has to follow the header directly, ahead of the run's own line.
        EXPECT_EQ(text.compare(GoldenHeader().size(), warning.size(), warning), 0) << text;
        EXPECT_NE(text.find("what it led to is left as it was."), std::string::npos) << text;
        EXPECT_NE(text.find("a line of the run"), std::string::npos);
    }
}

// In a folder the player cannot write, a link cannot be replaced: the lines go
// to standard error, which says why, and the link's target stays as it was.
TEST(GVLog, ALinkThatCannotBeReplacedSendsTheLinesToStandardError)
{
    namespace fs = std::filesystem;
    TempWorkingDirectory dir;
    fs::create_directory(dir.Path() / "game");
    dir.WriteFile("notes.txt", "the player's own notes\n");
    fs::create_symlink(dir.Path() / "notes.txt", dir.Path() / "game/syslog.html");
    // The body's return value comes back as the result: 2 if its own setup failed, 3 if Open
    // succeeded although it must not, 0 if all went as expected.
    const int result = RunWithAReadOnlyFolder(dir.Path() / "game", [] {
        // The errors file lies beside the game folder, since nothing can be created inside it.
        if (chdir("game") != 0 || !std::freopen("../errors", "w", stderr))
            return 2;
        GVLog log;
        const int opened = log.Open("syslog.html");
        log.Error("a line of the run");
        // The child ends with _exit, which flushes nothing.
        std::fflush(stderr);
        return opened == 0 ? 0 : 3;
    });
    if (result == kNoReadOnlyFolder)
        GTEST_SKIP() << "no user for whom a folder is read-only";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(dir.ReadFile("notes.txt"), "the player's own notes\n");
    const std::string errors = dir.ReadFile("errors");
    // The message gives the link's target and the system's reason, so the player can tell what to
    // remove or change.
    EXPECT_NE(errors.find("The log file syslog.html cannot be written (it is a symbolic link to " +
                          (dir.Path() / "notes.txt").string() + ", which can't be replaced: Permission denied)"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("] Error: a line of the run\n"), std::string::npos) << errors;
}

// A plain page of its own is emptied and written as always: no warning.
TEST(GVLog, APlainPageLeftByTheLastRunIsEmptiedWithoutAWord)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    // Old text that survived the opening would follow the header and break the comparison.
    dir.WriteFile("syslog.html", std::string(5000, 'x'));
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    EXPECT_EQ(GoldenHeader(), dir.ReadFile("syslog.html"));
}

// A full disk (the file size limit): the page takes what fits, and the lines
// it cannot take reach standard error, after a note, said once, that the page
// cannot be written. Standard error is a pipe here: a file of its own would be
// held to the same limit and take nothing either.
TEST(GVLog, LinesAPageCannotTakeReachStandardError)
{
    struct Case
    {
        std::string name;
        size_t limit;
        bool headerWritten;
    };
    // The second limit leaves 100 bytes after the header. The five error texts alone have 21
    // characters each, 105 in all, so the page fills up before they are done.
    const Case cases[] = {
        {"no byte fits (ulimit -f 0): the header fails", 0, false},
        {"the disk fills in the middle of the run", GoldenHeader().size() + 100, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        int errors[2];
        ASSERT_EQ(0, pipe(errors));
        const int result = RunOnAFullDisk(
            [&errors] {
                // Points standard error at the pipe before the log exists, so the note is caught
                // too.
                close(errors[0]);
                dup2(errors[1], 2);
                GVLog log;
                // Open must succeed even when not one byte of the header fits: the file could be
                // created, and only writing to it fails.
                if (log.Open("syslog.html") != 1)
                    return 2;
                for (int i = 0; i < 5; ++i)
                    log.Error("line %d of a full disk", i);
                log.BeginTable("a table");
                log.Cell("a cell of a full disk");
                return 0;
            },
            c.limit);
        // The read loop ends when no write end is left open; with this one open it would wait for
        // ever. The child has finished by now and its output waited in the pipe, so it must stay
        // small enough for the pipe's buffer, or the child would block.
        close(errors[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(errors[0]);
        // Checked after both ends are closed, so a failure leaves no descriptor open.
        ASSERT_EQ(0, result);
        const std::string page = dir.ReadFile("syslog.html");
        // Holds only if the size is at most the limit: with a limit of 0, a page of 10 bytes would
        // compare 10 with 0.
        EXPECT_EQ(page.size(), std::min(c.limit, page.size())) << "the limit held";
        EXPECT_EQ(page.rfind(GoldenHeader(), 0) == 0, c.headerWritten);
        const std::string note = "The log file syslog.html cannot be written (File too large); the lines it misses "
                                 "follow here.\n";
        EXPECT_EQ(text.rfind(note, 0), 0u) << "the note comes first\n" << text;
        EXPECT_EQ(text.find(note, 1), std::string::npos) << "the note is said once\n" << text;
        EXPECT_NE(text.find("] Error: line 4 of a full disk\n"), std::string::npos) << text;
        // Each line whole on the page or on standard error, those on standard
        // error in their order.
        size_t at = 0;
        // Each search starts at the last line found, so a line out of order is not found. On the
        // page a line counts only with its closing tag, so one cut off by the limit must be on
        // standard error in full.
        for (int i = 0; i < 5; ++i)
        {
            const std::string line = "line " + std::to_string(i) + " of a full disk";
            const size_t there = text.find("] Error: " + line + "\n", at);
            EXPECT_TRUE(there != std::string::npos || page.find(line + "</b>") != std::string::npos) << line;
            if (there != std::string::npos)
                at = there;
        }
        // The table's title and cell come after the error lines, so the search goes on from the
        // last of them.
        EXPECT_NE(text.find("] a table\n", at), std::string::npos) << text;
        EXPECT_NE(text.find("    a cell of a full disk\n", at), std::string::npos) << text;
    }
}
