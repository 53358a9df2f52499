// The folder lock in a game folder the player may not write to, taken in a
// child that plays as another user: a lock file left there still locks, and
// without one the reason given is the folder's refusal to make it.
#include "apps/kelvara/KelvaraFolderLock.h"

#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

TEST(KelvaraFolderLock, AReadOnlyGameFolderLocksThroughItsFileOrSaysWhyItCannot)
{
    struct Case
    {
        std::string name;
        bool lockFile;
        // What the child saw: the state, then the reason.
        std::string seen;
    };
    const Case cases[] = {
        {"with a lock file", true, "held, "},
        {"without one", false, "unlocked, Permission denied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingDirectory dir;
        std::filesystem::create_directory(dir.Path() / "game");
        if (c.lockFile)
            dir.WriteFile("game/kelvara.lock", "");
        // The child tells what it saw through a file of the working folder,
        // which it may write.
        const int result = RunWithAReadOnlyFolder(dir.Path() / "game", [] {
            if (chdir("game") != 0)
                return 2;
            KelvaraFolderLock lock;
            const KelvaraFolderLock::State state = lock.Take();
            const std::string seen = std::string(state == KelvaraFolderLock::State::Held       ? "held"
                                                 : state == KelvaraFolderLock::State::InUse ? "in use"
                                                                                            : "unlocked") +
                                     ", " + lock.Reason();
            std::FILE* out = std::fopen("../seen", "w");
            if (out == nullptr)
                return 3;
            std::fputs(seen.c_str(), out);
            return std::fclose(out) == 0 ? 0 : 3;
        });
        if (result == kNoReadOnlyFolder)
            GTEST_SKIP() << "no user for whom a folder is read-only";
        ASSERT_EQ(result, 0);
        EXPECT_EQ(dir.ReadFile("seen"), c.seen);
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "game/kelvara.lock"), c.lockFile);
    }
}
