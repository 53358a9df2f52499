#pragma once

#include <memory>

struct SDL_Window;

// Destroys an SDL window; with GVSDLWindowPtr the window goes with its owner
// on every path. SDL's video must still be started when it runs.
struct GVSDLWindowDeleter
{
    void operator()(SDL_Window* window) const;
};

using GVSDLWindowPtr = std::unique_ptr<SDL_Window, GVSDLWindowDeleter>;
