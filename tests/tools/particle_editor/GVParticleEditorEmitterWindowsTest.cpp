/*
 * Checks that the emitter, movement and visualisation windows stay in step with the selected
 * particle emitter. Values travel both ways: the fill functions copy the emitter into the controls
 * and work out the slider ranges, while the callbacks write one control's value to the emitter and
 * to its partner control. A test that changes the emitter directly therefore refills the windows,
 * or changes the selection, before it reads controls. A test that sets a slider or edit in code
 * runs the matching callback before it reads the emitter.
 */
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"
#include "tools/particle_editor/GVColorBox.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <filesystem>

namespace
{
// These build control ids by joining adjacent string literals, so the tag must itself be a
// literal. The spelling of each prefix is part of the id and has to match the window's,
// VISUALIZATIONEWND included.
#define EMITTER(tag) "PSEDITOR_EMITEREDITWND_" tag
#define MOVEMENT(tag) "PSEDITOR_MOVEMENTWND_" tag
#define VISUAL(tag) "PSEDITOR_VISUALIZATIONEWND_" tag

// The editor with one default emitter, selected.
class PsEditorEmitterWindows : public PsEditorTest
{
protected:
    void SetUp() override
    {
        // The editor has to be running before the new emitter callback can add to it and fill the
        // windows.
        Start();
        OnMainWndNewEmitter(nullptr, 0, 0);
    }

    // Looks the emitter up afresh on each call and always takes the first one; tests with several
    // emitters use Emitter(index) for the others.
    GVParticleEmitter* E() { return Emitter(0); }

    void ExpectSlider(const char* id, float max, float value)
    {
        EXPECT_FLOAT_EQ(SliderMax(id), max) << id;
        EXPECT_FLOAT_EQ(SliderValue(id), value) << id;
    }

    // The id must name an existing slider, as the result of the cast is used unchecked. Callers
    // then run the slider's callback, which carries the value to the emitter.
    void SetSlider(const char* id, float value) { dynamic_cast<GVGUISlider*>(Window(id))->SetValue(value); }

    // Sets an edit's text and runs its callback, as a key release over it does.
    void Edit(const char* id, const char* text, GVGUICallback callback)
    {
        // The text has to be in place first, because the callback takes its value from the edit.
        Window(id)->SetCaption(text);
        callback(Window(id), 0, 0);
    }

    void Refill()
    {
        // Reloads all three windows from the emitter. Values set straight on the emitter don't
        // reach the controls, or the ranges derived from them, until this has run.
        GVParticleEditor::FillEmitterWindow();
        GVParticleEditor::FillMovementWindow();
        GVParticleEditor::FillVisualizationWindow();
    }

    // A control that doesn't exist counts as not enabled.
    bool Enabled(const char* id) { return Window(id) && Window(id)->IsEnabled(); }

    // Gives null when the control is missing or is no colour box.
    GVColorBox* Bar() { return dynamic_cast<GVColorBox*>(Window(VISUAL("COLORBAR"))); }
};
}

TEST_F(PsEditorEmitterWindows, EmitterWindowShowsTheDefaultEmitter)
{
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: " + E()->GetName());
    EXPECT_EQ(Caption(EMITTER("NAMEEDIT")), E()->GetName());
    EXPECT_TRUE(Checked(EMITTER("RENDERABLECHECKBOX")));
    EXPECT_EQ(Caption(EMITTER("EMITMAXVALEDIT")), "500");
    EXPECT_EQ(Caption(EMITTER("EMITVALEDIT")), "250");
    // The emission range is twice the emission, so 250 gives 500 and puts the slider in the
    // middle.
    ExpectSlider(EMITTER("EMITSLIDER"), 500.0f, 250.0f);
    // Life values are shown with two decimals. The range is again double, here of the longer life:
    // 2 * 3.00 = 6.00.
    EXPECT_EQ(Caption(EMITTER("LIFEMAXVALEDIT")), "6.00");
    EXPECT_EQ(Caption(EMITTER("LIFEMINVALEDIT")), "1.50");
    EXPECT_EQ(Caption(EMITTER("LIFEMAXVALEDIT2")), "3.00");
    ExpectSlider(EMITTER("LIFEMINSLIDER"), 6.0f, 1.5f);
    ExpectSlider(EMITTER("LIFEMAXSLIDER"), 6.0f, 3.0f);
    for (const char* id : {EMITTER("STARTPOSXMINSLIDER"), EMITTER("STARTPOSXMAXSLIDER"), EMITTER("STARTPOSYMINSLIDER"),
                           EMITTER("STARTPOSYMAXSLIDER")})
        ExpectSlider(id, 1.0f, 0.5f);
}

