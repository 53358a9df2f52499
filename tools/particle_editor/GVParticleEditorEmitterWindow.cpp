// The emitter window: name, renderable flag, emission, start rectangle, life.
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <algorithm>

namespace
{
const char* const kSeparator = "-----------------------";
// Joins two string literals at compile time, so the tag must be a literal. The result has to equal
// the id GVCreateEditorControls builds from the window's name and the row's tag.
#define EMITTER_ID(tag) "PSEDITOR_EMITEREDITWND_" tag

// Y grows upward, so the name row at 285 is the top one and the last life slider at 56 the lowest.
// Three tags are easy to confuse: LIFEMAXVALEDIT is the reach of both life sliders,
// LIFEMAXVALEDIT2 the emitter's longest life and LIFEMINVALEDIT its shortest. The numbers in the
// captions are only starting texts, which FillEmitterWindow replaces.
const GVEditorControl kControls[] = {
    {GV_GUI_STATIC, "STATIC1", "NAME:", 5, 285, -1, -1},
    {GV_GUI_EDITBOX, "NAMEEDIT", "EMITER_0", 48, 286, 97, 17, OnEmitterWndName},
    {GV_GUI_CHECKBOX, "RENDERABLECHECKBOX", "RENDERABLE", 5, 266, 70, 20, OnEmitterWndRenderable},
    {GV_GUI_STATIC, "STATIC2", kSeparator, 1, 258, -1, -1},
    {GV_GUI_STATIC, "STATIC3", "EMISSION", 5, 245, -1, -1},
    {GV_GUI_EDITBOX, "EMITMAXVALEDIT", "500", 115, 245, 30, 17, OnEmitterWndEmitMax},
    {GV_GUI_STATIC, "STATIC4", "max", 93, 250, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC5", "val", 94, 243, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_EDITBOX, "EMITVALEDIT", "500", 115, 225, 30, 17, OnEmitterWndEmitValue},
    {GV_GUI_SLIDER, "EMITSLIDER", "EMIT SLIDER", 5, 221, 107, 25, OnEmitterWndEmitSlider},
    {GV_GUI_STATIC, "STATIC6", kSeparator, 1, 212, -1, -1},
    {GV_GUI_STATIC, "STATIC7", "START POS", 5, 200, -1, -1},
    {GV_GUI_STATIC, "STATIC8", "xmin", 2, 185, -1, -1},
    {GV_GUI_SLIDER, "STARTPOSXMINSLIDER", "START POS MIN SLIDER", 35, 179, 110, 25, OnEmitterWndStartXMin},
    {GV_GUI_STATIC, "STATIC9", "xmax", 2, 165, -1, -1},
    {GV_GUI_SLIDER, "STARTPOSXMAXSLIDER", "START POS MAX SLIDER", 35, 161, 110, 25, OnEmitterWndStartXMax},
    {GV_GUI_STATIC, "STATIC11", "ymin", 2, 145, -1, -1},
    {GV_GUI_SLIDER, "STARTPOSYMINSLIDER", "START POS MIN SLIDER", 35, 141, 110, 25, OnEmitterWndStartYMin},
    {GV_GUI_STATIC, "STATIC12", "ymax", 2, 125, -1, -1},
    {GV_GUI_SLIDER, "STARTPOSYMAXSLIDER", "START POS MAX SLIDER", 35, 121, 110, 25, OnEmitterWndStartYMax},
    {GV_GUI_STATIC, "STATIC13", kSeparator, 1, 112, -1, -1},
    {GV_GUI_STATIC, "STATIC14", "1 LIFE", 5, 100, -1, -1},
    {GV_GUI_EDITBOX, "LIFEMAXVALEDIT", "10.0", 115, 100, 30, 17, OnEmitterWndLifeRange},
    {GV_GUI_STATIC, "STATIC15", "max", 93, 105, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC16", "val", 94, 98, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_EDITBOX, "LIFEMINVALEDIT", "1.5", 115, 80, 30, 17, OnEmitterWndLifeMinValue},
    {GV_GUI_SLIDER, "LIFEMINSLIDER", "LIFE MIN SLIDER", 5, 76, 107, 25, OnEmitterWndLifeMinSlider},
    {GV_GUI_EDITBOX, "LIFEMAXVALEDIT2", "1.5", 115, 60, 30, 17, OnEmitterWndLifeMaxValue},
    {GV_GUI_SLIDER, "LIFEMAXSLIDER", "LIFE MAX SLIDER", 5, 56, 107, 25, OnEmitterWndLifeMaxSlider},
};

// Which corner and axis of the start rectangle a slider moves.
enum StartCoordinate
{
    MinX,
    MinY,
    MaxX,
    MaxY,
};

int OnStartSlider(const char* sliderId, StartCoordinate which)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    // The slider is tested by itself because GVSliderValue returns 0 for a missing one, and that 0
    // would be written to the emitter as a real position.
    if (!emitter || !GVFindSlider(sliderId))
        return 1;
    const float value = GVSliderValue(sliderId);
    // The emitter takes a corner only as a whole, so it is read, changed on one axis and written
    // back. With a minimum corner of (0.2, 0.5), MinX and a slider at 0.3 write (0.3, 0.5).
    GVVector2 corner;
    if (which == MinX || which == MinY)
        emitter->GetStartMin(&corner);
    else
        emitter->GetStartMax(&corner);
    (which == MinX || which == MaxX ? corner.x : corner.y) = value;
    if (which == MinX || which == MinY)
        emitter->SetStartMin(corner);
    else
        emitter->SetStartMax(corner);
    return 1;
}

// The life range: index 0 the minimum, 1 the maximum.
void SetLifeBound(GVParticleEmitter* emitter, int index, float value)
{
    // SetLife takes both bounds at once, so the other one is read first and passed back. With a
    // life of 1.5 to 3, index 1 and the value 4 give 1.5 to 4.
    float life[2];
    emitter->GetLife(&life[0], &life[1]);
    life[index] = value;
    emitter->SetLife(life[0], life[1]);
}

int OnLifeSlider(const char* sliderId, const char* editId, int index)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter || !GVFindSlider(sliderId))
        return 1;
    const float value = GVSliderValue(sliderId);
    SetLifeBound(emitter, index, value);
    // Only the text is rounded to two decimals; the emitter keeps the slider's full value.
    GVSetCaption(editId, GVFormat("%2.2f", value));
    return 1;
}

