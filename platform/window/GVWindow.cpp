#include "platform/window/GVWindow.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "platform/window/GVDisplayModes.h"
#include "platform/window/GVSDLEventSink.h"
#include "platform/window/GVSDLPixelFormat.h"
#include "platform/window/GVSDLWindow.h"
#include "platform/window/GVWindowCreator.h"
#include "platform/window/GVWindowPeers.h"

#include <SDL.h>

GVObject* GVCreateWindow() { return new GVWindow(); }

unsigned GVWindow::s_DisplayWaitMs = 2000;

void GVWindow::SetDisplayWait(unsigned milliseconds) { s_DisplayWaitMs = milliseconds; }

GVWindow::GVWindow() = default;

GVWindow::~GVWindow() { GVWindow::Release(); }

void GVWindow::Release()
{
    if (!m_Window)
        return;
    if (m_Focused)
        Deactivate(false);
    if (GVGetSDLWindow() == m_Window.get())
        GVSetSDLWindow(nullptr);
    m_Window.reset();
    m_CoversDisplay = false;
    if (m_Settings && m_Settings->FullScreen && GetDisplayModes())
        GetDisplayModes()->RestoreDesktopMode();
    StopVideo();
}

namespace
{
constexpr unsigned kDisplayPollMs = 100;

// SDL falls back on these when the display cannot be reached (an X server not
// ready yet): the program would run with no window and no error.
bool ShowsNothing(const char* driver)
{
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// A driver the user named is what they want, also a headless one (tests do so).
bool UserChoseVideoDriver()
{
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}

// SDL's video, asked again every poll for up to waitMs while the display
// refuses it; false after the failure is logged.
bool StartVideo(unsigned waitMs)
{
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (unsigned waited = 0; started != 0 && waited < waitMs; waited += kDisplayPollMs)
    {
        SDL_Delay(kDisplayPollMs);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started == 0)
        return true;
    GetLog()->Error("RegisterClassEx failed.");
    GetLog()->Message("SDL video: %s", SDL_GetError());
    return false;
}

// Full screen on a display that has no mode of the game's size, which the
// game fits: neither renderer switches the display then, so the window covers
// it as it is (the display's place and size in *display) and the renderers
// show the picture at the window's centre.
bool WindowCoversTheDisplay(const GVEngineSettings& settings, SDL_Rect* display)
{
    const GVDisplayModes* modes = GetDisplayModes();
    if (!settings.FullScreen || !modes)
        return false;
    // The depth each renderer's switch asks for: OpenGL the settings' own,
    // a full-screen Direct3D 8 device X8R8G8B8 whatever they say.
    const int depth = settings.RenderClassId == GV_CLASS_RENDER_GL ? settings.BitsPerPixel : 32;
    if (modes->FindDisplayMode(settings.Width, settings.Height, depth))
        return false;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || settings.Width > bounds.w || settings.Height > bounds.h)
        return false;
    *display = bounds;
    return true;
}

Uint32 WindowFlags(const GVEngineSettings& settings, bool coversTheDisplay)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (settings.RenderClassId == GV_CLASS_RENDER_GL)
        flags |= SDL_WINDOW_OPENGL;
    if (!settings.FullScreen)
        flags |= SDL_WINDOW_RESIZABLE;
    else
        // OpenGL switches the mode when activated, a full-screen Direct3D 8
        // device when it is made; each only to a mode of the window's size.
        flags |= SDL_WINDOW_BORDERLESS;
    if (coversTheDisplay)
        // A window manager keeps it over its panels; the window is made at
        // the display's place and size too, where there is none.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}
}