TEST_F(PsEditorEmitterWindows, MovementWindowShowsTheDefaultEmitter)
{
    ExpectSlider(MOVEMENT("DIRSLIDER"), 360.0f, 90.0f);
    ExpectSlider(MOVEMENT("SPREADSLIDER"), 360.0f, 360.0f);
    // The linear ranges follow the larger value of their pair: 2 * 50 = 100 for speed, and 2 * 55
    // = 110 for acceleration below.
    EXPECT_EQ(Caption(MOVEMENT("SPDLINEDIT")), "100");
    ExpectSlider(MOVEMENT("SPDLINMINSLIDER"), 100.0f, 20.0f);
    ExpectSlider(MOVEMENT("SPDLINMAXSLIDER"), 100.0f, 50.0f);
    EXPECT_EQ(Caption(MOVEMENT("ACCLINEDIT")), "110");
    ExpectSlider(MOVEMENT("ACCLINMAXSLIDER"), 110.0f, 55.0f);
    EXPECT_EQ(Caption(MOVEMENT("SPDANGEDIT")), "360");
    EXPECT_EQ(Caption(MOVEMENT("ACCTANEDIT")), "360");
    ExpectSlider(MOVEMENT("SPDANGMAXSLIDER"), 360.0f, 0.0f);
    // With no gravity the limit falls back to 10. The sliders then span 20 and stand at 10,
    // because zero gravity lies in the middle.
    EXPECT_EQ(Caption(MOVEMENT("GRAVITYEDIT")), "10");
    ExpectSlider(MOVEMENT("GRAVITYXSLIDER"), 20.0f, 10.0f);
    ExpectSlider(MOVEMENT("GRAVITYYSLIDER"), 20.0f, 10.0f);
    // 44 controls: 27 labels, 5 edits, 12 sliders.
    EXPECT_EQ(Window("PSEDITOR_MOVEMENTWND")->GetChildren()->size(), 44u);
    EXPECT_EQ(Caption(MOVEMENT("STATIC3")), "speed linear");
    EXPECT_EQ(Caption(MOVEMENT("STATIC7")), "max");
    EXPECT_EQ(Caption(MOVEMENT("STATIC16")), "x");
    EXPECT_EQ(Window(MOVEMENT("STATIC16"))->X(), 520);
    EXPECT_EQ(Caption(MOVEMENT("STATIC27")), "max");
}

TEST_F(PsEditorEmitterWindows, VisualisationWindowShowsTheDefaultEmitter)
{
    EXPECT_EQ(Caption(VISUAL("SIZEMAXEDIT")), "50");
    ExpectSlider(VISUAL("SIZESTARTSLIDER"), 50.0f, 25.0f);
    ExpectSlider(VISUAL("SIZEENDSLIDER"), 50.0f, 10.0f);
    ExpectSlider(VISUAL("SIZEVARSLIDER"), 50.0f, 5.0f);
    ExpectSlider(VISUAL("SPINSTARTSLIDER"), 360.0f, 0.0f);
    ExpectSlider(VISUAL("ALPHASTARTSLIDER"), 1.0f, 1.0f);
    ExpectSlider(VISUAL("ALPHAVARSLIDER"), 1.0f, 0.01f);
    EXPECT_EQ(Caption(VISUAL("STARTCOLORREDIT")), "255");
    EXPECT_EQ(Caption(VISUAL("STARTCOLORGEDIT")), "255");
    EXPECT_EQ(Caption(VISUAL("STARTCOLORBEDIT")), "0");
    EXPECT_EQ(Caption(VISUAL("ENDCOLORREDIT")), "255");
    EXPECT_EQ(Caption(VISUAL("ENDCOLORGEDIT")), "0");
    EXPECT_EQ(Caption(VISUAL("ENDCOLORBEDIT")), "255");
    ExpectSlider(VISUAL("BEGCOLORVARSLIDER"), 255.0f, 25.0f);
    ExpectSlider(VISUAL("ENDCOLORVARSLIDER"), 255.0f, 25.0f);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Horizontal, 0);
    // The bar holds the colours in reverse: ColorTo is the emitter's begin colour and ColorFrom
    // its end colour, as the edits above show.
    EXPECT_EQ(Bar()->ColorTo, GVColor(255, 255, 0, 255));
    EXPECT_EQ(Bar()->ColorFrom, GVColor(255, 0, 255, 255));
    EXPECT_EQ(Window("PSEDITOR_VISUALIZATIONEWND")->GetChildren()->size(), 58u);
    EXPECT_EQ(ListRows(VISUAL("TEXTURESLIST")), (std::vector<std::string>{"b.tga", "c.tga", "d.tga"}));
    EXPECT_EQ(ListSelected(VISUAL("TEXTURESLIST")), 0);
}

