#pragma once

#include "platform/window/GVDisplayMode.h"

#include <vector>

// What the display-mode list needs of the operating system: the modes it
// offers, switching the screen into one and back, and the system cursor.
// The SDL driver is the real one; tests supply a scripted list.
class GVIDisplayDriver
{
public:
    virtual ~GVIDisplayDriver() = default;

    // Every mode the display offers, in the order the system reports them.
    virtual std::vector<GVDisplayMode> EnumerateModes() = 0;
    // Puts the application window full screen in the mode; false when refused.
    virtual bool ApplyMode(const GVDisplayMode& mode) = 0;
    virtual void RestoreDesktopMode() = 0;
    virtual void ShowCursor(int show) = 0;
};
