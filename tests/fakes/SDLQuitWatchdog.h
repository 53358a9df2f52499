#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <thread>

// Pushes SDL_QUIT once the given time has passed, so that a message loop that
// never ends fails its test instead of hanging it. Stops when destroyed.
class SDLQuitWatchdog
{
public:
    explicit SDLQuitWatchdog(int timeoutMs)
        : m_Thread([this, timeoutMs] {
              for (int i = 0; i < timeoutMs / 10 && !m_Stop; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (!m_Stop)
              {
                  m_Fired = true;
                  SDL_Event quit{};
                  quit.type = SDL_QUIT;
                  SDL_PushEvent(&quit);
              }
          })
    {
    }
    ~SDLQuitWatchdog()
    {
        m_Stop = true;
        m_Thread.join();
    }
    SDLQuitWatchdog(const SDLQuitWatchdog&) = delete;
    SDLQuitWatchdog& operator=(const SDLQuitWatchdog&) = delete;

    bool Fired() const { return m_Fired; }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Fired{false};
    std::thread m_Thread;
};
