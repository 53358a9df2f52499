// The visualisation window: size, spin and alpha over a particle's life, the
// begin and end colours with their colour bar, and the particle texture.
#include "tools/particle_editor/GVParticleEditor.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleManager.h"
#include "tools/particle_editor/GVColorBox.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <cstdint>

namespace
{
// The spelling of the window id is part of the key. It must stay the same here, in the create and
// fill methods and in the main window's HideEmitterWindows, or lookups fail.
#define VISUAL_ID(tag) "PSEDITOR_VISUALIZATIONEWND_" tag
const char* const kSeparator = "-----------------------";

// Size is the one range the designer can type: the max edits of spin and alpha have no callback,
// since their sliders run to a fixed 360 and 1. The two colour variance sliders have no callback
// either, so they show the emitter's values without changing them.
const GVEditorControl kControls[] = {
    {GV_GUI_STATIC, "STATIC1", "SIZE", 5, 622, -1, -1},
    {GV_GUI_EDITBOX, "SIZEMAXEDIT", "100", 115, 623, 30, 15, OnVisualizationWndSizeRange},
    {GV_GUI_STATIC, "STATIC2", "max", 94, 627, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC3", "val", 96, 620, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC4", "beg", 2, 605, -1, -1},
    {GV_GUI_SLIDER, "SIZESTARTSLIDER", "SIZE START SLIDER", 25, 600, 120, 25, OnVisualizationWndSizeStartSlider},
    {GV_GUI_STATIC, "STATIC5", "end", 2, 587, -1, -1},
    {GV_GUI_SLIDER, "SIZEENDSLIDER", "SIZE END SLIDER", 25, 582, 120, 25, OnVisualizationWndSizeEndSlider},
    {GV_GUI_STATIC, "STATIC6", "var", 2, 569, -1, -1},
    {GV_GUI_SLIDER, "SIZEVARSLIDER", "SIZE VAR SLIDER", 25, 564, 120, 25, OnVisualizationWndSizeVarSlider},
    {GV_GUI_STATIC, "STATIC7", kSeparator, 1, 557, -1, -1},
    {GV_GUI_STATIC, "STATIC8", "SPIN", 5, 542, -1, -1},
    {GV_GUI_EDITBOX, "SPINMAXEDIT", "360", 115, 543, 30, 15, nullptr, 1},
    {GV_GUI_STATIC, "STATIC9", "max", 94, 547, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC10", "val", 96, 540, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC11", "beg", 2, 525, -1, -1},
    {GV_GUI_SLIDER, "SPINSTARTSLIDER", "SPIN START SLIDER", 25, 520, 120, 25, OnVisualizationWndSpinStartSlider},
    {GV_GUI_STATIC, "STATIC12", "end", 2, 507, -1, -1},
    {GV_GUI_SLIDER, "SPINENDSLIDER", "SPIN END SLIDER", 25, 502, 120, 25, OnVisualizationWndSpinEndSlider},
    {GV_GUI_STATIC, "STATIC13", "var", 2, 489, -1, -1},
    {GV_GUI_SLIDER, "SPINVARSLIDER", "SPIN VAR SLIDER", 25, 484, 120, 25, OnVisualizationWndSpinVarSlider},
    {GV_GUI_STATIC, "STATIC14", kSeparator, 1, 477, -1, -1},
    {GV_GUI_STATIC, "STATIC15", "ALPHA", 5, 462, -1, -1},
    {GV_GUI_EDITBOX, "ALPHAMAXEDIT", "1.0", 115, 463, 30, 15, nullptr, 1},
    {GV_GUI_STATIC, "STATIC16", "max", 94, 467, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC17", "val", 96, 460, -1, -1, nullptr, 0, kSmallText},
    {GV_GUI_STATIC, "STATIC18", "beg", 2, 445, -1, -1},
    {GV_GUI_SLIDER, "ALPHASTARTSLIDER", "ALPHA START SLIDER", 25, 440, 120, 25, OnVisualizationWndAlphaStartSlider},
    {GV_GUI_STATIC, "STATIC19", "end", 2, 427, -1, -1},
    {GV_GUI_SLIDER, "ALPHAENDSLIDER", "ALPHA END SLIDER", 25, 422, 120, 25, OnVisualizationWndAlphaEndSlider},
    {GV_GUI_STATIC, "STATIC20", "var", 2, 409, -1, -1},
    {GV_GUI_SLIDER, "ALPHAVARSLIDER", "ALPHA VAR SLIDER", 25, 404, 120, 25, OnVisualizationWndAlphaVarSlider},
    {GV_GUI_STATIC, "STATIC21", kSeparator, 1, 397, -1, -1},
    {GV_GUI_STATIC, "STATIC22", "COLOR", 5, 382, -1, -1},
    {GV_GUI_STATIC, "STATIC23", "start", 110, 380, -1, -1},
    {GV_GUI_SLIDER, "STARTCOLORR", "START COLOR R SLIDER", 30, 360, 90, 25, OnVisualizationWndStartColorRSlider},
    {GV_GUI_EDITBOX, "STARTCOLORREDIT", "255", 115, 365, 30, 15, OnVisualizationWndStartColorREdit},
    {GV_GUI_SLIDER, "STARTCOLORG", "START COLOR G SLIDER", 30, 342, 90, 25, OnVisualizationWndStartColorGSlider},
    {GV_GUI_EDITBOX, "STARTCOLORGEDIT", "255", 115, 347, 30, 15, OnVisualizationWndStartColorGEdit},
    {GV_GUI_SLIDER, "STARTCOLORB", "START COLOR B SLIDER", 30, 324, 90, 25, OnVisualizationWndStartColorBSlider},
    {GV_GUI_EDITBOX, "STARTCOLORBEDIT", "255", 115, 329, 30, 15, OnVisualizationWndStartColorBEdit},
    {GV_GUI_STATIC, "STATIC24", "end", 118, 312, -1, -1},
    {GV_GUI_SLIDER, "ENDCOLORR", "END COLOR R SLIDER", 30, 292, 90, 25, OnVisualizationWndEndColorRSlider},
    {GV_GUI_EDITBOX, "ENDCOLORREDIT", "255", 115, 297, 30, 15, OnVisualizationWndEndColorREdit},
    {GV_GUI_SLIDER, "ENDCOLORG", "END COLOR G SLIDER", 30, 274, 90, 25, OnVisualizationWndEndColorGSlider},
    {GV_GUI_EDITBOX, "ENDCOLORGEDIT", "255", 115, 279, 30, 15, OnVisualizationWndEndColorGEdit},
    {GV_GUI_SLIDER, "ENDCOLORB", "END COLOR B SLIDER", 30, 256, 90, 25, OnVisualizationWndEndColorBSlider},
    {GV_GUI_EDITBOX, "ENDCOLORBEDIT", "255", 115, 261, 30, 15, OnVisualizationWndEndColorBEdit},
    {GV_GUI_STATIC, "STATIC25", "beg var", 2, 240, -1, -1},
    {GV_GUI_SLIDER, "BEGCOLORVARSLIDER", "BEG COLOR VAR SLIDER", 55, 235, 90, 25, nullptr, 1},
    {GV_GUI_STATIC, "STATIC26", "end var", 2, 222, -1, -1},
    {GV_GUI_SLIDER, "ENDCOLORVARSLIDER", "BEG COLOR VAR SLIDER", 55, 217, 90, 25, nullptr, 1},
};

// Created after the colour bar. The label numbers go on from STATIC26 in kControls, so that the
// tags stay unique within the window.
const GVEditorControl kTextureControls[] = {
    {GV_GUI_STATIC, "STATIC27", kSeparator, 1, 210, -1, -1},
    {GV_GUI_STATIC, "STATIC28", "TEXTURE", 45, 197, -1, -1},
    {GV_GUI_LISTBOX, "TEXTURESLIST", "TEXTURES LIST", 5, 85, 140, 110, OnVisualizationWndTexturesList},
    {GV_GUI_BUTTON, "UPDATELIST", "UPDATE LIST", 5, 62, 140, 18, OnVisualizationWndUpdateList},
    {GV_GUI_STATIC, "STATIC29", "PREVIEW:", 5, 25, -1, -1},
};

using TripleGetter = void (GVParticleEmitter::*)(float*, float*, float*) const;
using TripleSetter = void (GVParticleEmitter::*)(float, float, float);
using ColorGetter = void (GVParticleEmitter::*)(uint8_t*, uint8_t*, uint8_t*, int*) const;
using ColorSetter = void (GVParticleEmitter::*)(uint8_t, uint8_t, uint8_t, int);

// The begin colour (top of the bar) or the end colour (bottom), with the
// controls of its three channels.
struct ColorBlock
{
    // Get and Set must be the pair for the same colour, because SetChannel writes back the
    // channels and the variance it has just read.
    ColorGetter Get;
    ColorSetter Set;
    // Pointer to the bar's field for this colour, which lets the same code paint either end of the
    // bar.
    GVColor GVColorBox::*BarColor;
    // Indexed by channel in the order the getter returns them: 0 red, 1 green, 2 blue. Edits uses
    // the same order, so a slider and its edit share an index.
    const char* Sliders[3];
    const char* Edits[3];
    // Filled by FillColor but never read back.
    const char* VarianceSlider;
};

// The begin colour goes into the bar's ColorTo and the end colour into ColorFrom. The two look
// crossed, but that is what puts the begin colour at the top.
const ColorBlock kBegin = {&GVParticleEmitter::GetBeginColor,
                           &GVParticleEmitter::SetBeginColor,
                           &GVColorBox::ColorTo,
                           {VISUAL_ID("STARTCOLORR"), VISUAL_ID("STARTCOLORG"), VISUAL_ID("STARTCOLORB")},
                           {VISUAL_ID("STARTCOLORREDIT"), VISUAL_ID("STARTCOLORGEDIT"), VISUAL_ID("STARTCOLORBEDIT")},
                           VISUAL_ID("BEGCOLORVARSLIDER")};
const ColorBlock kEnd = {&GVParticleEmitter::GetEndColor,
                         &GVParticleEmitter::SetEndColor,
                         &GVColorBox::ColorFrom,
                         {VISUAL_ID("ENDCOLORR"), VISUAL_ID("ENDCOLORG"), VISUAL_ID("ENDCOLORB")},
                         {VISUAL_ID("ENDCOLORREDIT"), VISUAL_ID("ENDCOLORGEDIT"), VISUAL_ID("ENDCOLORBEDIT")},
                         VISUAL_ID("ENDCOLORVARSLIDER")};

// Looked up afresh on each call, so no pointer to the bar is kept. The result is null while the
// window isn't built, and callers must test it.
GVColorBox* ColorBar()
{
    return dynamic_cast<GVColorBox*>(GVFindWindow(VISUAL_ID("COLORBAR")));
}

// As with the pairs of the movement window, the emitter takes the three values together: all are
// read, one is replaced and all are written back. With a size of 4, 12 and 1, moving the end
// slider to 20 sets 4, 20 and 1. The index is 0 for start, 1 for end and 2 for variance.
int OnTripleSlider(const char* sliderId, TripleGetter get, TripleSetter set, int index)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter || !GVFindSlider(sliderId))
        return 1;
    float triple[3];
    (emitter->*get)(&triple[0], &triple[1], &triple[2]);
    triple[index] = GVSliderValue(sliderId);
    (emitter->*set)(triple[0], triple[1], triple[2]);
    return 1;
}