TEST_F(PsEditorEmitterWindows, ControlsTheLayoutLeavesDisabledStayDisabled)
{
    // Filling the windows writes values into these controls too, and that must not enable them.
    for (const char* id : {MOVEMENT("SPDANGEDIT"), MOVEMENT("GRAVITYEDIT"), MOVEMENT("GRAVITYXSLIDER"),
                           MOVEMENT("GRAVITYYSLIDER"), MOVEMENT("ACCTANEDIT"), VISUAL("SPINMAXEDIT"),
                           VISUAL("ALPHAMAXEDIT"), VISUAL("SPINSTARTSLIDER"), VISUAL("SPINENDSLIDER"),
                           VISUAL("SPINVARSLIDER"), VISUAL("BEGCOLORVARSLIDER"), VISUAL("ENDCOLORVARSLIDER")})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(MOVEMENT("SPDLINEDIT")));
    EXPECT_TRUE(Enabled(VISUAL("SIZEMAXEDIT")));
    // A drag over a disabled slider changes nothing.
    float gx = 0.0f, gy = 0.0f;
    DragSlider(MOVEMENT("GRAVITYXSLIDER"), 110);
    E()->GetGravity(&gx, &gy);
    EXPECT_FLOAT_EQ(gx, 0.0f);
    // Position 10 of 20 stands for zero gravity, so the slider hasn't moved either.
    EXPECT_FLOAT_EQ(SliderValue(MOVEMENT("GRAVITYXSLIDER")), 10.0f);
}

