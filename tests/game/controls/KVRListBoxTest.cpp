// The profile list: which rows a player sees, which row a press chooses, how
// the skinned scroll bar moves the list and how its parts look, on the screens
// the options offer.
#include "engine/render/GVIRenderTexture.h"
#include "game/controls/KVRListBox.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <string>
#include <vector>

namespace
{
struct Screen
{
    int width, height;
};

// One set of expected numbers serves the three screens because five whole rows fit on each. At
// 1024 x 768 the list is 150 high with rows of 28, and 150 / 28 leaves five.
const Screen kScreens[] = {{640, 480}, {800, 600}, {1024, 768}};

// Screen pixels, not design pixels: the checks add scaled offsets to these unscaled values, as in
// kListX + Sx(5).
constexpr int kListX = 100;
constexpr int kListY = 200;

// These values only pick a point in Over(). Their order is not that of BarCells(), so they cannot
// index its result.
enum Part
{
    kBottomArrow,
    kTopArrow,
    kThumb,
};

// A test picks a screen first, then calls MakeList(), then drives the list by cursor or by direct
// calls. MakeList() reuses one window id, so a test that makes a second list destroys the first
// one before it.
class KVRListBoxTest : public ControlsTest
{
protected:
    // The list as the profile dialog makes it: sized by the interface
    // factors, rows 28 design pixels high by the font factor.
    KVRListBox* MakeList(int rows, const std::string& prefix = "PLAYER ")
    {
        list = Attach<KVRListBox>("DLG_PROFILE_LISTBOX", "PLAYERS LIST", kListX, kListY);
        list->SetSize(world->ScaleX(340), world->ScaleY(150));
        // The cast drops the fraction. ItemHeight() repeats the expression so that expected
        // positions round the same way.
        list->SetItemHeight(static_cast<int>(28.0f * world->uiScaleFont));
        // Names carry the zero-based row index, so a drawn text tells which row is on a line.
        for (int i = 0; i < rows; ++i)
            list->AddItem(prefix + std::to_string(i));
        return list;
    }

    // Gives each screen a fresh start: no old list, the pointer away from the new one, and no
    // recorded draws or sounds, which Clicks() relies on to count from zero. The list pointer is
    // stale from here until MakeList() runs.
    void Use(const Screen& screen)
    {
        gui.DestroyWindow("DLG_PROFILE_LISTBOX");
        UseScreen(screen.width, screen.height);
        MoveTo(0, 0);
        render.ClearCalls();
        soundBackend->Plays.clear();
    }

    int ItemHeight() { return static_cast<int>(28.0f * world->uiScaleFont); }
    int Sx(int v) { return world->ScaleX(v); }
    int Sy(int v) { return world->ScaleY(v); }

    // Screen points inside the list and its scroll strip, over each part.
    GVPoint Over(Part part)
    {
        // The scroll strip starts 310 design pixels into the list; 16 more is the middle of its 32
        // pixel width.
        const int x = kListX + Sx(310) + Sx(16);
        // Heights grow upwards from the list's bottom edge, so 10 of 150 lies on the lower arrow
        // and 140 on the upper one.
        if (part == kBottomArrow)
            return GVPoint{x, kListY + Sy(10)};
        if (part == kTopArrow)
            return GVPoint{x, kListY + Sy(140)};
        // The thumb moves with the position, so its point is read from the current layout. Ask for
        // it again after any scrolling.
        const KVRScrollBar::Parts parts = list->GetScrollBar().Layout();
        return GVPoint{x, (parts.thumbHit.y1 + parts.thumbHit.y2) / 2};
    }

    void ClickOn(Part part)
    {
        const GVPoint at = Over(part);
        MoveTo(at.x, at.y);
        Click();
    }

    // The texts drawn by one render of the list, top line first.
    std::vector<RecordingRenderSystem::Text> RenderTexts()
    {
        // Dropping the earlier calls leaves the texts of this render alone; a test that needs
        // older calls must read them first.
        render.ClearCalls();
        list->Render();
        return render.Texts();
    }

    std::vector<std::string> ShownRows()
    {
        std::vector<std::string> rows;
        for (const auto& text : RenderTexts())
            rows.push_back(text.String);
        return rows;
    }

