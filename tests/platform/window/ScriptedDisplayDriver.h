#pragma once

#include "platform/window/GVIDisplayDriver.h"

#include <string>
#include <vector>

// A display that offers a fixed mode list and records what it is asked to do.
class ScriptedDisplayDriver final : public GVIDisplayDriver
{
public:
    std::vector<GVDisplayMode> EnumerateModes() override { return offered; }
    bool ApplyMode(const GVDisplayMode& mode) override
    {
        calls.push_back("apply " + std::to_string(mode.Width) + "x" + std::to_string(mode.Height) + "x" +
                        std::to_string(mode.BitsPerPixel) + " " + std::to_string(mode.RefreshRate));
        return accept;
    }
    void RestoreDesktopMode() override { calls.push_back("restore"); }
    void ShowCursor(int show) override { calls.push_back(show ? "cursor on" : "cursor off"); }

    std::vector<GVDisplayMode> offered;
    std::vector<std::string> calls;
    bool accept = true;
};