// A value outside its slider's range (below 0, or above the maximum) shows at
// the nearer end and stays in the emitter as it was.
TEST_F(PsEditorEmitterWindows, RangesFollowTheLargerValueWithAFloorOfTen)
{
    struct Case
    {
        float lo, hi;
        float range;
        const char* text;
        float shownLo, shownHi, shownVariance;
    };
    // The range is twice the larger value but at least 10: (60, 30) gives 120, while (1, 2) would
    // give 4 and gets 10, as does the negative pair. The edit shows it as a whole number, so 66.6
    // reads "67". The size variance of 40 has no part in the range; where that is 10, its slider
    // stops at 10.
    for (const Case& c : {Case{60, 30, 120, "120", 60, 30, 40}, Case{1, 2, 10, "10", 1, 2, 10},
                          Case{20.4f, 33.3f, 66.6f, "67", 20.4f, 33.3f, 40}, Case{-40, -20, 10, "10", 0, 0, 10},
                          Case{0, 0, 10, "10", 0, 0, 10}, Case{0, 5, 10, "10", 0, 5, 10}})
    {
        E()->SetSpeedLin(c.lo, c.hi);
        E()->SetAccelLin(c.lo, c.hi);
        E()->SetSize(c.lo, c.hi, 40.0f);
        Refill();
        EXPECT_EQ(Caption(MOVEMENT("SPDLINEDIT")), c.text) << c.lo << " " << c.hi;
        ExpectSlider(MOVEMENT("SPDLINMINSLIDER"), c.range, c.shownLo);
        ExpectSlider(MOVEMENT("SPDLINMAXSLIDER"), c.range, c.shownHi);
        EXPECT_EQ(Caption(MOVEMENT("ACCLINEDIT")), c.text);
        ExpectSlider(MOVEMENT("ACCLINMAXSLIDER"), c.range, c.shownHi);
        EXPECT_EQ(Caption(VISUAL("SIZEMAXEDIT")), c.text);
        ExpectSlider(VISUAL("SIZEVARSLIDER"), c.range, c.shownVariance);
        // Filling must not write the clamped slider values back. The comparison is exact, since
        // the emitter's numbers should not have been touched at all.
        float lo = 0, hi = 0, start = 0, end = 0, variance = 0;
        E()->GetSpeedLin(&lo, &hi);
        E()->GetSize(&start, &end, &variance);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        EXPECT_EQ(variance, 40.0f);
    }
    // The limit in the edit is twice the larger component, at least 10, and a slider shows
    // component plus limit on a range of twice the limit. For (1, 12.5) the limit is 25, the range
    // 50, and the positions are 1 + 25 = 26 and 12.5 + 25 = 37.5. The larger component is chosen
    // by sign, not by size: (-30, 10) gives 20, not 60.
    struct Gravity
    {
        float x, y;
        const char* text;
        float max, sx, sy;
    };
    // (-30, 10): the X slider's value -10 lies below its range.
    for (const Gravity& g : {Gravity{1, 12.5f, "25", 50, 26, 37.5f}, Gravity{-30, 10, "20", 40, 0, 30},
                             Gravity{0, 0, "10", 20, 10, 10}})
    {
        // Gravity is read only here: the file or the emitter sets it.
        E()->SetGravity(g.x, g.y);
        Refill();
        EXPECT_EQ(Caption(MOVEMENT("GRAVITYEDIT")), g.text);
        ExpectSlider(MOVEMENT("GRAVITYXSLIDER"), g.max, g.sx);
        ExpectSlider(MOVEMENT("GRAVITYYSLIDER"), g.max, g.sy);
        float gx = 0, gy = 0;
        E()->GetGravity(&gx, &gy);
        EXPECT_EQ(gx, g.x);
        EXPECT_EQ(gy, g.y);
    }
}

