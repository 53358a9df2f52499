// The movement window: direction, spread, and the ranges of speed,
// acceleration and (shown only) gravity.
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <string>
#include <vector>

namespace
{
// Joins string literals at compile time, so the tag must be a literal and not a variable. The
// control tables hold bare tags; lookups need this full id.
#define MOVEMENT_ID(tag) "PSEDITOR_MOVEMENTWND_" tag

using PairGetter = void (GVParticleEmitter::*)(float*, float*) const;
using PairSetter = void (GVParticleEmitter::*)(float, float);

// One group of two sliders under a range edit.
struct Group
{
    // Left base of the group. The groups stand 170 apart, and their edits and sliders end at X0 +
    // 140, which is 990 for the last one in a window 1014 wide.
    int X0;
    const char* Title;
    const char* EditTag;
    // Null for gravity, as are the two slider callbacks: that group shows values and changes
    // nothing.
    GVGUICallback EditCallback;
    const char* FirstTag;
    const char* FirstCaption;
    GVGUICallback FirstCallback;
    const char* SecondTag;
    const char* SecondCaption;
    GVGUICallback SecondCallback;
    // Nonzero labels the sliders x and y instead of min and max, and moves those two labels to the
    // right.
    int Gravity;
};

// The order of the rows decides the numbers of the generated label tags. The tags named here must
// match those passed to MOVEMENT_ID further down, or the lookups find no control.
const Group kGroups[] = {
    {170, "speed linear", "SPDLINEDIT", OnMovementWndSpdLinRange, "SPDLINMINSLIDER", "SPEED LINEAR MIN SLIDER",
     OnMovementWndSpdLinMinSlider, "SPDLINMAXSLIDER", "SPEED LINEAR MAX SLIDER", OnMovementWndSpdLinMaxSlider, 0},
    {340, "speed angular", "SPDANGEDIT", OnMovementWndSpdAngRange, "SPDANGMINSLIDER", "SPEED ANGULAR MIN SLIDER",
     OnMovementWndSpdAngMinSlider, "SPDANGMAXSLIDER", "SPEED ANGULAR MAX SLIDER", OnMovementWndSpdAngMaxSlider, 0},
    {510, "gravity", "GRAVITYEDIT", nullptr, "GRAVITYXSLIDER", "GRAVITY X SLIDER", nullptr, "GRAVITYYSLIDER",
     "GRAVITY Y SLIDER", nullptr, 1},
    {680, "accel linear", "ACCLINEDIT", OnMovementWndAccLinRange, "ACCLINMINSLIDER", "ACCEL LINEAR MIN SLIDER",
     OnMovementWndAccLinMinSlider, "ACCLINMAXSLIDER", "ACCEL LINEAR MAX SLIDER", OnMovementWndAccLinMaxSlider, 0},
    {850, "accel tangent", "ACCTANEDIT", OnMovementWndAccTanRange, "ACCTANMINSLIDER", "ACCEL TANGENT MIN SLIDER",
     OnMovementWndAccTanMinSlider, "ACCTANMAXSLIDER", "ACCEL TANGENT MAX SLIDER", OnMovementWndAccTanMaxSlider, 0},
};

// The table of the whole window; the label tags are made here and must
// outlive the build.
std::vector<GVEditorControl> BuildTable(std::vector<std::string>& labelTags)
{
    std::vector<GVEditorControl> table = {
        {GV_GUI_STATIC, "STATIC1", "direction", 5, 55, -1, -1},
        {GV_GUI_SLIDER, "DIRSLIDER", "DIRECTION SLIDER", 5, 38, 140, 25, OnMovementWndDirSlider},
        {GV_GUI_STATIC, "STATIC2", "spread", 5, 27, -1, -1},
        {GV_GUI_SLIDER, "SPREADSLIDER", "SPREAD SLIDER", 5, 7, 140, 25, OnMovementWndSpreadSlider},
    };
    // The table keeps c_str() pointers into these strings. Without the reserve a growing vector
    // would move them, and the pointers to short strings would dangle. Five labels for each of
    // five groups make 25; a sixth label per group needs the factor raised as well.
    labelTags.reserve(5 * std::size(kGroups));
    // STATIC1 and STATIC2 are taken by the fixed rows above, so the generated tags run from
    // STATIC3 to STATIC27.
    int label = 3;
    const auto nextLabel = [&]() {
        labelTags.push_back("STATIC" + std::to_string(label++));
        return labelTags.back().c_str();
    };
    for (const Group& g : kGroups)
    {
        // The title and the min and max labels stand a little left of the
        // group, so that they end before the range edit's small labels and
        // before the sliders.
        const int lx = g.Gravity ? g.X0 + 10 : g.X0 - 6;
        // Labels are tagged in the order title, max, val, first, second.
        const char* title = nextLabel();
        // Each tag is drawn in a statement of its own, which fixes the numbering: the first group
        // gets STATIC3 for its title, 4 for max, 5 for val, 6 and 7 for the sliders, and the next
        // group starts at 8.
        const char* max = nextLabel();
        const char* val = nextLabel();
        const char* first = nextLabel();
        const char* second = nextLabel();
        table.push_back({GV_GUI_STATIC, title, g.Title, g.X0 - 6, 57, -1, -1});
        // The caption 100 is a placeholder that FillMovementWindow overwrites once an emitter is
        // selected.
        table.push_back({GV_GUI_EDITBOX, g.EditTag, "100", g.X0 + 110, 55, 30, 15, g.EditCallback});
        table.push_back({GV_GUI_STATIC, max, "max", g.X0 + 90, 59, -1, -1, nullptr, 0, kSmallText});
        table.push_back({GV_GUI_STATIC, val, "val", g.X0 + 90, 52, -1, -1, nullptr, 0, kSmallText});
        table.push_back({GV_GUI_STATIC, first, g.Gravity ? "x" : "min", lx, 32, -1, -1});
        table.push_back({GV_GUI_SLIDER, g.FirstTag, g.FirstCaption, g.X0 + 20, 27, 120, 25, g.FirstCallback});
        table.push_back({GV_GUI_STATIC, second, g.Gravity ? "y" : "max", lx, 12, -1, -1});
        table.push_back({GV_GUI_SLIDER, g.SecondTag, g.SecondCaption, g.X0 + 20, 7, 120, 25, g.SecondCallback});
    }
    return table;
}

// The emitter sets both ends of a range at once, so the pair is read, one end replaced and both
// written back. With a speed of 10 to 40, moving the min slider to 25 sets 25 and 40. The argument
// second is the index of the end to replace: 0 for the first value, 1 for the second.
int OnPairSlider(const char* sliderId, PairGetter get, PairSetter set, int second)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    // Without the slider there is no value to read, so the emitter keeps its range.
    if (!emitter || !GVFindSlider(sliderId))
        return 1;
    float pair[2];
    (emitter->*get)(&pair[0], &pair[1]);
    pair[second] = GVSliderValue(sliderId);
    (emitter->*set)(pair[0], pair[1]);
    return 1;
}

