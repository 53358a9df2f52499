#pragma once

#include "engine/core/GVIWindow.h"
#include "platform/window/GVSDLWindowDeleter.h"

union SDL_Event;

// The program's one top-level window on SDL2 and the owner of the main loop.
// SDL has a single event queue: the loop takes one event per turn while the
// application is active and runs a frame when none waits, and blocks while it
// is inactive. Window events take the window procedure's cases (size changes,
// focus, close); keyboard and mouse events go to the input devices' buffers
// through the event sink. The window publishes its SDL handle for the render
// systems (GVSetSDLWindow) while it exists.
class GVWindow final : public GVIWindow
{
public:
    GVWindow();
    ~GVWindow() override;

    // Destroys the window (a still focused window is deactivated first, as a
    // destroyed window loses the focus) and restores the desktop mode when full
    // screen was asked for.
    void Release() override;
    void Dump() override {}

    // Caption from the field, size and full-screen flag from the settings, which
    // the window then keeps equal to the live client size. The window is made
    // hidden at the screen's top-left corner; with OpenGL it can take a GL context.
    // Full screen on a display without a mode of that size (the display-mode
    // list tells), which the size fits, the window covers the display instead
    // and the settings keep the size asked for: the renderers show the picture
    // at the window's centre (CoversTheDisplay tells).
    // A size that cannot be made is tried once more at the settings' default
    // size, windowed (WindowAtDefault tells). Fails when SDL, unasked, takes a
    // video driver that shows nothing and still does after the display wait.
    int Create(const char* const* captionField, GVEngineSettings* settings) override;
    void Run() override;
    void Quit() override;
    void Show() override;
    void Hide() override;
    int IsActive() override;
    void SetActive(int active) override;
    void OnActivate() override;
    void OnDeactivate() override;

    SDL_Window* GetHandle() const { return m_Window.get(); }
    bool CoversTheDisplay() const { return m_CoversDisplay; }
    int IsQuitting() const { return m_Quit; }

    // How long Create waits for a display that does not answer yet (2 s
    // unless a test shortens it).
    static void SetDisplayWait(unsigned milliseconds);

    // The window procedure: one event as the loop takes it.
    void HandleEvent(const SDL_Event& event);

private:
    void OnSize(int width, int height);
    // OnSize with the size the window reports now: creation, restoring and
    // maximising tell no size of their own.
    void OnLiveSize();
    void Activate();
    void Deactivate(bool minimise);
    void StopVideo();

    int m_Active = 0;
    int m_Quit = 0;
    GVSDLWindowPtr m_Window;
    GVEngineSettings* m_Settings = nullptr;
    // Whether the activation effects are in force, so that a focus event SDL
    // repeats (Show activates at once, a window manager reports it again) does
    // not pause or resume twice.
    bool m_Focused = false;
    bool m_VideoStarted = false;
    bool m_CoversDisplay = false;

    static unsigned s_DisplayWaitMs;
};