TEST_F(PsEditorEmitterWindows, EditBoundsAcceptTheirRangeAndIgnoreTheRest)
{
    struct Case
    {
        const char* id;
        GVGUICallback callback;
        const char* text;
        bool taken;
    };
    // Most bounds are tested on both sides, such as 499 and 500 for the emission range. The
    // numbers just above 4294967296 would look valid if cut to 32 bits: 4294967796 would become
    // 500 and 4294967298 would become 2. Trailing letters don't spoil a number whose leading
    // digits are in range, so "12xy" is taken as a size, whereas "12abc" fails for speed, where 12
    // is below 50. An empty text counts as 0.
    const Case cases[] = {
        {EMITTER("EMITMAXVALEDIT"), OnEmitterWndEmitMax, "499", false},
        {EMITTER("EMITMAXVALEDIT"), OnEmitterWndEmitMax, "500", true},
        {EMITTER("EMITMAXVALEDIT"), OnEmitterWndEmitMax, "100000", true},
        {EMITTER("EMITMAXVALEDIT"), OnEmitterWndEmitMax, "100001", false},
        {EMITTER("EMITMAXVALEDIT"), OnEmitterWndEmitMax, "4294967796", false},
        {EMITTER("EMITVALEDIT"), OnEmitterWndEmitValue, "", true},
        {EMITTER("EMITVALEDIT"), OnEmitterWndEmitValue, "-1", false},
        {EMITTER("EMITVALEDIT"), OnEmitterWndEmitValue, "100000", true},
        {EMITTER("EMITVALEDIT"), OnEmitterWndEmitValue, "99999999999999999999", false},
        {EMITTER("LIFEMAXVALEDIT"), OnEmitterWndLifeRange, "0", true},
        {EMITTER("LIFEMAXVALEDIT"), OnEmitterWndLifeRange, "100000.5", false},
        {EMITTER("LIFEMAXVALEDIT"), OnEmitterWndLifeRange, "-0.5", false},
        {EMITTER("LIFEMINVALEDIT"), OnEmitterWndLifeMinValue, "2.5", true},
        {EMITTER("LIFEMINVALEDIT"), OnEmitterWndLifeMinValue, "nan", false},
        {EMITTER("LIFEMAXVALEDIT2"), OnEmitterWndLifeMaxValue, "1e6", false},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, "49", false},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, "50", true},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, "999999", true},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, "1000000", false},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, "12abc", false},
        {MOVEMENT("SPDLINEDIT"), OnMovementWndSpdLinRange, " 60", true},
        {MOVEMENT("ACCLINEDIT"), OnMovementWndAccLinRange, "4295067296", false},
        {VISUAL("SIZEMAXEDIT"), OnVisualizationWndSizeRange, "4", false},
        {VISUAL("SIZEMAXEDIT"), OnVisualizationWndSizeRange, "5", true},
        {VISUAL("SIZEMAXEDIT"), OnVisualizationWndSizeRange, "1000", true},
        {VISUAL("SIZEMAXEDIT"), OnVisualizationWndSizeRange, "1001", false},
        {VISUAL("SIZEMAXEDIT"), OnVisualizationWndSizeRange, "12xy", true},
        {VISUAL("STARTCOLORREDIT"), OnVisualizationWndStartColorREdit, "256", false},
        {VISUAL("STARTCOLORREDIT"), OnVisualizationWndStartColorREdit, "-1", false},
        {VISUAL("STARTCOLORREDIT"), OnVisualizationWndStartColorREdit, "", true},
        {VISUAL("ENDCOLORBEDIT"), OnVisualizationWndEndColorBEdit, "12zz", true},
        {VISUAL("ENDCOLORBEDIT"), OnVisualizationWndEndColorBEdit, "4294967298", false},
    };
    for (const Case& c : cases)
    {
        // Every accepted text differs from what the fill shows.
        E()->SetEmission(100);
        Refill();
        const std::string before = E()->GetName();
        int emission = E()->GetEmission();
        float lifeMin = 0, lifeMax = 0;
        E()->GetLife(&lifeMin, &lifeMax);
        uint8_t r, g, b;
        int v;
        E()->GetBeginColor(&r, &g, &b, &v);
        uint8_t er, eg, eb;
        E()->GetEndColor(&er, &eg, &eb, &v);
        // One slider stands for each range edit in the table, since a range edit changes only
        // slider maxima and may leave the emitter's own values alone.
        std::vector<float> maxima;
        for (const char* s : {EMITTER("EMITSLIDER"), EMITTER("LIFEMINSLIDER"), MOVEMENT("SPDLINMINSLIDER"),
                              MOVEMENT("ACCLINMINSLIDER"), VISUAL("SIZESTARTSLIDER")})
            maxima.push_back(SliderMax(s));

        Edit(c.id, c.text, c.callback);
        EXPECT_EQ(Caption(c.id), c.text) << "the text stays as typed";

        int emission2 = E()->GetEmission();
        float lifeMin2 = 0, lifeMax2 = 0;
        E()->GetLife(&lifeMin2, &lifeMax2);
        uint8_t r2, g2, b2, er2, eg2, eb2;
        E()->GetBeginColor(&r2, &g2, &b2, &v);
        E()->GetEndColor(&er2, &eg2, &eb2, &v);
        std::vector<float> maxima2;
        for (const char* s : {EMITTER("EMITSLIDER"), EMITTER("LIFEMINSLIDER"), MOVEMENT("SPDLINMINSLIDER"),
                              MOVEMENT("ACCLINMINSLIDER"), VISUAL("SIZESTARTSLIDER")})
            maxima2.push_back(SliderMax(s));
        // Of the colours, only begin red and end blue are compared, because those are the two
        // channels in the table. A case for another channel, or for another range, needs its value
        // added here.
        const bool changed = emission2 != emission || lifeMin2 != lifeMin || lifeMax2 != lifeMax || r2 != r ||
                             eb2 != eb || maxima2 != maxima;
        EXPECT_EQ(changed, c.taken) << c.id << " '" << c.text << "'";
    }
}

