// The back-colour window: three channel sliders with their edits, OK and CANCEL.
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <cstdint>

namespace
{
// Serves both as the window's id and as the prefix of its controls' ids.
const char* const kWindowId = "PSEDITOR_BACKCOLORWND";

// One colour channel of the window: its byte of BackColor and its controls.
struct Channel
{
    const char* Label;
    // Base height of the channel's row: the slider sits on it, the label 3 above and the edit 5
    // above, so RED has them at 75, 78 and 80.
    int Y;
    const char* SliderTag;
    const char* SliderCaption;
    const char* EditTag;
    const char* LabelTag;
    GVGUICallback SliderCallback;
    GVGUICallback EditCallback;
};

// The order is fixed: index 0 is red, 1 green and 2 blue in ChannelByte, in the bytes array of
// CreateBackColorWindow and in the callbacks that pass an index.
const Channel kChannels[] = {
    {"RED", 75, "REDSLIDER", "RED SLIDER", "REDEDIT", "REDSTATIC", OnBackColorWndRedSlider, OnBackColorWndRedEdit},
    {"GREEN", 55, "GREENSLIDER", "GREEN SLIDER", "GREENEDIT", "GREENSTATIC", OnBackColorWndGreenSlider,
     OnBackColorWndGreenEdit},
    {"BLUE", 35, "BLUESLIDER", "BLUE SLIDER", "BLUEEDIT", "BLUESTATIC", OnBackColorWndBlueSlider,
     OnBackColorWndBlueEdit},
};

// Points straight into the live BackColor, so a write through it shows at the next clear of the
// screen. Any index other than 0 or 1 means blue; the result is null when there is no editor.
uint8_t* ChannelByte(int channel)
{
    if (!g_ParticleEditor)
        return nullptr;
    GVColor& color = g_ParticleEditor->BackColor;
    return channel == 0 ? &color.R : channel == 1 ? &color.G : &color.B;
}

// Must build ids the same way as GVCreateEditorControls, since the edits are made there and looked
// up with this.
GVString Id(const char* tag)
{
    return GVString(kWindowId) + "_" + tag;
}

// The slider leads and the edit follows. The fraction is cut off, so 127.9 is stored and shown as
// 127; the slider's range of 0 to 255 keeps the value within a byte.
int OnChannelSlider(int channel)
{
    uint8_t* byte = ChannelByte(channel);
    GVGUISlider* slider = GVFindSlider(Id(kChannels[channel].SliderTag));
    if (!byte || !slider)
        return 1;
    *byte = static_cast<uint8_t>(static_cast<int>(slider->GetValue()));
    GVSetCaption(Id(kChannels[channel].EditTag), GVFormat("%d", *byte));
    return 1;
}

int OnChannelEdit(int channel)
{
    uint8_t* byte = ChannelByte(channel);
    if (!byte)
        return 1;
    const long long n = GVParseInt(GVCaptionOf(Id(kChannels[channel].EditTag)));
    // A number outside a byte, such as 300, changes neither the colour nor the slider, and the
    // typed text stays. Text that starts with no number reads as 0 and is accepted.
    if (n < 0 || n > 255)
        return 1;
    GVSetSliderValue(Id(kChannels[channel].SliderTag), static_cast<float>(n));
    *byte = static_cast<uint8_t>(n);
    return 1;
}
}

void GVParticleEditor::CreateBackColorWindow()
{
    GVGUIManager* gui = GetGUIManager();
    // Leaving before the next line matters: saving again while the window is open would replace
    // the colour CANCEL restores with one already edited.
    if (gui->GetWindow(kWindowId))
        return;
    SavedBackColor = BackColor;
    GVGUIWindow* window = gui->CreateWindow(GV_GUI_WINDOW, kWindowId, "CHANGE BACK COLOR", 0, 0, 300, 125, nullptr, 0);
    if (!window)
        return;
    gui->ActivateWindow(window);
    window->SetStyle(window->GetStyle() & ~GV_WSTYLE_CLOSE_BOX);

    const uint8_t bytes[] = {BackColor.R, BackColor.G, BackColor.B};
    for (int channel = 0; channel < 3; ++channel)
    {
        const Channel& c = kChannels[channel];
        gui->CreateWindow(GV_GUI_STATIC, Id(c.LabelTag), c.Label, 8, c.Y + 3, -1, -1, window, 0);
        if (auto* slider = dynamic_cast<GVGUISlider*>(
                gui->CreateWindow(GV_GUI_SLIDER, Id(c.SliderTag), c.SliderCaption, 50, c.Y, 200, 25, window, 0)))
        {
            // The range is set before the value, and the callback last, so that setting up the
            // slider can't write to BackColor.
            slider->SetMin(0.0f);
            slider->SetMax(255.0f);
            slider->SetValue(static_cast<float>(bytes[channel]));
            slider->SetCallback(c.SliderCallback);
        }
        const GVEditorControl edit = {GV_GUI_EDITBOX, c.EditTag, "", 255, c.Y + 5, 35, 15, c.EditCallback};
        // A table of one row, so that the edit gets its id and callback in the same way as the
        // buttons below.
        GVCreateEditorControls(window, {&edit, 1});
        GVSetCaption(Id(c.EditTag), GVFormat("%d", bytes[channel]));
    }
    const GVEditorControl buttons[] = {
        {GV_GUI_BUTTON, "OK", "OK", 60, 12, -1, -1, OnBackColorWndOk},
        {GV_GUI_BUTTON, "CANCEL", "CANCEL", 160, 12, -1, -1, OnBackColorWndCancel},
    };
    GVCreateEditorControls(window, buttons);
    CenterWindow(window);
}

// The OK and CANCEL callbacks call this for the window their own button sits in, so code that runs
// after it must not count on the window's controls.
void GVParticleEditor::DestroyBackColorWindow()
{
    GetGUIManager()->DestroyWindow(kWindowId);
}

int OnBackColorWndRedSlider(GVGUIWindow*, int, int)
{
    return OnChannelSlider(0);
}

int OnBackColorWndGreenSlider(GVGUIWindow*, int, int)
{
    return OnChannelSlider(1);
}

int OnBackColorWndBlueSlider(GVGUIWindow*, int, int)
{
    return OnChannelSlider(2);
}

int OnBackColorWndRedEdit(GVGUIWindow*, int, int)
{
    return OnChannelEdit(0);
}

int OnBackColorWndGreenEdit(GVGUIWindow*, int, int)
{
    return OnChannelEdit(1);
}

int OnBackColorWndBlueEdit(GVGUIWindow*, int, int)
{
    return OnChannelEdit(2);
}

// Only closes the window: the sliders and edits have already changed BackColor as they were used.
int OnBackColorWndOk(GVGUIWindow*, int, int)
{
    if (g_ParticleEditor)
        g_ParticleEditor->DestroyBackColorWindow();
    return 1;
}

int OnBackColorWndCancel(GVGUIWindow*, int, int)
{
    if (!g_ParticleEditor)
        return 1;
    // Undoes all the channel changes made since the window was opened, in one copy.
    g_ParticleEditor->BackColor = g_ParticleEditor->SavedBackColor;
    g_ParticleEditor->DestroyBackColorWindow();
    return 1;
}
