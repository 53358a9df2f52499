// The help cursors' captions as a player sees them, in the largest and the
// smallest window the options offer: the real world over the generated data
// on the recording render system, each page opened and its demonstrations
// run to the moments a caption shows. Every caption lies whole inside the box
// of the page's picture it stands in (the dark plate of the board it is shown
// over, or its demonstration's tray) and is drawn at the one height all
// captions have in that window.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "tests/game/app/KVRLayoutProbe.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct WindowSize
{
    int width, height;
};

// A caption and the box of the page's picture it must stay inside.
struct Caption
{
    const char* text;
    const char* kind;
    const char* box;
};

struct Moment
{
    const char* page; // the help frame's caption
    uint32_t ms;      // since the page opened
    std::vector<Caption> captions;
};

// Each moment lies in the middle of its captions' time in the demonstration's
// cycle. The Logic cursor presses in the middle of its board, so its captions
// stand over the board; the match-three pages' captions stand above their
// boards and, picking the bonus up, beside one, in the trays around them.
const Moment kMoments[] = {
    {"HELP LOGIC", 1200, {{"LEFT BUTTON DOWN", "plate", "Logic board"}}},
    {"HELP LOGIC", 3000, {{"LEFT BUTTON UP", "plate", "Logic board"}}},
    {"HELP QUEST",
     1200,
     {{"LEFT BUTTON DOWN", "frame", "slide demonstration"}, {"LEFT CLICK", "frame", "bonus demonstration"}}},
    {"HELP QUEST", 3000, {{"LEFT BUTTON UP", "frame", "slide demonstration"}}},
    {"HELP QUEST", 3760, {{"LEFT CLICK", "frame", "bonus demonstration"}}},
    {"HELP RELAX",
     1200,
     {{"LEFT BUTTON DOWN", "frame", "slide demonstration"}, {"LEFT CLICK", "frame", "bonus demonstration"}}},
    {"HELP RELAX", 3000, {{"LEFT BUTTON UP", "frame", "slide demonstration"}}},
    {"HELP RELAX", 3760, {{"LEFT CLICK", "frame", "bonus demonstration"}}},
};

std::string Describe(const KVRLayoutProbe::Box& box)
{
    return box.name + " (" + std::to_string(box.x) + ".." + std::to_string(box.x + box.width) + ", " +
           std::to_string(box.y) + ".." + std::to_string(box.y + box.height) + ")";
}

class HelpCaptions : public KVRWorldTest, public ::testing::WithParamInterface<WindowSize>
{
protected:
    void SetUp() override
    {
        if (!UseGeneratedData())
            GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
        SetWindow(GetParam().width, GetParam().height);
        soundManager->Init();
        world->Startup();
        world->Resources_Load();
        world->Profile_Add("ADA");
        world->currentProfile = 0;
        world->Dialog_ProfileNew_Close();
        world->screenState = KVR_SCREEN_MAIN_MENU;
        Frame(40);
    }

    void Open(const std::string& page)
    {
        if (page == "HELP LOGIC")
            world->Dialog_HelpLogic_Show();
        else if (page == "HELP QUEST")
            world->Dialog_HelpQuest_Show();
        else
            world->Dialog_HelpRelax_Show();
    }

};

TEST_P(HelpCaptions, EveryCaptionStaysWholeInItsBoxAtTheCaptionsHeight)
{
    // The height the cursor draws its captions at in this window.
    const int height = KVRGameWorld::ScreenScaleX(32);
    for (const Moment& moment : kMoments)
    {
        SCOPED_TRACE(std::string(moment.page) + " at " + std::to_string(moment.ms) + " ms");
        Open(moment.page);
        for (uint32_t done = 20; done < moment.ms; done += 20)
            Frame(20);
        // The frame looked at, alone.
        render.ClearCalls();
        Frame(20);
        // The probe draws the windows again and clears what the frame drew.
        const std::vector<RecordingRenderSystem::Text> drawn = render.Texts();
        KVRLayoutProbe probe(render, fonts, gui, GetParam().width, GetParam().height);
        probe.UseHelpPicture(moment.page);
        for (const Caption& caption : moment.captions)
        {
            SCOPED_TRACE(caption.text);
            const KVRLayoutProbe::Box* box = probe.PictureBox(caption.kind, caption.box);
            ASSERT_NE(nullptr, box) << "the picture lists no " << caption.kind << " " << caption.box;
            const std::vector<KVRLayoutProbe::Box> seen = probe.Seen(caption.text);
            ASSERT_EQ(1u, seen.size()) << "the caption is shown once";
            EXPECT_TRUE(box->Contains(seen[0])) << Describe(seen[0]) << " runs out of " << Describe(*box);
            // Its outline's copies and the caption itself.
            std::set<int> heights;
            for (const RecordingRenderSystem::Text& text : drawn)
                if (text.String == caption.text)
                    heights.insert(text.Height);
            EXPECT_EQ(std::set<int>{height}, heights) << "the captions' height is " << height;
        }
        world->Dialog_Help_Close();
        Frame(40);
    }
}

// The smallest window the options offer, and the one the pages are laid out for.
const WindowSize kSizes[] = {{640, 480}, {1024, 768}};

INSTANTIATE_TEST_SUITE_P(WindowSizes, HelpCaptions, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& size)
                         { return std::to_string(size.param.width) + "x" + std::to_string(size.param.height); });
} // namespace
