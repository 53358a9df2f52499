#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVImageCodecTGA.h"
#include "engine/media/GVParticleManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tools/particle_editor/GVParticleEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GVGUIWindow;
class GVParticleEmitter;
class GVParticleSystem;

// A 32-bit Targa picture of the size, every pixel (r, g, b, a).
std::string MakeTga(int width, int height, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255);

// The particle editor on fakes: a recording render system, a scripted input,
// a 1024 x 768 window and a temporary working folder holding "Data" with the
// editor's font picture and, in "Data/ps", the particle textures b.tga, c.tga
// and d.tga. The editor is made, installed as g_ParticleEditor and
// initialised by Start (so a test can change the folder first).
class PsEditorTest : public ::testing::Test
{
protected:
    PsEditorTest();
    ~PsEditorTest() override;

    void Start();
    // One editor frame: queued input, particles, drawing.
    void Frame();

    // Input through the GUI manager, as the player gives it.
    void MoveTo(int x, int y);
    void Click();
    void ClickAt(int x, int y) { MoveTo(x, y); Click(); }
    // Points at the control's middle and clicks it.
    void ClickControl(const std::string& id);
    // Presses and releases each character's key with the cursor over the control.
    void TypeInto(const std::string& id, const std::string& text);
    void Backspaces(const std::string& id, int count);
    // Drags a slider's knob to the given x inside the slider.
    void DragSlider(const std::string& id, int x);

    // Controls and model.
    GVGUIWindow* Window(const std::string& id);
    std::string Caption(const std::string& id);
    bool Visible(const std::string& id);
    bool Checked(const std::string& id);
    float SliderValue(const std::string& id);
    float SliderMax(const std::string& id);
    std::vector<std::string> ListRows(const std::string& id);
    int ListSelected(const std::string& id);
    GVParticleSystem* System();
    GVParticleEmitter* Emitter(size_t index);
    size_t EmitterCount();
    // Types the effect name into the name edit (replacing what is there).
    void SetEffectName(const std::string& name);
    std::string ReadEffect(const std::string& name) const { return directory.ReadFile("Data/ps/" + name); }

    TempWorkingDirectory directory;
    ServiceOverride services;
    GVEngineSettings settings;
    RecordingRenderSystem render;
    GVFontManager fonts;
    GVGUIManager gui;
    ScriptedInput input;
    GVFilesManager files;
    GVImageCodecManager codecs;
    GVImageCodecTGA tga;
    GVParticleManager particles;
    GVParticleEditor* editor = nullptr;

private:
    void Process() { gui.ProcessInput(1); }
    void Key(unsigned char scanCode);
    int m_SavedMode = 0;
};
