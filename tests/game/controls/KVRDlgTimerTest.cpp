// The Quest countdown: its bar at a fixed place of the screen, the fill that
// empties from the right, and the warning tick of the last 30 seconds.
#include "game/board/KVRField.h"
#include "game/controls/KVRDlgTimer.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <memory>

namespace
{
// The bar on the 800 x 600 screen: design (780, 20) - (978, 37).
constexpr int kX1 = 609, kY1 = 15, kX2 = 764, kY2 = 28;
const KVRSkinCell kFrameCell = KVRSkinCell::Units512(0, 256, 512, 512);
const KVRSkinCell kBarBack = KVRSkinCell::Units512(2, 180, 380, 252);
const KVRSkinCell kCalm = KVRSkinCell::Units512(2, 104, 380, 176);
const KVRSkinCell kFlash = KVRSkinCell::Units512(2, 28, 380, 100);

// The fixture owns the board and lends the world a raw pointer to it. The timer is handed to the
// GUI manager and removed by window name, so no test deletes it.
class KVRDlgTimerTest : public ControlsTest
{
protected:
    KVRDlgTimerTest()
    {
        board = std::make_unique<KVRField>();
        world->field = board.get();
        timer = new KVRDlgTimer;
        gui.AttachWindow("DLG_GAMEMENU_TIMER", "QUEST TIMER", 601, 0, 199, 49, nullptr, 0, timer);
        // With a limit of 300, the 30-second warning begins at an elapsed time of 270, which the
        // tests below count from.
        timer->timeLimit = 300.0f;
    }
    ~KVRDlgTimerTest() override
    {
        gui.DestroyWindow("DLG_GAMEMENU_TIMER");
        // This body runs before the members are destroyed, so the world lets go of the board while
        // it still exists.
        world->field = nullptr;
    }

    std::vector<RecordingRenderSystem::Call> Draw() { return RenderRects(*timer, 0, "KVRDLG_TIMER_TEX"); }
    // One frame of the given length, then a draw; the ticks played since the last call.
    int TicksAfterFrame(uint32_t ms)
    {
        Frame(ms);
        // The count starts after Frame() and before Draw(), so a tick is counted when it is the
        // drawing that plays it.
        const size_t before = soundBackend->Plays.size();
        last = Draw();
        int ticks = 0;
        for (size_t i = before; i < soundBackend->Plays.size(); ++i)
            ticks += soundBackend->Plays[i].File == "timer.wav";
        return ticks;
    }
    // The fill picture of the last draw: 1 calm, 2 flash, 0 none.
    int Phase() const
    {
        // A drawing with a fill has four rectangles; an empty bar leaves three, and index 2 would
        // then be the closing frame.
        if (last.size() != 4)
            return 0;
        // The fill is cut at its right edge, so that edge is taken from the reference picture and
        // the other three must match. A cell that fits neither picture gives -1.
        const KVRSkinCell fill = CellOf(last[2]);
        return SameCell(kCalm, KVRSkinCell(fill.uv[0], fill.uv[1], kCalm.uv[2], fill.uv[3]))    ? 1
               : SameCell(kFlash, KVRSkinCell(fill.uv[0], fill.uv[1], kFlash.uv[2], fill.uv[3])) ? 2
                                                                                                 : -1;
    }

