/*
 * Passes the context to SDL for deletion; unique_ptr skips the call when null.
 */
#include "platform/render_gl/GVGLContextDeleter.h"

#include <SDL.h>

void GVGLContextDeleter::operator()(void* context) const
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}
