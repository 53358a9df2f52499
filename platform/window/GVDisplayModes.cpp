/*
 * Keeps a filtered list of the display's modes and passes mode switches and cursor changes on to a
 * driver. The list is built once, in the constructor; lookups go through Entry, which matches size
 * and depth and ignores the refresh rate. Switching also depends on the engine settings, read anew
 * at each call.
 */
#include "platform/window/GVDisplayModes.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "platform/window/GVIDisplayDriver.h"

namespace
{
bool SameShape(const GVDisplayMode& a, const GVDisplayMode& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.BitsPerPixel == b.BitsPerPixel;
}
}

GVDisplayModes::GVDisplayModes(GVIDisplayDriver* driver) : m_Driver(driver)
{
    if (!m_Driver)
        return;
    std::vector<GVDisplayMode> usable;
    for (const GVDisplayMode& mode : m_Driver->EnumerateModes())
    {
        if (mode.BitsPerPixel >= 16 && mode.RefreshRate >= 60 && mode.Width >= 640 && mode.Height >= 480)
            usable.push_back(mode);
    }
    // Collapse each width, height and depth into its first position with the
    // highest refresh rate offered for it.
    for (size_t i = 0; i < usable.size(); ++i)
    {
        bool seen = false;
        for (GVDisplayMode& kept : m_Modes)
        {
            if (SameShape(kept, usable[i]))
            {
                // Modes of 800x600x32 at 60, 85 and then 75 Hz leave one entry, in the place of
                // the first, at 85 Hz.
                if (usable[i].RefreshRate > kept.RefreshRate)
                    kept.RefreshRate = usable[i].RefreshRate;
                seen = true;
                break;
            }
        }
        if (!seen)
            m_Modes.push_back(usable[i]);
    }
}

GVDisplayModes::~GVDisplayModes() = default;

// Empties the list but keeps the driver: SetDisplayMode then finds no entry and does nothing,
// while RestoreDesktopMode and ShowCursor still work.
void GVDisplayModes::Release()
{
    m_Modes.clear();
    m_Modes.shrink_to_fit();
}

// The pointer returned points into m_Modes and is good only until Release or destruction.
const GVDisplayMode* GVDisplayModes::Entry(int width, int height, int bpp) const
{
    const GVDisplayMode wanted{width, height, bpp, 0};
    for (const GVDisplayMode& mode : m_Modes)
    {
        if (SameShape(mode, wanted))
            return &mode;
    }
    return nullptr;
}

int GVDisplayModes::FindDisplayMode(int width, int height, int bpp) const
{
    return Entry(width, height, bpp) ? 1 : 0;
}

// Without settings the answer is no, so the screen is left alone.
bool GVDisplayModes::SwitchesModes()
{
    const GVEngineSettings* settings = GetEngineSettings();
    return settings && settings->RenderClassId == GV_CLASS_RENDER_GL && settings->FullScreen;
}

void GVDisplayModes::SetDisplayMode(int width, int height, int bpp)
{
    if (!m_Driver || !SwitchesModes())
        return;
    const GVDisplayMode* mode = Entry(width, height, bpp);
    if (!mode)
        return;
    // Both texts take the same four values, so one log call serves either outcome.
    const char* format = m_Driver->ApplyMode(*mode) ? "SetDisplayMode(%dx%dx%d %dHz) - Ok"
                                                    : "SetDisplayMode(%dx%dx%d %dHz) - Failed";
    GetLog()->Message(format, mode->Width, mode->Height, mode->BitsPerPixel, mode->RefreshRate);
}

void GVDisplayModes::RestoreDesktopMode()
{
    if (m_Driver && SwitchesModes())
        m_Driver->RestoreDesktopMode();
}

void GVDisplayModes::ShowCursor(int show)
{
    if (m_Driver)
        m_Driver->ShowCursor(show);
}
