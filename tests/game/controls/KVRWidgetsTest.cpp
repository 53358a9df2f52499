// The check box, the track bar, the spinning coin and the number label.
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVGUIFont.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRMoneyCoins.h"
#include "game/controls/KVRStaticNumber.h"
#include "game/controls/KVRTrackBar.h"
#include "tests/engine/gui/GVGUISliderValueCases.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <string>

namespace
{
const GVColor kWhite(255, 255, 255, 255);
const GVColor kBlack(0, 0, 0, 255);

using Cell = KVRSkinCell;
// The cells are texture coordinates: left, low v, right, high v, as fractions of a picture 256
// pixels a side. The box spans pixels 98 to 164 and 140 to 256; the lit box has the same 66 by 116
// pixels and adjoins it at v 140.
const Cell kBox(98 / 256.0f, 140 / 256.0f, 164 / 256.0f, 1);
const Cell kLitBox(98 / 256.0f, 24 / 256.0f, 164 / 256.0f, 140 / 256.0f);
const Cell kTick(0, 88 / 256.0f, 98 / 256.0f, 1);
const Cell kGroove(0, 0.5f, 210 / 256.0f, 1);
const Cell kThumb(210 / 256.0f, 0, 243 / 256.0f, 1);

// The callbacks are plain functions and have no object to count in, so the counters are globals.
// The fixture's constructor clears them, and since a new fixture is built for each test, no count
// carries over.
int g_Changes = 0;
int g_Moves = 0;
int CountChange(GVGUIWindow*, int, int)
{
    ++g_Changes;
    return 0;
}
int CountMove(GVGUIWindow*, int, int)
{
    ++g_Moves;
    return 0;
}

class KVRWidgetsTest : public ControlsTest
{
protected:
    KVRWidgetsTest()
    {
        // Needed before the first event of a test, as the counters still hold what the previous
        // test left.
        g_Changes = g_Moves = 0;
        // Different factors, so that a horizontal measure taken for a
        // vertical one (or the other way round) shows.
        world->uiScaleX = 0.75f;
        world->uiScaleY = 0.5f;
    }
};

TEST_F(KVRWidgetsTest, ACheckedBoxDrawsItsTickOverhangingTheBox)
{
    auto* box = Attach<KVRCheckBox>("CHECK", "32 BIT", 100, 200);
    box->SetChecked(1);
    const auto rects = RenderRects(*box, 1, "KVRCHECKBOX_TEX");
    ASSERT_EQ(2u, rects.size());
    EXPECT_EQ((std::vector<int>{100, 200, 100 + 24, 200 + 14}), RectOf(rects[0]));
    EXPECT_TRUE(SameCell(kBox, CellOf(rects[0])));
    // The tick reaches 3 pixels left, 2 above, 12 right (36 - 24) and 6 below (20 - 14) the box.
    // It is the second rect, so it lies over the box.
    EXPECT_EQ((std::vector<int>{100 - 3, 200 - 2, 100 + 36, 200 + 20}), RectOf(rects[1]));
    EXPECT_TRUE(SameCell(kTick, CellOf(rects[1])));

    // Unchecking leaves the box rect only; the tick is left out, not drawn empty.
    box->SetChecked(0);
    EXPECT_EQ(1u, RenderRects(*box, 1, "KVRCHECKBOX_TEX").size());
}

TEST_F(KVRWidgetsTest, OnlyAnEnabledBoxLightsUpUnderThePointer)
{
    struct Case
    {
        bool hovered, enabled;
        Cell cell;
        GVColor caption;
    };
    // The lit cell needs both hovering and an enabled box, while the caption's colour follows the
    // enabled state alone: white or grey, whatever the pointer does.
    const Case cases[] = {{false, true, kBox, kWhite},
                          {true, true, kLitBox, kWhite},
                          {true, false, kBox, GVColor(127, 127, 127, 255)},
                          {false, false, kBox, GVColor(127, 127, 127, 255)}};
    auto* box = Attach<KVRCheckBox>("CHECK", "OPENGL", 100, 200);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hovered << c.enabled);
        SetLook(*box, c.hovered, false, c.enabled);
        const auto rects = RenderRects(*box, 1, "KVRCHECKBOX_TEX");
        ASSERT_EQ(1u, rects.size());
        EXPECT_TRUE(SameCell(c.cell, CellOf(rects[0])));
        ASSERT_EQ(1u, render.Texts().size()) << "a plain caption, no outline";
        EXPECT_EQ(c.caption, render.Texts()[0].Color);
        EXPECT_EQ(kWhite, render.GetState().CurrentColor);
    }
}

