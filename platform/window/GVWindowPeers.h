#pragma once

// The parties the window procedure tells about activation and size changes
// besides the game (AppSetActive): the sound manager and the render system.
// Each call skips a party that is not there.
void GVWindowPauseSound();
void GVWindowResumeSound();
void GVWindowResizeRenderSystem();
