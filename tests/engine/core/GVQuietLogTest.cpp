// Work off the main thread logs nothing to the page: a quiet log counts what
// it is given on its own thread only.
#include "engine/core/GVQuietLog.h"

#include "engine/core/GVServices.h"
#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

// Four entries of different kinds, an error, a warning, a table start and a table cell, each add
// one to the count. The inner scope then destroys the quiet log, so the entry after it reaches the
// page, which also shows that the capture itself works.
TEST(GVQuietLog, CountsTheEntriesOfItsThreadAndWritesNone)
{
    LogCapture log;
    {
        GVQuietLog quiet;
        GetLog()->Error("hidden error %d", 1);
        GetLog()->Warning("hidden warning");
        GetLog()->BeginTable("hidden table");
        GetLog()->CellError("hidden cell");
        EXPECT_EQ(4, quiet.GetEntryCount());
    }
    GetLog()->Error("after the quiet one");
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains("after the quiet one"));
}

TEST(GVQuietLog, AnInnerOneCountsItsOwnAndGivesTheOuterOneBack)
{
    LogCapture log;
    GVQuietLog outer;
    GetLog()->Info("outer 1");
    {
        GVQuietLog inner;
        GetLog()->Info("inner");
        EXPECT_EQ(1, inner.GetEntryCount());
    }
    // Counted by outer again, since inner's destruction has put it back: one entry from before and
    // this one make 2, without inner's own.
    GetLog()->Info("outer 2");
    EXPECT_EQ(2, outer.GetEntryCount());
    EXPECT_FALSE(log.Contains("outer"));
    EXPECT_FALSE(log.Contains("inner"));
}

TEST(GVQuietLog, OtherThreadsKeepThePage)
{
    LogCapture log;
    // No count can be -1, so a worker that stored nothing would fail the check for 1.
    int counted = -1;
    std::thread worker([&] {
        GVQuietLog quiet;
        GetLog()->Error("from the worker");
        counted = quiet.GetEntryCount();
    });
    worker.join();
    // This quiet log belongs to the main thread, so the entry of the other thread, which has none,
    // goes to the page and leaves the count here at 0.
    GVQuietLog mainQuiet;
    std::thread other([] { GetLog()->Error("from an unquiet thread"); });
    other.join();
    EXPECT_EQ(1, counted);
    EXPECT_EQ(0, mainQuiet.GetEntryCount());
    EXPECT_FALSE(log.Contains("from the worker"));
    EXPECT_TRUE(log.Contains("from an unquiet thread"));
}
