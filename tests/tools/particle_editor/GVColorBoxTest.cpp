/*
 * Draws a colour box through a real GUI manager into a recording render system and checks the
 * gradient call that comes out: its screen rectangle, direction flag and two colours, and the
 * render state left behind. The drawing tests attach the box first, clear the calls recorded so
 * far, render, and then read back the gradient calls alone. The reset test needs no GUI and looks
 * only at the fields of a box on the stack.
 */
#include "tools/particle_editor/GVColorBox.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

namespace
{
class GVColorBoxTest : public ::testing::Test
{
protected:
    GVColorBoxTest()
    {
        services.Set(&render, &gui);
    }
    // Releases the GUI in the destructor body, while the render system and the service override
    // still exist; members are destroyed only afterwards.
    ~GVColorBoxTest() override { gui.Release(); }

    std::vector<RecordingRenderSystem::Call> Gradients() const { return render.CallsOf(GV_RS_DRAW_GRADIENT_RECT); }

    ServiceOverride services;
    RecordingRenderSystem render;
    GVGUIManager gui;
};
}

TEST_F(GVColorBoxTest, DefaultBoxBlendsBlackToWhiteLeftToRight)
{
    auto* box = new GVColorBox;
    ASSERT_EQ(gui.AttachWindow("BOX", "COLOR BAR", 10, 20, 30, 40, nullptr, 0, box), 1);
    render.ClearCalls();
    box->Render();
    const auto calls = Gradients();
    ASSERT_EQ(calls.size(), 1u);
    // Position and size become corners: 10 + 30 = 40 and 20 + 40 = 60. The last number is the
    // default Horizontal, 1.
    EXPECT_EQ(calls[0].Ints, (std::vector<int>{10, 20, 40, 60, 1}));
    EXPECT_EQ(calls[0].Colors, (std::vector<GVColor>{GVColor(0, 0, 0, 255), GVColor(255, 255, 255, 255)}));
    EXPECT_FALSE(calls[0].Texturing);
}

TEST_F(GVColorBoxTest, ColourBarInAWindowCoversItsScreenRectangleBottomToTop)
{
    GVGUIWindow* window = gui.CreateWindow(0, "WND", "", 869, 103, 150, 660, nullptr, 0);
    auto* box = new GVColorBox;
    ASSERT_EQ(gui.AttachWindow("BAR", "COLOR BAR", 7, 262, 20, 116, window, 0, box), 1);
    box->Horizontal = 0;
    box->ColorFrom = GVColor(255, 0, 255, 255);
    box->ColorTo = GVColor(255, 255, 0, 255);
    // An odd colour and disabled texturing make the state checks below meaningful: drawing has to
    // leave white and texturing on, whatever was set before.
    render.SetColor(GVColor(1, 2, 3, 4));
    render.DisableTexturing();
    render.ClearCalls();
    window->Render();
    const auto calls = Gradients();
    ASSERT_EQ(calls.size(), 1u);
    // The box position is relative to its window: 869 + 7 = 876 and 103 + 262 = 365, then 20 and
    // 116 are added for the far corner.
    EXPECT_EQ(calls[0].Ints, (std::vector<int>{876, 365, 896, 481, 0}));
    EXPECT_EQ(calls[0].Colors[0], GVColor(255, 0, 255, 255));
    EXPECT_EQ(calls[0].Colors[1], GVColor(255, 255, 0, 255));
    EXPECT_EQ(render.GetState().CurrentColor, GVColor(255, 255, 255, 255));
    EXPECT_TRUE(render.GetState().Texturing);
}

TEST_F(GVColorBoxTest, HiddenBoxOrHiddenWindowDrawsNothing)
{
    GVGUIWindow* window = gui.CreateWindow(0, "WND", "", 0, 0, 100, 100, nullptr, 0);
    auto* box = new GVColorBox;
    ASSERT_EQ(gui.AttachWindow("BAR", "", 1, 1, 5, 5, window, 0, box), 1);
    box->Hide();
    render.ClearCalls();
    window->Render();
    EXPECT_TRUE(Gradients().empty());
    // The box is shown again, so the hidden window alone has to keep it from being drawn.
    box->Show();
    window->Hide();
    render.ClearCalls();
    gui.Render();
    EXPECT_TRUE(Gradients().empty());
}

TEST_F(GVColorBoxTest, ResetRestoresTheDefaultsOnly)
{
    GVColorBox box;
    box.ColorFrom = GVColor(1, 2, 3, 4);
    box.ColorTo = GVColor(5, 6, 7, 8);
    box.Horizontal = 0;
    box.SetCaption("kept");
    box.Release();
    EXPECT_EQ(box.ColorFrom, GVColor(0, 0, 0, 255));
    EXPECT_EQ(box.ColorTo, GVColor(255, 255, 255, 255));
    EXPECT_EQ(box.Horizontal, 1);
    EXPECT_EQ(box.GetCaption(), "kept");
}
