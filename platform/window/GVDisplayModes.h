#pragma once

#include "engine/core/GVObject.h"
#include "platform/window/GVDisplayMode.h"

#include <vector>

class GVIDisplayDriver;

// The display's usable full-screen modes: one entry per width, height and
// depth of at least 640 x 480 x 16 at 60 Hz or more, carrying the highest
// refresh rate offered, in the order the system first reports each. It also
// switches the screen into a mode and back, which only OpenGL in full screen
// needs (Direct3D 8 switches with its own device), and hides the system cursor.
class GVDisplayModes : public GVObject
{
public:
    // Enumerates through the driver at once; without a driver the list stays
    // empty and nothing is ever switched. The driver must outlive the object.
    explicit GVDisplayModes(GVIDisplayDriver* driver = nullptr);
    ~GVDisplayModes() override;

    void Release() override;
    void Dump() override {}

    // 1 when an entry has exactly that width, height and depth.
    int FindDisplayMode(int width, int height, int bpp) const;
    // Only for OpenGL in full screen: applies the first matching entry and
    // logs the outcome; no entry, no action and no log line.
    void SetDisplayMode(int width, int height, int bpp);
    // Only for OpenGL in full screen.
    void RestoreDesktopMode();
    void ShowCursor(int show);

    const std::vector<GVDisplayMode>& GetModes() const { return m_Modes; }

private:
    static bool SwitchesModes();
    // The entry of exactly that width, height and depth, or null.
    const GVDisplayMode* Entry(int width, int height, int bpp) const;

    GVIDisplayDriver* m_Driver;
    std::vector<GVDisplayMode> m_Modes;
};
