/*
 * Drives GUI controls with simulated mouse and key input and checks what they notify, draw, play
 * and open. The fixture puts a dialog at (100, 100), so a control placed at (10, 10) in it draws
 * from (110, 110). Mouse tests hover the control, queue a press or release and call Process() to
 * have it routed. Results are read from the notification counter, the list of opened targets and
 * the recorded render calls. The first two are globals that outlive a test, so they are cleared
 * before use.
 */
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIEditBox.h"
#include "engine/gui/GVGUIHyperlink.h"
#include "engine/gui/GVGUIProgressBar.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVShellOpen.h"
#include "tests/fakes/GuiTest.h"

namespace
{
int g_Notifications = 0;
int Notify(GVGUIWindow*, int, int)
{
    ++g_Notifications;
    return 0;
}
// A nonzero result from a user callback stops the control's own handling, so Notify() isn't
// reached.
int Veto(GVGUIWindow*, int, int) { return 1; }

std::vector<std::string> g_Opened;
void RecordOpen(const GVString& target) { g_Opened.push_back(target); }

class GVGUIControlsTest : public GuiTest
{
protected:
    GVGUIControlsTest()
    {
        g_Notifications = 0;
        g_Opened.clear();
        // From here on opened targets land in g_Opened instead of starting a program. The opener
        // that was set before is kept, and the destructor must put it back for the tests that
        // follow.
        m_PreviousOpener = GVSetShellOpener(RecordOpen);
        dialog = gui.CreateWindow(0, "DLG", "", 100, 100, 400, 300, nullptr, 0);
        gui.ActivateWindow(dialog);
    }
    ~GVGUIControlsTest() override { GVSetShellOpener(m_PreviousOpener); }

    // Hovers the cursor over the control's point (x, y), relative to it.
    void HoverAt(GVGUIWindow* control, int x, int y)
    {
        const GVPoint at = control->GetScreenPos(nullptr);
        gui.SetMousePos(at.x + x, at.y + y);
        // The two moves cancel out: the cursor stays on the point, but Process() gets mouse events
        // to route.
        input.Move(1, 0);
        input.Move(-1, 0);
        Process();
    }

    GVGUIWindow* dialog = nullptr;

private:
    GVShellOpener m_PreviousOpener = nullptr;
};
}

TEST_F(GVGUIControlsTest, AButtonClicksOnReleaseAfterSoundingOnPress)
{
    auto* button = static_cast<GVGUIButton*>(gui.CreateWindow(1, "BTN", "OK", 10, 10, 80, 20, dialog, 0));
    button->SetCallback(Notify);
    HoverAt(button, 5, 5);
    input.Press();
    Process();
    // The press has played its sound but has not notified; only the release completes the click.
    EXPECT_EQ((std::vector<std::string>{"click.wav"}), PlayedFiles());
    EXPECT_EQ(0, g_Notifications);
    input.ReleaseButton();
    Process();
    EXPECT_EQ(1, g_Notifications);

    button->SetUserCallback(GV_CB_LBUTTON_UP, Veto);
    Click();
    EXPECT_EQ(1, g_Notifications) << "a user callback returning nonzero vetoes the click";
}

TEST_F(GVGUIControlsTest, APressReleasedElsewhereIsDroppedOnReturn)
{
    auto* button = static_cast<GVGUIButton*>(gui.CreateWindow(1, "BTN", "OK", 10, 10, 80, 20, dialog, 0));
    button->SetCallback(Notify);
    HoverAt(button, 5, 5);
    input.Press();
    Process();
    // The release happens over the dialog, so the button doesn't see it. Coming back with the
    // mouse button up must clear the pressed state, or the next release would count as a click.
    HoverAt(dialog, 300, 200);
    input.ReleaseButton();
    Process();
    HoverAt(button, 5, 5);
    EXPECT_FALSE(button->IsPressed());
    input.ReleaseButton();
    Process();
    EXPECT_EQ(0, g_Notifications);

    // Held while away and back: the release still clicks.
    input.Press();
    Process();
    HoverAt(dialog, 300, 200);
    HoverAt(button, 5, 5);
    input.ReleaseButton();
    Process();
    EXPECT_EQ(1, g_Notifications);
}