    std::unique_ptr<KVRField> board;
    KVRDlgTimer* timer = nullptr;
    std::vector<RecordingRenderSystem::Call> last;
};

TEST_F(KVRDlgTimerTest, HalfTheTimeSpentLeavesTheLeftHalfOfTheBarFilled)
{
    timer->timeElapsed = 150.0f;
    const auto rects = Draw();
    ASSERT_EQ(4u, rects.size());
    // Frame, bar, fill, frame again on top.
    EXPECT_EQ((std::vector<int>{601, 0, 800, 49}), RectOf(rects[0]));
    EXPECT_TRUE(SameCell(kFrameCell, CellOf(rects[0])));
    EXPECT_EQ((std::vector<int>{kX1, kY1, kX2, kY2}), RectOf(rects[1]));
    EXPECT_TRUE(SameCell(kBarBack, CellOf(rects[1])));
    // 150 of 300 seconds leave half of the 155 pixels, 77.5, cut to 77, so the right edge lies at
    // 609 + 77 = 686.
    EXPECT_EQ((std::vector<int>{kX1, kY1, kX1 + 77, kY2}), RectOf(rects[2])); // trunc(155 - 77.5)
    // The picture is cut along with the bar: the expected right edge is 190, half of 380, and not
    // 191, the middle between 2 and 380.
    EXPECT_TRUE(SameCell(KVRSkinCell::Units512(2, 104, 190, 176), CellOf(rects[2])));
    EXPECT_EQ(RectOf(rects[0]), RectOf(rects[3]));
    EXPECT_TRUE(SameCell(kFrameCell, CellOf(rects[3])));
}

TEST_F(KVRDlgTimerTest, TheFillIsKeptBetweenEmptyAndFull)
{
    const struct
    {
        float limit, elapsed;
        // A negative elapsed time still gives the full 155 pixels and one past the limit gives no
        // fill. A limit of zero or less counts as an empty bar, whatever the elapsed time.
        int width; // -1: no fill drawn
    } cases[] = {{300, 0, 155}, {300, -20, 155}, {300, 300, -1}, {300, 400, -1}, {0, 10, -1}, {-5, 0, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.elapsed);
        timer->timeLimit = c.limit;
        timer->timeElapsed = c.elapsed;
        const auto rects = Draw();
        if (c.width < 0)
        {
            EXPECT_EQ(3u, rects.size()) << "frame, bar, frame: an empty bar";
            continue;
        }
        ASSERT_EQ(4u, rects.size());
        // Index 2 of a rectangle is its right edge, so a full bar ends at 609 + 155 = 764.
        EXPECT_EQ(kX1 + c.width, RectOf(rects[2])[2]);
        EXPECT_TRUE(SameCell(kCalm, CellOf(rects[2])));
    }
}

TEST_F(KVRDlgTimerTest, TheBarStaysAtItsPlaceOfTheScreenWhereverTheFrameIs)
{
    timer->SetPos(10, 400);
    const auto rects = Draw();
    ASSERT_EQ(4u, rects.size());
    // The frame follows the window, 10 + 199 = 209 and 400 + 49 = 449, while the bar keeps its
    // fixed coordinates.
    EXPECT_EQ((std::vector<int>{10, 400, 209, 449}), RectOf(rects[0]));
    EXPECT_EQ((std::vector<int>{kX1, kY1, kX2, kY2}), RectOf(rects[1]));
}

TEST_F(KVRDlgTimerTest, TheLastThirtySecondsTickOncePerSecondAndFlashTheBar)
{
    // Exactly 30 seconds are left, so the boundary itself belongs to the warning. The test holds
    // this value still; the ticks are paced by frame lengths alone.
    timer->timeElapsed = 270.0f;
    // The first draw at 30 seconds starts the countdown and takes its own frame off it.
    EXPECT_EQ(0, TicksAfterFrame(250));
    // The countdown now stands at 0.75, and the picture stays calm until the first tick.
    EXPECT_EQ(1, Phase());
    EXPECT_EQ(0, TicksAfterFrame(250));
    EXPECT_EQ(0, TicksAfterFrame(250));
    EXPECT_EQ(1, TicksAfterFrame(250)) << "one second after reaching 30";
    // Each tick swaps the picture: calm to flash here, back to calm at the second tick and to
    // flash again at the third.
    EXPECT_EQ(2, Phase());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, TicksAfterFrame(250));
    EXPECT_EQ(1, TicksAfterFrame(250));
    EXPECT_EQ(1, Phase());
    // A long frame that stops short of the second is silent: 0.25 remains, which the next frame
    // uses up.
    EXPECT_EQ(0, TicksAfterFrame(750));
    EXPECT_EQ(1, TicksAfterFrame(250));
    EXPECT_EQ(2, Phase());
}

TEST_F(KVRDlgTimerTest, AddedTimeCalmsTheBarAndTheKeptCountdownGoesOnWhenItRunsLow)
{
    timer->timeElapsed = 275.0f;
    TicksAfterFrame(500); // countdown 0.5 left
    timer->timeElapsed = 200.0f;
    // With 100 seconds left the warning is off, so these two seconds take nothing from the
    // countdown.
    EXPECT_EQ(0, TicksAfterFrame(2000));
    EXPECT_EQ(1, Phase());
    timer->timeElapsed = 280.0f;
    EXPECT_EQ(0, TicksAfterFrame(250));
    // 20 seconds are left again and the countdown resumes at 0.5: the first 250 ms leave 0.25 and
    // the second reach zero.
    EXPECT_EQ(1, TicksAfterFrame(250)) << "the kept half second, not a full one";
}

