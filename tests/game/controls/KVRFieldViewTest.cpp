// The help pages' miniature board: its grid, the wrap-around of a sliding
// crystal and its split drawing, bursts and their frames, and the ice that
// breaks off as a spinning, falling, fading piece.
#include "game/controls/KVRFieldView.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/game/controls/HelpViewsTestKit.h"

#include <cmath>

namespace
{
// At 1024 x 768 a cell is 71 by 71 pixels; the views stand at (100, 200).
constexpr int kW = 71;
constexpr int kX = 100;
constexpr int kY = 200;
const KVRSkinCell kRest{0.0f, 0.875f, 0.125f, 1.0f};
const KVRSkinCell kIce{0.5f, 0.5f, 1.0f, 1.0f};

class KVRFieldViewTest : public HelpViewsTest
{
protected:
    KVRFieldView* MakeView(int cols, int rows)
    {
        KVRFieldView* view = Attach<KVRFieldView>("VIEW", "", kX, kY);
        view->SetGrid(cols, rows);
        return view;
    }

    // One frame of the given length, then the view's drawing.
    void Draw(KVRFieldView& view, uint32_t ms)
    {
        Frame(ms);
        render.ClearCalls();
        view.Render();
    }

    std::vector<RecordingRenderSystem::Call> Quads() const
    {
        return render.CallsOf(GV_RS_DRAW_TEXTURED_QUAD_UV);
    }
};

TEST_F(KVRFieldViewTest, SetGridPutsEveryCellOnItsSlotAndKeepsWhatItHeld)
{
    KVRFieldView* view = MakeView(2, 2);
    view->SetCell(1, 1, 4, 0);
    view->MoveCell(1, 1, -10.0f, 5.0f);
    view->SetGrid(3, 4);
    ASSERT_EQ(3, view->Columns());
    ASSERT_EQ(4, view->Rows());
    EXPECT_EQ(4, view->Cell(1, 1)->type);
    EXPECT_EQ(0, view->Cell(1, 1)->noIce);
    EXPECT_FLOAT_EQ(71.0f, view->Cell(1, 1)->x);
    EXPECT_FLOAT_EQ(71.0f, view->Cell(1, 1)->y);
    const KVRFieldViewCell& fresh = *view->Cell(2, 3);
    EXPECT_EQ(-1, fresh.type);
    EXPECT_EQ(1, fresh.noIce);
    EXPECT_EQ(0, fresh.bursting);
    EXPECT_FLOAT_EQ(142.0f, fresh.x);
    EXPECT_FLOAT_EQ(213.0f, fresh.y);

    // The slots follow the window size at every use.
    settings.Width = 800;
    settings.Height = 600;
    view->SetGrid(3, 4);
    EXPECT_FLOAT_EQ(2 * 55.0f, view->Cell(2, 3)->x);
    EXPECT_FLOAT_EQ(3 * 55.0f, view->Cell(2, 3)->y);
}

TEST_F(KVRFieldViewTest, IndicesAndSizesOutsideTheGridAreRefused)
{
    KVRFieldView* view = MakeView(3, 2);
    const int outside[][2] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {100, 100}};
    for (const auto& at : outside)
    {
        SCOPED_TRACE(testing::Message() << at[0] << ", " << at[1]);
        EXPECT_EQ(nullptr, view->MoveCell(at[0], at[1], 5.0f, 5.0f));
        view->SetCell(at[0], at[1], 3, 0);
        view->PlaceCell(at[0], at[1]);
        view->ActivateCell(at[0], at[1]);
        view->ResetCellAnim(at[0], at[1]);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(-1, view->Cell(i, j)->type);
    EXPECT_TRUE(view->Pieces().empty());

    // A negative count makes an empty grid instead of ending the program.
    view->SetGrid(-2, 3);
    EXPECT_EQ(0, view->Columns());
    view->SetGrid(2, -1);
    EXPECT_EQ(2, view->Columns());
    EXPECT_EQ(0, view->Rows());
    EXPECT_EQ(nullptr, view->MoveCell(0, 0, 1.0f, 0.0f));
    Draw(*view, 16);
    EXPECT_TRUE(render.DrawCalls().empty());
}

TEST_F(KVRFieldViewTest, ACrystalWrapsRoundInsideItsGrid)
{
    struct Case
    {
        const char* name;
        int column;
        float dx;
        float expected;
    };
    // Three columns: the grid spans 213 pixels.
    const Case cases[] = {
        {"left, still partly inside", 0, -70.0f, -70.0f},
        {"left, right edge on the left edge", 0, -71.0f, -71.0f},
        {"left, just wholly outside", 0, -72.0f, -72.0f + 213.0f},
        {"left, from the middle", 1, -150.0f, -79.0f + 213.0f},
        {"right, edge at the end", 1, 71.0f, 142.0f},
        {"right, edge past the end", 2, 1.0f, 143.0f - 213.0f},
        {"no move keeps a crystal past the edge", 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KVRFieldView* view = MakeView(3, 1);
        const KVRFieldViewCell* cell = view->MoveCell(c.column, 0, c.dx, 2.0f);
        ASSERT_NE(nullptr, cell);
        EXPECT_FLOAT_EQ(c.expected, cell->x);
        EXPECT_FLOAT_EQ(2.0f, cell->y);
        gui.DestroyWindow("VIEW");
    }
}

TEST_F(KVRFieldViewTest, ACrystalPastTheLeftEdgeIsDrawnInTwoParts)
{
    KVRFieldView* view = MakeView(3, 1);
    view->SetCell(2, 0, 5, 1);
    // Moved right past the end, it comes back 61 pixels past the left edge.
    view->MoveCell(2, 0, 10.0f, 0.0f);
    ASSERT_FLOAT_EQ(152.0f - 213.0f, view->Cell(2, 0)->x);
    Draw(*view, 16);
    const auto rects = RectsWith(Crystal(5));
    ASSERT_EQ(2u, rects.size());
    const float split = 0.125f * 61.0f / 71.0f;
    // The part that left, at the right end of the grid ...
    EXPECT_EQ((std::vector<int>{kX + 213 - 61, kY, kX + 213, kY + kW}), Rect(rects[0]));
    EXPECT_TRUE(SameCell(KVRSkinCell(0.0f, 0.875f, split, 1.0f), CellOf(rects[0])));
    // ... and the rest at the left edge.
    EXPECT_EQ((std::vector<int>{kX, kY, kX + 10, kY + kW}), Rect(rects[1]));
    EXPECT_TRUE(SameCell(KVRSkinCell(split, 0.875f, 0.125f, 1.0f), CellOf(rects[1])));

    // Moved on left until wholly outside, it is whole again at the right end.
    view->MoveCell(2, 0, -20.0f, 0.0f);
    Draw(*view, 16);
    const auto whole = RectsWith(Crystal(5));
    ASSERT_EQ(1u, whole.size());
    EXPECT_EQ((std::vector<int>{kX + 132, kY, kX + 132 + kW, kY + kW}), Rect(whole[0]));
    EXPECT_TRUE(SameCell(kRest, CellOf(whole[0])));
}

TEST_F(KVRFieldViewTest, IceStaysOnItsSlotWhileItsCrystalSlides)
{
    KVRFieldView* view = MakeView(2, 2);
    view->SetCell(1, 1, 3, 0);
    view->SetCell(0, 0, -1, 0);
    view->MoveCell(1, 1, -30.5f, 4.0f);
    Draw(*view, 16);
    const auto ice = RectsWith(Plates());
    ASSERT_EQ(1u, ice.size()) << "an empty cell shows no ice";
    EXPECT_EQ((std::vector<int>{kX + kW, kY + kW, kX + 2 * kW, kY + 2 * kW}), Rect(ice[0]));
    EXPECT_TRUE(SameCell(kIce, CellOf(ice[0])));
    const auto crystals = RectsWith(Crystal(3));
    ASSERT_EQ(1u, crystals.size());
    EXPECT_EQ((std::vector<int>{kX + 40, kY + 75, kX + 111, kY + 75 + kW}), Rect(crystals[0]));
    // Nothing at all for the empty cell.
    EXPECT_EQ(2u, render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV).size());
    EXPECT_EQ((GVColor{255, 255, 255, 255}), render.GetState().CurrentColor);
}

TEST_F(KVRFieldViewTest, ABurstShowsAFrameEveryFortyMillisecondsAndEndsWithFrameTwelve)
{
    KVRFieldView* view = MakeView(2, 1);
    view->SetCell(1, 0, 6, 1);
    view->ActivateCell(1, 0);
    EXPECT_TRUE(view->Pieces().empty()) << "no ice, no piece";
    // Frame k after k drawings of 40 ms; one drawing of a long frame moves on
    // by one frame only.
    for (int k = 1; k <= 11; ++k)
    {
        SCOPED_TRACE(k);
        Draw(*view, k == 5 ? 700 : 40);
        const auto rects = RectsWith(Crystal(6));
        ASSERT_EQ(1u, rects.size());
        const float u = static_cast<float>(k % 8) / 8.0f;
        const float v = k < 8 ? 0.125f : 0.0f;
        EXPECT_TRUE(SameCell(KVRSkinCell(u, v, u + 0.125f, v + 0.125f), CellOf(rects[0])));
        // Enlarged by 17.5 pixels on every side.
        EXPECT_EQ((std::vector<int>{kX + 53, kY - 17, kX + 159, kY + 88}), Rect(rects[0]));
    }
    Draw(*view, 40);
    EXPECT_TRUE(RectsWith(Crystal(6)).empty()) << "frame 12 is not drawn";
    EXPECT_EQ(12, view->Cell(1, 0)->animFrame);

    // A second activation during the burst changes nothing; a reset shows the
    // crystal at rest again.
    view->ActivateCell(1, 0);
    EXPECT_EQ(12, view->Cell(1, 0)->animFrame);
    view->ResetCellAnim(1, 0);
    Draw(*view, 40);
    const auto rest = RectsWith(Crystal(6));
    ASSERT_EQ(1u, rest.size());
    EXPECT_TRUE(SameCell(kRest, CellOf(rest[0])));
}

TEST_F(KVRFieldViewTest, BreakingIceThrowsOnePieceFromTheCellsCentre)
{
    FixedRandom random({0.5f, 0.25f, 0.75f, 1.0f});
    KVRFieldView* view = MakeView(3, 3);
    view->SetCell(1, 2, 0, 0);
    view->MoveCell(1, 2, 10.0f, 0.0f);
    view->ActivateCell(1, 2);
    view->ActivateCell(1, 2);
    EXPECT_EQ(4, random.Draws()) << "the second call draws nothing";
    ASSERT_EQ(1u, view->Pieces().size());
    const KVRFieldViewEffect& piece = view->Pieces()[0];
    EXPECT_FLOAT_EQ(81.0f + 35.5f, piece.x0);
    EXPECT_FLOAT_EQ(142.0f + 35.5f, piece.y0);
    EXPECT_FLOAT_EQ(71.0f, piece.width);
    EXPECT_FLOAT_EQ(75.0f, piece.spin);
    EXPECT_FLOAT_EQ(50.0f, piece.vy);
    EXPECT_FLOAT_EQ(62.5f, piece.vx);
    EXPECT_FLOAT_EQ(0.0f, piece.ax);
    EXPECT_FLOAT_EQ(-600.0f, piece.ay);
    EXPECT_EQ(1, view->Cell(1, 2)->noIce);
    EXPECT_EQ(1, view->Cell(1, 2)->bursting);
}

TEST_F(KVRFieldViewTest, APieceFliesOpaqueForHalfASecondThenFadesAndGoes)
{
    FixedRandom random({0.0f, 0.5f, 0.5f, 0.0f});
    KVRFieldView* view = MakeView(1, 1);
    view->SetCell(0, 0, 2, 0);
    view->ActivateCell(0, 0);
    // spin 25 degrees per second, vy 100, vx 0, ay -300.
    struct Step
    {
        uint32_t ms;
        int alpha;
    };
    const Step steps[] = {{250, 255}, {250, 255}, {250, 127}, {200, 25}};
    float elapsed = 0.0f;
    for (const Step& step : steps)
    {
        elapsed += static_cast<float>(step.ms) / 1000.0f;
        SCOPED_TRACE(elapsed);
        Draw(*view, step.ms);
        const auto quads = Quads();
        ASSERT_EQ(1u, quads.size());
        EXPECT_NEAR(step.alpha, quads[0].CurrentColor.A, 1);
        EXPECT_EQ(quads[0].BoundTexture, Plates());
        // The quad turns about the piece's centre; its corners lie on a circle
        // of half the diagonal of a cell.
        const std::vector<int>& q = quads[0].Ints;
        const float cx = 100.0f + 35.0f;
        const float cy = 200.0f + std::trunc(35.5f + 100.0f * elapsed - 150.0f * elapsed * elapsed);
        EXPECT_NEAR(cx, (q[0] + q[2] + q[4] + q[6]) / 4.0f, 1.0f);
        EXPECT_NEAR(cy, (q[1] + q[3] + q[5] + q[7]) / 4.0f, 1.0f);
        EXPECT_NEAR(35.0f * std::sqrt(2.0f), std::hypot(q[0] - cx, q[1] - cy), 1.5f);
        // Turned by 25 degrees per remaining second from a quarter turn.
        const float angle = (25.0f * (1.0f - elapsed) + 90.0f) * 3.14159265f / 180.0f;
        EXPECT_NEAR(cx - 35.0f * std::cos(angle) + 35.0f * std::sin(angle), q[0], 1.0f);
        EXPECT_NEAR(cy - 35.0f * std::sin(angle) - 35.0f * std::cos(angle), q[1], 1.0f);
        EXPECT_TRUE(SameCell(kIce, KVRSkinCell(quads[0].Floats[0], quads[0].Floats[1], quads[0].Floats[2],
                                               quads[0].Floats[3])));
    }
    Draw(*view, 100);
    EXPECT_TRUE(Quads().empty()) << "gone after one second";
    EXPECT_TRUE(view->Pieces().empty());
}

// A view given a tray keeps its flying ice inside: whichever way a piece is
// thrown, every square drawn lies inside the tray, a piece near a side is
// fainter than its life alone would make it, and one about to cross goes.
TEST_F(KVRFieldViewTest, PiecesInATrayFadeAtItsSidesAndNeverCrossThem)
{
    struct Throw
    {
        const char* name;
        // spin, vy, vx, ay as drawn from 0 .. 1.
        std::vector<float> units;
    };
    const Throw throws[] = {
        {"far left", {0.5f, 0.5f, 0.0f, 0.0f}},
        {"far right", {0.5f, 0.5f, 1.0f, 0.0f}},
        {"high and slow to fall", {0.0f, 1.0f, 0.5f, 0.0f}},
        {"straight down", {1.0f, 0.0f, 0.5f, 1.0f}},
    };
    // The tray: 40 design units round the single cell at (100, 200) at
    // 1024 x 768, where design units are pixels.
    const int tray[4] = {kX - 40, kY - 40, kX + kW + 40, kY + kW + 40};
    for (const Throw& t : throws)
    {
        SCOPED_TRACE(t.name);
        FixedRandom random(t.units);
        KVRFieldView* view = MakeView(1, 1);
        view->SetFlightBox(tray[0], tray[1], tray[2], tray[3]);
        view->SetCell(0, 0, 2, 0);
        view->ActivateCell(0, 0);
        bool faded = false;
        int drawn = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            Draw(*view, 40);
            const auto quads = Quads();
            ASSERT_LE(quads.size(), 1u);
            if (quads.empty())
                continue;
            ++drawn;
            const std::vector<int>& q = quads[0].Ints;
            for (int k = 0; k < 8; k += 2)
            {
                EXPECT_GT(q[k], tray[0]);
                EXPECT_LT(q[k], tray[2]);
                EXPECT_GT(q[k + 1], tray[1]);
                EXPECT_LT(q[k + 1], tray[3]);
            }
            // While it flies opaque by its life, only a side fades it.
            if (view->Pieces()[0].elapsed < 0.5f && quads[0].CurrentColor.A < 255)
                faded = true;
        }
        EXPECT_GT(drawn, 0) << "it was seen leaving its cell";
        EXPECT_TRUE(faded) << "it faded as it neared a side";
        EXPECT_TRUE(view->Pieces().empty());
        gui.DestroyWindow("VIEW");
    }
}

