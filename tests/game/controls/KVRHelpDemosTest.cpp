// The help pages' scripted demonstrations: what the page shows at each point of
// each loop's cycle (cursor, caption, arrow or bonus icon, slid and bursting
// crystals, badge, cube stage), at the cycles' edges, at 60 frames a second and
// after one long frame; a hidden demonstration waits and a missing window only
// loses its part.
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"
#include "game/controls/KVRHelpLogicDemo.h"
#include "game/controls/KVRHelpQuestDemo.h"
#include "game/controls/KVRHelpRelaxDemo.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/game/controls/HelpViewsTestKit.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kW = 71;
// Where a test leaves the cursor to see whether a step touched it.
constexpr int kUntouched = 1;
const char* const kOldLabel = "OLD";

// Cells of a view from the bottom row up, each row from the left.
void Fill(KVRFieldView& view, int cols, const std::vector<std::vector<int>>& rows)
{
    view.SetGrid(cols, static_cast<int>(rows.size()));
    for (size_t j = 0; j < rows.size(); ++j)
        for (int i = 0; i < cols; ++i)
            view.SetCell(i, static_cast<int>(j), rows[j][static_cast<size_t>(i)], 1);
}

// Where a crystal shows most of itself: one that hangs more than half past the
// left edge is seen at the right end of the grid.
float SeenX(KVRFieldView& view, const KVRFieldViewCell& cell)
{
    return cell.x + 0.5f * kW < 0.0f ? cell.x + static_cast<float>(view.Columns() * kW) : cell.x;
}

// The crystal types of a row in the order the player sees them from the left.
std::vector<int> RowAsSeen(KVRFieldView& view, int row)
{
    std::vector<KVRFieldViewCell*> cells;
    for (int i = 0; i < view.Columns(); ++i)
        cells.push_back(view.Cell(i, row));
    std::sort(cells.begin(), cells.end(), [&view](auto* a, auto* b) { return SeenX(view, *a) < SeenX(view, *b); });
    std::vector<int> types;
    for (auto* cell : cells)
        types.push_back(cell->type);
    return types;
}

// How far the crystals of the row are from the slots they are seen nearest to.
float LargestOffSlot(KVRFieldView& view, int row)
{
    float worst = 0.0f;
    for (int i = 0; i < view.Columns(); ++i)
    {
        const float x = SeenX(view, *view.Cell(i, row));
        worst = std::max(worst, std::fabs(x - std::round(x / kW) * kW));
    }
    return worst;
}

class DemoTest : public HelpViewsTest
{
protected:
    // One frame of the given length through the GUI manager, as the page draws.
    void Step(uint32_t ms)
    {
        Frame(ms);
        render.ClearCalls();
        gui.Render();
    }

    // Runs at 60 frames a second (frames of 17, 17 and 16 ms) for the given time.
    void Run(uint32_t ms)
    {
        static constexpr uint32_t kPattern[3] = {17, 17, 16};
        for (uint32_t done = 0, k = 0; done < ms; ++k)
        {
            const uint32_t frame = std::min(kPattern[k % 3], ms - done);
            Step(frame);
            done += frame;
        }
    }

    static void Mark(KVRHelpCursor& cursor)
    {
        cursor.SetPos(kUntouched, kUntouched);
        cursor.SetLabel(kOldLabel);
    }

    static std::vector<int> PosOf(GVGUIWindow& window) { return {window.X(), window.Y()}; }
};

class LogicDemoTest : public DemoTest
{
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        view = Attach<KVRFieldView>("DLG_HELP_LOGIC_FIELDEMUL1", "", 65, 383);
        Fill(*view, 4, {{-1, 3, 3, -1}, {3, 5, 5, 3}, {3, 3, 5, 5}, {-1, 3, 3, -1}});
        demo = Attach<KVRHelpLogicDemo>("DLG_HELP_LOGIC_ANITIMER", "NONE", 0, 0);
        cursor = Attach<KVRHelpCursor>("DLG_HELP_LOGIC_CURSOR1", "NONE", 100, 100);
    }

    // The badge rectangles drawn in the last step.
    std::vector<RecordingRenderSystem::Call> Badges() const
    {
        return RectsWith(const_cast<LogicDemoTest*>(this)->Cached(1, "KVRBTN_LOGICSMALL_TEX"));
    }

    KVRFieldView* view = nullptr;
    KVRHelpLogicDemo* demo = nullptr;
    KVRHelpCursor* cursor = nullptr;
};

