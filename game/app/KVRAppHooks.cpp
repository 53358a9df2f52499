// The application hooks: they choose between the game and the particle
// editor, make and destroy the game world and read the options.
#include "engine/core/GVAppHooks.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRCommandLine.h"
#include "game/app/KVRGameWorld.h"
#include "tools/particle_editor/GVParticleEditor.h"

#include <filesystem>
#include <system_error>

namespace
{
// Whether the window is asked for at the size and mode of the options file,
// not at one the command line gave for this run.
bool g_WindowFromOptions = false;
}

void AppConfigure(GVEngineCore*, GVEngineSettings* settings, GVString commandLine)
{
    g_World = new KVRGameWorld;
    // The options record still holds its defaults: the window's second try.
    settings->DefaultWidth = g_World->screenWidth;
    settings->DefaultHeight = g_World->screenHeight;
    settings->WindowAtDefault = 0;
    // A missing file is made with the defaults; one that is there but does
    // not read (a folder in its place) is left as it is, its line logged once.
    std::error_code error;
    if (!g_World->Options_Load("options.ini") && !std::filesystem::exists("options.ini", error))
        g_World->Options_Save("options.ini");

    settings->Caption = "Kelvara";
    settings->Width = g_World->screenWidth;
    settings->Height = g_World->screenHeight;
    settings->FullScreen = g_World->fullScreen;
    settings->RenderClassId = g_World->renderClassId;
    settings->BitsPerPixel = g_World->bitsPerPixel;
    settings->DepthBits = 24;
    settings->StencilBits = 0;
    settings->FieldOfView = 60.0f;
    settings->ZNear = 0.1f;
    settings->ZFar = 50.0f;
    settings->ExclusiveMouse = 1;

    KVRApplyCommandLine(commandLine, settings);
    g_WindowFromOptions = settings->Width == g_World->screenWidth && settings->Height == g_World->screenHeight &&
                          settings->FullScreen == g_World->fullScreen;
}

namespace
{
// The stored window could not be made and the start went on at the default
// size: the file gets that size, or every later start would fail the same way
// first. A size from the command line was never stored and is left alone.
void StoreTheWindowThatStarted()
{
    const GVEngineSettings* settings = GetEngineSettings();
    if (!g_World || !settings || !settings->WindowAtDefault || !g_WindowFromOptions)
        return;
    g_World->screenWidth = settings->DefaultWidth;
    g_World->screenHeight = settings->DefaultHeight;
    g_World->fullScreen = 0;
    if (g_World->Options_Save("options.ini"))
        GetLog()->Warning("options.ini now holds the window the game started with: %d x %d, windowed.",
                          settings->DefaultWidth, settings->DefaultHeight);
}
}

void AppInit(GVEngineCore*)
{
    GetLog()->Info("%s", "Kelvara v1.0");
    StoreTheWindowThatStarted();
    if (g_ParticleEditorMode)
    {
        g_ParticleEditor = new GVParticleEditor;
        g_ParticleEditor->Init();
    }
    else if (g_World)
        g_World->Startup();
}

int AppFrame(GVEngineCore*, GVIRenderSystem*)
{
    if (g_ParticleEditorMode)
    {
        if (g_ParticleEditor)
        {
            g_ParticleEditor->Update();
            g_ParticleEditor->Render();
        }
    }
    else if (g_World)
    {
        g_World->Update();
        g_World->Render();
    }
    return 1;
}

void AppShutdown()
{
    if (g_ParticleEditorMode && g_ParticleEditor)
    {
        g_ParticleEditor->Shutdown();
        delete g_ParticleEditor;
        g_ParticleEditor = nullptr;
    }
    if (!g_World)
        return;
    // Closed during a game that stood in for a saved one: the saved one is
    // what the file keeps. Closed during an editing game: the record from
    // before the editing is, saved game and all.
    g_World->Game_PutBackKeptSave();
    g_World->Editor_RestoreProfile();
    if (!g_ParticleEditorMode && g_World->currentProfile != -1 && !g_World->Profiles_Save("profiles.dat"))
        GetLog()->Error("The profiles could not be saved at quit: what was played since the last save is not "
                        "kept.");
    // The last chance for a high score whose writes have failed so far.
    if (!g_World->Scores_SaveAgain())
        GetLog()->Error("The high scores could not be saved at quit: the scores the file lacks are not kept.");
    // The editor made the world too (for the options) and never started it;
    // it is released here as well, so nothing of it outlives the hooks.
    g_World->Release();
    delete g_World;
    g_World = nullptr;
}