TEST_F(KVRFieldViewTest, AHiddenViewDrawsNothingAndItsAnimationsWait)
{
    FixedRandom random({0.5f});
    KVRFieldView* view = MakeView(1, 1);
    view->SetCell(0, 0, 1, 0);
    view->ActivateCell(0, 0);
    view->Hide();
    Draw(*view, 600);
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(0, view->Cell(0, 0)->animFrame);
    EXPECT_FLOAT_EQ(1.0f, view->Pieces()[0].remaining);
    view->Show();
    Draw(*view, 40);
    EXPECT_EQ(1, view->Cell(0, 0)->animFrame);
    EXPECT_EQ(1u, Quads().size());
}

TEST_F(KVRFieldViewTest, AMissingCrystalSheetSkipsOnlyItsType)
{
    KVRFieldView* view = MakeView(2, 1);
    view->SetCell(0, 0, 0, 1);
    view->SetCell(1, 0, 7, 1);
    view->ActivateCell(0, 0);
    Drop(1, "KVR_ITEM_01");
    Draw(*view, 40);
    EXPECT_EQ(1u, render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV).size());
    EXPECT_EQ(1u, RectsWith(Crystal(7)).size());
    // Its burst went on all the same, so the demonstrations keep their time.
    EXPECT_EQ(1, view->Cell(0, 0)->animFrame);
    EXPECT_EQ(0u, world->texturesKept.count("KVR_ITEM_01")) << "looked up without inserting";
}

TEST_F(KVRFieldViewTest, ThePlatesAreLoadedFromTheBoardsPictureOnFirstUse)
{
    Drop(0, "KVR_FIELDQUAD_STATES_TEX");
    KVRFieldView* view = MakeView(1, 1);
    view->SetCell(0, 0, 4, 0);
    Draw(*view, 16);
    GVIRenderTexture* plates = Plates();
    ASSERT_NE(nullptr, plates) << "made from field_quad_states.bmp of the data";
    const auto created = render.CallsOf(GV_RS_CREATE_TEXTURE);
    ASSERT_EQ(1u, created.size());
    // Clamped, mipmapped, linear.
    EXPECT_EQ((std::vector<int>{43, 41, 45, 45, 1}),
              std::vector<int>(created[0].Ints.end() - 5, created[0].Ints.end()));
    EXPECT_EQ(1u, RectsWith(plates).size());
    Draw(*view, 16);
    EXPECT_EQ(0, render.CountOf(GV_RS_CREATE_TEXTURE)) << "made once";
}
}
