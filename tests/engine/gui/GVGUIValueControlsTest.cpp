#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIScrollBar.h"
#include "engine/gui/GVGUISlider.h"
#include "tests/engine/gui/GVGUISliderValueCases.h"
#include "tests/fakes/GuiTest.h"

namespace
{
std::vector<std::vector<int>> g_Notices;
int Notify(GVGUIWindow*, int a, int b)
{
    g_Notices.push_back({a, b});
    return 0;
}

class GVGUIValueControlsTest : public GuiTest
{
protected:
    GVGUIValueControlsTest() { g_Notices.clear(); }

    template <class T>
    T* Make(int type, const char* id, int x, int y, int w, int h)
    {
        return static_cast<T*>(gui.CreateWindow(type, id, "", x, y, w, h, nullptr, 0));
    }
};
}

TEST_F(GVGUIValueControlsTest, ScrollBarGeometryAtTheWorkedExamples)
{
    auto* bar = Make<GVGUIScrollBar>(9, "BAR", 0, 0, 250, 20);
    bar->SetPos(0);
    auto g = bar->ComputeGeometry();
    EXPECT_FLOAT_EQ(207.0f, g.track);
    EXPECT_FLOAT_EQ(103.5f, g.thumb);
    EXPECT_EQ(22, g.thumbRect.x1);
    EXPECT_EQ(22 + 103, g.thumbRect.x2);
    bar->SetPos(10);
    EXPECT_EQ(125, bar->ComputeGeometry().thumbRect.x1);

    bar->SetStep(1);
    EXPECT_FLOAT_EQ(20.7f, bar->ComputeGeometry().thumb);
    bar->SetStep(0);
    EXPECT_FLOAT_EQ(20.0f, bar->ComputeGeometry().thumb);
}

TEST_F(GVGUIValueControlsTest, ScrollBarArrowsStepOnRelease)
{
    auto* bar = Make<GVGUIScrollBar>(9, "BAR", 0, 0, 250, 20);
    bar->SetCallback(Notify);
    bar->SetPos(0);
    bar->OnLButtonUp(5, 10);
    EXPECT_EQ(0, bar->GetPos());
    EXPECT_TRUE(g_Notices.empty());
    bar->SetPos(3);
    bar->OnLButtonUp(5, 10);
    EXPECT_EQ(2, bar->GetPos());
    EXPECT_EQ(1u, g_Notices.size());
    bar->OnLButtonUp(240, 10);
    EXPECT_EQ(3, bar->GetPos());

    // Vertical: the position at the minimum puts the thumb at the top, and the
    // bottom button increases it.
    auto* vertical = Make<GVGUIScrollBar>(9, "VBAR", 300, 0, 20, 250);
    vertical->SetVertical();
    vertical->SetPos(0);
    const auto g = vertical->ComputeGeometry();
    EXPECT_EQ(22 + 103, g.thumbRect.y1);
    EXPECT_EQ(22 + 103 + 103, g.thumbRect.y2);
    vertical->OnLButtonUp(10, 5);
    EXPECT_EQ(1, vertical->GetPos());
}

TEST_F(GVGUIValueControlsTest, DraggingTheThumbMovesByWholeUnits)
{
    auto* bar = Make<GVGUIScrollBar>(9, "BAR", 0, 0, 250, 20);
    bar->SetCallback(Notify);
    bar->SetPos(0);
    gui.SetMousePos(30, 10);
    input.Move(1, 0);
    input.Move(-1, 0);
    Process();
    input.Press();
    Process();
    ASSERT_TRUE(bar->IsDragging());
    gui.SetMousePos(82, 10);
    bar->OnMouseMove(82, 10);
    // 52 pixels at 10.35 pixels a unit.
    EXPECT_EQ(5, bar->GetPos());
    EXPECT_EQ(1u, g_Notices.size());
}

TEST_F(GVGUIValueControlsTest, AnEmptyRangeIgnoresDragsAndDrawsTheThumbAtTheStart)
{
    auto* bar = Make<GVGUIScrollBar>(9, "BAR", 0, 0, 250, 20);
    bar->SetMax(0);
    bar->SetPos(0);
    const auto g = bar->ComputeGeometry();
    EXPECT_EQ(22, g.thumbRect.x1);
    bar->OnLButtonDown(30, 10);
    EXPECT_FALSE(bar->IsDragging());
    bar->OnMouseMove(200, 10);
    EXPECT_EQ(0, bar->GetPos());
    bar->Render();

    auto* slider = Make<GVGUISlider>(8, "SLD", 0, 100, 250, 20);
    slider->SetMax(0.0f);
    slider->OnLButtonDown(125, 10);
    EXPECT_FLOAT_EQ(0.0f, slider->GetValue());
    EXPECT_EQ(8, slider->KnobCentre().x);
    slider->Render();
}

TEST_F(GVGUIValueControlsTest, SliderValuesFromThePressPoint)
{
    auto* slider = Make<GVGUISlider>(8, "SLD", 0, 0, 250, 20);
    slider->SetCallback(Notify);
    struct Case { int x; float expected; };
    for (const Case& c : {Case{4, 0.0f}, Case{245, 100.0f}, Case{125, 50.0f}})
    {
        slider->OnLButtonDown(c.x, 10);
        EXPECT_FLOAT_EQ(c.expected, slider->GetValue()) << c.x;
        slider->OnLButtonUp(c.x, 10);
    }
    EXPECT_EQ(3u, g_Notices.size());
    slider->OnMouseMove(200, 10);
    EXPECT_EQ(3u, g_Notices.size()) << "no change while not pressed";

    slider->SetMin(20.0f);
    slider->SetMax(40.0f);
    slider->SetValue(30.0f);
    EXPECT_EQ(125, slider->KnobCentre().x);
    EXPECT_EQ(10, slider->KnobCentre().y);
}