// Changes just how far the two sliders run; this function writes nothing to the emitter.
int OnRangeEdit(const char* editId, const char* firstId, const char* secondId)
{
    if (!GVParticleEditor::GetSelectedEmitter())
        return 1;
    const long long n = GVParseInt(GVCaptionOf(editId));
    // Both bounds are accepted: 50 sets the sliders, 49 is ignored and they keep their old
    // maximum. The check also keeps the number small enough for a float to hold it exactly.
    if (n < 50 || n > 999999)
        return 1;
    GVSetSliderMax(firstId, static_cast<float>(n));
    GVSetSliderMax(secondId, static_cast<float>(n));
    return 1;
}

// A range whose sliders run to twice the larger value (at least 10).
void FillDoubledPair(const GVParticleEmitter& emitter, PairGetter get, const char* editId, const char* firstId,
                     const char* secondId)
{
    float lo = 0.0f;
    float hi = 0.0f;
    (emitter.*get)(&lo, &hi);
    // Speeds of 30 and 80 give sliders that run to 160, with the values at 30 and 80. A small pair
    // such as 2 and 3 gives 10, which is below the 50 that OnRangeEdit would take from the
    // designer.
    const float range = GVDoubledRange(lo, hi);
    GVSetCaption(editId, GVFormat("%2.0f", range));
    GVSetSlider(firstId, range, lo);
    GVSetSlider(secondId, range, hi);
}

// An angular range: the sliders always run to 360.
void FillAngularPair(const GVParticleEmitter& emitter, PairGetter get, const char* editId, const char* firstId,
                     const char* secondId)
{
    float lo = 0.0f;
    float hi = 0.0f;
    (emitter.*get)(&lo, &hi);
    // The edit shows the fixed range, not a value of the emitter.
    GVSetCaption(editId, GVFormat("%2.0f", 360.0f));
    GVSetSlider(firstId, 360.0f, lo);
    GVSetSlider(secondId, 360.0f, hi);
}
}