    // The cell each part of the bar is drawn with: bottom arrow, thumb, top arrow.
    std::vector<KVRSkinCell> BarCells()
    {
        // This first render comes before the cache lookups because drawing is what loads the
        // skins. Only the second render, after the clear, is examined.
        list->Render();
        std::vector<KVRSkinCell> cells;
        GVIRenderTexture* arrows = Cached(1, "KVRBTN_ARROW_TEX");
        GVIRenderTexture* thumb = Cached(1, "KVRSCROLL_SLIDER_TEX");
        render.ClearCalls();
        list->Render();
        // Both arrows share a texture, so the filter keeps them in drawing order and only their
        // cells tell them apart.
        for (const auto& call : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
            if (call.Texture == arrows || call.Texture == thumb)
                cells.push_back(CellOf(call));
        return cells;
    }

    // Counts since the plays were last cleared, so tests that loop over screens depend on Use()
    // for a zero start.
    int Clicks() const
    {
        int n = 0;
        for (const std::string& file : PlayedFiles())
            n += file == "click.wav";
        return n;
    }

    // The skins hold four states side by side, and s picks the quarter: 0 at rest, 1 under the
    // cursor, 2 held, 3 disabled. Bottom(1) thus spans 0.25 to 0.5 across. The arrows take the
    // first and second quarter of the height.
    static KVRSkinCell Bottom(int s) { return KVRSkinCell(s / 4.0f, 0.0f, (s + 1) / 4.0f, 0.25f); }
    static KVRSkinCell Top(int s) { return KVRSkinCell(s / 4.0f, 0.25f, (s + 1) / 4.0f, 0.5f); }
    static KVRSkinCell Thumb(int s) { return KVRSkinCell(s / 4.0f, 17.0f / 64.0f, (s + 1) / 4.0f, 1.0f); }

    static void ExpectCells(const std::vector<KVRSkinCell>& expected, const std::vector<KVRSkinCell>& actual)
    {
        // A failed size check leaves only this helper, not the calling test, and keeps the loop
        // from reading past the shorter vector.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(SameCell(expected[i], actual[i])) << "part " << i;
    }

    KVRListBox* list = nullptr;
};

TEST_F(KVRListBoxTest, ThreeRowsFillTheTopLinesInBlackAndTheBarIsDisabled)
{
    for (const Screen& screen : kScreens)
    {
        SCOPED_TRACE(screen.width);
        Use(screen);
        MakeList(3);
        const auto texts = RenderTexts();
        ASSERT_EQ(3u, texts.size());
        // Lines are counted down from this edge. At 1024 x 768 it is 200 + 150 = 350, so the first
        // text sits at 350 - 28 - 2 = 320 and the third at 264.
        const int top = kListY + list->Height();
        for (int k = 1; k <= 3; ++k)
        {
            const auto& text = texts[static_cast<size_t>(k - 1)];
            EXPECT_EQ("PLAYER " + std::to_string(k - 1), text.String);
            EXPECT_EQ(static_cast<float>(kListX + Sx(5)), text.X);
            EXPECT_EQ(static_cast<float>(top - k * ItemHeight() - Sy(2)), text.Y);
            EXPECT_EQ(ItemHeight(), text.Height);
            EXPECT_EQ(GVColor(0, 0, 0, 255), text.Color);
        }
        // The maximum is rows minus lines, 3 - 5. It goes negative when lines stay blank, and the
        // bar is then drawn disabled.
        EXPECT_EQ(-2, list->GetScrollBar().GetMax());
        ExpectCells({Bottom(3), Thumb(3), Top(3)}, BarCells());
        // The black of the rows must not tint whatever is drawn after the list.
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
    }
}

TEST_F(KVRListBoxTest, TheThumbOfAListThatFitsRestsAtTheTopOfItsTrack)
{
    UseScreen(1024, 768);
    MakeList(3);
    list->Render();
    const auto rects = RenderRects(*list, Cached(1, "KVRSCROLL_SLIDER_TEX"));
    ASSERT_EQ(1u, rects.size());
    // The bar lies 5 pixels below the list and 310 to the right; the thumb is
    // 66 pixels up its track, drawn from 10 below its hit area.
    const int y0 = kListY - 5;
    EXPECT_EQ((std::vector<int>{kListX + 311, y0 + 32 + 66 - 10, kListX + 342, y0 + 32 + 66 + 36}), RectOf(rects[0]));
}

TEST_F(KVRListBoxTest, TheBottomArrowScrollsSevenRowsToTheirMaximumWithAClickEachTime)
{
    for (const Screen& screen : kScreens)
    {
        SCOPED_TRACE(screen.width);
        Use(screen);
        MakeList(7);
        list->Render();
        EXPECT_EQ(2, list->GetScrollBar().GetMax());
        // Seven rows on five lines leave a maximum of 2, so the third click moves nothing, yet it
        // still sounds.
        const int expected[] = {1, 2, 2};
        for (int i = 0; i < 3; ++i)
        {
            ClickOn(kBottomArrow);
            EXPECT_EQ(expected[i], list->GetScrollBar().GetPos()) << "click " << i;
            EXPECT_EQ(i + 1, Clicks());
        }
        EXPECT_EQ((std::vector<std::string>{"PLAYER 2", "PLAYER 3", "PLAYER 4", "PLAYER 5", "PLAYER 6"}), ShownRows());
        ClickOn(kTopArrow);
        EXPECT_EQ(1, list->GetScrollBar().GetPos());
        EXPECT_EQ("PLAYER 1", ShownRows().front());
    }
}

TEST_F(KVRListBoxTest, APressOnALineChoosesItsRowAndClicks)
{
    for (const Screen& screen : kScreens)
    {
        SCOPED_TRACE(screen.width);
        Use(screen);
        MakeList(7);
        list->Render();
        // With the list scrolled by one, line k shows row k, so a press that ignored the scroll
        // position would choose row k - 1 and fail.
        ClickOn(kBottomArrow);
        ASSERT_EQ(1, list->GetScrollBar().GetPos());
        // The arrow has already clicked once; only the five presses on lines are to be counted.
        const int clicksBefore = Clicks();
        const int top = kListY + list->Height();
        for (int k = 1; k <= 5; ++k)
        {
            MoveTo(kListX + Sx(100), top - k * ItemHeight() + ItemHeight() / 2);
            Click();
            EXPECT_EQ(k, list->GetSelected()) << "line " << k;
        }
        EXPECT_EQ(clicksBefore + 5, Clicks());
    }
}

TEST_F(KVRListBoxTest, PressHeightsOfAnUnscrolledDefaultList)
{
    UseScreen(1024, 768);
    MakeList(2);
    struct Case
    {
        // Both ends are included. The heights are relative to the list's bottom edge, because
        // OnLButtonDown() is called directly and not through the screen cursor.
        int fromY, toY, row;
    };
    // The top rows: 120..147 is the first line, the last pixels above it count
    // as the first row too, 92..119 the second.
    const Case cases[] = {{120, 147, 0}, {148, 150, 0}, {92, 119, 1}};
    for (const Case& c : cases)
        for (int y = c.fromY; y <= c.toY; ++y)
        {
            // Back on the other row first, so that every press must choose.
            list->SetSelected(1 - c.row);
            list->OnLButtonDown(100, y);
            EXPECT_EQ(c.row, list->GetSelected()) << "y " << y;
        }
}

TEST_F(KVRListBoxTest, APressOnAnEmptyListChoosesNothingAndStillClicks)
{
    UseScreen(1024, 768);
    MakeList(0);
    MoveTo(kListX + 100, kListY + 130);
    Click();
    // Zero is also the answer when there are no rows, so it does not prove that a row is chosen;
    // check GetItemCount() too.
    EXPECT_EQ(0, list->GetSelected());
    EXPECT_EQ(1, Clicks());
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(KVRListBoxTest, ChoosingARowBelowTheLinesScrollsOneStepAndReports)
{
    // Being static, it can be used by the callback without a capture. It also outlives each pass,
    // hence the clear for every screen.
    static std::vector<std::vector<int>> reports;
    for (const Screen& screen : kScreens)
    {
        SCOPED_TRACE(screen.width);
        Use(screen);
        reports.clear();
        MakeList(8);
        list->SetCallback([](GVGUIWindow* window, int row, int b) {
            reports.push_back({window != nullptr, row, b});
            return 0;
        });
        // Lines show rows 0 to 4, so row 5 needs one step, after which it is the last line.
        list->SetSelected(5);
        EXPECT_EQ(5, list->GetSelected());
        EXPECT_EQ(1, list->GetScrollBar().GetPos());
        EXPECT_EQ("PLAYER 5", ShownRows().back());
        // Choosing the same row again, or a row outside 0 to 7, must not reach the callback; the
        // single report below proves it.
        list->SetSelected(5);
        list->SetSelected(8);
        list->SetSelected(-1);
        EXPECT_EQ((std::vector<std::vector<int>>{{1, 5, 0}}), reports);

        list->SetSelected(0);
        list->GetScrollBar().SetPos(0);
        // Row 7 would need position 3 to be seen, but choosing it moves only from 0 to 1. A chosen
        // row can therefore be out of view.
        list->SetSelected(7);
        EXPECT_EQ(7, list->GetSelected());
        // One step nearer, not into view.
        EXPECT_EQ(1, list->GetScrollBar().GetPos());
    }
}

TEST_F(KVRListBoxTest, RemovingARowKeepsTheFirstLineWithinTheRows)
{
    struct Case
    {
        const char* name;
        int rows, position, remove;
        int rowsAfter, maxAfter, positionAfter;
    };
    // Eight rows have a maximum of 3; removing one lowers it to 2 and pulls position 3 down with
    // it. When the rows fit, the maximum is negative but the position stays at 0. Index 8 is one
    // past the last row and changes nothing.
    const Case cases[] = {
        {"last of eight", 8, 3, 7, 7, 2, 2},
        {"first of eight", 8, 3, 0, 7, 2, 2},
        {"middle of a list that fits", 4, 0, 1, 3, -2, 0},
        {"last of a list that fits", 4, 0, 3, 3, -2, 0},
        {"outside the rows", 8, 3, 8, 8, 3, 3},
    };
    UseScreen(1024, 768);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gui.DestroyWindow("DLG_PROFILE_LISTBOX");
        MakeList(c.rows);
        list->GetScrollBar().SetPos(c.position);
        list->RemoveItem(c.remove);
        EXPECT_EQ(c.rowsAfter, list->GetItemCount());
        EXPECT_EQ(c.maxAfter, list->GetScrollBar().GetMax());
        EXPECT_EQ(c.positionAfter, list->GetScrollBar().GetPos());
        // No blank line at the bottom while rows remain below it.
        EXPECT_EQ(static_cast<size_t>(std::min(c.rowsAfter, 5)), ShownRows().size());
    }
}

TEST_F(KVRListBoxTest, DraggingTheThumbMovesOneRowPerStepOfItsTrack)
{
    // Ten rows: maximum 5, a step every (155 - 64 - 40) / 5 = 10.2 pixels. The
    // bar lies 5 pixels below the list, so the drag starts 5 pixels off.
    struct Case
    {
        int startPosition, pressY, moveBy, position;
    };
    // The 5 pixel offset shortens downward moves and lengthens upward ones. Moving -15 counts as
    // 10, less than a step of 10.2; -16 counts as 11 and moves one row; +6 also counts as 11, from
    // 2 back to 1. The last press is at 80 because the thumb lies two steps, about 20 pixels,
    // lower.
    const Case cases[] = {{0, 100, -15, 0}, {0, 100, -16, 1}, {2, 80, 6, 1}};
    UseScreen(1024, 768);
    for (const Case& c : cases)
    {
        gui.DestroyWindow("DLG_PROFILE_LISTBOX");
        MakeList(10);
        list->Render();
        list->GetScrollBar().SetPos(c.startPosition);
        const int x = kListX + 326;
        MoveTo(x, kListY + c.pressY);
        input.Press(1);
        Process();
        // Had the press missed the thumb, the case expecting position 0 would pass without any
        // drag.
        ASSERT_TRUE(list->GetScrollBar().IsDragging()) << "press at " << c.pressY;
        MoveTo(x, kListY + c.pressY + c.moveBy);
        EXPECT_EQ(c.position, list->GetScrollBar().GetPos()) << "moved " << c.moveBy;
        input.ReleaseButton(1);
        Process();
        EXPECT_FALSE(list->GetScrollBar().IsDragging());
        EXPECT_EQ(c.position, list->GetScrollBar().GetPos()) << "the release presses no arrow";
    }
}

TEST_F(KVRListBoxTest, ADragWithoutRangeOrTrackMovesNothing)
{
    UseScreen(1024, 768);
    const int x = kListX + 326;

    // The rows shrink to fewer than fit while the thumb is held.
    MakeList(10);
    list->Render();
    MoveTo(x, kListY + 100);
    input.Press(1);
    Process();
    ASSERT_TRUE(list->GetScrollBar().IsDragging());
    // Row 1 is removed seven times as later rows move up, leaving three rows and a maximum of -2.
    // The drag that follows must not turn that into a position.
    for (int i = 0; i < 7; ++i)
        list->RemoveItem(1);
    MoveTo(x, kListY + 60);
    EXPECT_EQ(0, list->GetScrollBar().GetPos());
    EXPECT_EQ(3u, ShownRows().size());
    input.ReleaseButton(1);
    Process();

    // A bar too short to have a track.
    gui.DestroyWindow("DLG_PROFILE_LISTBOX");
    MakeList(10);
    // By the sum used for the dragging test, 100 - 64 - 40 is below zero, so there is no step
    // length to divide a move by.
    list->GetScrollBar().SetSize(32, 100);
    // A position off both ends would reveal a jump in either direction.
    list->GetScrollBar().SetPos(2);
    list->Render();
    const GVPoint thumb = Over(kThumb);
    MoveTo(x, thumb.y);
    input.Press(1);
    Process();
    ASSERT_TRUE(list->GetScrollBar().IsDragging());
    MoveTo(x, thumb.y - 30);
    EXPECT_EQ(2, list->GetScrollBar().GetPos());
}

TEST_F(KVRListBoxTest, TheChosenRowLiesUnderAHalfTransparentYellowBarShortOfTheScrollBar)
{
    for (const Screen& screen : kScreens)
    {
        SCOPED_TRACE(screen.width);
        Use(screen);
        // The per cent sign must reach the screen as typed; a row name used as a format string
        // would lose it.
        MakeList(7, "100% ");
        list->GetScrollBar().SetPos(1);
        list->SetSelected(3);
        // The dialog under the list draws with texturing on.
        render.EnableTexturing();
        render.ClearCalls();
        list->Render();
        const auto bars = render.CallsOf(GV_RS_DRAW_RECT_ALT);
        ASSERT_EQ(1u, bars.size());
        // At 1024 x 768 the bar runs from x 101 to 408 and from y 266 to 293, both ends included,
        // which is one row of 28.
        const int top = kListY + list->Height(), h = ItemHeight();
        // Row 3 on the third line.
        EXPECT_EQ((std::vector<int>{kListX + 1, top - 3 * h, kListX + list->Width() - Sx(32), top - 2 * h - 1, 1}),
                  bars[0].Ints);
        EXPECT_EQ(GVColor(255, 255, 0, 127), bars[0].CurrentColor);
        // The bar is a plain colour, so texturing goes off for it and must be on again before the
        // texts are drawn.
        EXPECT_FALSE(bars[0].Texturing);
        for (const auto& text : render.Texts())
        {
            EXPECT_EQ(GVColor(0, 0, 0, 255), text.Color);
            EXPECT_TRUE(text.Texturing);
        }
        EXPECT_EQ("100% 3", render.Texts()[2].String);
    }
}

TEST_F(KVRListBoxTest, TheBarIsEnabledExactlyWhenSomeRowDoesNotFit)
{
    // 960 x 540: the list is 105 pixels high with rows of 26, so four fit and
    // a fifth row is reached only by scrolling.
    UseScreen(960, 540);
    MakeList(4);
    list->Render();
    EXPECT_FALSE(list->GetScrollBar().IsEnabled());
    list->AddItem("PLAYER 4");
    list->Render();
    EXPECT_TRUE(list->GetScrollBar().IsEnabled());
    // Five rows on four lines give a maximum of 1, so a single click reaches the last row.
    ClickOn(kBottomArrow);
    EXPECT_EQ("PLAYER 4", ShownRows().back());
}

TEST_F(KVRListBoxTest, AnItemHeightBelowOneCountsAsOne)
{
    UseScreen(1024, 768);
    MakeList(0);
    // Rows per list comes from dividing by this height, so zero has to be raised to one: 150 / 1
    // gives 150 lines, and 200 rows leave a maximum of 50.
    list->SetItemHeight(0);
    for (int i = 0; i < 200; ++i)
        list->AddItem("ROW");
    EXPECT_EQ(150, list->Fit());
    EXPECT_EQ(50, list->GetScrollBar().GetMax());
    list->OnLButtonDown(100, 149);
    EXPECT_EQ(0, list->GetSelected());
    list->SetSelected(160);
    EXPECT_EQ(1, list->GetScrollBar().GetPos());
    EXPECT_EQ(150u, ShownRows().size());
}

TEST_F(KVRListBoxTest, TheBarsPartsLightUnderTheCursorAndWhenHeld)
{
    UseScreen(1024, 768);
    MakeList(10);
    list->GetScrollBar().SetPos(2);
    list->Render();

    MoveTo(Over(kBottomArrow).x, Over(kBottomArrow).y);
    ExpectCells({Bottom(1), Thumb(0), Top(0)}, BarCells());
    input.Press(1);
    Process();
    ExpectCells({Bottom(2), Thumb(0), Top(0)}, BarCells());
    input.ReleaseButton(1);
    Process();
    // The click moved the list from 2 to 3 and the thumb with it, which is why the thumb's point
    // is taken only after this.
    ASSERT_EQ(3, list->GetScrollBar().GetPos());

    MoveTo(Over(kTopArrow).x, Over(kTopArrow).y);
    ExpectCells({Bottom(0), Thumb(0), Top(1)}, BarCells());

    const GVPoint thumb = Over(kThumb);
    MoveTo(thumb.x, thumb.y);
    ExpectCells({Bottom(0), Thumb(1), Top(0)}, BarCells());
    input.Press(1);
    Process();
    ExpectCells({Bottom(0), Thumb(2), Top(0)}, BarCells());
    input.ReleaseButton(1);
    Process();

    // Off the strip, onto the rows: nothing lit.
    MoveTo(kListX + 100, kListY + 50);
    ExpectCells({Bottom(0), Thumb(0), Top(0)}, BarCells());
}

TEST_F(KVRListBoxTest, ReleaseClearsTheRowsButKeepsTheBar)
{
    UseScreen(1024, 768);
    MakeList(8);
    list->SetSelected(6);
    list->SetItemHeight(20);
    list->Release();
    EXPECT_EQ(0, list->GetItemCount());
    EXPECT_EQ(0, list->GetSelected());
    EXPECT_EQ(340, list->Width());
    // Five lines fit again, where a height of 20 would give seven, so Release() also undoes the
    // row height set above.
    EXPECT_EQ(5, list->Fit());
    // The bar keeps position 1 and the maximum 8 - 5 = 3 although no rows remain; do not take its
    // range for the row count.
    EXPECT_EQ(1, list->GetScrollBar().GetPos());
    EXPECT_EQ(3, list->GetScrollBar().GetMax());
}

TEST_F(KVRListBoxTest, AHorizontalBarHasNoParts)
{
    UseScreen(1024, 768);
    // The bar stands alone here, with no list or window manager. Once horizontal it draws nothing,
    // and a press and release leave its position as set.
    KVRScrollBar bar;
    bar.SetHorizontal();
    bar.SetPos(3);
    render.ClearCalls();
    bar.Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    bar.OnLButtonDown(10, 10);
    EXPECT_FALSE(bar.IsDragging());
    bar.OnLButtonUp(10, 10);
    EXPECT_EQ(3, bar.GetPos());
}
}