TEST_F(KVRWidgetsTest, TheCheckBoxCaptionIsCentredOnTheWholeControl)
{
    auto* box = Attach<KVRCheckBox>("CHECK", "DIRECTX", 100, 200);
    box->Render();
    ASSERT_EQ(1u, render.Texts().size());
    const auto& text = render.Texts()[0];
    // "DIRECTX" in FONT_TEST at 28: trunc((6 x 2 + 7 x 8) x 28 / 16) pixels.
    const int width = 119;
    // The control is 190 wide and 32 high, so its centre is 95 right and 16 down. x becomes 100 +
    // 95 - 59.5 = 135.5 and y 200 + 16 - 14 = 202. The world's factors of 0.75 and 0.5 play no
    // part in the caption.
    EXPECT_FLOAT_EQ(100.0f + 95.0f - width * 0.5f, text.X);
    EXPECT_FLOAT_EQ(200.0f + (16 - 14), text.Y);
    EXPECT_EQ(28, text.Height);
}

TEST_F(KVRWidgetsTest, ClickingTheCheckBoxTogglesItAndCallsBack)
{
    auto* box = Attach<KVRCheckBox>("CHECK", "32 BIT", 100, 200);
    box->SetCallback(CountChange);
    // Click() acts where the pointer already is, so the move has to come first; the second click
    // needs no move of its own.
    MoveTo(150, 210);
    Click();
    EXPECT_EQ(1, box->IsChecked());
    EXPECT_EQ(1, g_Changes);
    Click();
    EXPECT_EQ(0, box->IsChecked());
    // The sound is played for both clicks, the one that sets the tick and the one that clears it.
    EXPECT_EQ((std::vector<std::string>{"click.wav", "click.wav"}), PlayedFiles());
}

class KVRTrackBarTest : public KVRWidgetsTest
{
protected:
    KVRTrackBarTest()
    {
        // The base constructor has already run and set 0.75 and 0.5. Factors of 1 make design
        // units equal pixels, so the tests below can count straight in pixels unless they set
        // factors of their own.
        world->uiScaleX = world->uiScaleY = 1.0f;
        bar = Attach<KVRTrackBar>("TRACK", "MUSIC", 100, 200);
        bar->SetCallback(CountChange);
        bar->SetUserCallback(GV_CB_MOUSE_MOVE, CountMove);
    }
    // Presses at x pixels into the bar, moves to each point and lets go.
    void Drag(int x, std::initializer_list<int> moves)
    {
        // Screen coordinates: the bar's left edge is at 100, and 210 lies within its height. The
        // pointer has to be on the bar before the press.
        MoveTo(100 + x, 210);
        input.Press();
        Process();
        for (int to : moves)
            MoveTo(100 + to, 210);
        // Without the release the bar would stay held, and the next Drag would not begin with a
        // fresh press.
        input.ReleaseButton();
        Process();
    }

    KVRTrackBar* bar = nullptr;
};

