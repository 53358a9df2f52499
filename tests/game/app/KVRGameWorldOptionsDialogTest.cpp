// The options dialog over a display whose mode list the test gives: the
// resolution entries and their arrows, the renderer boxes, what APPLY stores,
// writes and announces, and the volumes that act at once and come back on
// CANCEL.
#include "game/app/KVRGameWorld.h"

#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRTrackBar.h"
#include "game/controls/KVRWindowById.h"
#include "platform/window/GVDisplayModes.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/game/app/KVRMenuTestKit.h"
#include "tests/platform/window/ScriptedDisplayDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The 32 bit modes cover the five entries the dialog can show, in the order of their index 0 to 4.
// 1024x768 is the only size also offered at 16 bits, which the case of a display with no
// neighbours at that depth relies on.
const GVDisplayMode kAllModes[] = {{640, 480, 32, 60},  {800, 600, 32, 60},   {1024, 768, 32, 60},
                                   {1280, 1024, 32, 60}, {1600, 1200, 32, 60}, {1024, 768, 16, 60}};

// The options dialog runs here over a scripted display driver and a recording sound device. Tests
// set the world's options first, then open the dialog, since it takes its values from them on
// opening, and work it through clicks and drags.
class KVROptionsDialog : public KVRMenuTest
{
protected:
    KVROptionsDialog()
    {
        MakeFonts();
        Offer({std::begin(kAllModes), std::end(kAllModes)});
        // The index is a global that the arrows change, so each test puts it back to 1024x768 or
        // it would start from the choice of the test before.
        g_ResolutionIndex = 2;
        // A track has to be playing for the music bar to have something to act on; TrackVolume
        // looks for this file.
        soundManager->LoadMusic("menu.ogg", "MUSIC_MENU");
        soundManager->PlayMusic("MUSIC_MENU");
    }

    void Offer(std::vector<GVDisplayMode> modes)
    {
        // A test may call this again to swap the list. The assignment destroys the previous modes
        // while the service still points at them, so Set must follow before anything asks for the
        // service.
        driver.offered = std::move(modes);
        displayModes = std::make_unique<GVDisplayModes>(&driver);
        modesService.Set(displayModes.get());
    }
    int Checked(const std::string& id)
    {
        KVRCheckBox* box = KVRWindowById<KVRCheckBox>(id);
        // A missing box gives -1, which matches neither expected state, so the comparison fails
        // instead of the test crashing.
        return box ? box->IsChecked() : -1;
    }
    float BarValue(const std::string& id)
    {
        KVRTrackBar* bar = KVRWindowById<KVRTrackBar>(id);
        return bar ? bar->GetValue() : -1.0f;
    }
    // Presses the bar at the fraction of its width and drags a pixel on, as a
    // player's hand does.
    void DragBar(const std::string& id, float fraction)
    {
        const Rect r = ScreenRect(id);
        PointAt(r.x + static_cast<int>(static_cast<float>(r.width) * fraction), r.y + r.height / 2);
        // Press, move and release get a frame each, so the bar sees them as separate events. The
        // extra pixel means the value ends near the fraction but not exactly on it; callers read
        // it back instead of computing it.
        input.Press(1);
        Step();
        input.Move(1, 0);
        Step();
        input.ReleaseButton(1);
        Step();
    }
    // The volume the playing menu track was last given.
    int TrackVolume() const
    {
        // The plays are searched from the newest back, because the track may have been started
        // more than once and other sounds may lie between. -1 means that it never played.
        for (auto play = sound->Plays.rbegin(); play != sound->Plays.rend(); ++play)
            if (play->File == "menu.ogg")
                return play->Volume;
        return -1;
    }
    std::string OptionsFile() const { return log.Directory().ReadFile("options.ini"); }

    // Members go in reverse order, so the driver stands before the modes that hold a pointer to
    // it.
    ScriptedDisplayDriver driver;
    std::unique_ptr<GVDisplayModes> displayModes;
    // Declared after the modes: takes them out of the table before they go.
    ServiceOverride modesService;
};
}