TEST_F(LogicDemoTest, EachMomentOfTheCycleShowsItsCursorCaptionAndBadge)
{
    struct Case
    {
        float t;
        std::vector<int> pos;
        const char* label;
        bool badge;
    };
    const std::vector<int> same{kUntouched, kUntouched};
    const Case cases[] = {
        {0.0f, {310, 490}, "", false},
        {0.5f, {275, 525}, "", false},
        {1.0f, {240, 560}, "LEFT BUTTON DOWN", false},
        {1.5f, {240, 560}, "LEFT BUTTON DOWN", false},
        {2.0f, {205, 560}, "", false},
        {2.5f, {170, 560}, "", false},
        {2.75f, same, "LEFT BUTTON UP", true},
        {3.5f, same, "", true},
        {5.0f, same, "", true},
        // The restart goes straight on from 0.
        {5.25f, {310, 490}, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        Mark(*cursor);
        demo->t = c.t;
        Frame(0);
        render.ClearCalls();
        demo->Render();
        EXPECT_EQ(c.pos, PosOf(*cursor));
        EXPECT_EQ(c.label, cursor->label);
        EXPECT_EQ(c.badge ? 1u : 0u, Badges().size());
    }
    EXPECT_FLOAT_EQ(0.0f, demo->t);
}

TEST_F(LogicDemoTest, TheBadgeSitsBesideTheBoardAtAFixedPlaceOfTheScreen)
{
    demo->t = 3.0f;
    Step(0);
    const auto badges = Badges();
    ASSERT_EQ(1u, badges.size());
    EXPECT_EQ((std::vector<int>{409, 394, 449, 429}), Rect(badges[0]));
    EXPECT_TRUE(SameCell(KVRSkinCell(0.6875f, 0.4375f, 1.0f, 0.984375f), CellOf(badges[0])));

    settings.Width = 800;
    settings.Height = 600;
    Step(0);
    ASSERT_EQ(1u, Badges().size());
    EXPECT_EQ((std::vector<int>{319, 307, 350, 334}), Rect(Badges()[0]));

    // Without its texture the badge is left out and nothing is loaded.
    Drop(1, "KVRBTN_LOGICSMALL_TEX");
    Step(0);
    EXPECT_EQ(0, render.CountOf(GV_RS_CREATE_TEXTURE));
    EXPECT_EQ(0u, world->texturesKept.count("KVRBTN_LOGICSMALL_TEX"));
    EXPECT_EQ("LEFT BUTTON UP", cursor->label);
}

TEST_F(LogicDemoTest, AtSixtyFramesASecondTheRowSlidesOneCellAndComesBackExactly)
{
    Run(1450);
    EXPECT_EQ((std::vector<int>{3, 3, 5, 5}), RowAsSeen(*view, 2));
    EXPECT_EQ("LEFT BUTTON DOWN", cursor->label);
    Run(1150);
    // The row moved by what the frames between 1.5 and 2.5 s added up to:
    // close to one cell, and the picture is whole.
    EXPECT_EQ((std::vector<int>{3, 5, 5, 3}), RowAsSeen(*view, 2));
    EXPECT_LE(LargestOffSlot(*view, 2), 2.0f);
    EXPECT_GT(LargestOffSlot(*view, 2), 0.0f);
    EXPECT_NEAR(170, cursor->X(), 2);
    EXPECT_EQ("LEFT BUTTON UP", cursor->label);
    // The other rows stay.
    EXPECT_FLOAT_EQ(kW, view->Cell(1, 1)->x);
    Run(2500);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(i * kW), view->Cell(i, 2)->x) << i;
    EXPECT_LT(demo->t, 0.2f);
}

TEST_F(LogicDemoTest, OneLongFrameRestartsTheCycleAtOnce)
{
    view->MoveCell(0, 2, -30.0f, 0.0f);
    Step(5200);
    EXPECT_FLOAT_EQ(0.0f, demo->t);
    EXPECT_FLOAT_EQ(0.0f, view->Cell(0, 2)->x);
    EXPECT_EQ((std::vector<int>{310, 490}), PosOf(*cursor));

    // A long frame inside the drag slides the row by its whole length.
    demo->t = 1.4f;
    Step(1000);
    EXPECT_NEAR(kW - 72.0f, view->Cell(1, 2)->x, 0.01f);
}

