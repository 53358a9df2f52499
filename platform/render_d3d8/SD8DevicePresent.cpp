#include "platform/render_d3d8/SD8Device.h"

#include <SDL.h>

// The frame's way to the window: the hand-over of the recorded draws to the
// raster workers, and the present that shows a frame once it is drawn.

SD8Result SD8Device::Present(const SD8Rect*, const SD8Rect*, SDL_Window* window, const void*)
{
    if (++m_PresentsDropped < m_PresentsDrawn)
    {
        // Not a frame to draw (SetPresentsDrawn): its draws go unseen unless
        // someone looks before the next scene (ShowLastPresent).
        m_Dropped.swap(m_Commands);
        m_DroppedCount = m_CommandCount;
        m_DroppedKept = true;
        m_CommandCount = 0;
        return SD8_OK;
    }
    m_PresentsDropped = 0;
    m_DroppedKept = false;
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
    const bool bordersDrawn = copyFirst && DrawBorders(surface);
    StartJob(m_Drawing.data(), m_CommandCount, copyFirst ? surface : nullptr);
    m_CommandCount = 0;
    if (copyFirst)
    {
        m_Frame.WaitForCopy();
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        m_FramePending = false;
        if (!UpdateWindow(m_PendingWindow, surface, bordersDrawn))
            result = SD8ERR_INVALIDCALL;
    }
    m_FramePending = true;
    m_PendingWindow = window;
    return result;
}

void SD8Device::StartJob(const SD8Command* commands, size_t count, SDL_Surface* window)
{
    uint8_t* picture = nullptr;
    if (window != nullptr)
    {
        const SDL_Rect place = PictureIn(window);
        picture = static_cast<uint8_t*>(window->pixels) + static_cast<ptrdiff_t>(place.y) * window->pitch +
                  static_cast<ptrdiff_t>(place.x) * 4;
    }
    m_Frame.Start(SD8FrameTarget{m_BackBuffer.data(), m_Width, m_Height, m_Width}, commands, static_cast<int>(count),
                  picture, window != nullptr ? window->pitch : 0);
}

SDL_Rect SD8Device::PictureIn(const SDL_Surface* surface) const
{
    if (m_Parameters.Windowed)
        return SDL_Rect{0, 0, surface->w, surface->h};
    return SDL_Rect{(surface->w - m_Width) / 2, (surface->h - m_Height) / 2, m_Width, m_Height};
}

bool SD8Device::CopiesDirectly(const SDL_Surface* surface) const
{
    // The window's alpha byte, if any, is unused.
    const uint32_t format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    if (m_Parameters.Windowed)
        return surface->w == m_Width && surface->h == m_Height;
    return surface->w >= m_Width && surface->h >= m_Height;
}

bool SD8Device::DrawBorders(SDL_Surface* surface)
{
    const SDL_Rect picture = PictureIn(surface);
    if (m_Parameters.Windowed || (picture.x <= 0 && picture.y <= 0 && picture.w >= surface->w &&
                                  picture.h >= surface->h))
        return false;
    // Black once for each window surface: nothing else draws there.
    if (surface == m_BorderedSurface && surface->w == m_BorderedWidth && surface->h == m_BorderedHeight)
        return false;
    const int right = picture.x + picture.w;
    const int bottom = picture.y + picture.h;
    const SDL_Rect borders[4] = {
        {0, 0, surface->w, picture.y},
        {0, bottom, surface->w, surface->h - bottom},
        {0, picture.y, picture.x, picture.h},
        {right, picture.y, surface->w - right, picture.h},
    };
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& border : borders)
        if (border.w > 0 && border.h > 0)
            SDL_FillRect(surface, &border, black);
    m_BorderedSurface = surface;
    m_BorderedWidth = surface->w;
    m_BorderedHeight = surface->h;
    return true;
}

bool SD8Device::UpdateWindow(SDL_Window* window, const SDL_Surface* surface, bool whole)
{
    if (whole || m_Parameters.Windowed)
        return SDL_UpdateWindowSurface(window) == 0;
    // Only the picture changes between frames; its black surround stays.
    SDL_Rect picture = PictureIn(surface);
    const SDL_Rect all{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&picture, &all, &picture))
        return true;
    return SDL_UpdateWindowSurfaceRects(window, &picture, 1) == 0;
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
    bool bordersDrawn = false;
    if (CopiesDirectly(surface))
    {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        bordersDrawn = DrawBorders(surface);
        StartJob(nullptr, 0, surface);
        m_Frame.WaitForCopy();
        m_Frame.Wait();
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    else if (!m_Parameters.Windowed)
    {
        // Converted into its place at the window's centre (the blit cuts what
        // a window smaller than the picture cannot hold).
        bordersDrawn = DrawBorders(surface);
        SDL_Rect place = PictureIn(surface);
        result = SDL_BlitSurface(m_BackSurface, nullptr, surface, &place);
    }
    else if (surface->w == m_Width && surface->h == m_Height)
        result = SDL_BlitSurface(m_BackSurface, nullptr, surface, nullptr);
    else
        // A window of another size than the back buffer gets it stretched, as
        // a copy swap into a resized window would.
        result = SDL_BlitScaled(m_BackSurface, nullptr, surface, nullptr);
    if (result != 0 || !UpdateWindow(window, surface, bordersDrawn))
        return SD8ERR_INVALIDCALL;
    return SD8_OK;
}

void SD8Device::ShowLastPresent()
{
    if (m_DroppedKept && m_CommandCount == 0)
    {
        m_Commands.swap(m_Dropped);
        m_CommandCount = m_DroppedCount;
        DrawNextPresent();
        Present(nullptr, nullptr, nullptr, nullptr);
    }
    Flush();
}

void SD8Device::Flush()
{
    // A texture about to change or go, or a new scene: the draws of a
    // dropped present may no longer be drawn as they were.
    m_DroppedKept = false;
    m_Frame.Wait();
    ShowPendingFrame();
    if (m_CommandCount == 0)
        return;
    StartJob(m_Commands.data(), m_CommandCount, nullptr);
    m_Frame.Wait();
    m_CommandCount = 0;
}
