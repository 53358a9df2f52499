#include "engine/gui/GVGUIWindow.h"

#include "tests/fakes/GuiTest.h"

namespace
{
int ReturnSeven(GVGUIWindow*, int, int) { return 7; }

bool HasLine(const RecordingRenderSystem& render, int x1, int y1, int x2, int y2)
{
    for (const auto& call : render.CallsOf(GV_RS_DRAW_LINE))
        if (call.Ints == std::vector<int>{x1, y1, x2, y2})
            return true;
    return false;
}
}

using GVGUIWindowTest = GuiTest;

TEST_F(GVGUIWindowTest, NewAndReleasedDefaults)
{
    GVGUIWindow window;
    EXPECT_EQ("UNKNOWN_WND", window.GetName());
    EXPECT_EQ(50, window.X());
    EXPECT_EQ(50, window.Y());
    EXPECT_EQ(300, window.Width());
    EXPECT_EQ(150, window.Height());
    EXPECT_EQ(3, window.GetState());
    EXPECT_EQ(10, window.GetStyle());

    GVGUIWindow parent;
    window.SetParent(&parent);
    window.SetCaption("caption");
    window.Release();
    EXPECT_EQ("", window.GetName());
    EXPECT_EQ(0, window.X());
    EXPECT_EQ(0, window.Y());
    EXPECT_EQ("", window.GetCaption());
    EXPECT_EQ(nullptr, window.GetParent());
    EXPECT_TRUE(window.GetChildren()->empty());
}

TEST_F(GVGUIWindowTest, HitTestOfAFramedWindowWithACloseBox)
{
    GVGUIWindow window;
    struct Case { int x, y, expected; };
    const Case cases[] = {{150, 140, 0}, {288, 140, 2}, {290, 145, 2}, {288, 133, 0},
                          {297, 140, 0}, {150, 130, 1}, {150, 150, 0}, {10, 10, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, window.HitTest(c.x, c.y)) << c.x << "," << c.y;

    window.SetStyle(window.GetStyle() & ~GV_WSTYLE_CLOSE_BOX);
    EXPECT_EQ(0, window.HitTest(288, 140));
    window.SetStyle(window.GetStyle() | GV_WSTYLE_PLAIN);
    EXPECT_EQ(1, window.HitTest(150, 140));
    window.SetUserCallback(GV_CB_HIT_TEST, ReturnSeven);
    EXPECT_EQ(7, window.HitTest(150, 140));
}

TEST_F(GVGUIWindowTest, OwnerSkipsChildStylePanels)
{
    GVGUIWindow dialog, panel, control;
    panel.SetStyle(panel.GetStyle() | GV_WSTYLE_CHILD);
    panel.SetParent(&dialog);
    control.SetParent(&panel);
    EXPECT_EQ(&dialog, control.GetOwner());
    EXPECT_EQ(nullptr, dialog.GetOwner());
    control.SetParent(nullptr);
    panel.SetParent(nullptr);
}

TEST_F(GVGUIWindowTest, LeavingAParentMovesTheLastChildIntoThePlace)
{
    GVGUIWindow parent, a, b, c;
    for (GVGUIWindow* child : {&a, &b, &c})
    {
        child->SetParent(&parent);
        parent.GetChildren()->push_back(child);
    }
    a.SetParent(nullptr);
    EXPECT_EQ((std::vector<GVGUIWindow*>{&c, &b}), *parent.GetChildren());
    b.SetParent(nullptr);
    c.SetParent(nullptr);
}

TEST_F(GVGUIWindowTest, MoveFocusAndScreenPosition)
{
    GVGUIWindow window;
    window.SetPos(10, 10);
    window.Move(5, -3);
    EXPECT_EQ(15, window.X());
    EXPECT_EQ(7, window.Y());

    GVGUIWindow* dialog = gui.CreateWindow(GV_GUI_WINDOW, "DLG", "", 100, 200, 300, 150, nullptr, 0);
    GVGUIWindow* control = gui.CreateWindow(GV_GUI_BUTTON, "BTN", "", 10, 20, -1, -1, dialog, 0);
    EXPECT_EQ(110, control->GetScreenPos(nullptr).x);
    EXPECT_EQ(220, control->GetScreenPos(nullptr).y);
    control->SetFocus(1);
    EXPECT_FALSE(control->HasFocus());
    dialog->SetFocus(1);
    EXPECT_TRUE(dialog->HasFocus());
    dialog->SetFocus(0);
    EXPECT_FALSE(dialog->HasFocus());
}

TEST_F(GVGUIWindowTest, AFramedWindowDrawsItsFrameSeparatorCloseCrossAndCaption)
{
    GVGUIWindow* window = gui.CreateWindow(GV_GUI_WINDOW, "W", "Title 100%", 100, 50, 300, 150, nullptr, 0);
    render.ClearCalls();
    window->Render();
    // The separator 20 pixels below the top edge.
    EXPECT_TRUE(HasLine(render, 100, 180, 400, 180));
    // The close cross in the 10 x 10 square 5 pixels in from the top-right corner.
    EXPECT_TRUE(HasLine(render, 385, 186, 394, 195));
    EXPECT_TRUE(HasLine(render, 385, 194, 394, 185));
    ASSERT_EQ(1u, render.Texts().size());
    EXPECT_EQ("Title 100%", render.Texts()[0].String);
    EXPECT_FLOAT_EQ(105.0f, render.Texts()[0].X);
    EXPECT_FLOAT_EQ(182.0f, render.Texts()[0].Y);
    EXPECT_EQ(16, render.Texts()[0].Height);
    // Unfocused: the caption in the inactive colour.
    EXPECT_EQ(GVColor(128, 128, 128, 255), render.Texts()[0].Color);
    EXPECT_EQ(1, render.CountOf(GV_RS_DRAW_ROUND_RECT) / 2);
}