void GVParticleEditor::CreateMovementWindow()
{
    GVGUIWindow* window = GVCreateEditorWindow("PSEDITOR_MOVEMENTWND", "MOVEMENT", 5, 5, 1014, 93);
    // Declared here because the table points into these strings: they must live until the controls
    // have been created from it.
    std::vector<std::string> labelTags;
    const std::vector<GVEditorControl> table = BuildTable(labelTags);
    GVCreateEditorControls(window, table);
}

void GVParticleEditor::FillMovementWindow()
{
    // Null means there is no emitter to show, so the controls are left as they are.
    GVParticleEmitter* emitter = ShowForSelection("PSEDITOR_MOVEMENTWND");
    if (!emitter)
        return;
    // These are for display: the angular ranges are fixed at 360, and gravity has no callbacks.
    // They are disabled again at each fill.
    for (const char* id : {MOVEMENT_ID("SPDANGEDIT"), MOVEMENT_ID("GRAVITYEDIT"), MOVEMENT_ID("GRAVITYXSLIDER"),
                           MOVEMENT_ID("GRAVITYYSLIDER"), MOVEMENT_ID("ACCTANEDIT")})
        GVSetEnabled(id, 0);

    float direction = 0.0f;
    float spread = 0.0f;
    emitter->GetDirection(&direction);
    emitter->GetSpread(&spread);
    // Both angles share the fixed range of 360, so neither needs an edit for its maximum.
    GVSetSlider(MOVEMENT_ID("DIRSLIDER"), 360.0f, direction);
    GVSetSlider(MOVEMENT_ID("SPREADSLIDER"), 360.0f, spread);

    // Getter, edit and sliders must belong to the same group. The compiler can't catch a mix-up,
    // since the getters share one type and the ids are plain strings.
    FillDoubledPair(*emitter, &GVParticleEmitter::GetSpeedLin, MOVEMENT_ID("SPDLINEDIT"),
                    MOVEMENT_ID("SPDLINMINSLIDER"), MOVEMENT_ID("SPDLINMAXSLIDER"));
    FillAngularPair(*emitter, &GVParticleEmitter::GetSpeedAng, MOVEMENT_ID("SPDANGEDIT"),
                    MOVEMENT_ID("SPDANGMINSLIDER"), MOVEMENT_ID("SPDANGMAXSLIDER"));
    FillDoubledPair(*emitter, &GVParticleEmitter::GetAccelLin, MOVEMENT_ID("ACCLINEDIT"),
                    MOVEMENT_ID("ACCLINMINSLIDER"), MOVEMENT_ID("ACCLINMAXSLIDER"));
    FillAngularPair(*emitter, &GVParticleEmitter::GetAccelAng, MOVEMENT_ID("ACCTANEDIT"),
                    MOVEMENT_ID("ACCTANMINSLIDER"), MOVEMENT_ID("ACCTANMAXSLIDER"));

    // Gravity sits in the middle of its sliders: the values are offset by g,
    // half their range.
    float gx = 0.0f;
    float gy = 0.0f;
    emitter->GetGravity(&gx, &gy);
    // The offset lets a slider show negative gravity. For x = -3 and y = 20, g is 40: the sliders
    // run to 80 and stand at 37 and 60. With no gravity g is 10, and both stand at 10 of 20.
    const float g = GVDoubledRange(gx, gy);
    // The edit shows g, the largest gravity the sliders can reach, which is half of what they run
    // to.
    GVSetCaption(MOVEMENT_ID("GRAVITYEDIT"), GVFormat("%2.0f", g));
    GVSetSlider(MOVEMENT_ID("GRAVITYXSLIDER"), 2.0f * g, gx + g);
    GVSetSlider(MOVEMENT_ID("GRAVITYYSLIDER"), 2.0f * g, gy + g);
}

int OnMovementWndDirSlider(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    // The slider is looked up first, so that a missing one leaves the direction unchanged.
    if (emitter && GVFindSlider(MOVEMENT_ID("DIRSLIDER")))
        emitter->SetDirection(GVSliderValue(MOVEMENT_ID("DIRSLIDER")));
    return 1;
}

