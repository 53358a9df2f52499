#pragma once

#include "engine/core/GVString.h"
#include "engine/gui/GVGUICallback.h"

#include <span>
#include <string>

class GVGUIEditBox;
class GVGUIListBox;
class GVGUISlider;
class GVGUIWindow;

// One row of an editor window's table of controls: its GUI type, the tag that
// follows the window id, caption, position relative to the window, size (-1
// keeps the type's default), callback (null for none), whether it starts
// disabled and, for a label, its text height (0 keeps the label's own).
struct GVEditorControl
{
    int Type;
    const char* Tag;
    const char* Caption;
    int X;
    int Y;
    int Width;
    int Height;
    GVGUICallback Callback = nullptr;
    int Disabled = 0;
    int TextHeight = 0;
};

// The text height of the small labels "max" over "val" that head a range
// edit: stacked seven pixels apart, their letters meet but do not overlap.
constexpr int kSmallText = 11;

// Makes a top-level editor window: framed, draggable, without a close box.
GVGUIWindow* GVCreateEditorWindow(const GVString& id, const GVString& caption, int x, int y, int width,
                                  int height);
// Makes each control of the table as a child of the window, id = window id +
// "_" + tag, and gives it its callback.
void GVCreateEditorControls(GVGUIWindow* window, std::span<const GVEditorControl> controls);

// Controls by id, null when missing or of another kind.
GVGUIWindow* GVFindWindow(const GVString& id);
GVGUISlider* GVFindSlider(const GVString& id);
GVGUIEditBox* GVFindEdit(const GVString& id);
GVGUIListBox* GVFindList(const GVString& id);
void GVSetCaption(const GVString& id, const GVString& caption);
void GVSetEnabled(const GVString& id, int enabled);
// Maximum and value of a slider, when it exists.
void GVSetSlider(const GVString& id, float max, float value);
void GVSetSliderMax(const GVString& id, float max);
void GVSetSliderValue(const GVString& id, float value);
// The slider's value, 0 when it is missing.
float GVSliderValue(const GVString& id);
// The control's caption, empty when it is missing.
GVString GVCaptionOf(const GVString& id);

// A text read as atoi reads it, widened so that a number beyond int stays
// beyond every range a caller tests (it never wraps around).
long long GVParseInt(const GVString& text);
// A text read as atof reads it.
double GVParseFloat(const GVString& text);
// printf into a string.
std::string GVFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The larger of 5 and of the pair's larger value, doubled: a slider range that
// leaves the values in its lower half.
float GVDoubledRange(float a, float b);
