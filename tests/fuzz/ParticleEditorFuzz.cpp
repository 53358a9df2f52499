// Reads arbitrary bytes as a particle-effect file loaded by the particle
// editor's LOAD; each of its first emitters is selected, which fills the three
// emitter windows' sliders from it, and the editor draws one frame. Nothing
// may crash or overflow; every slider reads back within its range and draws
// its knob inside its own rectangle, whatever the file holds; and showing the
// effect changes nothing in it.
#include "engine/core/GVAppHooks.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVImageCodecTGA.h"
#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVFontManager.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzWorkingFolder.h"
#include "tools/particle_editor/GVEditorControls.h"
#include "tools/particle_editor/GVParticleEditor.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
constexpr size_t kLargestInput = 1u << 16;
// Emitters selected and drawn, so that one input stays quick.
constexpr int kEmittersShown = 3;

bool InRange(GVGUISlider& slider)
{
    const float value = slider.GetValue();
    const float low = std::fmin(slider.GetMin(), slider.GetMax());
    const float high = std::fmax(slider.GetMin(), slider.GetMax());
    if (std::isnan(low))
        return value == 0.0f;
    return value >= low && value <= high;
}

// Knobs were drawn; every one (a circle of radius 7; only sliders draw
// circles) lies on the middle line of a visible slider and inside its
// rectangle; and every slider reads within its range.
void CheckSliders(const RecordingRenderSystem& render, GVGUIManager& gui)
{
    if (render.CountOf(GV_RS_DRAW_CIRCLE) == 0)
        std::abort();
    for (const RecordingRenderSystem::Call& circle : render.CallsOf(GV_RS_DRAW_CIRCLE))
    {
        bool inside = false;
        for (GVGUIWindow* window : gui.GetChildWindows())
        {
            auto* slider = dynamic_cast<GVGUISlider*>(window);
            if (!slider || !slider->IsVisible())
                continue;
            const GVPoint at = slider->GetScreenPos(nullptr);
            // Compared without arithmetic on what was drawn, which may be anything.
            inside = inside || (circle.Ints[1] == at.y + slider->Height() / 2 && circle.Ints[0] >= at.x + 7 &&
                                circle.Ints[0] <= at.x + slider->Width() - 7);
        }
        if (circle.Ints[2] != 7 || !inside)
            std::abort();
    }
    for (GVGUIWindow* window : gui.GetChildWindows())
        if (auto* slider = dynamic_cast<GVGUISlider*>(window); slider && !InRange(*slider))
            std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size > kLargestInput)
        return 0;
    folder.Clean({"Data/ps"});
    folder.Write("Data/ps/fuzz", data, size);
    FuzzInFolder inside(folder);

    FuzzScreen screen;
    GVFontManager fonts;
    GVImageCodecManager codecs;
    GVImageCodecTGA tga;
    codecs.RegisterCodec(&tga);
    GVParticleManager particles;
    ServiceOverride services(&fonts, &codecs, &particles);

    const int previousMode = g_ParticleEditorMode;
    g_ParticleEditorMode = 1;
    {
        GVParticleEditor editor;
        g_ParticleEditor = &editor;
        editor.Init();
        GVSetCaption("PSEDITOR_MAINWND_NAMEEDIT", "fuzz");
        if (OnMainWndLoad(nullptr, 0, 0))
        {
            GVParticleSystem* system = GVParticleEditor::GetCurrentSystem();
            GVGUIListBox* list = GVFindList("PSEDITOR_MAINWND_EMITLIST");
            if (!system || !list)
                std::abort();
            const std::string before = GVParticleEffectFile::Write(*system);
            const int shown = std::min(list->GetItemCount(), kEmittersShown);
            for (int row = 0; row < shown; ++row)
            {
                // The designer's click on the row: its callback fills the windows.
                list->SetSelected(row);
                screen.render.ClearCalls();
                editor.Render();
                CheckSliders(screen.render, screen.gui);
            }
            if (GVParticleEffectFile::Write(*system) != before)
                std::abort();
        }
        editor.Shutdown();
        g_ParticleEditor = nullptr;
    }
    screen.gui.Release();
    fonts.Release();
    particles.Clear();
    g_ParticleEditorMode = previousMode;
    return 0;
}