TEST_F(PsEditorEmitterWindows, EditsAndSlidersWriteTheirFieldsAndPartners)
{
    Edit(EMITTER("EMITVALEDIT"), "300", OnEmitterWndEmitValue);
    EXPECT_EQ(E()->GetEmission(), 300);
    EXPECT_FLOAT_EQ(SliderValue(EMITTER("EMITSLIDER")), 300.0f);
    // The emission is a whole number, so 123.9 is cut to 123, and the edit shows the stored number
    // rather than the slider's.
    SetSlider(EMITTER("EMITSLIDER"), 123.9f);
    OnEmitterWndEmitSlider(nullptr, 0, 0);
    EXPECT_EQ(E()->GetEmission(), 123);
    EXPECT_EQ(Caption(EMITTER("EMITVALEDIT")), "123");

    SetSlider(EMITTER("LIFEMAXSLIDER"), 4.25f);
    OnEmitterWndLifeMaxSlider(nullptr, 0, 0);
    float lo = 0, hi = 0;
    E()->GetLife(&lo, &hi);
    // The emitter takes the life values as a pair, so the callback for one of them has to hand the
    // other back unchanged.
    EXPECT_FLOAT_EQ(lo, 1.5f);
    EXPECT_FLOAT_EQ(hi, 4.25f);
    EXPECT_EQ(Caption(EMITTER("LIFEMAXVALEDIT2")), "4.25");
    // One range edit serves both life sliders, and both maxima have to follow it.
    Edit(EMITTER("LIFEMAXVALEDIT"), "20", OnEmitterWndLifeRange);
    EXPECT_FLOAT_EQ(SliderMax(EMITTER("LIFEMINSLIDER")), 20.0f);
    EXPECT_FLOAT_EQ(SliderMax(EMITTER("LIFEMAXSLIDER")), 20.0f);

    SetSlider(EMITTER("STARTPOSYMAXSLIDER"), 0.75f);
    OnEmitterWndStartYMax(nullptr, 0, 0);
    GVVector2 max;
    E()->GetStartMax(&max);
    // Only y was moved; x of the same corner keeps its default 0.5.
    EXPECT_FLOAT_EQ(max.x, 0.5f);
    EXPECT_FLOAT_EQ(max.y, 0.75f);

    ClickControl(EMITTER("RENDERABLECHECKBOX"));
    // Starts at 1 so that the 0 expected below can only come from the emitter.
    int renderable = 1;
    E()->GetRenderable(&renderable);
    EXPECT_EQ(renderable, 0);

    // A minimum above the maximum is kept as it is.
    SetSlider(MOVEMENT("SPDLINMINSLIDER"), 80.0f);
    OnMovementWndSpdLinMinSlider(nullptr, 0, 0);
    E()->GetSpeedLin(&lo, &hi);
    EXPECT_FLOAT_EQ(lo, 80.0f);
    EXPECT_FLOAT_EQ(hi, 50.0f);
    Refill();
    // The minimum is now the larger of the two, so the range follows it: 2 * 80 = 160.
    EXPECT_EQ(Caption(MOVEMENT("SPDLINEDIT")), "160");

    SetSlider(VISUAL("ALPHAENDSLIDER"), 0.5f);
    OnVisualizationWndAlphaEndSlider(nullptr, 0, 0);
    float a0, a1, a2;
    E()->GetAlpha(&a0, &a1, &a2);
    // Start and variance go back to the emitter together with the new end value and must come
    // through unchanged.
    EXPECT_FLOAT_EQ(a0, 1.0f);
    EXPECT_FLOAT_EQ(a1, 0.5f);
    EXPECT_FLOAT_EQ(a2, 0.01f);
}

