// The Logic help page's counting dots: what shows at each moment of the
// six-second cycle, where it shows on two screens, and what goes missing
// without the picture or the font.
#include "engine/render/GVGUIFont.h"
#include "game/controls/KVRDotsIndicator.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <string>
#include <vector>

namespace
{
class KVRDotsIndicatorTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be checked
        // here before any data is loaded.
        if (IsSkipped())
            return;
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        // The loading screen's copy of the small Logic button's skin.
        ASSERT_TRUE(data.LoadSkin(1, "gui\\btn_logic1", "KVRBTN_LOGICSMALL_TEX", GV_TEXTURE_PARAMS_CLAMP));
    }

    // As the Logic help page makes it, at the design point (750, 421).
    KVRDotsIndicator* Make(int width, int height)
    {
        // The screen size must be set first, because the position below is scaled to it: x 750
        // becomes 585 on a screen 800 wide.
        UseScreen(width, height);
        auto* dots = Attach<KVRDotsIndicator>("DLG_HELP_LOGIC_ANI_OK", "CAPTION NOT EXISTS",
                                              KVRGameWorld::ScreenScaleX(750), KVRGameWorld::ScreenScaleY(421));
        dots->SetSize(10, 10);
        // The label height is 42 at a width of 1024 and is cut to a whole number elsewhere: 32.8
        // becomes 32 at 800.
        dots->SetFontHeight(static_cast<int>(42.0f * static_cast<float>(width) / 1024.0f));
        return dots;
    }

    struct Seen
    {
        std::vector<std::vector<int>> dots;
        // The yellow pass of the label, if drawn.
        std::vector<RecordingRenderSystem::Text> labels;
        // Counts the text passes of every colour, where labels keeps the yellow ones.
        size_t texts = 0;
    };
    Seen Draw(KVRDotsIndicator& dots)
    {
        Seen seen;
        for (const auto& call : RenderRects(dots, Cached(1, "KVRBTN_LOGICSMALL_TEX")))
        {
            // Every dot shows the same part of the button skin, its right 5/16 in width.
            EXPECT_TRUE(SameCell(KVRSkinCell(0.6875f, 0.4375f, 1.0f, 0.984375f), CellOf(call)));
            seen.dots.push_back(RectOf(call));
        }
        for (const auto& text : render.Texts())
            if (text.Color == GVColor(255, 255, 0, 255))
                seen.labels.push_back(text);
        seen.texts = render.Texts().size();
        // Drawing must leave the current colour white, or whatever is drawn next would be tinted.
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
        return seen;
    }
};

TEST_F(KVRDotsIndicatorTest, OneMoreDotEachSecondAndTheLabelFromTheFourth)
{
    auto* dots = Make(1024, 768);
    struct Case
    {
        float time;
        size_t dots;
        bool label;
    };
    // The dots follow the whole seconds up to three, so 3.99 still shows three. From 4.0 the label
    // joins them and no fourth dot appears.
    const Case cases[] = {{0.0f, 0, false}, {0.99f, 0, false}, {1.0f, 1, false}, {2.5f, 2, false},
                          {3.0f, 3, false}, {3.99f, 3, false}, {4.0f, 3, true},  {6.0f, 3, true}};
    for (const Case& c : cases)
    {
        dots->SetCycleTime(c.time);
        const Seen seen = Draw(*dots);
        EXPECT_EQ(c.dots, seen.dots.size()) << c.time;
        EXPECT_EQ(c.label ? 1u : 0u, seen.labels.size()) << c.time;
        // One label is made of five text passes, one of them yellow.
        EXPECT_EQ(c.label ? 5u : 0u, seen.texts) << c.time;
        // Six seconds is shown whole, not yet wrapped.
        EXPECT_EQ(c.time, dots->GetCycleTime());
    }
}

