#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The services the GUI needs, all fakes: a recording render system, a font
// "FONT_TEST" whose glyphs are all 8 sheet pixels wide (a text of n characters
// at height 16 measures 10 n - 2), a scripted input, an 800 x 600 window and a
// sound manager whose backend records the samples played.
class GuiTest : public ::testing::Test
{
protected:
    GuiTest();
    ~GuiTest() override;

    // Runs the queued events through the manager.
    void Process() { gui.ProcessInput(1); }
    // Puts the cursor at (x, y) by queued moves from where it is.
    void MoveTo(int x, int y);
    void Click(int button = 1);
    // Samples played, by file name.
    std::vector<std::string> PlayedFiles() const;
    // Texts drawn since the last ClearCalls, in order.
    std::vector<std::string> DrawnTexts() const;

    ServiceOverride services;
    GVEngineSettings settings;
    RecordingRenderSystem render;
    GVFontManager fonts;
    GVGUIManager gui;
    ScriptedInput input;
    FakeSoundBackend* soundBackend = nullptr;
    GVSoundManager* sound = nullptr;
};