TEST_F(PsEditorEmitterWindows, ColourSlidersAndEditsKeepTheVarianceAndFeedTheBar)
{
    // A variance of 77 differs from the default 25, so a callback that resets it instead of
    // passing it on is caught.
    E()->SetBeginColor(10, 20, 30, 77);
    Refill();
    SetSlider(VISUAL("STARTCOLORG"), 12.7f);
    OnVisualizationWndStartColorGSlider(nullptr, 0, 0);
    uint8_t r, g, b;
    int v;
    E()->GetBeginColor(&r, &g, &b, &v);
    EXPECT_EQ(g, 12);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(Caption(VISUAL("STARTCOLORGEDIT")), "12");
    // The begin colour goes to ColorTo with the new green, and its alpha stays at 255.
    EXPECT_EQ(Bar()->ColorTo, GVColor(10, 12, 30, 255));

    Edit(VISUAL("ENDCOLORREDIT"), "0", OnVisualizationWndEndColorREdit);
    E()->GetEndColor(&r, &g, &b, &v);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(v, 25);
    EXPECT_FLOAT_EQ(SliderValue(VISUAL("ENDCOLORR")), 0.0f);
    EXPECT_EQ(Bar()->ColorFrom, GVColor(0, 0, 255, 255));
}

TEST_F(PsEditorEmitterWindows, RenamingFollowsInTheListLetterByLetter)
{
    // Removes more letters than needed if the name is shorter; backspaces on an empty edit do no
    // harm. The emitter with the empty name still keeps its row in the list.
    Backspaces(EMITTER("NAMEEDIT"), 20);
    EXPECT_EQ(E()->GetName(), "");
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), std::vector<std::string>{""});
    TypeInto(EMITTER("NAMEEDIT"), "fx");
    EXPECT_EQ(E()->GetName(), "fx");
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), std::vector<std::string>{"fx"});
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: fx");
}

TEST_F(PsEditorEmitterWindows, TypingIntoTheEmissionEditAppliesEachKey)
{
    // Three backspaces clear "250", and the empty text sets the emission to 0. Each key then
    // applies at once, giving 3, 30 and 300 without any closing key.
    Backspaces(EMITTER("EMITVALEDIT"), 3);
    EXPECT_EQ(E()->GetEmission(), 0);
    TypeInto(EMITTER("EMITVALEDIT"), "3");
    EXPECT_EQ(E()->GetEmission(), 3);
    TypeInto(EMITTER("EMITVALEDIT"), "0");
    EXPECT_EQ(E()->GetEmission(), 30);
    TypeInto(EMITTER("EMITVALEDIT"), "0");
    EXPECT_EQ(E()->GetEmission(), 300);
}

TEST_F(PsEditorEmitterWindows, DraggingSlidersToTheirEndsGivesMinimumAndMaximum)
{
    // The second argument is the place along the slider where the drag goes. Points close to its
    // ends, here 2 and 139, have to give exactly the minimum and the maximum.
    DragSlider(MOVEMENT("DIRSLIDER"), 2);
    float direction = -1;
    E()->GetDirection(&direction);
    EXPECT_FLOAT_EQ(direction, 0.0f);
    DragSlider(MOVEMENT("DIRSLIDER"), 139);
    E()->GetDirection(&direction);
    EXPECT_FLOAT_EQ(direction, 360.0f);
    // This slider reaches its end at 106 already, and its maximum is the default range of 500.
    DragSlider(EMITTER("EMITSLIDER"), 106);
    EXPECT_EQ(E()->GetEmission(), 500);
    EXPECT_EQ(Caption(EMITTER("EMITVALEDIT")), "500");
}

TEST_F(PsEditorEmitterWindows, ZeroRangeSliderIgnoresDrags)
{
    // Unlike the speed and size ranges, the emission range has no floor of ten: twice 0 stays 0,
    // which leaves a slider with no room to move.
    E()->SetEmission(0);
    Refill();
    ExpectSlider(EMITTER("EMITSLIDER"), 0.0f, 0.0f);
    DragSlider(EMITTER("EMITSLIDER"), 60);
    EXPECT_EQ(E()->GetEmission(), 0);
    render.ClearCalls();
    // Draws a frame with the zero range as well. There is nothing to compare; the drawing only has
    // to get through it.
    Frame();
}