// The reverse of OnLifeSlider: the typed text leads and the slider follows.
int OnLifeValue(const char* editId, const char* sliderId, int index)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter)
        return 1;
    const double v = GVParseFloat(GVCaptionOf(editId));
    // Written as a negated test so that NaN, which strtod returns for "nan", is refused along with
    // numbers out of range. A refused text changes nothing.
    if (!(v >= 0.0 && v <= 100000.0))
        return 1;
    SetLifeBound(emitter, index, static_cast<float>(v));
    // Only the value is set; the slider's maximum stays as it was.
    GVSetSliderValue(sliderId, static_cast<float>(v));
    return 1;
}
}

void GVParticleEditor::CreateEmitterWindow()
{
    GVGUIWindow* main = GVFindWindow("PSEDITOR_MAINWND");
    // The window is 325 high and placed 330 below the main window's position, which leaves a gap
    // of 5 between them: with the main window at 400 it spans 70 to 395. The main window must
    // therefore exist already.
    const int mainY = main ? main->GetScreenPos(nullptr).y : 0;
    GVGUIWindow* window = GVCreateEditorWindow("PSEDITOR_EMITEREDITWND", "EDIT: EMITER_0", 5, mainY - 330, 150, 325);
    // A null window is accepted here and makes no controls.
    GVCreateEditorControls(window, kControls);
}

