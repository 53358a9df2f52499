#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"

// What a target that opens windows and draws them needs: the settings of a
// 1024 x 768 window, the recording render system, the scripted input, a real
// GUI manager and files manager, installed behind their accessors while it
// lives. A target installs any other service it needs with an override of its
// own, inside this one.
struct FuzzScreen
{
    FuzzScreen()
    {
        settings.Width = 1024;
        settings.Height = 768;
        services.Set(&settings, &render, &input, &gui, &files);
    }

    GVEngineSettings settings;
    RecordingRenderSystem render;
    ScriptedInput input;
    GVGUIManager gui;
    GVFilesManager files;
    // Last: the table is put back before the services go.
    ServiceOverride services;
};