TEST_F(PsEditorEmitterWindows, TextureListSelectsTheEmittersTextureAndKeepsAnUnknownName)
{
    E()->SetTexture("d.tga");
    Refill();
    EXPECT_EQ(ListSelected(VISUAL("TEXTURESLIST")), 2);
    EXPECT_EQ(E()->GetTexture(), "d.tga");

    // A name missing from the list shows as the first row, but that display must not overwrite the
    // name kept in the emitter.
    E()->SetTexture("gone.tga");
    Refill();
    EXPECT_EQ(ListSelected(VISUAL("TEXTURESLIST")), 0);
    EXPECT_EQ(E()->GetTexture(), "gone.tga");

    auto* list = dynamic_cast<GVGUIListBox*>(Window(VISUAL("TEXTURESLIST")));
    // Selecting a row does write the texture. Row 1 is picked before row 0, so both picks are real
    // changes of the selection.
    list->SetSelected(1);
    EXPECT_EQ(E()->GetTexture(), "c.tga");
    list->SetSelected(0);
    EXPECT_EQ(E()->GetTexture(), "b.tga");
}

TEST_F(PsEditorEmitterWindows, UpdateListPicksUpNewFilesAndSkipsBadSides)
{
    // Only a.tga may join the list. The others are left out: cc.tga has a side of 12, e.tga has
    // sides of 2, and notes.txt is no texture.
    directory.WriteFile("Data/ps/a.tga", MakeTga(32, 32));
    directory.WriteFile("Data/ps/cc.tga", MakeTga(12, 16));
    directory.WriteFile("Data/ps/e.tga", MakeTga(2, 2));
    directory.WriteFile("Data/ps/notes.txt", "x");
    ClickControl(VISUAL("UPDATELIST"));
    EXPECT_EQ(ListRows(VISUAL("TEXTURESLIST")), (std::vector<std::string>{"a.tga", "b.tga", "c.tga", "d.tga"}));
    // The emitter's texture (b.tga) is selected in its sorted place.
    EXPECT_EQ(ListSelected(VISUAL("TEXTURESLIST")), 1);
    EXPECT_EQ(E()->GetTexture(), "b.tga");
}

TEST_F(PsEditorEmitterWindows, SelectionChangeRefillsEveryWindow)
{
    OnMainWndNewEmitter(nullptr, 0, 0);
    // These values are set behind the windows' back, so the controls can show them only if the
    // selection change refills all three.
    Emitter(1)->SetEmission(40);
    Emitter(1)->SetSpeedLin(1, 70);
    Emitter(1)->SetSize(3, 4, 5);
    auto* list = dynamic_cast<GVGUIListBox*>(Window("PSEDITOR_MAINWND_EMITLIST"));
    list->SetSelected(1);
    EXPECT_EQ(Caption(EMITTER("EMITVALEDIT")), "40");
    // Twice the larger speed, 2 * 70 = 140. For the size below, 2 * 4 = 8 is raised to the floor
    // of 10.
    EXPECT_EQ(Caption(MOVEMENT("SPDLINEDIT")), "140");
    EXPECT_EQ(Caption(VISUAL("SIZEMAXEDIT")), "10");
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: " + Emitter(1)->GetName());
}

TEST_F(PsEditorEmitterWindows, ThreeEmittersRunThreeHundredFrames)
{
    OnMainWndNewEmitter(nullptr, 0, 0);
    OnMainWndNewEmitter(nullptr, 0, 0);
    Emitter(1)->SetTexture("c.tga");
    // No such file exists, and the emitter must still run and draw alongside the others.
    Emitter(2)->SetTexture("missing.tga");
    ClickControl("PSEDITOR_MAINWND_ENDLESSCHECKBOX");
    for (int frame = 0; frame < 300; ++frame)
    {
        // A drag and a restart fall in the middle of the run, so the emitters are edited and reset
        // while their particles are alive.
        if (frame == 100)
            DragSlider(MOVEMENT("SPREADSLIDER"), 40);
        if (frame == 200)
            OnMainWndRestart(nullptr, 0, 0);
        Frame();
    }
    EXPECT_EQ(EmitterCount(), 3u);
    // After the last frame each begun scene has been ended, and the render mode is back to 3D
    // after the GUI was drawn.
    EXPECT_EQ(render.GetState().SceneDepth, 0);
    EXPECT_EQ(render.GetState().RenderMode, GV_RENDER_MODE_3D);
}