int GVWindow::Create(const char* const* captionField, GVEngineSettings* settings)
{
    m_Settings = settings;
    // A display server under load can refuse a connection for a moment: it is
    // asked again for as long as one that has only just started.
    if (!StartVideo(s_DisplayWaitMs))
        return 0;
    m_VideoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The display may only be coming up (a virtual server just started): it
    // is asked again for a moment before the start gives up.
    if (ShowsNothing(driver) && !UserChoseVideoDriver() && s_DisplayWaitMs > 0)
        GetLog()->Message("SDL video: the display does not answer yet (SDL chose its %s driver); waiting up to %u ms "
                          "for it.",
                          driver, s_DisplayWaitMs);
    for (unsigned waited = 0; waited < s_DisplayWaitMs && ShowsNothing(driver) && !UserChoseVideoDriver();
         waited += kDisplayPollMs)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_VideoStarted = false;
        SDL_Delay(kDisplayPollMs);
        if (!StartVideo(0))
            return 0;
        m_VideoStarted = true;
        driver = SDL_GetCurrentVideoDriver();
    }
    if (ShowsNothing(driver) && !UserChoseVideoDriver())
    {
        GetLog()->Error("No display could be reached: SDL chose its %s video driver, which shows no window. "
                        "Set SDL_VIDEODRIVER=%s to run without a display.",
                        driver, driver);
        StopVideo();
        return 0;
    }

    if (settings->RenderClassId == GV_CLASS_RENDER_GL)
        GVSetSDLPixelFormat(*settings);
    const char* caption = captionField && *captionField ? *captionField : "";
    SDL_Rect place{0, 0, settings->Width, settings->Height};
    m_CoversDisplay = WindowCoversTheDisplay(*settings, &place);
    m_Window.reset(
        SDL_CreateWindow(caption, place.x, place.y, place.w, place.h, WindowFlags(*settings, m_CoversDisplay)));
    if (!m_Window)
    {
        m_CoversDisplay = false;
        GetLog()->Error("CreateWindowEx failed.");
        GetLog()->Message("SDL window: %s", SDL_GetError());
        // A size no display takes would end every start the same way: the
        // default size, windowed, gives the player a game to mend it from.
        const bool asDefault = settings->Width == settings->DefaultWidth &&
                               settings->Height == settings->DefaultHeight && !settings->FullScreen;
        if (settings->DefaultWidth > 0 && settings->DefaultHeight > 0 && !asDefault)
        {
            GetLog()->Warning("The window can't be made at %d x %d%s; trying %d x %d, windowed.", settings->Width,
                              settings->Height, settings->FullScreen ? ", full screen" : "", settings->DefaultWidth,
                              settings->DefaultHeight);
            settings->Width = settings->DefaultWidth;
            settings->Height = settings->DefaultHeight;
            settings->FullScreen = 0;
            m_Window.reset(
                SDL_CreateWindow(caption, 0, 0, settings->Width, settings->Height, WindowFlags(*settings, false)));
            if (!m_Window)
            {
                GetLog()->Error("CreateWindowEx failed.");
                GetLog()->Message("SDL window: %s", SDL_GetError());
            }
            settings->WindowAtDefault = m_Window ? 1 : 0;
        }
    }
    if (!m_Window)
    {
        StopVideo();
        return 0;
    }
    GVSetSDLWindow(m_Window.get());
    SDL_DisableScreenSaver();

    // The first size, as a newly created window reports it.
    OnLiveSize();
    return 1;
}

void GVWindow::StopVideo()
{
    if (!m_VideoStarted)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_VideoStarted = false;
}

void GVWindow::Run()
{
    m_Quit = 0;
    GetLog()->Message("-------------------------- engine started --------------------------");
    while (!m_Quit)
    {
        SDL_Event event;
        if (m_Active)
        {
            if (SDL_PollEvent(&event))
                HandleEvent(event);
            else if (!AppFrame(GetEngineCore(), GetRenderSystem()))
                m_Quit = 1;
        }
        else if (SDL_WaitEvent(&event))
        {
            HandleEvent(event);
        }
        else
        {
            // The queue itself failed; do not spin while waiting for it.
            SDL_Delay(10);
        }
    }
    GetLog()->Message("------------------------- engine shutdown -------------------------");
}

void GVWindow::Quit() { m_Quit = 1; }

void GVWindow::Show()
{
    if (!m_Window)
        return;
    SDL_ShowWindow(m_Window.get());
    SDL_RaiseWindow(m_Window.get());
    // Showing activates the window at once; the focus event may come late or,
    // without a window manager, never.
    Activate();
}

void GVWindow::Hide()
{
    if (m_Window)
        SDL_HideWindow(m_Window.get());
}

int GVWindow::IsActive() { return m_Active; }

void GVWindow::SetActive(int active) { m_Active = active; }

void GVWindow::OnActivate()
{
    if (GetDisplayModes() && m_Settings)
        GetDisplayModes()->SetDisplayMode(m_Settings->Width, m_Settings->Height, m_Settings->BitsPerPixel);
}

void GVWindow::OnDeactivate()
{
    if (GetDisplayModes())
        GetDisplayModes()->RestoreDesktopMode();
}

void GVWindow::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            OnSize(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetActive(0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            OnLiveSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Activate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Deactivate(true);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Quit();
            break;
        default:
            break;
        }
        break;
    case SDL_QUIT:
        // The system asks the program to end (a signal, the session closing):
        // the same as closing the window, so the shutdown hook still runs.
        Quit();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        if (GVISDLEventSink* sink = GVGetSDLEventSink())
            sink->OnSDLEvent(event);
        break;
    default:
        break;
    }
}

void GVWindow::OnSize(int width, int height)
{
    SetActive(1);
    // A window that covers the display keeps the game at the size asked for,
    // at its centre.
    if (m_Settings && !m_CoversDisplay)
    {
        m_Settings->Width = width;
        m_Settings->Height = height;
    }
    GVWindowResizeRenderSystem();
}

void GVWindow::OnLiveSize()
{
    if (!m_Window)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_Window.get(), &width, &height);
    OnSize(width, height);
}

void GVWindow::Activate()
{
    if (m_Focused)
        return;
    m_Focused = true;
    SetActive(1);
    GVWindowResumeSound();
    AppSetActive(1);
    if (GVISDLEventSink* sink = GVGetSDLEventSink())
        sink->OnFocusChange(1);
    if (m_Window)
        SDL_RestoreWindow(m_Window.get());
    OnActivate();
}

void GVWindow::Deactivate(bool minimise)
{
    if (!m_Focused)
        return;
    m_Focused = false;
    SetActive(0);
    GVWindowPauseSound();
    AppSetActive(0);
    if (GVISDLEventSink* sink = GVGetSDLEventSink())
        sink->OnFocusChange(0);
    if (minimise && m_Window)
        SDL_MinimizeWindow(m_Window.get());
    OnDeactivate();
}
