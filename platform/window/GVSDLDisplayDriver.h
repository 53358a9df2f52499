#pragma once

#include "platform/window/GVIDisplayDriver.h"

// The display modes of SDL's first display; switching puts the application
// window (GVGetSDLWindow) full screen in the mode, and restoring takes it out
// of the mode it was put in.
class GVSDLDisplayDriver final : public GVIDisplayDriver
{
public:
    std::vector<GVDisplayMode> EnumerateModes() override;
    bool ApplyMode(const GVDisplayMode& mode) override;
    void RestoreDesktopMode() override;
    void ShowCursor(int show) override;

private:
    bool m_Applied = false;
};
