#pragma once

#include "engine/core/GVString.h"

class GVEngineCore;
class GVIRenderSystem;
struct GVEngineSettings;

// The four hooks through which the engine runs the application, and the flags
// the engine reads. The application layer defines them (the game, or the
// particle editor chosen by the game's hooks); tests supply their own.

// Creates the game world, reads the options, fills the settings and applies
// the command line. Called once before any window exists.
void AppConfigure(GVEngineCore* core, GVEngineSettings* settings, GVString commandLine);
// Called once after the default render states are set.
void AppInit(GVEngineCore* core);
// One frame; always 1 (a 0 ends the loop).
int AppFrame(GVEngineCore* core, GVIRenderSystem* renderSystem);
// Called once after the loop ends.
void AppShutdown();

// Nonzero when the program runs as the particle editor; set by AppConfigure.
extern int g_ParticleEditorMode;

// The two things the engine asks or tells the game between the hooks.
// The game's current screen (1 is the main menu, where key presses go to the
// topmost window); -1 while no game world exists.
int AppGetScreenState();
// The window was activated (nonzero) or deactivated (0); ignored while no game
// world exists.
void AppSetActive(int active);