TEST_F(KVROptionsDialog, OpensWithTheOptionsAsTheyAre)
{
    // Both volumes and the renderer differ from the defaults, so a dialog that ignored the world's
    // options would be caught.
    world->musicVolume = 40;
    world->soundVolume = 70;
    world->renderClassId = 5;
    world->Dialog_Options_Show();
    // A second show must add nothing: the list below holds one dialog above one dummy window.
    world->Dialog_Options_Show();

    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_OPTIONS_DUMMY", "DLG_OPTIONS"}));
    EXPECT_EQ(Caption("DLG_OPTIONS"), "OPTIONS");
    // The dialog is centred with whole-number halves: 1024 / 2 - 511 / 2 = 512 - 255 = 257 across
    // and 384 - 255 = 129 down.
    EXPECT_EQ(ScreenRect("DLG_OPTIONS"), (Rect{257, 129, 511, 511}));
    EXPECT_EQ(BarValue("DLG_OPTIONS_TRACK_MUSIC"), 40.0f);
    EXPECT_EQ(BarValue("DLG_OPTIONS_TRACK_SOUND"), 70.0f);
    EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_32BIT"), 1);
    EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"), 0);
    EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"), 1);
    EXPECT_EQ(Caption("DLG_OPTIONS_STR_RESOLVALUE"), "1024x768");
    // The value's box is placed relative to the dialog's corner, at (282, 305) inside it.
    EXPECT_EQ(ScreenRect("DLG_OPTIONS_STR_RESOLVALUE"), (Rect{257 + 282, 129 + 305, 153, 32}));
    for (const auto& [id, caption] :
         {std::pair{"DLG_OPTIONS_STR_MUSVOL", "MUSIC VOLUME"}, {"DLG_OPTIONS_STR_SNDVOL", "SOUND VOLUME"},
          {"DLG_OPTIONS_STR_RESOLUTION", "RESOLUTION"}, {"DLG_OPTIONS_STR_RENDERER", "RENDER MODE"},
          {"DLG_OPTIONS_CHECKBOX_32BIT", "32 BIT"}, {"DLG_OPTIONS_CHECKBOX_DIRECTX", "DIRECTX"},
          {"DLG_OPTIONS_CHECKBOX_OPENGL", "OPENGL"}, {"DLG_OPTIONS_BTN_OK", "APPLY"},
          {"DLG_OPTIONS_BTN_CANCEL", "CANCEL"}})
        EXPECT_EQ(Caption(id), caption);

    // Earlier calls are dropped so that the texts found belong to this one frame; the value must
    // be drawn exactly once in it.
    render.ClearCalls();
    Step();
    const auto value = TextsOf("1024x768");
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value[0].Color, GVColor(255, 255, 255, 255));
    // Centred in its box: 8 characters at height 28 are 136 pixels wide.
    EXPECT_EQ(value[0].X, 257.0f + 282.0f + 153 * 0.5f - 136 * 0.5f);
}

