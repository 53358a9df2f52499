#include "platform/window/GVSDLDisplayDriver.h"

#include "platform/window/GVSDLWindow.h"

#include <SDL.h>

std::vector<GVDisplayMode> GVSDLDisplayDriver::EnumerateModes()
{
    std::vector<GVDisplayMode> modes;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        GVDisplayMode entry;
        entry.Width = mode.w;
        entry.Height = mode.h;
        // SDL counts the padding byte of 32-bit formats out (24); the engine
        // counts storage bits as the desktop settings do.
        entry.BitsPerPixel = static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8;
        // 0 is SDL's "unknown"; such displays (virtual ones among them) run at
        // the usual rate, and dropping them would leave no mode at all.
        entry.RefreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        modes.push_back(entry);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

bool GVSDLDisplayDriver::ApplyMode(const GVDisplayMode& mode)
{
    SDL_Window* window = GVGetSDLWindow();
    if (!window)
        return false;
    SDL_DisplayMode wanted{};
    wanted.w = mode.Width;
    wanted.h = mode.Height;
    wanted.refresh_rate = mode.RefreshRate;
    m_Applied = SDL_SetWindowDisplayMode(window, &wanted) == 0 &&
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    return m_Applied;
}

void GVSDLDisplayDriver::RestoreDesktopMode()
{
    // Only a mode this driver switched to: a window that covers the display
    // in its own mode stays full screen.
    if (!m_Applied)
        return;
    m_Applied = false;
    if (SDL_Window* window = GVGetSDLWindow())
        SDL_SetWindowFullscreen(window, 0);
}

void GVSDLDisplayDriver::ShowCursor(int show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