// Writes a new channel value into the emitter and the colour bar.
void SetChannel(GVParticleEmitter* emitter, const ColorBlock& block, int channel, uint8_t value)
{
    uint8_t rgb[3];
    // Read so that it can be handed back unchanged: the setter takes it along with the channels.
    int variance = 0;
    (emitter->*block.Get)(&rgb[0], &rgb[1], &rgb[2], &variance);
    rgb[channel] = value;
    // The bar is optional here; without it the emitter still gets the colour. The bar is painted
    // with full alpha, since the emitter keeps its alpha apart from its colours.
    if (GVColorBox* bar = ColorBar())
        bar->*block.BarColor = GVColor(rgb[0], rgb[1], rgb[2], 255);
    (emitter->*block.Set)(rgb[0], rgb[1], rgb[2], variance);
}

// Counterpart of OnColorEdit: the slider is the source, and the edit is brought into line with it.
int OnColorSlider(const ColorBlock& block, int channel)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter || !GVFindSlider(block.Sliders[channel]))
        return 1;
    // Truncated, then the low byte: inside the slider's range, the whole part.
    const float value = GVSliderValue(block.Sliders[channel]);
    // The range is tested before the casts, because converting a float that doesn't fit is
    // undefined. 200.9 gives 200, and anything outside the range, such as 256 or -1, gives 0.
    const uint8_t byte = static_cast<uint8_t>(static_cast<int>(value >= 0.0f && value < 256.0f ? value : 0.0f));
    SetChannel(emitter, block, channel, byte);
    GVSetCaption(block.Edits[channel], GVFormat("%d", byte));
    return 1;
}

