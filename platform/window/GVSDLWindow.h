#pragma once

struct SDL_Window;

// The SDL window the render systems draw into. The application window sets it
// when it is created and clears it when it is destroyed; tests of a render
// system set their own.
SDL_Window* GVGetSDLWindow();
void GVSetSDLWindow(SDL_Window* window);