TEST_F(KVRTrackBarTest, TheValueFollowsThePointerAcrossTheWholeWidth)
{
    struct Case
    {
        int x;
        float value;
    };
    // The bar is 210 wide for a range of 100, so the value is x / 2.1: 42 gives 20. The last
    // pixel, 209, gives about 99.52, so the full 100 takes a drag beyond the end.
    const Case cases[] = {{0, 0.0f}, {105, 50.0f}, {42, 20.0f}, {209, 209.0f * 100.0f / 210.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // With no moves in the list, the press alone must set the value.
        Drag(c.x, {});
        EXPECT_FLOAT_EQ(c.value, bar->GetValue());
    }
}

TEST_F(KVRTrackBarTest, DraggingPastEitherEndKeepsTheValueInRangeAndReportsEveryMove)
{
    // The bar's own events, as a held drag delivers them: x relative to the bar.
    bar->OnLButtonDown(105, 5);
    const struct
    {
        int x;
        float value;
    } moves[] = {{150, 150.0f / 2.1f}, {260, 100.0f}, {300, 100.0f}, {60, 60.0f / 2.1f}, {-50, 0.0f}};
    // 260 / 2.1 would be about 123.8 and is held at 100; -50 is held at 0. Coming back inside, 60
    // counts from the pointer's place again, with no memory of how far it overshot.
    for (const auto& move : moves)
    {
        bar->OnMouseMove(move.x, 5);
        EXPECT_FLOAT_EQ(move.value, bar->GetValue()) << move.x;
    }
    // One press and five moves make six. The move from 260 to 300 leaves the value at 100 and is
    // reported all the same.
    EXPECT_EQ(6, g_Changes) << "the press and every move";
    bar->OnLButtonUp(0, 5);
    bar->SetValue(30.0f);
    bar->OnMouseMove(500, 0);
    EXPECT_FLOAT_EQ(30.0f, bar->GetValue()) << "no press, no change";
    // Still six, so neither letting go nor SetValue runs the callback.
    EXPECT_EQ(6, g_Changes);
}

TEST_F(KVRTrackBarTest, ADisabledBarIgnoresDragsButStillReportsTheMoves)
{
    bar->SetValue(40.0f);
    bar->SetEnabled(0);
    // Taken as a drag, this press would set 0 and the move after it about 71, so a value still at
    // 40 shows that both were ignored.
    bar->OnLButtonDown(0, 0);
    bar->OnMouseMove(150, 5);
    EXPECT_FLOAT_EQ(40.0f, bar->GetValue());
    EXPECT_EQ(0, g_Changes);
    // Two calls from one press and one move: the press is passed to the move callback too.
    EXPECT_EQ(2, g_Moves);
}

TEST_F(KVRTrackBarTest, AnEmptyRangeOrAWidthlessBarChangesNothing)
{
    bar->SetMin(50.0f);
    bar->SetMax(50.0f);
    bar->SetValue(50.0f);
    // Minimum and maximum are equal, so the range has no length to divide by. The press neither
    // changes the value nor calls back, and the thumb is drawn at the start of its travel.
    bar->OnLButtonDown(30, 5);
    EXPECT_FLOAT_EQ(50.0f, bar->GetValue());
    const auto rects = RenderRects(*bar, 1, "KVRTRACKBAR_TEX");
    ASSERT_EQ(2u, rects.size());
    EXPECT_EQ(100 - 6, RectOf(rects[1])[0]) << "the thumb at the start";

    bar->SetMin(0.0f);
    bar->SetMax(100.0f);
    bar->SetSize(0, 32);
    // No button-up has been sent since the press above, so this move arrives as part of a held
    // drag. With a width of 0 the pointer's place cannot be turned into a value, and the 50 stays.
    bar->OnMouseMove(10, 5);
    EXPECT_FLOAT_EQ(50.0f, bar->GetValue());
    EXPECT_EQ(0, g_Changes);
}

TEST_F(KVRTrackBarTest, TheThumbRunsFromSixPixelsLeftOfTheBarToTwentyTwoLeftOfItsEnd)
{
    // Set after the bar was attached at factors of 1, so the expected rects hold only if the
    // factors are read when the bar is drawn.
    world->uiScaleX = 0.75f;
    world->uiScaleY = 0.5f;
    struct Case
    {
        float value;
        int x1;
    };
    // Travel 210 - ScaleX(16) = 198; the thumb starts ScaleX(6) = 4 left of it.
    const Case cases[] = {{0.0f, 100 - 4}, {100.0f, 100 + 198 - 4}, {33.0f, 100 + 65 - 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // At 33 the thumb has gone 0.33 x 198 = 65.34 pixels, cut to 65, so its left edge is 100 +
        // 65 - 4 = 161.
        bar->SetValue(c.value);
        const auto rects = RenderRects(*bar, 1, "KVRTRACKBAR_TEX");
        ASSERT_EQ(2u, rects.size());
        // The groove: centred, 8 design units each way (the lower with the horizontal factor).
        EXPECT_EQ((std::vector<int>{100, 216 - 6, 310, 216 + 4}), RectOf(rects[0]));
        EXPECT_TRUE(SameCell(kGroove, CellOf(rects[0])));
        // The thumb's 33 design units become 33 x 0.75 = 24.75, cut to 24 pixels.
        EXPECT_EQ((std::vector<int>{c.x1, 200, c.x1 + 24, 200 + 24}), RectOf(rects[1]));
        EXPECT_TRUE(SameCell(kThumb, CellOf(rects[1])));
    }
}

// A volume from a file may lie anywhere: the bar reads it back within its
// range and keeps its thumb on its travel, where APPLY and the next draw
// find it.
TEST_F(KVRTrackBarTest, AValueOutsideTheRangeIsReadAndDrawnAtTheNearerEnd)
{
    for (const GVGUISliderValueCase& c : kSliderValueCases)
    {
        SCOPED_TRACE(c.name);
        bar->SetMin(c.min);
        bar->SetMax(c.max);
        bar->SetValue(c.value);
        // Compared exactly: a value outside the range has to read back as the end itself, not as
        // something close to it.
        EXPECT_EQ(c.read, bar->GetValue());

        const auto rects = RenderRects(*bar, 1, "KVRTRACKBAR_TEX");
        ASSERT_EQ(2u, rects.size());
        const std::vector<int> thumb = RectOf(rects[1]);
        // The thumb starts 6 pixels left of the bar and travels 210 - 16 pixels.
        if (c.along >= 0.0f)
        {
            // along is the fraction of the travel: 0.5 would put the thumb at 94 + 97 = 191. A
            // negative one means that the case fixes no position, and then only the limits below
            // count.
            EXPECT_EQ(100 - 6 + static_cast<int>(c.along * 194.0f), thumb[0]);
        }
        // Checked for every case: the left edge stays between 94 and 288, whatever value was set.
        EXPECT_GE(thumb[0], 100 - 6);
        EXPECT_LE(thumb[0], 100 + 194 - 6);
        EXPECT_EQ(thumb[0] + 33, thumb[2]);
    }
}

TEST_F(KVRTrackBarTest, AHoveredBarTintsItsThumbYellow)
{
    bar->OnMouseEnter(0, 0);
    // A colour other than white, so the groove shows whether it takes over the current colour,
    // while the thumb has to set its own yellow.
    render.SetColor(GVColor(10, 20, 30, 255));
    bar->Render();
    const auto rects = RectsWith(Cached(1, "KVRTRACKBAR_TEX"));
    ASSERT_EQ(2u, rects.size());
    EXPECT_EQ(GVColor(10, 20, 30, 255), rects[0].CurrentColor) << "the groove in the colour in force";
    EXPECT_EQ(GVColor(255, 255, 0, 255), rects[1].CurrentColor);
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);
}

class KVRMoneyCoinsTest : public ControlsTest
{
protected:
    KVRMoneyCoinsTest()
    {
        coin = Attach<KVRMoneyCoins>("COIN", "COIN SILVER", 300, 100);
        coin->coin = 1;
    }
    // The frame the coin shows after a frame of the given length.
    int FrameAfter(uint32_t ms)
    {
        // Moves time on first; the coin itself turns only when it is drawn, so one call of this
        // helper can advance it by one frame at most.
        Frame(ms);
        const auto rects = RenderRects(*coin, 0, "KVR_MONEYCOINS_TEX");
        EXPECT_EQ(1u, rects.size());
        // EXPECT_EQ above does not stop the function, so an empty list has to be caught before
        // rects[0]; -1 matches no frame.
        if (rects.empty())
            return -1;
        const KVRSkinCell cell = CellOf(rects[0]);
        // v counts from the bottom: with gold as row 0 at the top of four rows, silver is row 1
        // and its lower edge is 1 - 2 / 4 = 0.5.
        EXPECT_FLOAT_EQ(0.5f, cell.uv[1]) << "the silver row";
        // Eight frames lie side by side, so frame 3 starts at u = 0.375, and 0.375 x 8 is 3. The
        // added 0.5 rounds, so a float just under a whole number does not drop a frame.
        return static_cast<int>(cell.uv[0] * 8.0f + 0.5f);
    }
    KVRMoneyCoins* coin = nullptr;
};

TEST_F(KVRMoneyCoinsTest, ACoinTurnsOneFrameEveryFifthOfASecondAtMostOncePerDraw)
{
    struct Step
    {
        uint32_t ms;
        int frame;
    };
    // Time left over is kept. 100 + 99 is still short, 1 more makes 200 and turns the coin. The
    // 500 turns it once and leaves 300, so the next 10 turns it again and leaves 110, and 120 is
    // then too little.
    const Step steps[] = {{100, 0}, {99, 0}, {1, 1}, {500, 2}, {10, 3}, {10, 3}, {2000, 4}};
    for (const Step& step : steps)
        EXPECT_EQ(step.frame, FrameAfter(step.ms)) << step.ms;
    // These three draws show frames 5, 6 and 7, the last of the eight, so the next turn has to
    // wrap round to 0.
    for (int i = 0; i < 3; ++i)
        FrameAfter(200);
    EXPECT_EQ(0, FrameAfter(200)) << "back to the first frame after the eighth";
}

TEST_F(KVRMoneyCoinsTest, EachCoinIsARowOfItsPictureGoldAtTheTop)
{
    for (int row = 0; row < 3; ++row)
    {
        coin->coin = row;
        const auto rects = RenderRects(*coin, 0, "KVR_MONEYCOINS_TEX");
        ASSERT_EQ(1u, rects.size());
        EXPECT_TRUE(SameCell(KVRSkinCell::Grid(0, row, 8, 4), CellOf(rects[0])));
        EXPECT_EQ((std::vector<int>{300, 100, 332, 132}), RectOf(rects[0]));
    }
    EXPECT_EQ(0u, world->texturesKept.count("KVR_MONEYCOINS_TEX")) << "the releasable cache";
    // The picture's rows are 0 to 3, so 4 lies outside it and the coin must draw nothing at all.
    coin->coin = 4;
    render.ClearCalls();
    coin->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
}

TEST_F(KVRMoneyCoinsTest, AfterReleaseACoinShowsTheFirstGoldFrameAgain)
{
    // Turns to frame 1 and keeps 100 ms; the next 300 make 400, which turns to frame 2 and keeps
    // 200. If Release kept that rest, the 50 ms below would be enough for another turn.
    FrameAfter(300);
    ASSERT_EQ(2, FrameAfter(300));
    coin->Release();
    coin->SetSize(32, 32);
    Frame(50);
    const auto rects = RenderRects(*coin, 0, "KVR_MONEYCOINS_TEX");
    ASSERT_EQ(1u, rects.size());
    // Row 0, although the fixture chose row 1: Release resets the kind of coin as well as its
    // frame.
    EXPECT_TRUE(SameCell(KVRSkinCell::Grid(0, 0, 8, 4), CellOf(rects[0])));
}

class KVRStaticNumberTest : public ControlsTest
{
protected:
    KVRStaticNumberTest() { label = Attach<KVRStaticNumber>("SCORE", "SCORE", 500, 300); }
    // The main pass (the last text drawn) after a draw.
    RecordingRenderSystem::Text MainText()
    {
        render.ClearCalls();
        label->Render();
        // Four outline passes and the main one, which is drawn last so that it covers them; that
        // is why back() is the main text.
        EXPECT_EQ(5u, render.Texts().size());
        return render.Texts().empty() ? RecordingRenderSystem::Text{} : render.Texts().back();
    }
    KVRStaticNumber* label = nullptr;
};

TEST_F(KVRStaticNumberTest, ABoundValueShowsLiveWithItsColour)
{
    struct Case
    {
        int value;
        const char* text;
        GVColor color;
    };
    // Values above 999999999 are shown as that number, and a minus sign is kept. Zero alone gets
    // the pale colour; a negative value is yellow like a positive one.
    const Case cases[] = {{1000000000, "999999999", GVColor(255, 255, 0, 255)},
                          {999999999, "999999999", GVColor(255, 255, 0, 255)},
                          {-5, "-5", GVColor(255, 255, 0, 255)},
                          {0, "0", GVColor(201, 221, 232, 255)},
                          {12345, "12345", GVColor(255, 255, 0, 255)}};
    int score = 0;
    // Bound once, before the loop: the label keeps the address and reads the number at each draw,
    // so the variable has to live as long as the binding.
    label->BindValue(&score);
    for (const Case& c : cases)
    {
        score = c.value;
        const auto text = MainText();
        EXPECT_EQ(c.text, text.String);
        EXPECT_EQ(c.color, text.Color);
    }
    // Null ends the binding, and the caption given at the start shows again in yellow.
    label->BindValue(nullptr);
    EXPECT_EQ("SCORE", MainText().String);
    EXPECT_EQ(GVColor(255, 255, 0, 255), MainText().Color);
}

TEST_F(KVRStaticNumberTest, TheTextEndsAtTheLabelsXWithItsOutlineAroundIt)
{
    label->SetCaption("ABCD"); // 4 glyphs of FONT_TEST at 16: 38 pixels
    const auto text = MainText();
    // x is where the text ends, not where it starts: 500 - 38 = 462. The outline then lies at 461
    // and 463 across, 299 and 301 down.
    EXPECT_FLOAT_EQ(462.0f, text.X);
    EXPECT_FLOAT_EQ(300.0f, text.Y);
    std::set<std::pair<float, float>> outline;
    for (const auto& t : render.Texts())
        if (t.Color == kBlack)
            outline.emplace(t.X, t.Y);
    EXPECT_EQ((std::set<std::pair<float, float>>{{463, 299}, {461, 301}, {463, 301}, {461, 299}}), outline);
}

TEST_F(KVRStaticNumberTest, ACaptionIsPlainTextCutAt255Characters)
{
    label->SetCaption("100% %d");
    EXPECT_EQ("100% %d", MainText().String);
    label->SetCaption(std::string(300, 'W'));
    EXPECT_EQ(255u, MainText().String.size());
}

TEST_F(KVRStaticNumberTest, TheFontHeightIsTheLabelsAndIsPutBack)
{
    GVGUIFont* font = fonts.GetFont("FONT_TEST");
    font->SetHeight(11);
    // Three different heights are in play: 11 in the font, 24 in the label and the label's usual
    // 16. The text must use 24 and the font must get its 11 back.
    label->SetFontHeight(24);
    EXPECT_EQ(24, MainText().Height);
    EXPECT_EQ(11, font->GetHeight());
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);
}

TEST_F(KVRStaticNumberTest, AnEmptyCaptionOrNoFontDrawsNothingAndLeavesWhite)
{
    label->SetCaption("");
    // Nothing is drawn for an empty caption, yet the colour must still end up white: the early way
    // out needs the same clean-up as a full draw.
    render.SetColor(GVColor(1, 2, 3, 4));
    label->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);

    label->SetCaption("SCORE");
    // Takes away every font, so there is neither a named one nor a current one to write with.
    fonts.Release();
    render.ClearCalls();
    render.SetColor(GVColor(1, 2, 3, 4));
    label->Render();
    EXPECT_TRUE(render.Texts().empty());
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);
}

TEST_F(KVRStaticNumberTest, ReleaseUnbindsTheValue)
{
    int count = 7;
    label->BindValue(&count);
    label->Release();
    // Had the binding outlived Release, the label would show "7" instead of this caption.
    label->SetCaption("NONE");
    EXPECT_EQ("NONE", MainText().String);
}
}