int OnColorEdit(const ColorBlock& block, int channel)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter)
        return 1;
    const long long n = GVParseInt(GVCaptionOf(block.Edits[channel]));
    // Tested before the cast to a byte, which would turn 256 into 0. A refused number leaves the
    // emitter, the bar and the slider alone, while the edit keeps what was typed.
    if (n < 0 || n > 255)
        return 1;
    SetChannel(emitter, block, channel, static_cast<uint8_t>(n));
    // Moves the slider to the typed value, so that both controls of the channel agree.
    GVSetSliderValue(block.Sliders[channel], static_cast<float>(n));
    return 1;
}

// The three sliders share one maximum, so the variance is drawn to the same scale as the start and
// end values.
void FillTriple(const GVParticleEmitter& emitter, TripleGetter get, float max, const char* start, const char* end,
                const char* variance)
{
    float triple[3];
    (emitter.*get)(&triple[0], &triple[1], &triple[2]);
    GVSetSlider(start, max, triple[0]);
    GVSetSlider(end, max, triple[1]);
    GVSetSlider(variance, max, triple[2]);
}

void FillColor(const GVParticleEmitter& emitter, const ColorBlock& block)
{
    uint8_t rgb[3];
    int variance = 0;
    (emitter.*block.Get)(&rgb[0], &rgb[1], &rgb[2], &variance);
    // The bar is set here as well as in SetChannel, so that it follows when another emitter is
    // selected and not just when a channel is edited.
    if (GVColorBox* bar = ColorBar())
        bar->*block.BarColor = GVColor(rgb[0], rgb[1], rgb[2], 255);
    for (int channel = 0; channel < 3; ++channel)
    {
        GVSetSlider(block.Sliders[channel], 255.0f, static_cast<float>(rgb[channel]));
        GVSetCaption(block.Edits[channel], GVFormat("%d", rgb[channel]));
    }
    // The variance uses the same scale of 255 as the channels.
    GVSetSlider(block.VarianceSlider, 255.0f, static_cast<float>(variance));
}
}

