#pragma once

#include "engine/core/GVObject.h"

struct GVEngineSettings;

// The application window with its message loop. Release destroys the window
// and restores the desktop display mode when it was changed.
class GVIWindow : public GVObject
{
public:
    // Reads caption, width, height and the full-screen flag from the address of
    // the settings' Caption field. Nonzero on success; logs its own error.
    virtual int Create(const char* const* captionField, GVEngineSettings* settings) = 0;
    // Runs until the quit flag is set: one waiting message per turn while active,
    // a frame (AppFrame) when none waits; blocks while inactive.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    // Shows the window and makes it the active, foreground window.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual int IsActive() = 0;
    virtual void SetActive(int active) = 0;
    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
};