TEST_F(LogicDemoTest, AHiddenDemonstrationWaitsWhereItStopped)
{
    Run(700);
    const float t = demo->t;
    const std::vector<int> pos = PosOf(*cursor);
    // Drawn directly: on a page the help dialog draws its children, hidden or not.
    demo->Hide();
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame(30);
        demo->Render();
    }
    EXPECT_FLOAT_EQ(t, demo->t);
    EXPECT_EQ(pos, PosOf(*cursor));
    demo->Show();
    Frame(100);
    demo->Render();
    EXPECT_NEAR(t + 0.1f, demo->t, 1e-4f);
}

TEST_F(LogicDemoTest, AMissingWindowOnlyLosesItsPart)
{
    // Another class under the cursor's id: the board still slides.
    gui.DestroyWindow("DLG_HELP_LOGIC_CURSOR1");
    Attach<GVGUIStatic>("DLG_HELP_LOGIC_CURSOR1", "", 7, 8);
    demo->t = 2.0f;
    Step(100);
    EXPECT_NEAR(-7.2f, view->Cell(0, 2)->x, 0.01f);
    EXPECT_EQ((std::vector<int>{7, 8}), PosOf(*gui.GetWindow("DLG_HELP_LOGIC_CURSOR1")));

    // No board at all: the cursor's part still runs.
    gui.DestroyWindow("DLG_HELP_LOGIC_FIELDEMUL1");
    gui.DestroyWindow("DLG_HELP_LOGIC_CURSOR1");
    cursor = Attach<KVRHelpCursor>("DLG_HELP_LOGIC_CURSOR1", "NONE", 100, 100);
    demo->t = 2.0f;
    Step(0);
    EXPECT_EQ((std::vector<int>{205, 560}), PosOf(*cursor));
    demo->t = 5.5f;
    Step(0);
    EXPECT_EQ((std::vector<int>{310, 490}), PosOf(*cursor));
}

// The Quest and Relax pages as the help dialog sets them up.
class PlayDemoTest : public DemoTest
{
protected:
    template <typename Demo>
    Demo* BuildPage(const std::string& prefix, bool withCube)
    {
        Demo* demo = Attach<Demo>(prefix + "ANITIMER", "NONE", 0, 0);
        view1 = Attach<KVRFieldView>(prefix + "FIELDEMUL1", "", 64, 460);
        Fill(*view1, 3, {{0, 1, 2}, {5, 4, 7}, {6, 5, 5}});
        cursor1 = Attach<KVRHelpCursor>(prefix + "CURSOR1", "CURSOR1", 0, 0);
        view2 = Attach<KVRFieldView>(prefix + "FIELDEMUL2", "", 555, 533);
        Fill(*view2, 3, {{0, 7, 3}, {2, 1, 3}});
        cursor2 = Attach<KVRHelpCursor>(prefix + "CURSOR2", "CURSOR2", 0, 0);
        view3 = Attach<KVRFieldView>(prefix + "FIELDEMUL3", "", 64, 147);
        Fill(*view3, 3, {{0, 1, 2}, {0, 0, 5}, {2, 3, 4}});
        view3->SetCell(0, 1, 0, 0);
        view3->SetCell(1, 1, 0, 0);
        if (withCube)
            cube = Attach<KVRHelpIceCube>(prefix + "ICECUBE", "ICECUBE", 515, 110);
        return demo;
    }

    // One step of the demonstration alone, with its clocks set and no time passing.
    void StepAt(KVRHelpPlayDemo& demo)
    {
        Frame(0);
        render.ClearCalls();
        demo.Render();
    }

    static bool Bursting(KVRFieldView& view, const std::vector<std::pair<int, int>>& cells)
    {
        for (const auto& [i, j] : cells)
            if (!view.Cell(i, j)->bursting)
                return false;
        return true;
    }

    KVRFieldView* view1 = nullptr;
    KVRFieldView* view2 = nullptr;
    KVRFieldView* view3 = nullptr;
    KVRHelpCursor* cursor1 = nullptr;
    KVRHelpCursor* cursor2 = nullptr;
    KVRHelpIceCube* cube = nullptr;
};

const std::vector<std::pair<int, int>> kSlideGroup{{0, 1}, {1, 2}, {2, 2}};
const std::vector<std::pair<int, int>> kIceGroup{{0, 0}, {0, 1}, {1, 1}};

struct CursorCase
{
    float t;
    std::vector<int> pos;
    const char* label;
    // Arrow 1, bonus icon 0; -1 where the state is not the point.
    int state;
    bool bursting;
};

