/*
 * Turns the engine's colour, depth and stencil settings into SDL's global OpenGL attributes, which
 * apply to windows and contexts made afterwards, not to existing ones.
 */
#include "platform/window/GVSDLPixelFormat.h"

#include "engine/core/GVEngineSettings.h"

#include <SDL.h>

bool GVSetSDLPixelFormat(const GVEngineSettings& settings)
{
    // 16-bit colour is 5-6-5; anything else gets eight bits a channel.
    const bool sixteen = settings.BitsPerPixel == 16;
    const int red = sixteen ? 5 : 8;
    const int green = sixteen ? 6 : 8;
    const int blue = sixteen ? 5 : 8;
    bool ok = true;
    // The call stands left of && ok, so after one refusal the remaining attributes are still set.
    ok = SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0 && ok;
    // SDL takes these sizes as minimums, so the buffer it gives may hold more bits.
    ok = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.DepthBits) == 0 && ok;
    ok = SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.StencilBits) == 0 && ok;
    return ok;
}
