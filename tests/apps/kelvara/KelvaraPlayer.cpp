#include "tests/apps/kelvara/KelvaraPlayer.h"

#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/window/GVWindow.h"
#include "tests/apps/kelvara/KelvaraRun.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/SDLQuitWatchdog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
FakeClock* g_Clock = nullptr;

void PushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

SDL_Window* WindowHandle()
{
    auto* window = dynamic_cast<GVWindow*>(GetWindow());
    return window ? window->GetHandle() : nullptr;
}

// The software renderer's device, when the game draws through it.
SD8Device* SoftwareDevice()
{
    auto* render = dynamic_cast<GVD3D8RenderSystem*>(GetRenderSystem());
    return render ? render->GetDevice() : nullptr;
}

// The window shows the frame the game presented last, drawn now if it was
// not, rather than the one before it, which a frame still on its way leaves.
void ShowLastFrame()
{
    if (SD8Device* device = SoftwareDevice())
        device->ShowLastPresent();
}

// The game's screen and the ids of the windows that show, children after
// their parents.
std::string ShownNow()
{
    std::string shown = std::to_string(g_World ? g_World->screenState : -1);
    const std::function<void(GVGUIWindow&)> add = [&shown, &add](GVGUIWindow& window) {
        if (!window.IsVisible())
            return;
        shown += " " + window.GetName();
        if (std::vector<GVGUIWindow*>* children = window.GetChildren())
            for (GVGUIWindow* child : *children)
                add(*child);
    };
    if (GVGUIManager* gui = GetGUIManager())
        for (GVGUIWindow* window : gui->GetTopLevelWindows())
            add(*window);
    return shown;
}

// Reads one pixel of a surface the caller has locked.
uint32_t SurfacePixel(SDL_Surface* surface, int column, int row)
{
    const auto* line = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch;
    const int bytes = surface->format->BytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(line[column * bytes + i]) << (8 * i);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
}

int KelvaraPlayer::Play(const std::string& commandLine, Script script)
{
    m_ScriptTurn = m_Ended = m_ScriptDone = m_ClosedByPlayer = false;
    m_FramesAfterScript = 0;
    m_FrameMs = 40;
    m_Shown.clear();
    FakeClock clock(100000);
    g_Clock = &clock;
    // Each sitting draws the random numbers a fresh program would: the
    // generator seeds itself from this clock, not from where the last
    // sitting in this process left it.
    GVMath::EngineGeneratorUnseed();
    std::thread player([this, &script] { RunScript(script); });
    int result = 0;
    {
        // Generous: a sanitizer build on two busy cores plays many times slower.
        SDLQuitWatchdog watchdog(m_RealTimeLimitMs);
        result = RunKelvara(commandLine, nullptr, [this] { OnFrame(); });
        if (watchdog.Fired())
            m_ClosedByPlayer = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Ended = true;
    }
    m_Turn.notify_all();
    player.join();
    g_Clock = nullptr;
    // A quit pushed after the loop had ended would end the next run at once.
    SDL_FlushEvent(SDL_QUIT);
    return result;
}

void KelvaraPlayer::RunScript(const Script& script)
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Turn.wait(lock, [this] { return m_ScriptTurn || m_Ended; });
        if (m_Ended)
            return;
    }
    script(*this);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ScriptDone = true;
        m_ScriptTurn = false;
    }
    m_Turn.notify_all();
}

void KelvaraPlayer::OnFrame()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_DrawnOneIn > 1)
        WatchWhatIsSeen();
    if (m_FrameWatch)
        m_FrameWatch();
    if (g_Clock)
        g_Clock->AdvanceMs(m_FrameMs);
    if (m_ScriptDone)
    {
        // The script gave up (or forgot to quit): close the window rather
        // than leave the run to the watchdog.
        if (++m_FramesAfterScript == 50)
        {
            m_ClosedByPlayer = true;
            PushQuit();
        }
        return;
    }
    // A wait of the script is watched here, on the loop's thread, at the
    // moment the script would look: the turn goes over only when it ends, so
    // the threads do not trade places every frame.
    if (m_Skip > 0 && --m_Skip > 0)
        return;
    if (m_Until)
    {
        if ((*m_Until)())
            m_UntilMet = true;
        else if (--m_UntilFrames > 0)
            return;
        m_Until = nullptr;
    }
    m_ScriptTurn = true;
    m_Turn.notify_all();
    m_Turn.wait(lock, [this] { return !m_ScriptTurn; });
}

void KelvaraPlayer::WatchWhatIsSeen()
{
    SD8Device* device = SoftwareDevice();
    if (!device)
        return;
    if (m_Shown.empty())
        device->SetPresentsDrawn(m_DrawnOneIn);
    std::string now = ShownNow();
    if (now != m_Shown)
    {
        m_Shown = std::move(now);
        device->DrawNextPresent();
    }
}