int OnMovementWndSpreadSlider(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (emitter && GVFindSlider(MOVEMENT_ID("SPREADSLIDER")))
        emitter->SetSpread(GVSliderValue(MOVEMENT_ID("SPREADSLIDER")));
    return 1;
}

int OnMovementWndSpdLinRange(GVGUIWindow*, int, int)
{
    // The new maximum lasts until the next FillMovementWindow, which works the range out again
    // from the emitter's speeds.
    return OnRangeEdit(MOVEMENT_ID("SPDLINEDIT"), MOVEMENT_ID("SPDLINMINSLIDER"), MOVEMENT_ID("SPDLINMAXSLIDER"));
}

int OnMovementWndSpdLinMinSlider(GVGUIWindow*, int, int)
{
    // The last argument picks the value to replace, in the order the getter returns them: 0 is the
    // minimum, 1 the maximum. The other slider callbacks below follow the same pattern.
    return OnPairSlider(MOVEMENT_ID("SPDLINMINSLIDER"), &GVParticleEmitter::GetSpeedLin,
                        &GVParticleEmitter::SetSpeedLin, 0);
}

int OnMovementWndSpdLinMaxSlider(GVGUIWindow*, int, int)
{
    return OnPairSlider(MOVEMENT_ID("SPDLINMAXSLIDER"), &GVParticleEmitter::GetSpeedLin,
                        &GVParticleEmitter::SetSpeedLin, 1);
}

int OnMovementWndSpdAngRange(GVGUIWindow*, int, int)
{
    // FillMovementWindow disables this edit and puts both sliders back to 360, so a maximum set
    // here doesn't outlast the next fill.
    return OnRangeEdit(MOVEMENT_ID("SPDANGEDIT"), MOVEMENT_ID("SPDANGMINSLIDER"), MOVEMENT_ID("SPDANGMAXSLIDER"));
}

int OnMovementWndSpdAngMinSlider(GVGUIWindow*, int, int)
{
    return OnPairSlider(MOVEMENT_ID("SPDANGMINSLIDER"), &GVParticleEmitter::GetSpeedAng,
                        &GVParticleEmitter::SetSpeedAng, 0);
}

int OnMovementWndSpdAngMaxSlider(GVGUIWindow*, int, int)
{
    return OnPairSlider(MOVEMENT_ID("SPDANGMAXSLIDER"), &GVParticleEmitter::GetSpeedAng,
                        &GVParticleEmitter::SetSpeedAng, 1);
}

int OnMovementWndAccLinRange(GVGUIWindow*, int, int)
{
    return OnRangeEdit(MOVEMENT_ID("ACCLINEDIT"), MOVEMENT_ID("ACCLINMINSLIDER"), MOVEMENT_ID("ACCLINMAXSLIDER"));
}

int OnMovementWndAccLinMinSlider(GVGUIWindow*, int, int)
{
    // Getter and setter must name the same property, or the end that isn't being moved would be
    // overwritten with a value from another range.
    return OnPairSlider(MOVEMENT_ID("ACCLINMINSLIDER"), &GVParticleEmitter::GetAccelLin,
                        &GVParticleEmitter::SetAccelLin, 0);
}

int OnMovementWndAccLinMaxSlider(GVGUIWindow*, int, int)
{
    return OnPairSlider(MOVEMENT_ID("ACCLINMAXSLIDER"), &GVParticleEmitter::GetAccelLin,
                        &GVParticleEmitter::SetAccelLin, 1);
}

int OnMovementWndAccTanRange(GVGUIWindow*, int, int)
{
    return OnRangeEdit(MOVEMENT_ID("ACCTANEDIT"), MOVEMENT_ID("ACCTANMINSLIDER"), MOVEMENT_ID("ACCTANMAXSLIDER"));
}

int OnMovementWndAccTanMinSlider(GVGUIWindow*, int, int)
{
    // The window calls this pair tangent and tags it ACCTAN, while the emitter's methods call it
    // AccelAng; FillMovementWindow reads it through the same getter.
    return OnPairSlider(MOVEMENT_ID("ACCTANMINSLIDER"), &GVParticleEmitter::GetAccelAng,
                        &GVParticleEmitter::SetAccelAng, 0);
}

int OnMovementWndAccTanMaxSlider(GVGUIWindow*, int, int)
{
    return OnPairSlider(MOVEMENT_ID("ACCTANMAXSLIDER"), &GVParticleEmitter::GetAccelAng,
                        &GVParticleEmitter::SetAccelAng, 1);
}