void GVParticleEditor::FillEmitterWindow()
{
    GVParticleEmitter* emitter = ShowForSelection("PSEDITOR_EMITEREDITWND");
    if (!emitter)
        return;
    // The name appears in the title, in the edit and in the main window's list, so a rename has to
    // update all three.
    GVSetCaption("PSEDITOR_EMITEREDITWND", "EDIT: " + emitter->GetName());
    GVSetCaption(EMITTER_ID("NAMEEDIT"), emitter->GetName());
    int renderable = 0;
    emitter->GetRenderable(&renderable);
    if (auto* box = dynamic_cast<GVGUICheckBox*>(GVFindWindow(EMITTER_ID("RENDERABLECHECKBOX"))))
        box->SetChecked(renderable ? 1 : 0);

    const int emission = emitter->GetEmission();
    // Doubled in 64 bits: an emission read from a file may be near the int limit.
    GVSetCaption(EMITTER_ID("EMITMAXVALEDIT"), GVFormat("%lld", 2LL * emission));
    GVSetCaption(EMITTER_ID("EMITVALEDIT"), GVFormat("%d", emission));
    // The slider reaches to twice the emission, which puts its knob in the middle: an emission of
    // 500 gives a range up to 1000. The doubling is done in float, where it can't overflow an int.
    GVSetSlider(EMITTER_ID("EMITSLIDER"), 2.0f * static_cast<float>(emission), static_cast<float>(emission));

    GVVector2 startMin;
    GVVector2 startMax;
    emitter->GetStartMin(&startMin);
    emitter->GetStartMax(&startMax);
    // Start coordinates are shown on sliders that end at 1, whatever the emitter holds.
    GVSetSlider(EMITTER_ID("STARTPOSXMINSLIDER"), 1.0f, startMin.x);
    GVSetSlider(EMITTER_ID("STARTPOSXMAXSLIDER"), 1.0f, startMax.x);
    GVSetSlider(EMITTER_ID("STARTPOSYMINSLIDER"), 1.0f, startMin.y);
    GVSetSlider(EMITTER_ID("STARTPOSYMAXSLIDER"), 1.0f, startMax.y);

    float lifeMin = 0.0f;
    float lifeMax = 0.0f;
    emitter->GetLife(&lifeMin, &lifeMax);
    // Both sliders share one maximum, twice the longer life, so their knobs can be compared: a
    // life of 1.5 to 3 gives a range up to 6, with the knobs at a quarter and at half.
    GVSetSlider(EMITTER_ID("LIFEMINSLIDER"), 2.0f * lifeMax, lifeMin);
    GVSetSlider(EMITTER_ID("LIFEMAXSLIDER"), 2.0f * lifeMax, lifeMax);
    GVSetCaption(EMITTER_ID("LIFEMAXVALEDIT"), GVFormat("%2.2f", 2.0f * lifeMax));
    GVSetCaption(EMITTER_ID("LIFEMINVALEDIT"), GVFormat("%2.2f", lifeMin));
    GVSetCaption(EMITTER_ID("LIFEMAXVALEDIT2"), GVFormat("%2.2f", lifeMax));
}

int OnEmitterWndName(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter)
        return 1;
    emitter->SetName(GVCaptionOf(EMITTER_ID("NAMEEDIT")));
    // The list and the window title show the name too, so everything is rebuilt. This also refills
    // the emitter window, which replaces a slider range typed by hand with twice the current
    // value.
    GVParticleEditor::Refresh();
    return 1;
}

int OnEmitterWndRenderable(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    auto* box = dynamic_cast<GVGUICheckBox*>(GVFindWindow(EMITTER_ID("RENDERABLECHECKBOX")));
    // The box has already changed its state when this runs, so its state is copied to the emitter
    // as it is.
    if (emitter && box)
        emitter->SetRenderable(box->IsChecked() ? 1 : 0);
    return 1;
}

int OnEmitterWndEmitMax(GVGUIWindow*, int, int)
{
    if (!GVParticleEditor::GetSelectedEmitter())
        return 1;
    const long long n = GVParseInt(GVCaptionOf(EMITTER_ID("EMITMAXVALEDIT")));
    // Only the slider's reach changes, not the emission. A number below 500 or above 100000 is
    // ignored and its text stays in the edit.
    if (n >= 500 && n <= 100000)
        GVSetSliderMax(EMITTER_ID("EMITSLIDER"), static_cast<float>(n));
    return 1;
}