void GVParticleEditor::CreateVisualizationWindow()
{
    const GVEngineSettings* settings = GetEngineSettings();
    // Used when there are no settings. At 1024 by 768 the window stands at 869, 103 and ends at
    // 1019, 763, which leaves a margin of 5 at the right and top edges.
    const int width = settings ? settings->Width : 1024;
    const int height = settings ? settings->Height : 768;
    GVGUIWindow* window =
        GVCreateEditorWindow("PSEDITOR_VISUALIZATIONEWND", "VISUALIZATION", width - 155, height - 665, 150, 660);
    // The colour bar needs the window as its parent, so nothing is built without it.
    if (!window)
        return;
    GVCreateEditorControls(window, kControls);
    // The bar is a class of its own and is attached by hand, since the other controls come from
    // tables. It covers x from 7 to 27, just left of the colour sliders at 30.
    auto* bar = new GVColorBox;
    // Once attached, the bar is left to the GUI and must not be deleted here. If attaching fails
    // it still belongs to this method, which deletes it; the window then works without a bar,
    // because ColorBar returns null.
    if (GetGUIManager()->AttachWindow(VISUAL_ID("COLORBAR"), "COLOR BAR", 7, 262, 20, 116, window, 0, bar))
        bar->Horizontal = 0;
    else
        delete bar;
    GVCreateEditorControls(window, kTextureControls);
}