TEST_F(PlayDemoTest, TheSlideSceneAtEachMomentOfItsCycle)
{
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", true);
    const std::vector<int> same{kUntouched, kUntouched};
    const CursorCase cases[] = {
        {0.0f, {240, 565}, "", -1, false},
        {0.5f, {205, 602}, "", -1, false},
        {1.0f, {170, 640}, "LEFT BUTTON DOWN", -1, false},
        {1.5f, {170, 640}, "LEFT BUTTON DOWN", -1, false},
        {2.0f, {135, 640}, "", -1, false},
        {2.5f, {100, 640}, "", -1, false},
        {3.0f, same, "LEFT BUTTON UP", -1, false},
        {3.5f, same, "", -1, true},
        {5.0f, same, "", -1, true},
        // The restart step leaves the cursor and its caption as they were.
        {5.1f, same, kOldLabel, -1, false},
    };
    // In order of time: the burst that starts at 3.5 lasts until the restart.
    for (const CursorCase& c : cases)
    {
        SCOPED_TRACE(c.t);
        Mark(*cursor1);
        demo->t1 = c.t;
        StepAt(*demo);
        EXPECT_EQ(c.pos, PosOf(*cursor1));
        EXPECT_EQ(c.label, cursor1->label);
        EXPECT_EQ(c.bursting, Bursting(*view1, kSlideGroup));
    }
    EXPECT_FLOAT_EQ(0.0f, demo->t1);
    // The next step starts the glide again.
    StepAt(*demo);
    EXPECT_EQ((std::vector<int>{240, 565}), PosOf(*cursor1));
}

TEST_F(PlayDemoTest, TheBonusSceneAtEachMomentOfItsCycle)
{
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", true);
    const std::vector<int> same{kUntouched, kUntouched};
    const CursorCase cases[] = {
        {0.0f, {800, 545}, "", 1, false},
        {0.5f, {845, 567}, "", 1, false},
        {1.0f, {890, 590}, "LEFT CLICK", 0, false},
        {1.5f, {890, 590}, "LEFT CLICK", 0, false},
        {2.5f, {777, 615}, "", 0, false},
        {3.5f, {665, 640}, "", 0, false},
        {3.75f, {665, 640}, "LEFT CLICK", 0, false},
        {4.0f, {665, 640}, "LEFT CLICK", 0, false},
        {4.5f, {665, 640}, "", 1, true},
        {5.5f, {665, 640}, "", 1, true},
        {5.6f, same, "", 1, false},
    };
    for (const CursorCase& c : cases)
    {
        SCOPED_TRACE(c.t);
        Mark(*cursor2);
        cursor2->state = 1 - c.state;
        demo->t2 = c.t;
        StepAt(*demo);
        EXPECT_EQ(c.pos, PosOf(*cursor2));
        EXPECT_EQ(c.label, cursor2->label);
        EXPECT_EQ(c.state, cursor2->state);
        EXPECT_EQ(c.bursting, Bursting(*view2, {{1, 1}}));
    }
    EXPECT_FLOAT_EQ(0.0f, demo->t2);
}

TEST_F(PlayDemoTest, TheIceSceneBurstsItsGroupAndGetsItsIceBackEveryCycle)
{
    FixedRandom random({0.5f});
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", true);
    demo->t3 = 0.5f;
    StepAt(*demo);
    EXPECT_FALSE(Bursting(*view3, {{0, 0}}));
    EXPECT_TRUE(view3->Pieces().empty());
    demo->t3 = 0.6f;
    StepAt(*demo);
    EXPECT_TRUE(Bursting(*view3, kIceGroup));
    EXPECT_EQ(2u, view3->Pieces().size()) << "the two iced cells lose their ice";
    EXPECT_EQ(1, view3->Cell(0, 1)->noIce);
    demo->t3 = 2.5f;
    StepAt(*demo);
    EXPECT_EQ(2u, view3->Pieces().size());
    demo->t3 = 2.6f;
    StepAt(*demo);
    EXPECT_FLOAT_EQ(0.0f, demo->t3);
    EXPECT_FALSE(Bursting(*view3, {{0, 0}}));
    EXPECT_FALSE(Bursting(*view3, {{0, 1}}));
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}})
    {
        EXPECT_EQ(0, view3->Cell(i, j)->type);
        EXPECT_EQ(0, view3->Cell(i, j)->noIce);
    }
    EXPECT_EQ(1, view3->Cell(2, 1)->noIce);
}

