/*
 * Runs the application's hooks in the order a program run does, AppConfigure, AppInit, AppFrame
 * and AppShutdown, and checks what each leaves behind. AppConfigure creates g_World and fills the
 * settings from options.ini and the command line; the later hooks work on that same global world
 * until AppShutdown deletes it. Results are read from the settings, the files in the log capture's
 * folder, the log lines and the calls a recording renderer has kept. The tests share the global
 * world and the two editor flags, so HookFlags resets them around each one. The cases cover a
 * plain start, options that cannot be read, saves that fail at quit, a window that fell back to
 * its default size, and the particle editor.
 */
#include "engine/core/GVAppHooks.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorld.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// Compared byte for byte with the written file, so key order, spacing and the final newline all
// count.
const char* const kDefaultOptions = "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
                                    "RENDER : DX8\nFULLSCREEN : 0\n";

// Puts the flags back and makes sure no world outlives a test.
class HookFlags
{
public:
    // Declared after LogCapture in the tests, so it is destroyed first and the world is deleted
    // while the log and its folder still exist.
    HookFlags() { Clear(); }
    ~HookFlags()
    {
        // Tests that stop after AppConfigure still own a world here. After AppShutdown the pointer
        // is already null and the delete does nothing.
        delete g_World;
        g_World = nullptr;
        Clear();
    }

private:
    static void Clear()
    {
        g_LevelEditorMode = 0;
        g_ParticleEditorMode = 0;
    }
};
}

