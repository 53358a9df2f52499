#pragma once

// The parties the window procedure tells about activation and size changes:
// the sound manager, the game world (when it exists) and the render system.
// Each call skips a party that is not there.
void GVWindowPauseSound();
void GVWindowResumeSound();
void GVWindowTellWorld(int active);
void GVWindowResizeRenderSystem();
