/*
 * Holds the shared window and event sink pointers and owns neither, so whoever sets one must clear
 * it before its object goes.
 */
#include "platform/window/GVSDLWindow.h"

#include "platform/window/GVSDLEventSink.h"

namespace
{
SDL_Window* g_SDLWindow = nullptr;
GVISDLEventSink* g_SDLEventSink = nullptr;
}

SDL_Window* GVGetSDLWindow() { return g_SDLWindow; }
void GVSetSDLWindow(SDL_Window* window) { g_SDLWindow = window; }

GVISDLEventSink* GVGetSDLEventSink() { return g_SDLEventSink; }
void GVSetSDLEventSink(GVISDLEventSink* sink) { g_SDLEventSink = sink; }
