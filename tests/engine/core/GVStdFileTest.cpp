/*
 * Checks the two ways of forcing a saved file to disk: syncing the folder that holds it and
 * syncing its open stream. The folder cases run against a small tree in the capture's directory
 * and compare both the returned flag and the log page. The stream cases use one file twice, first
 * written and synced, then reopened for reading so that a write to it fails.
 */
#include "engine/core/GVStdFile.h"

#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(GVStdFile, SyncsTheFolderAFileIsInAndWarnsWhenItCannot)
{
    LogCapture log;
    log.Directory().WriteFile("Data/Levels/one.lvl", "level");
    log.Directory().WriteFile("plain", "not a folder");
    struct Case
    {
        std::string path;
        // The warning, or "" when the folder is synced.
        std::string warning;
    };
    // Only the folder has to exist: new.lvl was not created, yet its folder syncs. A bare name has
    // no folder part and must work too.
    const Case cases[] = {
        {"one.lvl", ""},
        {"Data/Levels/one.lvl", ""},
        {"Data/Levels/new.lvl", ""},
        {(log.Directory().Path() / "Data/one.lvl").string(), ""},
        {"/one.lvl", ""},
        {"Missing/one.lvl", "Can't sync the folder of Missing/one.lvl: No such file or directory; a power cut now "
                            "may bring back the previous file."},
        {"plain/one.lvl", "Can't sync the folder of plain/one.lvl: Not a directory; a power cut now may bring back "
                          "the previous file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The page keeps the lines of the earlier cases, so silence is proved by an unchanged line
        // count and not by an empty page.
        const size_t lines = log.Lines().size();
        EXPECT_EQ(GVSyncFolderOf(c.path.c_str()), c.warning.empty());
        if (c.warning.empty())
            EXPECT_EQ(log.Lines().size(), lines) << log.Page();
        else
            EXPECT_TRUE(log.Contains(c.warning)) << log.Page();
    }
}

TEST(GVStdFile, AStreamWhoseWriteFailedDoesNotSync)
{
    LogCapture log;
    GVStdFilePtr written(std::fopen("written.txt", "w"));
    ASSERT_NE(written, nullptr);
    std::fputs("options", written.get());
    EXPECT_TRUE(GVSyncStream(written.get()));
    // Read while the stream is still open, so the buffered text must have been flushed by the sync
    // and not by closing.
    EXPECT_EQ(log.Directory().ReadFile("written.txt"), "options");

    // A stream opened for reading refuses every write.
    GVStdFilePtr refused(std::fopen("written.txt", "r"));
    ASSERT_NE(refused, nullptr);
    std::fputs("lost", refused.get());
    EXPECT_FALSE(GVSyncStream(refused.get()));
}
