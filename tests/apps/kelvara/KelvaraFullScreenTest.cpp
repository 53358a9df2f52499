// The real program full screen on a display larger than the game and without
// a mode of its size (a virtual X display of 1280 x 1024 with that one mode,
// run for each start by xvfb-run), on each renderer: the screen shows the
// picture of a windowed start of the same size at its centre, on black, and
// a click of the hand on a button there, where the player sees it under the
// cursor, opens what the button opens. The game used to stand in the screen's
// top-left corner; before that the software device drew for the display's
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

#include <algorithm>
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
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;

// What the runner takes: the finished loading screen, the main menu with the
// cursor on OPTIONS, and the options dialog the click there opened.
const char* const kScreens[] = {"loading.png", "pointing.png", "answered.png"};

bool Installed(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The screens of a start with the words, in the order of kScreens; empty when
// the run did not take them all (the button did not answer among others).
std::vector<std::unique_ptr<GVImage>> ScreensOfAStart(const std::string& words)
{
    std::vector<std::unique_ptr<GVImage>> screens;
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        return screens;
    const std::string command = "xvfb-run -a -s '-screen 0 " + std::to_string(kScreenWidth) + "x" +
                                std::to_string(kScreenHeight) + "x24' " + KELVARA_SCREEN_SHOT + " " +
                                dir.Path().string() + " -width " + std::to_string(kGameWidth) + " -height " +
                                std::to_string(kGameHeight) + " " + words + " >/dev/null 2>&1";
    std::vector<std::string> args{"/bin/sh", "-c", command};
    std::vector<char*> argv{args[0].data(), args[1].data(), args[2].data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return screens;
    for (const char* name : kScreens)
    {
        screens.push_back(ReadTestPng((dir.Path() / name).string()));
        if (!screens.back())
            return {};
    }
    return screens;
}

// The part of a screen whose top-left corner is at (left, top), counted as the
// screen counts, from its top.
std::unique_ptr<GVImage> Cut(const GVImage& screen, int left, int top, int width, int height)
{
    auto part = std::make_unique<GVImage>();
    part->Allocate(GV_IMAGE_FORMAT_RGB, width, height);
    const int screenHeight = screen.GetLevel(0)->Height;
    // Images keep their rows from the bottom.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const GVRGB p = screen.GetPixel(left + x, screenHeight - top - height + y);
            part->SetPixel(x, y, GVColor(p.R, p.G, p.B));
        }
    return part;
}

// Pixels of the screen outside the rectangle that are not black.
int LitOutside(const GVImage& screen, int left, int top, int width, int height)
{
    const GVMipLevel* level = screen.GetLevel(0);
    int lit = 0;
    for (int row = 0; row < level->Height; ++row)
        for (int x = 0; x < level->Width; ++x)
        {
            const int y = level->Height - 1 - row; // from the top
            if (x >= left && x < left + width && y >= top && y < top + height)
                continue;
            const GVRGB p = screen.GetPixel(x, row);
            if (std::max({p.R, p.G, p.B}) > kChannelTolerance)
                ++lit;
        }
    return lit;
}

void KeepForALook(const GVImage& image, const std::string& name)
{
    WriteTestPng(image, (TestOutputDirectory() / name).string());
}

class KelvaraFullScreen : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KelvaraFullScreen, TheWindowedPictureStandsAtTheDisplaysCentreAndTheMouseAnswersThere)
{
    if (!Installed("xvfb-run") || !Installed("import"))
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
    if (!std::filesystem::exists(std::filesystem::path(KELVARA_DATA_DIR) / "kelvara.zip"))
        GTEST_SKIP() << "no generated data in " << KELVARA_DATA_DIR;
    const std::string render = std::string("-render ") + GetParam();
    const auto windowed = ScreensOfAStart(render + " -windowed");
    ASSERT_FALSE(windowed.empty()) << "the windowed start did not reach the options dialog";
    const auto fullScreen = ScreensOfAStart(render + " -fullscreen");
    ASSERT_FALSE(fullScreen.empty()) << "the full-screen start did not reach the options dialog by a click on "
                                        "OPTIONS";

    // The windowed game stands in the screen's corner (no window manager
    // moves it), the full-screen one at the centre.
    const int left = (kScreenWidth - kGameWidth) / 2;
    const int top = (kScreenHeight - kGameHeight) / 2;
    for (size_t i = 0; i < std::size(kScreens); ++i)
    {
        SCOPED_TRACE(kScreens[i]);
        const auto seen = Cut(*fullScreen[i], left, top, kGameWidth, kGameHeight);
        const auto expected = Cut(*windowed[i], 0, 0, kGameWidth, kGameHeight);
        const TestImageDiff diff = DiffTestImages(*seen, *expected, kChannelTolerance);
        EXPECT_LE(diff.differing, kMaxDifferingPixels) << "largest channel difference " << diff.maxChannel;
        const int lit = LitOutside(*fullScreen[i], left, top, kGameWidth, kGameHeight);
        EXPECT_EQ(lit, 0) << "pixels around the picture that are not black";
        if (diff.differing > kMaxDifferingPixels || lit > 0)
        {
            const std::string name = std::string("fullscreen_") + GetParam() + "_" + kScreens[i];
            KeepForALook(*fullScreen[i], name);
            KeepForALook(*windowed[i], "windowed_" + std::string(GetParam()) + "_" + kScreens[i]);
            if (diff.picture)
                KeepForALook(*diff.picture, "diff_" + name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachRenderer, KelvaraFullScreen, ::testing::Values("d3d8", "gl"));
} // namespace