void GVParticleEditor::FillVisualizationWindow()
{
    // Without an emitter the method stops here, and the texture folder isn't read.
    GVParticleEmitter* emitter = ShowForSelection("PSEDITOR_VISUALIZATIONEWND");
    if (!emitter)
        return;
    // Spin is for display: its sliders have callbacks but are disabled at each fill.
    for (const char* id : {VISUAL_ID("SPINSTARTSLIDER"), VISUAL_ID("SPINENDSLIDER"), VISUAL_ID("SPINVARSLIDER")})
        GVSetEnabled(id, 0);

    float size[3];
    emitter->GetSize(&size[0], &size[1], &size[2]);
    // The range comes from the start and end sizes alone: 8 and 30 give 60, and the variance
    // slider runs to 60 too. A maximum typed by the designer is replaced here at the next fill.
    const float range = GVDoubledRange(size[0], size[1]);
    GVSetCaption(VISUAL_ID("SIZEMAXEDIT"), GVFormat("%2.0f", range));
    FillTriple(*emitter, &GVParticleEmitter::GetSize, range, VISUAL_ID("SIZESTARTSLIDER"), VISUAL_ID("SIZEENDSLIDER"),
               VISUAL_ID("SIZEVARSLIDER"));
    GVSetCaption(VISUAL_ID("SPINMAXEDIT"), GVFormat("%2.0f", 360.0f));
    FillTriple(*emitter, &GVParticleEmitter::GetSpin, 360.0f, VISUAL_ID("SPINSTARTSLIDER"), VISUAL_ID("SPINENDSLIDER"),
               VISUAL_ID("SPINVARSLIDER"));
    // Alpha runs from 0 to 1. Its max edit isn't written here and keeps the 1.0 from the table.
    FillTriple(*emitter, &GVParticleEmitter::GetAlpha, 1.0f, VISUAL_ID("ALPHASTARTSLIDER"),
               VISUAL_ID("ALPHAENDSLIDER"), VISUAL_ID("ALPHAVARSLIDER"));
    FillColor(*emitter, kBegin);
    FillColor(*emitter, kEnd);
    // Called as a plain function, which is why it must not rely on its arguments. It rebuilds the
    // texture list and selects this emitter's texture, so each fill also loads the textures again.
    OnVisualizationWndUpdateList(nullptr, 0, 0);
}

int OnVisualizationWndSizeRange(GVGUIWindow*, int, int)
{
    if (!GVParticleEditor::GetSelectedEmitter())
        return 1;
    const long long n = GVParseInt(GVCaptionOf(VISUAL_ID("SIZEMAXEDIT")));
    // Both bounds are accepted, so 5 and 1000 work while 4 is ignored and the sliders keep their
    // maximum.
    if (n < 5 || n > 1000)
        return 1;
    // Just the sliders' maximum changes here; the emitter's sizes are not written.
    for (const char* id : {VISUAL_ID("SIZESTARTSLIDER"), VISUAL_ID("SIZEENDSLIDER"), VISUAL_ID("SIZEVARSLIDER")})
        GVSetSliderMax(id, static_cast<float>(n));
    return 1;
}