TEST_F(KVRDlgTimerTest, NothingTicksWhileTheBoardSlidesOrHasEnded)
{
    // Pointers to members let one loop raise each board flag alone.
    int KVRField::*const flags[] = {&KVRField::entering,  &KVRField::leaving, &KVRField::levelComplete,
                                    &KVRField::gameOver,  &KVRField::noMoves, &KVRField::timeOut};
    for (auto flag : flags)
    {
        // Release() clears the countdown and phase left by the previous flag, but also the size
        // and limit, so these are set again before the next round.
        timer->Release();
        timer->SetPos(601, 0);
        timer->SetSize(199, 49);
        timer->timeLimit = 300.0f;
        timer->timeElapsed = 290.0f;
        EXPECT_EQ(0, TicksAfterFrame(250));
        // 250 + 750 ms complete one second. The tick and the flash picture are asserted because
        // the checks under the flag mean nothing unless the warning is running.
        ASSERT_EQ(1, TicksAfterFrame(750));
        ASSERT_EQ(2, Phase());
        (*board).*flag = 1;
        // Four seconds pass under the flag, enough for four ticks if the countdown still ran.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0, TicksAfterFrame(1000));
        // Phase() needs a drawn fill, so this also shows that the bar is still drawn while the
        // warning is frozen.
        EXPECT_EQ(2, Phase()) << "the phase stays too";
        (*board).*flag = 0;
    }
}

TEST_F(KVRDlgTimerTest, AHiddenTimerNeitherDrawsNorTicks)
{
    // Five seconds are left, well inside the warning, so it is hiding that keeps the timer silent.
    timer->timeElapsed = 295.0f;
    timer->Hide();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, TicksAfterFrame(1000));
    EXPECT_TRUE(render.DrawCalls().empty());
}

TEST_F(KVRDlgTimerTest, WithoutABoardOrAWorldTheTimerDrawsWithoutTicking)
{
    timer->timeElapsed = 295.0f;
    world->field = nullptr;
    EXPECT_EQ(0, TicksAfterFrame(1000));
    EXPECT_EQ(0, TicksAfterFrame(1000));
    EXPECT_EQ(4u, last.size());
    // These calls have no expectations: the test passes if they return without a world. The
    // pointer is put back before the fixture is torn down.
    KVRGameWorld* saved = g_World;
    g_World = nullptr;
    timer->UpdateTickSound();
    timer->Render();
    KVRDlgTimer::ReleaseSkin();
    g_World = saved;
}

TEST_F(KVRDlgTimerTest, ReleaseRestoresANewTimerAndGivesTheSkinBack)
{
    timer->timeLimit = 600.0f;
    timer->timeElapsed = 590.0f;
    // The drawing inside this call brings the skin into the cache, which the next check needs
    // before Release() can be seen to drop it.
    TicksAfterFrame(1000);
    ASSERT_NE(nullptr, Cached(0, "KVRDLG_TIMER_TEX"));
    timer->Release();
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_TIMER_TEX"));
    // The timer's own default limit is 270, not the 300 set by the fixture.
    EXPECT_FLOAT_EQ(270.0f, timer->timeLimit);
    EXPECT_FLOAT_EQ(0.0f, timer->timeElapsed);
    EXPECT_EQ(255, timer->Width());
    EXPECT_EQ(63, timer->Height());
    // The y of 60 lies inside the restored height of 63 but outside the 49 the window had before,
    // so hit testing uses the new size.
    EXPECT_EQ(GV_HIT_CLIENT, timer->HitTest(5, 60));
    // The warning starts afresh: a full second after the time falls to 30.
    timer->timeElapsed = 240.0f;
    // 270 - 240 leaves exactly 30 seconds. The new countdown goes from 1 to 0.5, then 0.25, and
    // ticks at zero.
    EXPECT_EQ(0, TicksAfterFrame(500));
    EXPECT_EQ(0, TicksAfterFrame(250));
    EXPECT_EQ(1, TicksAfterFrame(250));
}
}