TEST_F(PlayDemoTest, TheCubeShowsItsFirstFourStagesInTurn)
{
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", true);
    struct Case
    {
        float t;
        int stage;
    };
    // 4.5 restarts the loop: the cube keeps the stage it had (5 here).
    const Case cases[] = {{0.0f, 1}, {0.8f, 1}, {0.9f, 2}, {1.6f, 2}, {1.7f, 3},
                          {2.4f, 3}, {2.5f, 4}, {4.4f, 4}, {4.5f, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        cube->stage = 5;
        demo->t4 = c.t;
        StepAt(*demo);
        EXPECT_EQ(c.stage, cube->stage);
    }
    EXPECT_FLOAT_EQ(0.0f, demo->t4);
    StepAt(*demo);
    EXPECT_EQ(1, cube->stage);
}

TEST_F(PlayDemoTest, AtSixtyFramesASecondTheLoopsDriftApart)
{
    FixedRandom random({0.5f});
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", true);
    Run(2600);
    // The slide left the top row reading 5, 5, 6 on its slots, near enough.
    EXPECT_EQ((std::vector<int>{5, 5, 6}), RowAsSeen(*view1, 2));
    EXPECT_LE(LargestOffSlot(*view1, 2), 2.0f);
    EXPECT_EQ(4, cube->stage);
    Run(1300);
    EXPECT_TRUE(Bursting(*view1, kSlideGroup));
    EXPECT_EQ((std::vector<int>{665, 640}), PosOf(*cursor2));
    EXPECT_EQ(0, cursor2->state);
    Run(1250);
    // 5.15 s: the slide and the cube have started again, the bonus scene not
    // yet, the ice scene twice.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(i * kW), view1->Cell(i, 2)->x);
    EXPECT_FALSE(Bursting(*view1, {{0, 1}}));
    EXPECT_GT(cursor1->X(), 170);
    EXPECT_EQ("", cursor1->label);
    EXPECT_TRUE(Bursting(*view2, {{1, 1}}));
    EXPECT_EQ(1, cursor2->state);
    EXPECT_LT(demo->t3, 0.3f);
    EXPECT_EQ(0, view3->Cell(0, 1)->noIce);
    EXPECT_EQ(1, cube->stage);
}

TEST_F(PlayDemoTest, TheRelaxPageRunsTheSameScenesOnItsOwnWindowsWithoutACube)
{
    FixedRandom random({0.5f});
    auto* demo = BuildPage<KVRHelpRelaxDemo>("DLG_HELP_RELAX_", false);
    // A cube under the Quest id is none of the Relax page's business.
    auto* questCube = Attach<KVRHelpIceCube>("DLG_HELP_QUEST_ICECUBE", "ICECUBE", 515, 110);
    questCube->stage = 5;
    demo->t1 = 1.2f;
    demo->t2 = 4.5f;
    demo->t3 = 1.0f;
    StepAt(*demo);
    EXPECT_EQ((std::vector<int>{170, 640}), PosOf(*cursor1));
    EXPECT_EQ("LEFT BUTTON DOWN", cursor1->label);
    EXPECT_TRUE(Bursting(*view2, {{1, 1}}));
    EXPECT_TRUE(Bursting(*view3, kIceGroup));
    Run(3000);
    EXPECT_EQ(5, questCube->stage);
}

TEST_F(PlayDemoTest, AHiddenDemonstrationWaitsAndMissingWindowsAreSkipped)
{
    auto* demo = BuildPage<KVRHelpQuestDemo>("DLG_HELP_QUEST_", false);
    demo->Hide();
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame(20);
        demo->Render();
    }
    EXPECT_FLOAT_EQ(0.0f, demo->t1);
    EXPECT_FLOAT_EQ(0.0f, demo->t4);
    demo->Show();

    // No cube, no second board, and something else under the first cursor's id.
    gui.DestroyWindow("DLG_HELP_QUEST_FIELDEMUL2");
    gui.DestroyWindow("DLG_HELP_QUEST_CURSOR1");
    Attach<KVRFieldView>("DLG_HELP_QUEST_CURSOR1", "", 3, 4);
    demo->t1 = 2.0f;
    demo->t2 = 4.5f;
    Step(100);
    EXPECT_NEAR(-7.2f, view1->Cell(0, 2)->x, 0.01f);
    EXPECT_EQ((std::vector<int>{665, 640}), PosOf(*cursor2));
    EXPECT_EQ((std::vector<int>{3, 4}), PosOf(*gui.GetWindow("DLG_HELP_QUEST_CURSOR1")));
    EXPECT_NEAR(0.1f, demo->t4, 1e-4f);
}
}