// A value from a file may lie anywhere: the slider reads it back within its
// range and draws knob and groove inside its own rectangle.
TEST_F(GVGUIValueControlsTest, AValueOutsideTheRangeIsReadAndDrawnAtTheNearerEnd)
{
    auto* slider = Make<GVGUISlider>(8, "SLD", 0, 100, 250, 20);
    for (const GVGUISliderValueCase& c : kSliderValueCases)
    {
        SCOPED_TRACE(c.name);
        slider->SetMin(c.min);
        slider->SetMax(c.max);
        slider->SetValue(c.value);
        EXPECT_EQ(c.read, slider->GetValue());

        render.ClearCalls();
        slider->Render();
        const auto circles = render.CallsOf(GV_RS_DRAW_CIRCLE);
        ASSERT_EQ(2u, circles.size()) << "the knob's fill and outline";
        const int kx = circles[0].Ints[0];
        // The knob's centre runs from 8 to 242 on the 250-pixel track.
        if (c.along >= 0.0f)
        {
            EXPECT_EQ(8 + static_cast<int>(c.along * 234.0f), kx);
        }
        EXPECT_GE(kx, 8);
        EXPECT_LE(kx, 242);
        EXPECT_EQ(110, circles[0].Ints[1]);
        for (const auto& line : render.CallsOf(GV_RS_DRAW_LINE))
            for (int end : {line.Ints[0], line.Ints[2]})
            {
                EXPECT_GE(end, 0);
                EXPECT_LE(end, 250);
            }
    }
}

TEST_F(GVGUIValueControlsTest, ListBoxRowsUnderPressesAndTheScrollStrip)
{
    auto* list = Make<GVGUIListBox>(4, "LIST", 0, 0, 200, 200);
    list->SetCallback(Notify);
    for (int i = 0; i < 12; ++i)
        list->AddItem("row " + std::to_string(i));
    // 12 rows fit: a press at the right edge selects a row.
    list->OnLButtonDown(195, 150);
    EXPECT_EQ(3, list->GetSelected());

    struct Case { int y; int expected; };
    for (const Case& c : {Case{199, 0}, Case{184, 0}, Case{183, 1}})
    {
        list->OnLButtonDown(50, c.y);
        EXPECT_EQ(c.expected, list->GetSelected()) << c.y;
    }
    list->OnLButtonDown(50, 200);
    EXPECT_EQ(1, list->GetSelected()) << "the top edge selects nothing";

    list->AddItem("row 12");
    EXPECT_EQ(1, list->GetScrollBar().GetMax());
    EXPECT_EQ(1, list->GetScrollBar().GetStep());
    g_Notices.clear();
    // The strip now belongs to the scroll bar (placed by the drawing): the
    // bottom arrow scrolls down a row.
    list->Render();
    list->OnMouseEnter(0, 0);
    list->OnLButtonDown(189, 5);
    list->OnLButtonUp(189, 5);
    EXPECT_EQ(1, list->GetScrollBar().GetPos());
    EXPECT_TRUE(g_Notices.empty());

    // Selecting the row just below the last visible one scrolls by one.
    list->GetScrollBar().SetPos(0);
    list->SetSelected(12);
    EXPECT_EQ(1, list->GetScrollBar().GetPos());
    EXPECT_EQ((std::vector<int>{12, 0}), g_Notices.back());
    const size_t notices = g_Notices.size();
    list->SetSelected(12);
    list->SetSelected(-1);
    list->SetSelected(13);
    EXPECT_EQ(notices, g_Notices.size());
}

TEST_F(GVGUIValueControlsTest, ListBoxRowsAndEdits)
{
    auto* list = Make<GVGUIListBox>(4, "LIST", 0, 0, 200, 200);
    list->AddItem("a");
    list->AddItem("b");
    list->DeleteItem(-1);
    list->DeleteItem(2);
    EXPECT_EQ(2, list->GetItemCount());
    EXPECT_EQ("", list->GetItem(2));
    list->DeleteItem(0);
    EXPECT_EQ("b", list->GetItem(0));
}

TEST_F(GVGUIValueControlsTest, AShorterListNeverDrawsStaleRows)
{
    auto* list = Make<GVGUIListBox>(4, "LIST", 0, 0, 200, 200);
    for (int i = 0; i < 20; ++i)
        list->AddItem("old " + std::to_string(i));
    list->GetScrollBar().SetPos(8);
    list->Clear();
    EXPECT_EQ(0, list->GetScrollBar().GetPos());
    for (int i = 0; i < 3; ++i)
        list->AddItem("new " + std::to_string(i));
    render.ClearCalls();
    list->Render();
    EXPECT_EQ((std::vector<std::string>{"new 0", "new 1", "new 2"}), DrawnTexts());

    // Rows deleted under a scrolled list: the rows that exist are still drawn.
    for (int i = 3; i < 20; ++i)
        list->AddItem("new " + std::to_string(i));
    list->GetScrollBar().SetPos(8);
    for (int i = 0; i < 15; ++i)
        list->DeleteItem(0);
    render.ClearCalls();
    list->Render();
    EXPECT_EQ(5u, DrawnTexts().size());
    EXPECT_EQ("new 15", DrawnTexts().front());
}