bool KelvaraPlayer::NextFrame()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Ended)
        return false;
    m_ScriptTurn = false;
    m_Turn.notify_all();
    m_Turn.wait(lock, [this] { return m_ScriptTurn || m_Ended; });
    return !m_Ended;
}

bool KelvaraPlayer::Ended()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ended;
}

bool KelvaraPlayer::Frames(int count)
{
    if (count <= 0)
        return !Ended();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Skip = count;
    }
    return NextFrame();
}

bool KelvaraPlayer::WaitUntil(const std::function<bool()>& done, float seconds)
{
    if (done())
        return true;
    // As many frames as fit in the seconds, and the one that passes them.
    // A stopped clock (0 ms a frame) counts the seconds as if at 1 ms a frame.
    const float frameSeconds = static_cast<float>(std::max<uint32_t>(m_FrameMs, 1)) * 0.001f;
    int frames = 1;
    for (float waited = frameSeconds; waited <= seconds; waited += frameSeconds)
        ++frames;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Until = &done;
        m_UntilFrames = frames;
        m_UntilMet = false;
    }
    const bool running = NextFrame();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Until = nullptr;
    return running && m_UntilMet;
}

bool KelvaraPlayer::WaitForEnd(float seconds)
{
    float waited = 0.0f;
    while (NextFrame())
    {
        waited += static_cast<float>(m_FrameMs) * 0.001f;
        if (waited > seconds)
            return false;
    }
    return true;
}

bool KelvaraPlayer::Push(const SDL_Event& event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    // The loop hands the event to the devices before the next frame, whose
    // update takes it; the GUI and the screen act on it later in that frame,
    // so the outcome is in place one frame on. A run that ends on it (QUIT,
    // YES) has still taken it.
    if (!NextFrame())
        return false;
    NextFrame();
    return true;
}

bool KelvaraPlayer::PushTogether(const SDL_Event& first, const SDL_Event& second)
{
    SDL_Event copy = first;
    SDL_PushEvent(&copy);
    copy = second;
    SDL_PushEvent(&copy);
    // The loop takes every queued event before it runs the next frame; what
    // a held-back release does shows a frame later than a single event's.
    if (!NextFrame())
        return false;
    NextFrame();
    NextFrame();
    return true;
}

bool KelvaraPlayer::Tap(SDL_Scancode code)
{
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = code;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    return PushTogether(down, up);
}

bool KelvaraPlayer::QuickClickAt(GVPoint at, Uint8 button)
{
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = button;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    return MoveTo(at) && PushTogether(down, up);
}

bool KelvaraPlayer::QuickClick(const std::string& id)
{
    if (!WaitUntil([&id] { return Shows(id); }, 5.0f))
        return false;
    return QuickClickAt(MiddleOf(id));
}

bool KelvaraPlayer::KeyDown(SDL_Scancode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    return Push(event);
}

bool KelvaraPlayer::KeyUp(SDL_Scancode code)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = code;
    return Push(event);
}

bool KelvaraPlayer::Key(SDL_Scancode code)
{
    return KeyDown(code) && KeyUp(code);
}

bool KelvaraPlayer::Type(const std::string& text)
{
    for (const char c : text)
    {
        SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower >= 'a' && lower <= 'z')
            code = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
        else if (c >= '1' && c <= '9')
            code = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
        else if (c == '0')
            code = SDL_SCANCODE_0;
        else if (c == ' ')
            code = SDL_SCANCODE_SPACE;
        if (code == SDL_SCANCODE_UNKNOWN)
            return false;
        if (capital && !KeyDown(SDL_SCANCODE_LSHIFT))
            return false;
        if (!Key(code))
            return false;
        if (capital && !KeyUp(SDL_SCANCODE_LSHIFT))
            return false;
    }
    return true;
}

bool KelvaraPlayer::MoveTo(GVPoint at)
{
    GVGUIManager* gui = GetGUIManager();
    for (int i = 0; i < 40 && gui; ++i)
    {
        const GVPoint cursor = gui->GetMousePos(nullptr);
        const int dx = at.x - cursor.x;
        const int dy = at.y - cursor.y;
        if (dx == 0 && dy == 0)
            return true;
        // The GUI moves 1.1 pixels a unit of mouse motion; the mouse counts
        // y downward.
        const auto units = [](int d) { return std::abs(d) < 2 ? d : static_cast<int>(d / 1.1); };
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = units(dx);
        event.motion.yrel = -units(dy);
        if (!Push(event))
            return false;
    }
    return false;
}

