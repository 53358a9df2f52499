/*
 * Opens the back colour window of the particle editor and checks that the editor's colour, the
 * three sliders and the three edits agree after clicks, drags, typing and direct callback calls.
 * Opening remembers the current colour in SavedBackColor; Cancel goes back to it, while OK keeps
 * the last colour chosen. The fixture starts the editor before each test, and a test has to open
 * the window before it touches the controls in it.
 */
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

namespace
{
class PsEditorBackColor : public PsEditorTest
{
protected:
    void SetUp() override { Start(); }
};

const char* const kSliders[] = {"PSEDITOR_BACKCOLORWND_REDSLIDER", "PSEDITOR_BACKCOLORWND_GREENSLIDER",
                                "PSEDITOR_BACKCOLORWND_BLUESLIDER"};
const char* const kEdits[] = {"PSEDITOR_BACKCOLORWND_REDEDIT", "PSEDITOR_BACKCOLORWND_GREENEDIT",
                              "PSEDITOR_BACKCOLORWND_BLUEEDIT"};
}

TEST_F(PsEditorBackColor, OpensCentredWithTheCurrentColour)
{
    editor->BackColor = GVColor(10, 20, 30, 255);
    ClickControl("PSEDITOR_MAINWND_BACKCOLOR");
    GVGUIWindow* window = Window("PSEDITOR_BACKCOLORWND");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "CHANGE BACK COLOR");
    // The centre lies at x = 362 + 150 = 512 and y = 322 + 62 = 384, the middle of a 1024 by 768
    // area.
    EXPECT_EQ(window->X(), 362);
    EXPECT_EQ(window->Y(), 322);
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 125);
    EXPECT_FALSE(window->HasStyle(GV_WSTYLE_CLOSE_BOX));
    EXPECT_EQ(gui.GetTopLevelWindows().back(), window);
    const int bytes[] = {10, 20, 30};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_FLOAT_EQ(SliderValue(kSliders[c]), static_cast<float>(bytes[c]));
        EXPECT_FLOAT_EQ(SliderMax(kSliders[c]), 255.0f);
        EXPECT_EQ(Caption(kEdits[c]), std::to_string(bytes[c]));
    }
    EXPECT_EQ(editor->SavedBackColor, GVColor(10, 20, 30, 255));
}

TEST_F(PsEditorBackColor, OpeningTwiceLeavesTheOpenWindowWhereItIs)
{
    OnMainWndBackColor(nullptr, 0, 0);
    Window("PSEDITOR_BACKCOLORWND")->SetPos(40, 50);
    editor->BackColor = GVColor(99, 99, 99, 255);
    OnMainWndBackColor(nullptr, 0, 0);
    EXPECT_EQ(Window("PSEDITOR_BACKCOLORWND")->X(), 40);
    EXPECT_EQ(Window("PSEDITOR_BACKCOLORWND")->Y(), 50);
    // Still the black of the first opening. Had the second call saved again, this would be 99, 99,
    // 99 and Cancel would return to the wrong colour.
    EXPECT_EQ(editor->SavedBackColor, GVColor(0, 0, 0, 255));
}

TEST_F(PsEditorBackColor, CancelRestoresTheOpeningColourAndOkKeepsTheLast)
{
    OnMainWndBackColor(nullptr, 0, 0);
    DragSlider("PSEDITOR_BACKCOLORWND_REDSLIDER", 196);
    EXPECT_EQ(editor->BackColor.R, 255);
    EXPECT_EQ(Caption("PSEDITOR_BACKCOLORWND_REDEDIT"), "255");
    ClickControl("PSEDITOR_BACKCOLORWND_CANCEL");
    EXPECT_EQ(Window("PSEDITOR_BACKCOLORWND"), nullptr);
    EXPECT_EQ(editor->BackColor, GVColor(0, 0, 0, 255));

    OnMainWndBackColor(nullptr, 0, 0);
    // Green is back at 0 after the cancel, so one backspace empties the edit and the typed text
    // reads exactly 128.
    Backspaces("PSEDITOR_BACKCOLORWND_GREENEDIT", 1);
    TypeInto("PSEDITOR_BACKCOLORWND_GREENEDIT", "128");
    EXPECT_EQ(editor->BackColor.G, 128);
    EXPECT_FLOAT_EQ(SliderValue("PSEDITOR_BACKCOLORWND_GREENSLIDER"), 128.0f);
    ClickControl("PSEDITOR_BACKCOLORWND_OK");
    EXPECT_EQ(Window("PSEDITOR_BACKCOLORWND"), nullptr);
    EXPECT_EQ(editor->BackColor, GVColor(0, 128, 0, 255));

    // The next frame clears to it.
    render.ClearCalls();
    Frame();
    EXPECT_EQ(render.GetState().ClearColor, GVColor(0, 128, 0, 255));
}

TEST_F(PsEditorBackColor, SliderEndsAndTruncation)
{
    OnMainWndBackColor(nullptr, 0, 0);
    DragSlider("PSEDITOR_BACKCOLORWND_BLUESLIDER", 3);
    EXPECT_EQ(editor->BackColor.B, 0);
    DragSlider("PSEDITOR_BACKCOLORWND_BLUESLIDER", 196);
    EXPECT_EQ(editor->BackColor.B, 255);
    // The fraction is dropped, not rounded: 12.7 gives 12 in both the colour byte and the edit,
    // where rounding would give 13.
    dynamic_cast<GVGUISlider*>(Window(kSliders[2]))->SetValue(12.7f);
    OnBackColorWndBlueSlider(nullptr, 0, 0);
    EXPECT_EQ(editor->BackColor.B, 12);
    EXPECT_EQ(Caption(kEdits[2]), "12");
}

TEST_F(PsEditorBackColor, EditsOutsideTheByteChangeNothing)
{
    OnMainWndBackColor(nullptr, 0, 0);
    struct Case
    {
        const char* text;
        int red;
    };
    // Numbers outside 0 to 255 leave red alone, including those too large for 32 or 64 bits. An
    // empty text counts as 0, and "12ab" as its leading 12.
    for (const Case& c : {Case{"256", 7}, Case{"-1", 7}, Case{"4294967303", 7}, Case{"99999999999999999999", 7},
                          Case{"", 0}, Case{"12ab", 12}, Case{"255", 255}})
    {
        // Colour and slider both start each case at 7, so a refused text shows as 7 in both and no
        // case depends on the one before.
        editor->BackColor.R = 7;
        dynamic_cast<GVGUISlider*>(Window(kSliders[0]))->SetValue(7.0f);
        Window(kEdits[0])->SetCaption(c.text);
        OnBackColorWndRedEdit(nullptr, 0, 0);
        EXPECT_EQ(editor->BackColor.R, c.red) << c.text;
        EXPECT_FLOAT_EQ(SliderValue(kSliders[0]), static_cast<float>(c.red)) << c.text;
        // The callback never rewrites the text being typed, even when it refuses the value or uses
        // only part of it.
        EXPECT_EQ(Caption(kEdits[0]), c.text);
    }
    EXPECT_EQ(editor->BackColor.A, 255);
}