TEST_F(KVRDotsIndicatorTest, TheCycleRunsOnTheFrameTimeAndCarriesItsExcess)
{
    auto* dots = Make(1024, 768);
    Frame(500);
    EXPECT_TRUE(Draw(*dots).dots.empty());
    Frame(500);
    EXPECT_EQ(1u, Draw(*dots).dots.size());
    // Starting just below the end makes one half-second frame cross it: 5.75 + 0.5 = 6.25, which
    // leaves 0.25 and therefore no dots.
    dots->SetCycleTime(5.75f);
    Frame(500);
    // 6.25 s wraps to the quarter second beyond the cycle.
    EXPECT_TRUE(Draw(*dots).dots.empty());
    EXPECT_FLOAT_EQ(0.25f, dots->GetCycleTime());

    // Hidden, the cycle stands still.
    dots->Hide();
    // Two seconds pass while hidden. Had they counted, the cycle would stand at 2.25 instead of
    // 0.25.
    for (int i = 0; i < 4; ++i)
    {
        Frame(500);
        EXPECT_TRUE(Draw(*dots).dots.empty());
    }
    EXPECT_FLOAT_EQ(0.25f, dots->GetCycleTime());
}

TEST_F(KVRDotsIndicatorTest, MeasuresFollowTheScreen)
{
    struct Case
    {
        int width, height;
        int x, y;
        std::vector<std::vector<int>> dots;
        int labelEnd, labelY, labelHeight;
    };
    // Each dot's offset is scaled from the first dot and then cut, not added up step by step. At
    // 800 the offsets 43 and 86 become 33 and 67, giving x 618 and 652; adding 33 twice would give
    // 651.
    const Case cases[] = {
        {1024, 768, 750, 421, {{750, 421, 790, 456}, {793, 421, 833, 456}, {836, 421, 876, 456}}, 941, 319, 42},
        {800, 600, 585, 328, {{585, 328, 616, 355}, {618, 328, 649, 355}, {652, 328, 683, 355}}, 734, 248, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Make() attaches under the same window name each time, so the indicator of the previous
        // screen is removed first.
        gui.DestroyWindow("DLG_HELP_LOGIC_ANI_OK");
        auto* dots = Make(c.width, c.height);
        ASSERT_EQ(c.x, dots->X());
        ASSERT_EQ(c.y, dots->Y());
        // Five seconds is past the fourth, so all three dots and the label are there to measure.
        dots->SetCycleTime(5.0f);
        const Seen seen = Draw(*dots);
        EXPECT_EQ(c.dots, seen.dots);
        ASSERT_EQ(1u, seen.labels.size());
        const auto& label = seen.labels[0];
        EXPECT_EQ("2", label.String);
        EXPECT_EQ(c.labelHeight, label.Height);
        // The label is aligned by its right end: its x is that end less the width of the text at
        // the scaled font height.
        EXPECT_EQ(static_cast<float>(c.labelEnd - TextWidth("FONT_BASE_1", "2", c.labelHeight)), label.X);
        EXPECT_EQ(static_cast<float>(c.labelY), label.Y);
    }
}

TEST_F(KVRDotsIndicatorTest, AMissingPictureLosesTheDotsAndAMissingFontTheLabel)
{
    auto* dots = Make(1024, 768);
    dots->SetCycleTime(5.0f);
    world->Texture_Release(1, "KVRBTN_LOGICSMALL_TEX");
    render.ClearCalls();
    // Render() is called directly, since Draw() looks up the picture that has just been released.
    dots->Render();
    // Never loaded by the indicator itself.
    EXPECT_EQ(0u, world->texturesKept.count("KVRBTN_LOGICSMALL_TEX"));
    // The label does not depend on the picture and keeps all five passes.
    EXPECT_EQ(5u, render.Texts().size());

    // The picture is loaded again so that the font is the one thing missing in the second half.
    ASSERT_TRUE(data.LoadSkin(1, "gui\\btn_logic1", "KVRBTN_LOGICSMALL_TEX", GV_TEXTURE_PARAMS_CLAMP));
    fonts.DeleteFont("FONT_BASE_1");
    const Seen seen = Draw(*dots);
    EXPECT_EQ(3u, seen.dots.size());
    EXPECT_EQ(0u, seen.texts);
}
}