namespace
{
struct ArrowCase
{
    const char* name;
    int screenWidth;
    int bitsPerPixel;
    std::vector<GVDisplayMode> modes;
    // The index left by an earlier choice. It decides the entry shown only when the screen width
    // is not in the table.
    int indexBefore;
    const char* shown;
    // Whether each arrow can be pressed, 1 or 0.
    int left, right;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const ArrowCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<GVDisplayMode> AllBut(int width)
{
    // Every depth of the width is dropped. Width 0 matches no mode, so AllBut(0) is the full list.
    std::vector<GVDisplayMode> modes;
    for (const GVDisplayMode& m : kAllModes)
        if (m.Width != width)
            modes.push_back(m);
    return modes;
}

// The shown entry follows the screen width, so width 640 gives 640x480 although the index before
// was 2. Width 1152 is in no entry, and the old index stays: 2 shows 1024x768, 3 shows 1280x1024.
// An arrow is enabled only if the very next entry is offered at the current depth: without 800x600
// the left arrow is off even though 640x480 is still there. At 16 bits, or with no modes, neither
// neighbour is offered and both are off.
const ArrowCase kArrowCases[] = {
    {"Smallest", 640, 32, AllBut(0), 2, "640x480", 0, 1},
    {"Largest", 1600, 32, AllBut(0), 2, "1600x1200", 1, 0},
    {"Middle", 1024, 32, AllBut(0), 2, "1024x768", 1, 1},
    {"LeftEntryUnavailable", 1024, 32, AllBut(800), 2, "1024x768", 0, 1},
    {"RightEntryUnavailable", 1024, 32, AllBut(1280), 2, "1024x768", 1, 0},
    {"OnlyAtAnotherDepth", 1024, 16, AllBut(0), 2, "1024x768", 0, 0},
    {"NoModeList", 1024, 32, {}, 2, "1024x768", 0, 0},
    {"WidthNotInTheTableFirstTime", 1152, 32, AllBut(0), 2, "1024x768", 1, 1},
    {"WidthNotInTheTableAfterAnotherChoice", 1152, 32, AllBut(0), 3, "1280x1024", 1, 1},
};

class OptionsArrows : public KVROptionsDialog, public ::testing::WithParamInterface<ArrowCase>
{
};
}

TEST_P(OptionsArrows, LeadOnlyToNeighboursTheDisplayShowsAtTheDepth)
{
    const ArrowCase& c = GetParam();
    // The list and the world's options must be in place before the dialog opens, because the
    // checks read the arrows as the opening left them.
    Offer(c.modes);
    world->screenWidth = c.screenWidth;
    world->bitsPerPixel = c.bitsPerPixel;
    g_ResolutionIndex = c.indexBefore;
    world->Dialog_Options_Show();
    EXPECT_EQ(Caption("DLG_OPTIONS_STR_RESOLVALUE"), c.shown);
    EXPECT_EQ(Enabled("DLG_OPTIONS_BTN_ARROWLEFT"), c.left);
    EXPECT_EQ(Enabled("DLG_OPTIONS_BTN_ARROWRIGHT"), c.right);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsArrows, ::testing::ValuesIn(kArrowCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KVROptionsDialog, TheArrowsWalkTheEntriesAndStopAtTheEnds)
{
    world->Dialog_Options_Show();
    // The walk starts at index 2, so two steps right reach the last entry, and the four steps left
    // further down reach index 0.
    const std::vector<std::string> rightwards = {"1280x1024", "1600x1200"};
    for (const std::string& caption : rightwards)
    {
        ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
        EXPECT_EQ(Caption("DLG_OPTIONS_STR_RESOLVALUE"), caption);
    }
    EXPECT_EQ(Enabled("DLG_OPTIONS_BTN_ARROWRIGHT"), 0);
    ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
    EXPECT_EQ(Caption("DLG_OPTIONS_STR_RESOLVALUE"), "1600x1200") << "a disabled arrow does nothing";
    for (const char* caption : {"1280x1024", "1024x768", "800x600", "640x480"})
    {
        ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
        EXPECT_EQ(Caption("DLG_OPTIONS_STR_RESOLVALUE"), caption);
    }
    EXPECT_EQ(Enabled("DLG_OPTIONS_BTN_ARROWLEFT"), 0);
    EXPECT_EQ(Enabled("DLG_OPTIONS_BTN_ARROWRIGHT"), 1);
    // The global index follows the arrows at once, without waiting for APPLY.
    EXPECT_EQ(g_ResolutionIndex, 0);
}

TEST_F(KVROptionsDialog, TheTwoRendererBoxesAreOneChoice)
{
    world->Dialog_Options_Show();
    struct Click
    {
        const char* box;
        int directx, opengl;
    };
    // The default renderer is DirectX, so the first click falls on a box already checked, as does
    // the third. Both times the box must stay checked, otherwise no renderer would be chosen.
    for (const Click& click : {Click{"DLG_OPTIONS_CHECKBOX_DIRECTX", 1, 0}, Click{"DLG_OPTIONS_CHECKBOX_OPENGL", 0, 1},
                               Click{"DLG_OPTIONS_CHECKBOX_OPENGL", 0, 1}, Click{"DLG_OPTIONS_CHECKBOX_DIRECTX", 1, 0}})
    {
        ClickOn(click.box);
        EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"), click.directx) << click.box;
        EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"), click.opengl) << click.box;
    }
    // The colour depth box stands alone and toggles with each click, unlike the renderer pair.
    ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
    EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_32BIT"), 0);
    ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
    EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_32BIT"), 1);
}

namespace
{
struct ApplyCase
{
    const char* name;
    int screenWidth, screenHeight;
    // What the player does before APPLY.
    std::vector<const char*> clicks;
    // Whether the notice about a restart must appear after APPLY.
    bool notice;
    // The options record afterwards.
    int width, height, bpp, renderer;
};

void PrintTo(const ApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

// APPLY compares the end result with the options before it, not the clicks, so going to OpenGL and
// back gives no notice. Height alone does not count either: 1024 x 700 is stored as 1024 x 768
// silently. Width 1152 matches no entry, so the dialog shows index 2, and APPLY without a click
// stores 1024 x 768, which is a change and is announced. Renderer 6 is DirectX and 5 is OpenGL.
const ApplyCase kApplyCases[] = {
    {"NothingChanged", 1024, 768, {}, false, 1024, 768, 32, 6},
    {"OnlyTheHeightDiffers", 1024, 700, {}, false, 1024, 768, 32, 6},
    {"AnotherResolution", 1024, 768, {"DLG_OPTIONS_BTN_ARROWLEFT"}, true, 800, 600, 32, 6},
    {"SixteenBits", 1024, 768, {"DLG_OPTIONS_CHECKBOX_32BIT"}, true, 1024, 768, 16, 6},
    {"OpenGL", 1024, 768, {"DLG_OPTIONS_CHECKBOX_OPENGL"}, true, 1024, 768, 32, 5},
    {"OpenGLAndBackToDirectX", 1024, 768, {"DLG_OPTIONS_CHECKBOX_OPENGL", "DLG_OPTIONS_CHECKBOX_DIRECTX"}, false, 1024,
     768, 32, 6},
    {"AWidthOutsideTheTable", 1152, 864, {}, true, 1024, 768, 32, 6},
};

class OptionsApply : public KVROptionsDialog, public ::testing::WithParamInterface<ApplyCase>
{
};
}

TEST_P(OptionsApply, StoresAndWritesTheChoiceAndAnnouncesARestartOnlyWhenOneIsNeeded)
{
    const ApplyCase& c = GetParam();
    world->screenWidth = c.screenWidth;
    world->screenHeight = c.screenHeight;
    // Full screen is set away from its default to show that APPLY carries it into the file
    // unchanged.
    world->fullScreen = 1;
    world->Dialog_Options_Show();
    for (const char* id : c.clicks)
        ClickOn(id);
    ClickOn("DLG_OPTIONS_BTN_OK");

    // Closing has to remove both windows and also drop the dialog's texture from the cache.
    EXPECT_FALSE(Exists("DLG_OPTIONS"));
    EXPECT_FALSE(Exists("DLG_OPTIONS_DUMMY"));
    EXPECT_EQ(world->Cache(0).count("KVRDLG_OPTIONS_TEX"), 0u);
    EXPECT_EQ(Exists("DLG_INFORMATION"), c.notice);
    EXPECT_EQ(world->screenWidth, c.width);
    EXPECT_EQ(world->screenHeight, c.height);
    EXPECT_EQ(world->bitsPerPixel, c.bpp);
    EXPECT_EQ(world->renderClassId, c.renderer);
    // The whole file is compared. No case touches the bars, so the volumes are the defaults 80 and
    // 100.
    EXPECT_EQ(OptionsFile(), "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : " + std::to_string(c.width) +
                                 "\nHEIGHT : " + std::to_string(c.height) + "\nBPP : " + std::to_string(c.bpp) +
                                 "\nRENDER : " + (c.renderer == 6 ? "DX8" : "OGL") + "\nFULLSCREEN : 1\n");
    EXPECT_EQ(settings.Width, 1024) << "the window stays as it is for this run";
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsApply, ::testing::ValuesIn(kApplyCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KVROptionsDialog, TheVolumesActAtOnceCancelRestoresThemApplyKeepsAndWritesThem)
{
    world->musicVolume = 80;
    world->soundVolume = 100;
    world->Dialog_Options_Show();
    DragBar("DLG_OPTIONS_TRACK_MUSIC", 0.25f);
    const int moved = static_cast<int>(BarValue("DLG_OPTIONS_TRACK_MUSIC"));
    // A quarter of the bar should give about 25. The wide bounds leave room for the bar's own
    // geometry and the extra pixel, yet exclude the 80 it started from.
    ASSERT_GT(moved, 10);
    ASSERT_LT(moved, 40);
    // The sound manager must already have the new volume while the dialog is open; only the
    // world's record waits.
    EXPECT_EQ(soundManager->GetMusicVolume(), moved);
    EXPECT_EQ(TrackVolume(), moved) << "the playing track follows the bar";
    DragBar("DLG_OPTIONS_TRACK_SOUND", 0.5f);
    const int soundMoved = static_cast<int>(BarValue("DLG_OPTIONS_TRACK_SOUND"));
    EXPECT_EQ(soundManager->GetSoundVolume(), soundMoved);
    EXPECT_EQ(world->musicVolume, 80) << "the options wait for APPLY";

    ClickOn("DLG_OPTIONS_BTN_CANCEL");
    EXPECT_FALSE(Exists("DLG_OPTIONS"));
    EXPECT_FALSE(Exists("DLG_INFORMATION"));
    // CANCEL gives the manager and the playing track the volumes still held in the world's record.
    EXPECT_EQ(soundManager->GetMusicVolume(), 80);
    EXPECT_EQ(TrackVolume(), 80);
    EXPECT_EQ(soundManager->GetSoundVolume(), 100);
    EXPECT_EQ(OptionsFile(), "") << "CANCEL writes nothing";

    world->Dialog_Options_Show();
    DragBar("DLG_OPTIONS_TRACK_MUSIC", 0.25f);
    const int kept = static_cast<int>(BarValue("DLG_OPTIONS_TRACK_MUSIC"));
    ClickOn("DLG_OPTIONS_BTN_OK");
    EXPECT_FALSE(Exists("DLG_INFORMATION")) << "volumes need no restart";
    EXPECT_EQ(world->musicVolume, kept);
    EXPECT_EQ(soundManager->GetMusicVolume(), kept);
    // A search from position 0 that returns 0 tests that the text starts with this line.
    EXPECT_EQ(OptionsFile().rfind("MUSIC VOLUME : " + std::to_string(kept) + "\n", 0), 0u) << OptionsFile();
}

// options.ini cannot be written (a folder in its place): APPLY says so in the
// notice, with or without a change that needs a restart, and OK closes it.
TEST_F(KVROptionsDialog, AnApplyThatCannotWriteTheFileSaysSoInsteadOfTheRestartNotice)
{
    // A folder under the file's name makes the write fail while the rest of the test directory
    // stays usable.
    std::filesystem::create_directory(log.Directory().Path() / "options.ini");
    for (const bool restart : {true, false})
    {
        SCOPED_TRACE(restart ? "a change for the next start" : "only a volume");
        world->Dialog_MainMenu_Show();
        world->Dialog_Options_Show();
        if (restart)
            ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
        ClickOn("DLG_OPTIONS_BTN_OK");
        ASSERT_TRUE(Exists("DLG_INFORMATION"));
        // Only the frame drawn after the notice opened counts, so the texts below cannot come from
        // the dialog before it.
        render.ClearCalls();
        Step();
        EXPECT_FALSE(TextsOf("OPTIONS NOT SAVED").empty()) << "the heading says what happened";
        for (const char* line : {"THE OPTIONS WERE NOT SAVED.", "THE DISK IS FULL OR THE", "FOLDER CANNOT BE WRITTEN."})
            EXPECT_EQ(TextsOf(line).size(), 1u) << line;
        // The failure text takes the place of the restart text, even in the round where a restart
        // would be needed.
        EXPECT_TRUE(TextsOf("THE CHANGES YOU MADE").empty());
        ClickOn("DLG_INFORMATION_BTN_OK");
        EXPECT_FALSE(Exists("DLG_INFORMATION"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(log.Directory().Path() / "options.ini"));
}

TEST_F(KVROptionsDialog, TheNoticeSaysWhenTheChangesTakeEffectAndOkClosesIt)
{
    world->Dialog_MainMenu_Show();
    world->Dialog_Options_Show();
    ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
    ClickOn("DLG_OPTIONS_BTN_OK");
    // The order is bottom to top: the notice lies over its dummy window, and that over the main
    // menu.
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_INFORMATION_DUMMY", "DLG_INFORMATION"}));
    EXPECT_EQ(Caption("DLG_INFORMATION"), "INFORMATION");
    // Centred like the options dialog: 512 - 454 / 2 = 285 and 384 - 303 / 2 = 384 - 151 = 233.
    EXPECT_EQ(ScreenRect("DLG_INFORMATION"), (Rect{285, 233, 454, 303}));
    render.ClearCalls();
    Step();
    for (const char* line : {"THE CHANGES YOU MADE", "WILL TAKE EFFECT ONLY AFTER", "YOU RESTART THE GAME."})
    {
        const auto drawn = TextsOf(line);
        ASSERT_EQ(drawn.size(), 1u) << line;
        EXPECT_EQ(drawn[0].Color, GVColor(255, 255, 255, 255));
        EXPECT_EQ(drawn[0].Height, 24);
    }
    EXPECT_EQ(Caption("DLG_INFORMATION_BTN_OK"), "OK");
    ClickOn("DLG_INFORMATION_BTN_OK");
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
    // The notice's texture must leave the cache together with its window.
    EXPECT_EQ(world->Cache(0).count("KVRDLG_INFORMATION_TEX"), 0u);
}

// Opened from the in-game menu (which closes itself first), the options lead
// back to it: at once after CANCEL or an APPLY that needs no restart, after
// the notice's OK otherwise.
TEST_F(KVROptionsDialog, InTheGameScreenTheInGameMenuComesBack)
{
    struct Way
    {
        const char* name;
        std::function<void()> act;
        bool notice;
    };
    const Way ways[] = {
        {"CANCEL", [] { OnOptionsCancel(nullptr, 0, 0); }, false},
        {"APPLY with other volumes", [this] {
             // 30 differs from the default 80, so this is a real change, but one that needs no
             // restart.
             KVRWindowById<KVRTrackBar>("DLG_OPTIONS_TRACK_MUSIC")->SetValue(30.0f);
             OnOptionsApply(nullptr, 0, 0);
         }, false},
        {"APPLY with 16 bits", [] {
             KVRWindowById<KVRCheckBox>("DLG_OPTIONS_CHECKBOX_32BIT")->SetChecked(0);
             OnOptionsApply(nullptr, 0, 0);
         }, true},
    };
    // The screen state decides where the dialog leads back to; it has to be set before any way out
    // is taken.
    world->screenState = KVR_SCREEN_GAME;
    for (const Way& way : ways)
    {
        // APPLY with 16 bits leaves 16 in the record. Resetting it keeps the rounds independent of
        // their order, since unchecking the box is a change only from 32.
        world->bitsPerPixel = 32;
        world->Dialog_Options_Show();
        way.act();
        EXPECT_FALSE(Exists("DLG_OPTIONS")) << way.name;
        EXPECT_EQ(Exists("DLG_INFORMATION"), way.notice) << way.name;
        // Either the notice or the menu appears, never both: with a notice, the menu has to wait
        // for its OK.
        EXPECT_EQ(Exists("DLG_INGAMEMENU"), !way.notice) << way.name;
        if (way.notice)
        {
            OnInformationOk(nullptr, 0, 0);
            EXPECT_FALSE(Exists("DLG_INFORMATION")) << way.name;
            EXPECT_TRUE(Exists("DLG_INGAMEMENU")) << way.name;
        }
        // The menu is closed so that the next round cannot pass on a menu left from this one.
        world->Dialog_InGameMenu_Close();
    }
}