// Defines one callback. The kind is pasted onto Get and Set, so Size gives GetSize and SetSize,
// and the two can't drift apart. The tag must be a string literal, because VISUAL_ID joins it to
// the window id.
#define TRIPLE_SLIDER(name, tag, kind, index)                                                                        \
    int name(GVGUIWindow*, int, int)                                                                                 \
    {                                                                                                                \
        return OnTripleSlider(VISUAL_ID(tag), &GVParticleEmitter::Get##kind, &GVParticleEmitter::Set##kind, index);  \
    }

// The names must match those used in kControls. The index follows the order of the getter's
// outputs: 0 start, 1 end, 2 variance.
TRIPLE_SLIDER(OnVisualizationWndSizeStartSlider, "SIZESTARTSLIDER", Size, 0)
TRIPLE_SLIDER(OnVisualizationWndSizeEndSlider, "SIZEENDSLIDER", Size, 1)
TRIPLE_SLIDER(OnVisualizationWndSizeVarSlider, "SIZEVARSLIDER", Size, 2)
TRIPLE_SLIDER(OnVisualizationWndSpinStartSlider, "SPINSTARTSLIDER", Spin, 0)
TRIPLE_SLIDER(OnVisualizationWndSpinEndSlider, "SPINENDSLIDER", Spin, 1)
TRIPLE_SLIDER(OnVisualizationWndSpinVarSlider, "SPINVARSLIDER", Spin, 2)
TRIPLE_SLIDER(OnVisualizationWndAlphaStartSlider, "ALPHASTARTSLIDER", Alpha, 0)
TRIPLE_SLIDER(OnVisualizationWndAlphaEndSlider, "ALPHAENDSLIDER", Alpha, 1)
TRIPLE_SLIDER(OnVisualizationWndAlphaVarSlider, "ALPHAVARSLIDER", Alpha, 2)

#define COLOR_CALLBACKS(prefix, block, channel)                                                                      \
    int prefix##Slider(GVGUIWindow*, int, int) { return OnColorSlider(block, channel); }                             \
    int prefix##Edit(GVGUIWindow*, int, int) { return OnColorEdit(block, channel); }

COLOR_CALLBACKS(OnVisualizationWndStartColorR, kBegin, 0)
COLOR_CALLBACKS(OnVisualizationWndStartColorG, kBegin, 1)
COLOR_CALLBACKS(OnVisualizationWndStartColorB, kBegin, 2)
COLOR_CALLBACKS(OnVisualizationWndEndColorR, kEnd, 0)
COLOR_CALLBACKS(OnVisualizationWndEndColorG, kEnd, 1)
COLOR_CALLBACKS(OnVisualizationWndEndColorB, kEnd, 2)

int OnVisualizationWndUpdateList(GVGUIWindow*, int, int)
{
    // The list marks the emitter's texture, so without a selected emitter nothing is loaded and
    // the list stays as it is.
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    if (!emitter)
        return 1;
    GVParticleManager* manager = GetParticleManager();
    // Loaded before the list is built, so that the rows below include whatever this call has
    // added.
    manager->LoadTextures("Data\\ps");
    GVGUIListBox* list = GVFindList(VISUAL_ID("TEXTURESLIST"));
    if (!list)
        return 1;
    const GVString texture = emitter->GetTexture();
    // Emptied first, or each update would add every name again.
    list->Clear();
    for (const auto& entry : manager->Textures())
    {
        // The row's text is the texture's key in the manager, which OnVisualizationWndTexturesList
        // later passes to the emitter as the texture name.
        list->AddItem(entry.first);
        // The row just added is the last one, so its index is the count less one: the third
        // texture is row 2. If the emitter's texture isn't among the manager's, for example the
        // NO_TEXTURE_! of a new emitter, no row is selected here.
        if (entry.first == texture)
            list->SetSelected(list->GetItemCount() - 1);
    }
    return 1;
}

int OnVisualizationWndTexturesList(GVGUIWindow*, int, int)
{
    GVParticleEmitter* emitter = GVParticleEditor::GetSelectedEmitter();
    GVGUIListBox* list = GVFindList(VISUAL_ID("TEXTURESLIST"));
    // An empty list has no row to read, so the emitter keeps the texture name it has.
    if (emitter && list && list->GetItemCount() > 0)
        emitter->SetTexture(list->GetItem(list->GetSelected()));
    return 1;
}
