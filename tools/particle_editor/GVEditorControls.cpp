/*
 * Builds editor windows from tables of rows and lets the rest of the editor reach any control by
 * its text id. Creation joins the window's name and a row's tag into that id, so callers keep no
 * pointers and look a control up again each time they need it. The finders turn a missing control
 * and one of the wrong kind into null. The setters then do nothing, and the getters return zero or
 * an empty text. The parsing and formatting helpers carry numbers between edit captions and the
 * model.
 */
#include "tools/particle_editor/GVEditorControls.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIEditBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVGUIWindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

GVGUIWindow* GVCreateEditorWindow(const GVString& id, const GVString& caption, int x, int y, int width,
                                  int height)
{
    GVGUIWindow* window = GetGUIManager()->CreateWindow(GV_GUI_WINDOW, id, caption, x, y, width, height,
                                                        nullptr, 0);
    if (window)
        window->SetStyle(window->GetStyle() & ~GV_WSTYLE_CLOSE_BOX);
    return window;
}

void GVCreateEditorControls(GVGUIWindow* window, std::span<const GVEditorControl> controls)
{
    if (!window)
        return;
    GVGUIManager* gui = GetGUIManager();
    // The tag NAMEEDIT in the window PSEDITOR_EMITEREDITWND becomes
    // PSEDITOR_EMITEREDITWND_NAMEEDIT, the id the callbacks look for; changing the separator would
    // break those lookups.
    const GVString prefix = window->GetName() + "_";
    for (const GVEditorControl& row : controls)
    {
        GVGUIWindow* control = gui->CreateWindow(row.Type, prefix + row.Tag, row.Caption, row.X, row.Y,
                                                 row.Width, row.Height, window, 0);
        // A control that can't be made is skipped and the rows after it are still built.
        if (!control)
            continue;
        // SetCallback is reached through three unrelated casts, tried in turn; a control that
        // matches none of them gets no callback, even if its row names one.
        if (row.Callback)
        {
            // Edit boxes and check boxes are buttons for their callback.
            if (auto* button = dynamic_cast<GVGUIButton*>(control))
                button->SetCallback(row.Callback);
            else if (auto* slider = dynamic_cast<GVGUISlider*>(control))
                slider->SetCallback(row.Callback);
            else if (auto* list = dynamic_cast<GVGUIListBox*>(control))
                list->SetCallback(row.Callback);
        }
        if (row.Disabled)
            control->SetEnabled(0);
        if (row.TextHeight > 0)
            if (auto* label = dynamic_cast<GVGUIStatic*>(control))
                label->SetFontHeight(row.TextHeight);
    }
}

GVGUIWindow* GVFindWindow(const GVString& id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? gui->GetWindow(id) : nullptr;
}

GVGUISlider* GVFindSlider(const GVString& id)
{
    // A dynamic_cast of null gives null, so a missing id needs no test of its own.
    return dynamic_cast<GVGUISlider*>(GVFindWindow(id));
}

GVGUIEditBox* GVFindEdit(const GVString& id)
{
    return dynamic_cast<GVGUIEditBox*>(GVFindWindow(id));
}

GVGUIListBox* GVFindList(const GVString& id)
{
    return dynamic_cast<GVGUIListBox*>(GVFindWindow(id));
}

void GVSetCaption(const GVString& id, const GVString& caption)
{
    if (GVGUIWindow* window = GVFindWindow(id))
        window->SetCaption(caption);
}

void GVSetEnabled(const GVString& id, int enabled)
{
    if (GVGUIWindow* window = GVFindWindow(id))
        window->SetEnabled(enabled);
}

void GVSetSlider(const GVString& id, float max, float value)
{
    if (GVGUISlider* slider = GVFindSlider(id))
    {
        // The maximum goes in first, so that the value is set against the new range and not the
        // old one.
        slider->SetMax(max);
        slider->SetValue(value);
    }
}

void GVSetSliderMax(const GVString& id, float max)
{
    if (GVGUISlider* slider = GVFindSlider(id))
        slider->SetMax(max);
}

void GVSetSliderValue(const GVString& id, float value)
{
    if (GVGUISlider* slider = GVFindSlider(id))
        slider->SetValue(value);
}

float GVSliderValue(const GVString& id)
{
    GVGUISlider* slider = GVFindSlider(id);
    return slider ? slider->GetValue() : 0.0f;
}

GVString GVCaptionOf(const GVString& id)
{
    GVGUIWindow* window = GVFindWindow(id);
    return window ? window->GetCaption() : GVString();
}

// Reading stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0.
// "99999999999" keeps its size, so a caller's test against 100000 rejects it.
long long GVParseInt(const GVString& text)
{
    // strtoll saturates where atoi would overflow.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// strtod also accepts "inf" and "nan", so a caller's range test has to fail for NaN as well.
double GVParseFloat(const GVString& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string GVFormat(const char* format, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    // The count leaves out the terminator: 63 characters still fit in the buffer, 64 take the
    // second pass.
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    // Only huge floats need more room.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    // The first vsnprintf used up the argument list, so it is started again before the second.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    // Drops the extra byte that held the terminator.
    text.resize(static_cast<size_t>(n));
    return text;
}

// The pair (3, 4) gives 10 because of the floor of 5, and (2, 8) gives 16.
float GVDoubledRange(float a, float b)
{
    const float larger = a < b ? b : a;
    return 2.0f * (5.0f < larger ? larger : 5.0f);
}