TEST_F(GVGUIControlsTest, AButtonCentresItsCaptionAndShiftsItWhilePressed)
{
    // The percent sign in the caption must be drawn as it stands, so the text can't be passed on
    // as a format string.
    auto* button = static_cast<GVGUIButton*>(gui.CreateWindow(1, "BTN", "50%", 10, 10, 80, 20, dialog, 0));
    render.ClearCalls();
    button->Render();
    ASSERT_EQ(1u, render.Texts().size());
    // 3 characters: 28 pixels wide, centred in 80: 110 + 40 - 14.
    EXPECT_FLOAT_EQ(136.0f, render.Texts()[0].X);
    // Text 16 pixels high in a button of 20 leaves 2 pixels on either side: 110 + 2.
    EXPECT_FLOAT_EQ(112.0f, render.Texts()[0].Y);
    EXPECT_EQ("50%", render.Texts()[0].String);

    HoverAt(button, 5, 5);
    input.Press();
    Process();
    render.ClearCalls();
    button->Render();
    // A pressed caption moves one pixel right and one down; y grows upwards, so 112 becomes 111.
    EXPECT_FLOAT_EQ(137.0f, render.Texts()[0].X);
    EXPECT_FLOAT_EQ(111.0f, render.Texts()[0].Y);
}

TEST_F(GVGUIControlsTest, ACheckBoxTogglesOnEachCompletedClick)
{
    auto* box = static_cast<GVGUICheckBox*>(gui.CreateWindow(10, "CHK", "Sound", 10, 10, -1, -1, dialog, 0));
    box->SetCallback(Notify);
    EXPECT_FALSE(box->IsChecked());
    HoverAt(box, 5, 10);
    Click();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(1, g_Notifications);
    Click();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(2, g_Notifications);
    // Setting the state from code is silent: the count stays at the 2 of the two clicks.
    box->SetChecked(1);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(2, g_Notifications);
    box->Release();
    EXPECT_TRUE(box->IsChecked()) << "a reset keeps the cross";
}

TEST_F(GVGUIControlsTest, AnEditBoxTypesAndNotifiesOnEveryKeyRelease)
{
    auto* edit = static_cast<GVGUIEditBox*>(gui.CreateWindow(3, "EDIT", "ab", 10, 10, -1, -1, dialog, 0));
    edit->SetCallback(Notify);
    struct Case { int scanCode; const char* expected; };
    // Each case continues from the text the one before left. Code 14 removes the last character
    // and does nothing on an empty text, 1 types nothing, 57 adds a space and 4 a "3".
    const Case cases[] = {{14, "a"}, {14, ""}, {14, ""}, {1, ""}, {57, " "}, {4, " 3"}};
    for (const Case& c : cases)
    {
        edit->OnKeyDown(GetGUIManager()->KeyToChar(static_cast<unsigned char>(c.scanCode)), c.scanCode);
        edit->OnKeyUp(0, c.scanCode);
        EXPECT_EQ(c.expected, edit->GetCaption()) << c.scanCode;
    }
    // Six releases give six notifications, including those of the keys that left the text as it
    // was.
    EXPECT_EQ(6, g_Notifications);

    // Text that looks like a format must come out unchanged, or "%s" would read an argument that
    // isn't there.
    edit->SetCaption("100% %s");
    render.ClearCalls();
    edit->Render();
    EXPECT_EQ((std::vector<std::string>{"100% %s"}), DrawnTexts());
}

TEST_F(GVGUIControlsTest, ALabelDrawsFromItsPositionOrCentredAndLeavesWhite)
{
    auto* label = static_cast<GVGUIStatic*>(gui.CreateWindow(5, "LBL", "Hello", 10, 10, -1, -1, dialog, 0));
    // With no size given the label stays 0 wide, so its text starts at its own corner, (110, 110),
    // with no centring in either direction.
    EXPECT_EQ(0, label->Width());
    render.ClearCalls();
    label->Render();
    ASSERT_EQ(1u, render.Texts().size());
    EXPECT_FLOAT_EQ(110.0f, render.Texts()[0].X);
    EXPECT_FLOAT_EQ(110.0f, render.Texts()[0].Y);
    EXPECT_EQ(GVColor(0, 0, 0, 255), render.Texts()[0].Color);
    // The renderer's colour goes back to white after the text, so what is drawn next isn't tinted
    // black.
    EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);

    label->SetCentered(1);
    label->SetSize(200, 20);
    label->SetEnabled(0);
    // On a disabled label opaque black is swapped for the inactive grey, while a colour that
    // differs by one step of alpha is drawn as given. The two renders below show both sides.
    label->SetTextColor(GVColor(0, 0, 0, 254));
    render.ClearCalls();
    label->Render();
    // "Hello": 48 pixels, centred in 200.
    EXPECT_FLOAT_EQ(110.0f + 100.0f - 24.0f, render.Texts()[0].X);
    EXPECT_FLOAT_EQ(112.0f, render.Texts()[0].Y);
    EXPECT_EQ(GVColor(0, 0, 0, 254), render.Texts()[0].Color);

    label->SetTextColor(GVColor(0, 0, 0, 255));
    render.ClearCalls();
    label->Render();
    EXPECT_EQ(GVColor(128, 128, 128, 255), render.Texts()[0].Color) << "disabled: the inactive caption colour";
}

