#pragma once

#include "platform/window/GVIDisplayDriver.h"

// The display modes of SDL's first display; switching puts the application
// window (GVGetSDLWindow) full screen in the mode.
class GVSDLDisplayDriver final : public GVIDisplayDriver
{
public:
    std::vector<GVDisplayMode> EnumerateModes() override;
    bool ApplyMode(const GVDisplayMode& mode) override;
    void RestoreDesktopMode() override;
    void ShowCursor(int show) override;
};