TEST(KVRAppHooks, ConfigureWritesMissingOptionsAndFillsTheSettings)
{
    LogCapture log;
    HookFlags flags;
    GVEngineSettings settings;
    // No options.ini exists yet, so this call has to write the defaults as well as use them.
    AppConfigure(nullptr, &settings, "");
    ASSERT_NE(g_World, nullptr);
    EXPECT_EQ(log.Directory().ReadFile("options.ini"), kDefaultOptions);
    EXPECT_STREQ(settings.Caption, "Kelvara");
    EXPECT_EQ(settings.Width, 1024);
    EXPECT_EQ(settings.Height, 768);
    EXPECT_EQ(settings.FullScreen, 0);
    EXPECT_EQ(settings.RenderClassId, GV_CLASS_RENDER_D3D8);
    EXPECT_EQ(settings.BitsPerPixel, 32);
    EXPECT_EQ(settings.DepthBits, 24);
    EXPECT_EQ(settings.StencilBits, 0);
    EXPECT_FLOAT_EQ(settings.FieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(settings.ZNear, 0.1f);
    EXPECT_FLOAT_EQ(settings.ZFar, 50.0f);
    EXPECT_EQ(settings.ExclusiveMouse, 1);
    EXPECT_EQ(g_ParticleEditorMode, 0);
}

TEST(KVRAppHooks, CommandLineOverridesTheSettingsForOneRunOnly)
{
    LogCapture log;
    HookFlags flags;
    const std::string options = "MUSIC VOLUME : 5\nSOUND VOLUME : 6\nWIDTH : 1280\nHEIGHT : 1024\n"
                                "BPP : 16\nRENDER : DX8\nFULLSCREEN : 1\n";
    log.Directory().WriteFile("options.ini", options);
    GVEngineSettings settings;
    // Three options override the file: gl over DX8, 800 over 1280 and windowed over FULLSCREEN 1.
    // Height and bits per pixel are not on the line, so the file's 1024 and 16 must come through.
    AppConfigure(nullptr, &settings, "-render gl -width 800 -windowed -pseditor");
    EXPECT_EQ(settings.RenderClassId, GV_CLASS_RENDER_GL);
    EXPECT_EQ(settings.Width, 800);
    EXPECT_EQ(settings.Height, 1024);
    EXPECT_EQ(settings.BitsPerPixel, 16);
    EXPECT_EQ(settings.FullScreen, 0);
    EXPECT_EQ(g_ParticleEditorMode, 1);
    // The record and the file keep what the options said.
    EXPECT_EQ(g_World->screenWidth, 1280);
    EXPECT_EQ(g_World->renderClassId, GV_CLASS_RENDER_D3D8);
    EXPECT_EQ(g_World->fullScreen, 1);
    EXPECT_EQ(log.Directory().ReadFile("options.ini"), options);
}

TEST(KVRAppHooks, GameModeStartsDrawsAndShutsTheWorldDown)
{
    LogCapture log;
    HookFlags flags;
    RecordingRenderSystem render;
    ServiceOverride services(&render);
    GVEngineSettings settings;
    services.Set(&settings);
    AppConfigure(nullptr, &settings, "");
    AppInit(nullptr);
    EXPECT_TRUE(log.Contains("Kelvara v1.0"));
    EXPECT_TRUE(g_World->frameTimer.IsRunning());
    EXPECT_EQ(g_World->screenState, KVR_SCREEN_LOADING);
    // Drops the calls made during AppInit, so the count below covers one frame only.
    render.ClearCalls();
    EXPECT_EQ(AppFrame(nullptr, &render), 1);
    EXPECT_EQ(render.CountOf(GV_RS_END_SCENE), 1);
    AppShutdown();
    EXPECT_EQ(g_World, nullptr);
}

TEST(KVRAppHooks, AnOptionsFileThatIsAFolderIsLoggedOnceAndLeftAsItIs)
{
    LogCapture log;
    HookFlags flags;
    std::filesystem::create_directory(log.Directory().Path() / "options.ini");
    GVEngineSettings settings;
    AppConfigure(nullptr, &settings, "");
    // Counting the lines, not just looking for the message, catches a second complaint, such as
    // one from trying to write defaults over the folder.
    int lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find("options.ini") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << log.Page();
    EXPECT_TRUE(log.Contains("Can't open file options.ini: it is not a file."));
    EXPECT_TRUE(std::filesystem::is_directory(log.Directory().Path() / "options.ini"));
    EXPECT_EQ(settings.Width, 1024);
    EXPECT_EQ(settings.Height, 768);
}

// The game configured as it starts, with one player chosen.
static void StartWithAPlayer()
{
    GVEngineSettings settings;
    AppConfigure(nullptr, &settings, "");
    g_World->Profile_Add("ANN");
    // Index 0 picks ANN, whose name the high-score test later looks for in the file.
    g_World->currentProfile = 0;
}

TEST(KVRAppHooks, ASaveAtQuitThatFailsIsLogged)
{
    LogCapture log;
    HookFlags flags;
    GVFilesManager files;
    ServiceOverride services(&files);
    StartWithAPlayer();
    // A folder in the file's place: the save cannot land.
    std::filesystem::create_directory(log.Directory().Path() / "profiles.dat");
    // The folder was put in place after the start, so reading the options and profiles was not
    // disturbed and it is the save at quit that runs into it.
    AppShutdown();
    EXPECT_TRUE(log.Contains("Error: The profiles could not be saved at quit")) << log.Page();
}

// A high score whose write failed is written at quit, the last save there is;
// where that fails too, the log says the score is lost. A folder in the place
// of the write's temporary file makes it fail.
TEST(KVRAppHooks, AHighScoreNotYetWrittenIsWrittenAtQuitOrItsLossLogged)
{
    for (const bool blockedAtQuit : {false, true})
    {
        SCOPED_TRACE(blockedAtQuit ? "blocked at quit" : "free at quit");
        LogCapture log;
        HookFlags flags;
        GVFilesManager files;
        ServiceOverride services(&files);
        StartWithAPlayer();
        const std::filesystem::path blocker = log.Directory().Path() / "Data/Scores.dat.tmp";
        // Creates Data as well, so the write fails because of the blocked temporary name and not
        // for want of a folder.
        std::filesystem::create_directories(blocker);
        // Returns 1 although the write fails: the score is in the table in memory and still waits
        // to reach the disk.
        ASSERT_EQ(g_World->Scores_Add(4500), 1);
        if (!blockedAtQuit)
            std::filesystem::remove(blocker);
        AppShutdown();
        const std::string file = log.Directory().ReadFile("Data/Scores.dat");
        // A full table is 10 records of 24 bytes, 240 in all. When the write is blocked again no
        // scores file appears, and it reads as empty.
        EXPECT_EQ(file.size(), blockedAtQuit ? 0u : 240u);
        // The length 4 is given so that the search includes the zero ending the name; without it
        // the string would stop at ANN.
        EXPECT_EQ(file.find(std::string("ANN\0", 4)) != std::string::npos, !blockedAtQuit);
        EXPECT_EQ(log.Contains("Error: The high scores could not be saved at quit"), blockedAtQuit) << log.Page();
    }
}

// The window could not be made as asked and started at the default size: the
// file takes that size only when the size came from it (and the rest of the
// file stays as it was).
TEST(KVRAppHooks, AStartAtTheDefaultWindowStoresItOnlyWhenTheFileAskedForTheFailedOne)
{
    const std::string stored = "MUSIC VOLUME : 5\nSOUND VOLUME : 6\nWIDTH : 100000\nHEIGHT : 1024\n"
                               "BPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n";
    const std::string good = "MUSIC VOLUME : 5\nSOUND VOLUME : 6\nWIDTH : 1280\nHEIGHT : 1024\n"
                             "BPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n";
    // Differs from the stored text in width, height and FULLSCREEN only; volumes, BPP and RENDER
    // must survive the rewrite.
    const std::string mended = "MUSIC VOLUME : 5\nSOUND VOLUME : 6\nWIDTH : 1024\nHEIGHT : 768\n"
                               "BPP : 16\nRENDER : OGL\nFULLSCREEN : 0\n";
    // Each row gives the file before, the command line, whether the window fell back, and the file
    // after. In the second row 100000 came from the command line, so the file's good 1280 x 1024
    // must not be replaced by 1024 x 768.
    const struct
    {
        const char* name;
        std::string file;
        const char* commandLine;
        int atDefault;
        std::string after;
    } cases[] = {
        {"the stored size failed", stored, "", 1, mended},
        {"the command line's size failed", good, "-width 100000", 1, good},
        {"the stored size was made", good, "", 0, good},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        HookFlags flags;
        RecordingRenderSystem render;
        ServiceOverride services(&render);
        GVEngineSettings settings;
        services.Set(&settings);
        log.Directory().WriteFile("options.ini", c.file);
        AppConfigure(nullptr, &settings, c.commandLine);
        EXPECT_EQ(settings.DefaultWidth, 1024);
        EXPECT_EQ(settings.DefaultHeight, 768);
        // What the window does when the asked size cannot be made.
        settings.WindowAtDefault = c.atDefault;
        // No real window is made here, so the test sets the size and mode a fallen-back start
        // would have. This must come before AppInit, which decides whether to rewrite the file.
        if (c.atDefault)
        {
            settings.Width = 1024;
            settings.Height = 768;
            settings.FullScreen = 0;
        }
        EXPECT_EQ(log.Directory().ReadFile("options.ini"), c.file) << "nothing is written before the start";
        AppInit(nullptr);
        EXPECT_EQ(log.Directory().ReadFile("options.ini"), c.after);
        // Only the first row ends as the mended text, so the log line is expected exactly when the
        // file was changed.
        EXPECT_EQ(c.after == mended, log.Contains("options.ini now holds the window the game started with: "
                                                  "1024 x 768, windowed."));
        AppShutdown();
    }
}

// Adds nothing to the editor's fixture, which supplies the settings, renderer, fonts, windows and
// particles used below; it only gives the test its own suite name.
class KVRAppHooksEditor : public PsEditorTest
{
};

TEST_F(KVRAppHooksEditor, EditorModeRunsTheEditorAndLeavesNothingBehind)
{
    // Local to the test body, so its cleanup runs before the fixture's members are destroyed.
    HookFlags flags;
    AppConfigure(nullptr, &settings, "-pseditor");
    settings.Width = 1024;
    settings.Height = 768;
    AppInit(nullptr);
    ASSERT_NE(g_ParticleEditor, nullptr);
    EXPECT_NE(gui.GetWindow("PSEDITOR_MAINWND"), nullptr);
    EXPECT_TRUE(fonts.HasFont("FONT_BASE_1"));
    EXPECT_FALSE(g_World->frameTimer.IsRunning());

    render.ClearCalls();
    EXPECT_EQ(AppFrame(nullptr, &render), 1);
    const auto modes = render.CallsOf(GV_RS_SET_RENDER_MODE);
    // Stops the test on a wrong count, since the next lines index both entries. The frame must
    // enter 2D mode once and then leave it.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].Ints[0], GV_RENDER_MODE_2D);
    EXPECT_EQ(modes[1].Ints[0], GV_RENDER_MODE_LEAVE_2D);
    EXPECT_EQ(render.CountOf(GV_RS_END_SCENE), 1);

    // Must undo what AppInit set up: the editor, its particle systems and textures, and the font
    // seen above.
    AppShutdown();
    EXPECT_EQ(g_ParticleEditor, nullptr);
    EXPECT_EQ(g_World, nullptr);
    EXPECT_TRUE(particles.Systems().empty());
    EXPECT_TRUE(particles.Textures().empty());
    EXPECT_FALSE(fonts.HasFont("FONT_BASE_1"));
    EXPECT_EQ(render.LiveTextureCount(), 0);
}
