/*
 * Ends a window through SDL; unique_ptr skips the call for null.
 */
#include "platform/window/GVSDLWindowDeleter.h"

#include <SDL.h>

void GVSDLWindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
