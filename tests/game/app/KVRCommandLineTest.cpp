/*
 * Checks how KVRApplyCommandLine changes settings already filled from the options. A table pairs
 * each line with the full result expected, so a row also proves that what the line does not name
 * stays as it was. Two results land in global mode flags instead of the settings, which is why the
 * fixture clears them. A separate test checks the warnings for window sides that are ignored.
 */
#include "game/app/KVRCommandLine.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineSettings.h"
#include "game/app/KVRGameWorld.h"
#include "tests/fakes/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// A command line, then the settings and the two editor flags expected after it.
struct Case
{
    const char* line;
    int width;
    int height;
    int bpp;
    int fullScreen;
    int renderClassId;
    int levelEditor;
    int particleEditor;
};

// Settings before the line: as the options file gives them.
constexpr int W = 1024, H = 768, B = 32, F = 0, R = GV_CLASS_RENDER_D3D8;

// The last valid value wins: "-width 800 -width 640" gives 640, but "-width 800 -width 0" keeps
// 800, since a zero is ignored and does not bring back 1024. Digits are read up to the first other
// character, so "12x" gives 12 and "8-00" gives 8. A number too large for an int, such as
// 99999999999, ends at 2147483647. Option names match whole and by case, so "-Render" and
// "-pseditorx" do nothing.
const Case kCases[] = {
    {"", W, H, B, F, R, 0, 0},
    {"-render gl", W, H, B, F, GV_CLASS_RENDER_GL, 0, 0},
    {"-render d3d8", W, H, B, F, GV_CLASS_RENDER_D3D8, 0, 0},
    {"-render vulkan", W, H, B, F, R, 0, 0},
    {"-render", W, H, B, F, R, 0, 0},
    {"-render -fullscreen", W, H, B, 1, R, 0, 0},
    {"-Render gl", W, H, B, F, R, 0, 0},
    {"-width 800 600", 800, H, B, F, R, 0, 0},
    {"-width -800", W, H, B, F, R, 0, 0},
    {"-width 800 -width 640", 640, H, B, F, R, 0, 0},
    {"-windowed -fullscreen", W, H, B, 1, R, 0, 0},
    {"-fullscreen -windowed", W, H, B, 0, R, 0, 0},
    {"some text -editor", W, H, B, F, R, 1, 0},
    {"-pseditor", W, H, B, F, R, 0, 1},
    {"-width abc", W, H, B, F, R, 0, 0},
    {"-width 0 -height 0", W, H, B, F, R, 0, 0},
    {"-width 800 -width 0", 800, H, B, F, R, 0, 0},
    {"-height +0 -bpp 16", W, H, 16, F, R, 0, 0},
    {"-height 600 -bpp 16", W, 600, 16, F, R, 0, 0},
    {"-height 12x", W, 12, B, F, R, 0, 0},
    {"-width 99999999999", 2147483647, H, B, F, R, 0, 0},
    {"- width 800", W, H, B, F, R, 0, 0},
    {"-width    640   -height\t480", 640, H, B, F, R, 0, 0},
    {"-pseditorx -edit", W, H, B, F, R, 0, 0},
    {"-render d3d8-x gl", W, H, B, F, R, 0, 0},
    {"-width 8-00", 8, H, B, F, R, 0, 0},
};
}

class KVRCommandLineTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // The flags are globals, so a 1 left by an "-editor" row would fail the rows after it.
        g_LevelEditorMode = 0;
        g_ParticleEditorMode = 0;
    }
    void TearDown() override
    {
        g_LevelEditorMode = 0;
        g_ParticleEditorMode = 0;
    }
};

TEST_P(KVRCommandLineTest, AppliesTheWordsToTheSettingsAndFlags)
{
    const Case& c = GetParam();
    GVEngineSettings settings;
    settings.Width = W;
    settings.Height = H;
    settings.BitsPerPixel = B;
    settings.FullScreen = F;
    settings.RenderClassId = R;
    KVRApplyCommandLine(c.line, &settings);
    EXPECT_EQ(settings.Width, c.width);
    EXPECT_EQ(settings.Height, c.height);
    EXPECT_EQ(settings.BitsPerPixel, c.bpp);
    EXPECT_EQ(settings.FullScreen, c.fullScreen);
    EXPECT_EQ(settings.RenderClassId, c.renderClassId);
    EXPECT_EQ(g_LevelEditorMode, c.levelEditor);
    EXPECT_EQ(g_ParticleEditorMode, c.particleEditor);
}

// Makes each row a test of its own, so one failing line does not hide the others.
INSTANTIATE_TEST_SUITE_P(Lines, KVRCommandLineTest, ::testing::ValuesIn(kCases));

TEST(KVRCommandLine, AnIgnoredWindowSideIsLoggedWithItsValue)
{
    struct Row
    {
        const char* line;
        const char* warning;
    };
    for (const Row& row : {Row{"-width abc", "Warning: Command line: -width abc ignored, a window side must be above 0; "
                                             "it stays 1024."},
                           Row{"-height 0", "Warning: Command line: -height 0 ignored, a window side must be above 0; "
                                            "it stays 768."}})
    {
        // A new capture for each row, so a warning logged for the first cannot satisfy the second.
        LogCapture log;
        GVEngineSettings settings;
        // The warnings quote the value kept, "it stays 1024" and "it stays 768", so both sides
        // must be set before the call.
        settings.Width = W;
        settings.Height = H;
        KVRApplyCommandLine(row.line, &settings);
        EXPECT_TRUE(log.Contains(row.warning)) << row.line;
    }
}