TEST_F(GVGUIControlsTest, AHyperlinkOpensItsTargetOrCaptionAndFitsItsText)
{
    auto* link = static_cast<GVGUIHyperlink*>(
        gui.CreateWindow(6, "LINK", "https://example.org/help", 10, 10, -1, -1, dialog, 0));
    // The link is created without a size and fits itself to its text while drawing. Without this
    // call it would have no area for the cursor to hit.
    link->Render();
    // A character advances 10 pixels and the last one lacks the 2 of spacing: 24 characters take
    // 238.
    EXPECT_EQ(24 * 10 - 2, link->Width());
    EXPECT_EQ(16, link->Height());

    HoverAt(link, 5, 5);
    Click();
    EXPECT_EQ((std::vector<std::string>{"https://example.org/help"}), g_Opened);

    // A target set explicitly wins over the caption, which still shows the web address.
    link->SetTarget("mailto:someone@example.org");
    Click();
    EXPECT_EQ("mailto:someone@example.org", g_Opened.back());

    // A release without a press on the link opens nothing.
    input.ReleaseButton();
    Process();
    EXPECT_EQ(2u, g_Opened.size());
}

// The scheme decides, whatever its letter case. A refused target returns false and never reaches
// the opener, so only two of the six are recorded. This test doesn't use the fixture and must
// clear the list and swap the opener itself.
TEST(GVShellOpen, OnlyWebAndMailTargetsAreOpened)
{
    g_Opened.clear();
    const GVShellOpener previous = GVSetShellOpener(RecordOpen);
    EXPECT_TRUE(GVShellOpen("http://a.example"));
    EXPECT_TRUE(GVShellOpen("HTTPS://a.example"));
    EXPECT_FALSE(GVShellOpen("file:///etc/passwd"));
    EXPECT_FALSE(GVShellOpen("; rm -rf ~"));
    EXPECT_FALSE(GVShellOpen("--help"));
    EXPECT_FALSE(GVShellOpen(""));
    GVSetShellOpener(previous);
    EXPECT_EQ(2u, g_Opened.size());
}

TEST_F(GVGUIControlsTest, ProgressBarValuesCaptionsAndFill)
{
    auto* bar = static_cast<GVGUIProgressBar*>(gui.CreateWindow(7, "BAR", "", 0, 0, -1, -1, dialog, 0));
    struct Case { float value; float expected; const char* caption; };
    // Values are clamped to the range of 0 to 100, and the caption shows them with one decimal, so
    // 33.33 reads "33.3".
    const Case cases[] = {{150.0f, 100.0f, "100.0"}, {-5.0f, 0.0f, "0.0"}, {33.33f, 33.33f, "33.3"},
                          {7.5f, 7.5f, "7.5"}, {50.0f, 50.0f, "50.0"}};
    for (const Case& c : cases)
    {
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(c.expected, bar->GetValue());
        EXPECT_EQ(c.caption, bar->GetCaption());
    }
    render.ClearCalls();
    bar->Render();
    const auto rects = render.CallsOf(GV_RS_DRAW_RECT);
    ASSERT_GE(rects.size(), 2u);
    // The second rectangle is the fill for the last case, 50 of 100. The bar covers 100 to 350
    // across and 100 to 120 upwards; the fill is inset by 2, from 102 to 118 in height, and ends
    // at 224, about the bar's middle.
    EXPECT_EQ((std::vector<int>{102, 102, 224, 118, 1}), rects[1].Ints);

    bar->SetMax(200.0f);
    bar->SetPercent(25.0f);
    // 25 percent of 0 to 200 is 50. The caption shows that value, not the percentage.
    EXPECT_FLOAT_EQ(50.0f, bar->GetValue());
    EXPECT_FLOAT_EQ(25.0f, bar->GetPercent());
    EXPECT_EQ("50.0", bar->GetCaption());

    // An empty range shows 0 instead of dividing by zero.
    bar->SetMin(200.0f);
    EXPECT_FLOAT_EQ(0.0f, bar->GetPercent());
    bar->SetValue(10.0f);
    EXPECT_EQ("0.0", bar->GetCaption());
}
