#include "platform/render_d3d8/SD8Device.h"

#include <SDL.h>

// The frame's way to the window: the hand-over of the recorded draws to the
// raster workers, and the present that shows a frame once it is drawn.

SD8Result SD8Device::Present(const SD8Rect*, const SD8Rect*, SDL_Window* window, const void*)
{
    if (window == nullptr)
        window = Window();
    if (!m_Overlapped || window == nullptr || (!m_Parameters.Windowed && (m_Lost || WindowAway())))
    {
        Flush();
        return ShowBackBuffer(window);
    }
    m_Frame.Wait();
    SD8Result result = SD8_OK;
    // The frame presented before goes to the window while the workers draw
    // this one over it: each band is copied before it is drawn into.
    SDL_Surface* surface = m_FramePending ? SDL_GetWindowSurface(m_PendingWindow) : nullptr;
    const bool copyFirst = surface != nullptr && CopiesDirectly(surface);
    if (m_FramePending && !copyFirst)
        result = ShowPendingFrame(); // converted or stretched on this thread, before the workers start
    m_Drawing.swap(m_Commands);
    if (copyFirst && SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    StartJob(m_Drawing.data(), m_CommandCount, copyFirst ? surface : nullptr);
    m_CommandCount = 0;
    if (copyFirst)
    {
        m_Frame.WaitForCopy();
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        m_FramePending = false;
        if (SDL_UpdateWindowSurface(m_PendingWindow) != 0)
            result = SD8ERR_INVALIDCALL;
    }
    m_FramePending = true;
    m_PendingWindow = window;
    return result;
}

void SD8Device::StartJob(const SD8Command* commands, size_t count, SDL_Surface* window)
{
    m_Frame.Start(SD8FrameTarget{m_BackBuffer.data(), m_Width, m_Height, m_Width}, commands, static_cast<int>(count),
                  window != nullptr ? static_cast<uint8_t*>(window->pixels) : nullptr,
                  window != nullptr ? window->pitch : 0);
}

bool SD8Device::CopiesDirectly(const SDL_Surface* surface) const
{
    // The window's alpha byte, if any, is unused.
    const uint32_t format = surface->format->format;
    return surface->w == m_Width && surface->h == m_Height &&
           (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
}

SD8Result SD8Device::ShowPendingFrame()
{
    if (!m_FramePending)
        return SD8_OK;
    m_FramePending = false;
    return ShowBackBuffer(m_PendingWindow);
}

void SD8Device::ShowIfReady()
{
    if (m_FramePending && m_Frame.Over())
    {
        m_Frame.Wait();
        ShowPendingFrame();
    }
}


SD8Result SD8Device::ShowBackBuffer(SDL_Window* window)
{
    if (!m_Parameters.Windowed && (m_Lost || WindowAway()))
    {
        m_Lost = true;
        return SD8ERR_DEVICELOST;
    }
    if (window == nullptr || m_BackSurface == nullptr)
        return SD8ERR_INVALIDCALL;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return SD8ERR_INVALIDCALL;
    int result = 0;
    if (CopiesDirectly(surface))
    {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        StartJob(nullptr, 0, surface);
        m_Frame.WaitForCopy();
        m_Frame.Wait();
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    else if (surface->w == m_Width && surface->h == m_Height)
        result = SDL_BlitSurface(m_BackSurface, nullptr, surface, nullptr);
    else
        // A window of another size than the back buffer gets it stretched, as
        // a copy swap into a resized window would.
        result = SDL_BlitScaled(m_BackSurface, nullptr, surface, nullptr);
    if (result != 0 || SDL_UpdateWindowSurface(window) != 0)
        return SD8ERR_INVALIDCALL;
    return SD8_OK;
}

void SD8Device::Flush()
{
    m_Frame.Wait();
    ShowPendingFrame();
    if (m_CommandCount == 0)
        return;
    StartJob(m_Commands.data(), m_CommandCount, nullptr);
    m_Frame.Wait();
    m_CommandCount = 0;
}