bool KelvaraPlayer::ButtonDown()
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    return Push(event);
}

bool KelvaraPlayer::ButtonUp()
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    return Push(event);
}

bool KelvaraPlayer::ClickAt(GVPoint at)
{
    return MoveTo(at) && ButtonDown() && ButtonUp();
}

bool KelvaraPlayer::Click(const std::string& id)
{
    if (!WaitUntil([&id] { return Shows(id); }, 5.0f))
        return false;
    return ClickAt(MiddleOf(id));
}

bool KelvaraPlayer::Drag(GVPoint from, GVPoint to)
{
    if (!MoveTo(from) || !ButtonDown())
        return false;
    // In short steps, as a hand moves.
    const int steps = 6;
    for (int i = 1; i <= steps; ++i)
        if (!MoveTo(GVPoint{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}))
            return false;
    // A thing dragged follows the pointer as it was before each move, so one
    // step off and back lets it see the end point.
    if (!MoveTo(GVPoint{to.x + 1, to.y}) || !MoveTo(to))
        return false;
    return ButtonUp();
}

bool KelvaraPlayer::Settled()
{
    return g_World && !g_World->fadeActive;
}

bool KelvaraPlayer::Shows(const std::string& id)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return false;
    for (GVGUIWindow* window = gui->GetWindow(id); window; window = window->GetParent())
        if (!window->IsVisible())
            return false;
    return gui->GetWindow(id) != nullptr;
}

bool KelvaraPlayer::ToMainMenu(const std::string& newPlayer)
{
    return WaitUntil([] { return g_World && g_World->screenState == KVR_SCREEN_LOADING && g_World->logoTime > 0.6f; },
                     10.0f) &&
           Key(SDL_SCANCODE_SPACE) && WaitUntil([] { return g_World->loaded == 1; }, 30.0f) &&
           Key(SDL_SCANCODE_SPACE) &&
           WaitUntil([] { return g_World->screenState == KVR_SCREEN_MAIN_MENU && Settled(); }, 10.0f) &&
           (!Shows("DLG_PROFILE_NEW") || (Type(newPlayer) && Key(SDL_SCANCODE_RETURN))) &&
           WaitUntil([] { return Shows("DLG_MAINMENU") && g_World->currentProfile >= 0; }, 10.0f);
}

bool KelvaraPlayer::BoardAtRest(const KVRField& board)
{
    if (board.entering || board.leaving || board.dragActive || board.moving)
        return false;
    for (const KVRFieldItem* item : board.grid)
        if (item && item->state != 0)
            return false;
    return true;
}

GVPoint KelvaraPlayer::CellCentre(const KVRField& board, int x, int y)
{
    return GVPoint{board.originX + x * board.cellWidth + board.cellWidth / 2,
                   board.originY + y * board.cellHeight + board.cellHeight / 2};
}

GVPoint KelvaraPlayer::MiddleOf(const std::string& id)
{
    GVGUIManager* gui = GetGUIManager();
    GVGUIWindow* window = gui ? gui->GetWindow(id) : nullptr;
    if (!window)
        return GVPoint{-1, -1};
    const GVPoint at = window->GetScreenPos(nullptr);
    return GVPoint{at.x + window->Width() / 2, at.y + window->Height() / 2};
}

GVPoint KelvaraPlayer::WindowSize()
{
    SDL_Window* window = WindowHandle();
    if (!window)
        return GVPoint{0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return GVPoint{width, height};
}

int KelvaraPlayer::CountPixels(GVPoint corner, GVPoint size, const std::function<bool(uint32_t rgb)>& take)
{
    ShowLastFrame();
    SDL_Window* window = WindowHandle();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    int count = 0;
    for (int y = corner.y; y < corner.y + size.y; ++y)
        for (int x = corner.x; x < corner.x + size.x; ++x)
        {
            const int row = surface->h - 1 - y;
            if (x < 0 || x >= surface->w || row < 0 || row >= surface->h)
                continue;
            if (take(SurfacePixel(surface, x, row)))
                ++count;
        }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return count;
}

void KelvaraPlayer::Snapshot(const std::string& name)
{
    const char* folder = std::getenv("KELVARA_PLAY_FRAMES");
    if (folder)
        ShowLastFrame();
    SDL_Window* window = WindowHandle();
    SDL_Surface* surface = folder && window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface)
        SDL_SaveBMP(surface, (std::string(folder) + "/" + name + ".bmp").c_str());
}

uint32_t KelvaraPlayer::PixelAt(GVPoint at)
{
    uint32_t rgb = 0;
    CountPixels(at, GVPoint{1, 1}, [&rgb](uint32_t value) {
        rgb = value;
        return true;
    });
    return rgb;
}
