#pragma once

#include <memory>

// Deletes an SDL OpenGL context; with GVGLContextPtr the context goes with its
// owner on every path. SDL_GLContext is a plain void*, hence the void pointee.
// Whatever must happen around the deletion (making no context current, the
// order against the window) stays the owner's to do before it lets go.
struct GVGLContextDeleter
{
    void operator()(void* context) const;
};

using GVGLContextPtr = std::unique_ptr<void, GVGLContextDeleter>;
