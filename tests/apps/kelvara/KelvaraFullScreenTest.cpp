// The real program on the software device, full screen on a display larger
// than its window (a virtual X display of 1280 x 1024 with that one mode, run
// for each start by xvfb-run): the screen shows the same picture as a
// windowed start of the same size. The device used to draw for the display's
// size while the window kept its own, so the picture came out enlarged and
// cut off, its lower buttons out of reach.
#include "engine/image/GVImage.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr int kChannelTolerance = 8;
constexpr int kMaxDifferingPixels = 16;

bool Installed(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The screen of a start with the words, or null when no picture was taken.
std::unique_ptr<GVImage> ScreenOfAStart(const std::string& words)
{
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        return nullptr;
    const std::string picture = (dir.Path() / "screen.png").string();
    const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' ") + KELVARA_SCREEN_SHOT +
                                " " + picture + " -width 1024 -height 768 " + words + " >/dev/null 2>&1";
    std::vector<std::string> args{"/bin/sh", "-c", command};
    std::vector<char*> argv{args[0].data(), args[1].data(), args[2].data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    return ReadTestPng(picture);
}
}

TEST(KelvaraFullScreen, TheSoftwareDeviceShowsTheWindowedPictureAtTheWindowsSize)
{
    if (!Installed("xvfb-run") || !Installed("import"))
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
    if (!std::filesystem::exists(std::filesystem::path(KELVARA_DATA_DIR) / "kelvara.zip"))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    const std::unique_ptr<GVImage> windowed = ScreenOfAStart("-windowed");
    ASSERT_NE(windowed, nullptr) << "the windowed start gave no picture";
    const std::unique_ptr<GVImage> fullScreen = ScreenOfAStart("-fullscreen");
    ASSERT_NE(fullScreen, nullptr) << "the full-screen start gave no picture";

    const TestImageDiff diff = DiffTestImages(*fullScreen, *windowed, kChannelTolerance);
    EXPECT_LE(diff.differing, kMaxDifferingPixels) << "largest channel difference " << diff.maxChannel;
    if (diff.differing > kMaxDifferingPixels && diff.picture)
    {
        WriteTestPng(*fullScreen, (TestOutputDirectory() / "fullscreen_actual.png").string());
        WriteTestPng(*windowed, (TestOutputDirectory() / "fullscreen_windowed.png").string());
        WriteTestPng(*diff.picture, (TestOutputDirectory() / "fullscreen_diff.png").string());
    }
}
