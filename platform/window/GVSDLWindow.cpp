#include "platform/window/GVSDLWindow.h"

namespace
{
SDL_Window* g_SDLWindow = nullptr;
}

SDL_Window* GVGetSDLWindow() { return g_SDLWindow; }
void GVSetSDLWindow(SDL_Window* window) { g_SDLWindow = window; }