int OnEmitterWndEmitValue(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter)
        return 1;
    const long long n = GVParseInt(GVCaptionOf(EMITTER_ID("EMITVALEDIT")));
    // Checked in 64 bits before the cast to int below, so a very long number is refused and never
    // wraps into the range.
    if (n < 0 || n > 100000)
        return 1;
    emitter->SetEmission(static_cast<int>(n));
    GVSetSliderValue(EMITTER_ID("EMITSLIDER"), static_cast<float>(n));
    return 1;
}

int OnEmitterWndEmitSlider(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter || !GVFindSlider(EMITTER_ID("EMITSLIDER")))
        return 1;
    // The range may come from a huge emission in a file: keep the truncation
    // inside int.
    const float value = std::clamp(GVSliderValue(EMITTER_ID("EMITSLIDER")), -2147483520.0f, 2147483520.0f);
    // The cast drops the fraction, so 249.9 becomes 249. The bound of 2147483520 is the largest
    // float below 2 to the power 31; the next float is that power itself, which no int can hold.
    const int emission = static_cast<int>(value);
    emitter->SetEmission(emission);
    // Shows the whole number that was stored, not the slider's fraction.
    GVSetCaption(EMITTER_ID("EMITVALEDIT"), GVFormat("%d", emission));
    return 1;
}

int OnEmitterWndStartXMin(GVGUIWindow*, int, int)
{
    return OnStartSlider(EMITTER_ID("STARTPOSXMINSLIDER"), MinX);
}

int OnEmitterWndStartYMin(GVGUIWindow*, int, int)
{
    return OnStartSlider(EMITTER_ID("STARTPOSYMINSLIDER"), MinY);
}

int OnEmitterWndStartXMax(GVGUIWindow*, int, int)
{
    return OnStartSlider(EMITTER_ID("STARTPOSXMAXSLIDER"), MaxX);
}

int OnEmitterWndStartYMax(GVGUIWindow*, int, int)
{
    return OnStartSlider(EMITTER_ID("STARTPOSYMAXSLIDER"), MaxY);
}

// Sets how far both life sliders reach and leaves the emitter's life alone. Unlike the emission
// range, which starts at 500, any number from 0 to 100000 is taken.
int OnEmitterWndLifeRange(GVGUIWindow*, int, int)
{
    if (!GVParticleEditor::GetSelectedEmitter())
        return 1;
    const double v = GVParseFloat(GVCaptionOf(EMITTER_ID("LIFEMAXVALEDIT")));
    if (!(v >= 0.0 && v <= 100000.0))
        return 1;
    // Both sliders get the same maximum, as in FillEmitterWindow, so that equal knob positions
    // mean equal lives.
    GVSetSliderMax(EMITTER_ID("LIFEMINSLIDER"), static_cast<float>(v));
    GVSetSliderMax(EMITTER_ID("LIFEMAXSLIDER"), static_cast<float>(v));
    return 1;
}

int OnEmitterWndLifeMinValue(GVGUIWindow*, int, int)
{
    // Index 0 is the lower bound of the life and 1 the upper; the edit, the slider and the index
    // must name the same bound.
    return OnLifeValue(EMITTER_ID("LIFEMINVALEDIT"), EMITTER_ID("LIFEMINSLIDER"), 0);
}

int OnEmitterWndLifeMinSlider(GVGUIWindow*, int, int)
{
    return OnLifeSlider(EMITTER_ID("LIFEMINSLIDER"), EMITTER_ID("LIFEMINVALEDIT"), 0);
}

int OnEmitterWndLifeMaxValue(GVGUIWindow*, int, int)
{
    // The edit with the 2 in its tag holds the life itself; the one without it holds the sliders'
    // range and belongs to OnEmitterWndLifeRange.
    return OnLifeValue(EMITTER_ID("LIFEMAXVALEDIT2"), EMITTER_ID("LIFEMAXSLIDER"), 1);
}

int OnEmitterWndLifeMaxSlider(GVGUIWindow*, int, int)
{
    return OnLifeSlider(EMITTER_ID("LIFEMAXSLIDER"), EMITTER_ID("LIFEMAXVALEDIT2"), 1);
}
