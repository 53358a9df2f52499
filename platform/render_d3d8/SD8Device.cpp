#include "platform/render_d3d8/SD8Device.h"

#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8RasterWorkers.h"
#include "platform/render_d3d8/SD8Texture.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// Clip planes: the view volume in z and a guard band in x and y, far enough
// out that the edge arithmetic cannot overflow; the viewport scissor does the
// exact x and y clipping.
constexpr double kGuard = 16.0;
constexpr double kMinW = 1e-6;
constexpr int kPlaneCount = 7;
constexpr int kBandHeight = 16;
// Pauses (some tens of microseconds) before a thread waiting for a band's
// copy gives its core away.
constexpr int kLooksBeforeYield = 1000;
// The turn the thread that records and presents asks for: a little of its
// frame, so that beside busy threads it waits less than a time slice.
constexpr uint32_t kPresenterTurnMicros = 500;

double PlaneDistance(int plane, double x, double y, double z, double w)
{
    switch (plane)
    {
    case 0: return w - kMinW;
    case 1: return kGuard * w + x;
    case 2: return kGuard * w - x;
    case 3: return kGuard * w + y;
    case 4: return kGuard * w - y;
    case 5: return z;
    default: return w - z;
    }
}

bool Compare(uint32_t func, uint32_t value, uint32_t reference)
{
    switch (func)
    {
    case SD8CMP_NEVER: return false;
    case SD8CMP_LESS: return value < reference;
    case SD8CMP_EQUAL: return value == reference;
    case SD8CMP_LESSEQUAL: return value <= reference;
    case SD8CMP_GREATER: return value > reference;
    case SD8CMP_NOTEQUAL: return value != reference;
    case SD8CMP_GREATEREQUAL: return value >= reference;
    default: return true;
    }
}

int Log2(int n)
{
    int s = 0;
    while ((1 << s) < n)
        ++s;
    return s;
}

bool IsPowerOfTwo(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }

// std::llround without the call: halves away from zero. Exact for the screen
// positions it rounds (far below 2^52, where x minus its truncation is exact).
int64_t RoundHalfAway(double x)
{
    int64_t i = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(i);
    if (fraction >= 0.5)
        ++i;
    else if (fraction <= -0.5)
        --i;
    return i;
}

// std::hypot, which is |a| when b is 0 and |b| when a is 0: the texel steps of
// an axis-aligned rectangle, so most triangles take no call.
double Length(double a, double b)
{
    if (b == 0.0)
        return std::abs(a);
    if (a == 0.0)
        return std::abs(b);
    return std::hypot(a, b);
}
} // namespace

SD8Device::SD8Device(SDL_Window* focusWindow, const SD8PresentParameters& parameters)
    : m_FocusWindow(focusWindow), m_Parameters(parameters), m_Turns(kPresenterTurnMicros)
{
    // On X11, SDL's window surface goes through an OpenGL texture by default;
    // under a software GL that is a second full-frame raster pass per present,
    // several times the cost of its shared-memory framebuffer. It is chosen
    // when the first window surface is made, so before any present; a setting
    // in the environment still wins.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    BuildBackBuffer(parameters.BackBufferWidth, parameters.BackBufferHeight);
    SetDefaultStates();
    SetWorkerCount(0);
    if (!parameters.Windowed)
        m_HoldsDisplay = TakeTheDisplay();
}

SD8Device::~SD8Device()
{
    // The window may be gone by now: nothing more reaches it. The workers
    // go before the job they read.
    WaitForWorkers();
    m_Workers.reset();
    m_FramePending = false;
    m_CommandCount = 0;
    for (SD8Texture*& texture : m_Textures)
        if (texture != nullptr)
        {
            SD8Texture* t = texture;
            texture = nullptr;
            t->Release();
        }
    for (SD8Texture* texture : m_LiveTextures)
        texture->m_Device = nullptr;
    if (m_BackSurface != nullptr)
        SDL_FreeSurface(m_BackSurface);
}

unsigned SD8Device::AddRef() { return ++m_RefCount; }

unsigned SD8Device::Release()
{
    const unsigned left = --m_RefCount;
    if (left == 0)
        delete this;
    return left;
}

SDL_Window* SD8Device::Window() const
{
    return m_Parameters.hDeviceWindow != nullptr ? m_Parameters.hDeviceWindow : m_FocusWindow;
}

bool SD8Device::TakeTheDisplay()
{
    // Only a mode of the back buffer's own size: SDL would otherwise stretch
    // the window over the nearest larger mode and the picture would no longer
    // fit it (a display without a window manager does not even resize the
    // window it then reports at that size).
    SDL_Window* window = Window();
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
    const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != m_Width || mode.h != m_Height)
            continue;
        if (SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
            return true;
        m_DisplayError = SDL_GetError();
        return false;
    }
    return false;
}

bool SD8Device::WindowAway() const
{
    SDL_Window* window = Window();
    return window != nullptr && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SD8Device::BuildBackBuffer(unsigned width, unsigned height)
{
    WaitForWorkers();
    m_CommandCount = 0;
    m_Width = static_cast<int>(std::max(1u, width));
    m_Height = static_cast<int>(std::max(1u, height));
    m_BackBuffer.assign(static_cast<size_t>(m_Width) * m_Height, 0xFF000000u);
    if (m_BackSurface != nullptr)
        SDL_FreeSurface(m_BackSurface);
    m_BackSurface = SDL_CreateRGBSurfaceWithFormatFrom(m_BackBuffer.data(), m_Width, m_Height, 32, m_Width * 4,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (m_BackSurface != nullptr)
        SDL_SetSurfaceBlendMode(m_BackSurface, SDL_BLENDMODE_NONE);
    m_Parameters.BackBufferWidth = static_cast<unsigned>(m_Width);
    m_Parameters.BackBufferHeight = static_cast<unsigned>(m_Height);
}

void SD8Device::SetDefaultStates()
{
    for (SD8Matrix& m : m_Transforms)
        SD8MatrixIdentity(&m);
    m_CombinedDirty = true;
    m_Viewport = SD8Viewport{0, 0, static_cast<unsigned>(m_Width), static_cast<unsigned>(m_Height), 0.0f, 1.0f};
    uint32_t* rs = m_RenderStates;
    rs[SD8RS_ZENABLE] = m_Parameters.EnableAutoDepthStencil ? 1 : 0;
    rs[SD8RS_ZWRITEENABLE] = 1;
    rs[SD8RS_ZFUNC] = SD8CMP_LESSEQUAL;
    rs[SD8RS_ALPHATESTENABLE] = 0;
    rs[SD8RS_ALPHAREF] = 0;
    rs[SD8RS_ALPHAFUNC] = SD8CMP_ALWAYS;
    rs[SD8RS_ALPHABLENDENABLE] = 0;
    rs[SD8RS_SRCBLEND] = SD8BLEND_ONE;
    rs[SD8RS_DESTBLEND] = SD8BLEND_ZERO;
    rs[SD8RS_CULLMODE] = SD8CULL_CCW;
    rs[SD8RS_LIGHTING] = 1;
    rs[SD8RS_CLIPPING] = 1;
    rs[SD8RS_LASTPIXEL] = 1;
    rs[SD8RS_EDGEANTIALIAS] = 0;
    rs[SD8RS_SHADEMODE] = 2;
    for (unsigned stage = 0; stage < kStages; ++stage)
    {
        uint32_t* ts = m_StageStates[stage];
        ts[SD8TSS_COLOROP] = stage == 0 ? SD8TOP_MODULATE : SD8TOP_DISABLE;
        ts[SD8TSS_COLORARG1] = SD8TA_TEXTURE;
        ts[SD8TSS_COLORARG2] = SD8TA_CURRENT;
        ts[SD8TSS_ALPHAOP] = stage == 0 ? SD8TOP_SELECTARG1 : SD8TOP_DISABLE;
        ts[SD8TSS_ALPHAARG1] = SD8TA_TEXTURE;
        ts[SD8TSS_ALPHAARG2] = SD8TA_CURRENT;
        ts[SD8TSS_ADDRESSU] = SD8TADDRESS_WRAP;
        ts[SD8TSS_ADDRESSV] = SD8TADDRESS_WRAP;
        ts[SD8TSS_MAGFILTER] = SD8TEXF_POINT;
        ts[SD8TSS_MINFILTER] = SD8TEXF_POINT;
        ts[SD8TSS_MIPFILTER] = SD8TEXF_NONE;
        SetTexture(stage, nullptr);
    }
    m_FVF = 0;
    m_PixelStateDirty = true;
}

SD8Result SD8Device::TestCooperativeLevel()
{
    ShowIfReady();
    if (m_Parameters.Windowed)
        return SD8_OK;
    if (WindowAway())
    {
        m_Lost = true;
        return SD8ERR_DEVICELOST;
    }
    return m_Lost ? SD8ERR_DEVICENOTRESET : SD8_OK;
}

SD8Result SD8Device::Reset(SD8PresentParameters* parameters)
{
    if (parameters == nullptr || m_InScene)
        return SD8ERR_INVALIDCALL;
    if (!parameters->Windowed && WindowAway())
        return SD8ERR_DEVICELOST;
    // A frame presented before is shown first (not after a lost device: it
    // was lost with the device); the draws recorded since are discarded.
    WaitForWorkers();
    ShowPendingFrame();
    m_CommandCount = 0;
    m_Parameters = *parameters;
    unsigned width = parameters->BackBufferWidth, height = parameters->BackBufferHeight;
    if (SDL_Window* window = Window())
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
        {
            width = static_cast<unsigned>(w);
            height = static_cast<unsigned>(h);
        }
    }
    BuildBackBuffer(width, height);
    parameters->BackBufferWidth = m_Parameters.BackBufferWidth;
    parameters->BackBufferHeight = m_Parameters.BackBufferHeight;
    SetDefaultStates();
    m_Lost = false;
    return SD8_OK;
}

SD8Result SD8Device::Present(const SD8Rect*, const SD8Rect*, SDL_Window* window, const void*)
{
    // From present to present is the frame as the player sees it: recording
    // overlaps the drawing, and drawing it all on this thread costs the
    // recording's time as well.
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (m_Governed && m_Presented)
    {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - m_LastPresent).count();
        m_Governor.Record(static_cast<uint32_t>(std::clamp<decltype(micros)>(micros, 0, UINT32_MAX)));
    }
    m_LastPresent = now;
    m_Presented = true;
    if (window == nullptr)
        window = Window();
    if (!m_Overlapped || window == nullptr || (!m_Parameters.Windowed && (m_Lost || WindowAway())))
    {
        Flush();
        return ShowBackBuffer(window);
    }
    WaitForWorkers();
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
        WaitForCopy();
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
    FrameJob& job = m_Job;
    job.Target = SD8FrameTarget{m_BackBuffer.data(), m_Width, m_Height, m_Width};
    job.Commands = commands;
    job.Count = static_cast<int>(count);
    job.Window = window != nullptr ? static_cast<uint8_t*>(window->pixels) : nullptr;
    job.WindowPitch = window != nullptr ? window->pitch : 0;
    // One thread draws the frame as one band, which saves walking the
    // commands once a band.
    const int woken = m_Governed ? m_Governor.GetActive() : m_Workers->GetCount();
    job.BandHeight = woken <= 1 ? m_Height : kBandHeight;
    job.Bands = (m_Height + job.BandHeight - 1) / job.BandHeight;
    job.CopyBands = (m_Height + kBandHeight - 1) / kBandHeight;
    if (m_BandCopied.size() < static_cast<size_t>(job.CopyBands))
        m_BandCopied = std::vector<std::atomic<uint32_t>>(static_cast<size_t>(job.CopyBands));
    job.Copied = m_BandCopied.data();
    if (++job.Generation == 0)
        job.Generation = 1; // 0 is what a band copied by no job holds
    job.Copies.Open(job.Window != nullptr ? job.CopyBands : 0);
    job.Draws.Open(job.Count != 0 ? job.Bands : 0);
    m_JobStarted = true;
    m_Workers->Start(Work, &m_Job, woken);
}

bool SD8Device::JobOver() const { return !m_JobStarted || (m_Job.Copies.Over() && m_Job.Draws.Over()); }

void SD8Device::CopyIntoWindow(FrameJob& job)
{
    for (int band; job.Copies.Take(&band);)
    {
        SD8CopyBand(job.Target, job.Window, job.WindowPitch, SD8Band{band, job.CopyBands, kBandHeight});
        job.Copied[band].store(job.Generation, std::memory_order_release);
        job.Copies.Finish();
    }
}

void SD8Device::TakeBands(FrameJob& job)
{
    // The copy first: every band drawn waits for its rows to be copied.
    CopyIntoWindow(job);
    for (int band; job.Draws.Take(&band);)
    {
        // Another thread may still be copying rows of the band: for a
        // moment, unless the system put it aside, and then it needs a core.
        if (job.Window != nullptr)
        {
            const int first = band * job.BandHeight / kBandHeight;
            const int last = std::min(job.CopyBands, ((band + 1) * job.BandHeight + kBandHeight - 1) / kBandHeight);
            for (int copy = first; copy < last; ++copy)
                for (int look = 0; job.Copied[copy].load(std::memory_order_acquire) != job.Generation; ++look)
                    if (look < kLooksBeforeYield)
                        SD8Pause();
                    else
                        std::this_thread::yield();
        }
        SD8RasterizeBand(job.Target, job.Commands, job.Count, SD8Band{band, job.Bands, job.BandHeight});
        job.Draws.Finish();
    }
}

void SD8Device::Work(void* context, int, int) { TakeBands(*static_cast<FrameJob*>(context)); }

void SD8Device::WaitForCopy()
{
    // This thread copies too: it has nothing else to do until the window has
    // the frame, and the workers draw only the rows already copied.
    CopyIntoWindow(m_Job);
    m_Job.Copies.WaitOver();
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
    if (m_FramePending && JobOver())
    {
        WaitForWorkers();
        ShowPendingFrame();
    }
}

void SD8Device::WaitForWorkers()
{
    if (!m_JobStarted)
        return;
    // Bands no worker has taken yet are drawn here rather than waited for:
    // a worker woken late, or put aside by the system, then finds none left,
    // and only a band already being drawn is waited for.
    TakeBands(m_Job);
    m_Job.Copies.WaitOver();
    m_Job.Draws.WaitOver();
    m_JobStarted = false;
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
        WaitForCopy();
        WaitForWorkers();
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

SD8Result SD8Device::GetDisplayMode(SD8DisplayMode* mode)
{
    if (mode == nullptr)
        return SD8ERR_INVALIDCALL;
    mode->Width = static_cast<unsigned>(m_Width);
    mode->Height = static_cast<unsigned>(m_Height);
    mode->Format = SD8FMT_X8R8G8B8;
    SDL_DisplayMode desktop;
    mode->RefreshRate = 60;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.refresh_rate > 0)
        mode->RefreshRate = static_cast<unsigned>(desktop.refresh_rate);
    if (!m_Parameters.Windowed && m_Parameters.FullScreen_RefreshRateInHz != 0)
        mode->RefreshRate = m_Parameters.FullScreen_RefreshRateInHz;
    return SD8_OK;
}

SD8Result SD8Device::CreateTexture(unsigned width, unsigned height, unsigned levels, uint32_t usage,
                                   SD8Format format, SD8Pool pool, SD8Texture** texture)
{
    if (texture == nullptr)
        return SD8ERR_INVALIDCALL;
    ShowIfReady();
    *texture = nullptr;
    if (usage != 0 || (format != SD8FMT_A8R8G8B8 && format != SD8FMT_X8R8G8B8) || !IsPowerOfTwo(width) ||
        !IsPowerOfTwo(height) || width > 2048 || height > 2048)
        return SD8ERR_INVALIDCALL;
    const unsigned full = static_cast<unsigned>(Log2(static_cast<int>(std::max(width, height)))) + 1;
    if (levels == 0 || levels > full)
        levels = full;
    *texture = new SD8Texture(this, width, height, levels, format, pool);
    m_LiveTextures.push_back(*texture);
    return SD8_OK;
}

void SD8Device::ForgetTexture(SD8Texture* texture)
{
    Flush(); // recorded draws may read it
    m_LiveTextures.erase(std::remove(m_LiveTextures.begin(), m_LiveTextures.end(), texture),
                         m_LiveTextures.end());
}

SD8Result SD8Device::BeginScene()
{
    ShowIfReady();
    if (m_InScene)
        return SD8ERR_INVALIDCALL;
    m_InScene = true;
    return SD8_OK;
}

SD8Result SD8Device::EndScene()
{
    if (!m_InScene)
        return SD8ERR_INVALIDCALL;
    m_InScene = false;
    return SD8_OK;
}

SD8Command& SD8Device::NewCommand(SD8CommandKind kind)
{
    if (m_CommandCount == m_Commands.size())
        m_Commands.emplace_back();
    SD8Command& c = m_Commands[m_CommandCount++];
    c.Kind = kind;
    return c;
}

SD8Result SD8Device::Clear(unsigned count, const SD8Rect* rects, uint32_t flags, SD8Color color, float, uint32_t)
{
    ShowIfReady();
    if ((flags & (SD8CLEAR_ZBUFFER | SD8CLEAR_STENCIL)) != 0 && !m_Parameters.EnableAutoDepthStencil)
        return SD8ERR_INVALIDCALL; // there is no depth-stencil buffer
    if ((flags & SD8CLEAR_TARGET) == 0)
        return SD8_OK;
    const SD8Rect whole = Scissor();
    const unsigned n = (rects == nullptr || count == 0) ? 1 : count;
    for (unsigned i = 0; i < n; ++i)
    {
        const SD8Rect& r = (rects == nullptr || count == 0) ? whole : rects[i];
        const int x0 = std::max(r.left, whole.left), x1 = std::min(r.right, whole.right);
        const int y0 = std::max(r.top, whole.top), y1 = std::min(r.bottom, whole.bottom);
        if (x0 >= x1 || y0 >= y1)
            continue;
        SD8Command& c = NewCommand(SD8_CMD_CLEAR);
        c.XMin = x0;
        c.XMax = x1;
        c.YMin = y0;
        c.YMax = y1;
        c.ClearColor = color;
    }
    return SD8_OK;
}

SD8Result SD8Device::SetTransform(SD8TransformState state, const SD8Matrix* matrix)
{
    if (state < 0 || state >= SD8TS_COUNT || matrix == nullptr)
        return SD8ERR_INVALIDCALL;
    m_Transforms[state] = *matrix;
    m_CombinedDirty = true;
    return SD8_OK;
}

SD8Result SD8Device::GetTransform(SD8TransformState state, SD8Matrix* matrix)
{
    if (state < 0 || state >= SD8TS_COUNT || matrix == nullptr)
        return SD8ERR_INVALIDCALL;
    *matrix = m_Transforms[state];
    return SD8_OK;
}

SD8Result SD8Device::SetViewport(const SD8Viewport* viewport)
{
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 ||
        viewport->X + viewport->Width > static_cast<unsigned>(m_Width) ||
        viewport->Y + viewport->Height > static_cast<unsigned>(m_Height))
        return SD8ERR_INVALIDCALL;
    m_Viewport = *viewport;
    return SD8_OK;
}

SD8Result SD8Device::GetViewport(SD8Viewport* viewport)
{
    if (viewport == nullptr)
        return SD8ERR_INVALIDCALL;
    *viewport = m_Viewport;
    return SD8_OK;
}

SD8Result SD8Device::SetRenderState(SD8RenderStateType state, uint32_t value)
{
    if (state < 0 || state >= SD8RS_COUNT)
        return SD8ERR_INVALIDCALL;
    m_RenderStates[state] = value;
    m_PixelStateDirty = true;
    return SD8_OK;
}

SD8Result SD8Device::GetRenderState(SD8RenderStateType state, uint32_t* value)
{
    if (state < 0 || state >= SD8RS_COUNT || value == nullptr)
        return SD8ERR_INVALIDCALL;
    *value = m_RenderStates[state];
    return SD8_OK;
}

SD8Result SD8Device::SetTexture(unsigned stage, SD8Texture* texture)
{
    if (stage >= kStages)
        return SD8ERR_INVALIDCALL;
    if (texture != nullptr)
        texture->AddRef();
    SD8Texture* old = m_Textures[stage];
    m_Textures[stage] = texture;
    if (old != nullptr)
        old->Release();
    m_PixelStateDirty = true;
    return SD8_OK;
}

SD8Result SD8Device::SetTextureStageState(unsigned stage, SD8TextureStageStateType type, uint32_t value)
{
    if (stage >= kStages || type < 0 || type >= SD8TSS_COUNT)
        return SD8ERR_INVALIDCALL;
    m_StageStates[stage][type] = value;
    m_PixelStateDirty = true;
    return SD8_OK;
}

SD8Result SD8Device::GetTextureStageState(unsigned stage, SD8TextureStageStateType type, uint32_t* value)
{
    if (stage >= kStages || type < 0 || type >= SD8TSS_COUNT || value == nullptr)
        return SD8ERR_INVALIDCALL;
    *value = m_StageStates[stage][type];
    return SD8_OK;
}

SD8Result SD8Device::SetVertexShader(uint32_t fvf)
{
    if ((fvf & SD8FVF_XYZ) == 0 || (fvf & ~(SD8FVF_XYZ | SD8FVF_DIFFUSE | SD8FVF_TEX1)) != 0)
        return SD8ERR_INVALIDCALL;
    m_FVF = fvf;
    return SD8_OK;
}

void SD8Device::ResolvePixelState()
{
    SD8PixelState s;
    const uint32_t* ts = m_StageStates[0];
    s.ColorOp = ts[SD8TSS_COLOROP];
    s.ColorArg1 = ts[SD8TSS_COLORARG1];
    s.ColorArg2 = ts[SD8TSS_COLORARG2];
    s.AlphaOp = ts[SD8TSS_ALPHAOP];
    s.AlphaArg1 = ts[SD8TSS_ALPHAARG1];
    s.AlphaArg2 = ts[SD8TSS_ALPHAARG2];
    s.ClampU = ts[SD8TSS_ADDRESSU] == SD8TADDRESS_CLAMP;
    s.ClampV = ts[SD8TSS_ADDRESSV] == SD8TADDRESS_CLAMP;
    if (SD8Texture* t = m_Textures[0]; t != nullptr && s.ColorOp != SD8TOP_DISABLE)
    {
        s.Texels = t->GetSamples(0);
        s.TexWidth = t->GetWidth(0);
        s.TexHeight = t->GetHeight(0);
        s.TexShift = Log2(s.TexWidth);
    }
    const uint32_t* rs = m_RenderStates;
    s.AlphaTest = rs[SD8RS_ALPHATESTENABLE] ? 1 : 0;
    for (uint32_t a = 0; a < 256; ++a)
        if (Compare(rs[SD8RS_ALPHAFUNC], a, rs[SD8RS_ALPHAREF] & 0xFF))
            s.AlphaPass[a >> 6] |= uint64_t(1) << (a & 63);
    s.Blend = rs[SD8RS_ALPHABLENDENABLE] ? 1 : 0;
    s.SrcBlend = rs[SD8RS_SRCBLEND];
    s.DestBlend = rs[SD8RS_DESTBLEND];
    m_PixelState = s;
    m_PixelStateDirty = false;
}

void SD8Device::TransformVertices(const uint8_t* data, unsigned count, unsigned stride)
{
    if (m_CombinedDirty)
    {
        SD8Matrix wv;
        SD8MatrixMultiply(&wv, &m_Transforms[SD8TS_WORLD], &m_Transforms[SD8TS_VIEW]);
        SD8MatrixMultiply(&m_Combined, &wv, &m_Transforms[SD8TS_PROJECTION]);
        m_CombinedDirty = false;
    }
    const float(*m)[4] = m_Combined.m;
    const size_t colorOffset = 12;
    const size_t texOffset = (m_FVF & SD8FVF_DIFFUSE) ? 16 : 12;
    m_Vertices.resize(count);
    for (unsigned i = 0; i < count; ++i, data += stride)
    {
        float p[3];
        std::memcpy(p, data, sizeof p);
        Vertex& v = m_Vertices[i];
        v.X = double(p[0]) * m[0][0] + double(p[1]) * m[1][0] + double(p[2]) * m[2][0] + m[3][0];
        v.Y = double(p[0]) * m[0][1] + double(p[1]) * m[1][1] + double(p[2]) * m[2][1] + m[3][1];
        v.Z = double(p[0]) * m[0][2] + double(p[1]) * m[1][2] + double(p[2]) * m[2][2] + m[3][2];
        v.W = double(p[0]) * m[0][3] + double(p[1]) * m[1][3] + double(p[2]) * m[2][3] + m[3][3];
        v.Color = 0xFFFFFFFFu;
        if (m_FVF & SD8FVF_DIFFUSE)
            std::memcpy(&v.Color, data + colorOffset, 4);
        v.U = v.V = 0.0;
        if (m_FVF & SD8FVF_TEX1)
        {
            float uv[2];
            std::memcpy(uv, data + texOffset, sizeof uv);
            v.U = uv[0];
            v.V = uv[1];
        }
        v.A = double(v.Color >> 24);
        v.R = double((v.Color >> 16) & 0xFF);
        v.G = double((v.Color >> 8) & 0xFF);
        v.B = double(v.Color & 0xFF);
    }
}

SD8Result SD8Device::DrawPrimitiveUP(SD8PrimitiveType type, unsigned primitiveCount, const void* vertices,
                                     unsigned stride)
{
    ShowIfReady();
    if (!m_InScene || vertices == nullptr || primitiveCount == 0 || m_FVF == 0)
        return SD8ERR_INVALIDCALL;
    const unsigned size = 12 + ((m_FVF & SD8FVF_DIFFUSE) ? 4 : 0) + ((m_FVF & SD8FVF_TEX1) ? 8 : 0);
    if (stride != size)
        return SD8ERR_INVALIDCALL;
    unsigned count = 0;
    switch (type)
    {
    case SD8PT_POINTLIST: count = primitiveCount; break;
    case SD8PT_LINELIST: count = primitiveCount * 2; break;
    case SD8PT_LINESTRIP: count = primitiveCount + 1; break;
    case SD8PT_TRIANGLELIST: count = primitiveCount * 3; break;
    case SD8PT_TRIANGLESTRIP:
    case SD8PT_TRIANGLEFAN: count = primitiveCount + 2; break;
    default: return SD8ERR_INVALIDCALL;
    }
    if (m_PixelStateDirty)
        ResolvePixelState();
    TransformVertices(static_cast<const uint8_t*>(vertices), count, stride);
    const Vertex* v = m_Vertices.data();
    for (unsigned i = 0; i < primitiveCount; ++i)
    {
        switch (type)
        {
        case SD8PT_POINTLIST: DrawPoint(v[i]); break;
        case SD8PT_LINELIST: DrawLine(v[2 * i], v[2 * i + 1]); break;
        case SD8PT_LINESTRIP: DrawLine(v[i], v[i + 1]); break;
        case SD8PT_TRIANGLELIST: DrawTriangle(v[3 * i], v[3 * i + 1], v[3 * i + 2]); break;
        case SD8PT_TRIANGLESTRIP:
            if (i & 1)
                DrawTriangle(v[i + 1], v[i], v[i + 2]);
            else
                DrawTriangle(v[i], v[i + 1], v[i + 2]);
            break;
        default: DrawTriangle(v[0], v[i + 1], v[i + 2]); break;
        }
    }
    return SD8_OK;
}

namespace
{
template <typename V>
V LerpVertex(const V& a, const V& b, double t)
{
    V r;
    r.X = a.X + (b.X - a.X) * t;
    r.Y = a.Y + (b.Y - a.Y) * t;
    r.Z = a.Z + (b.Z - a.Z) * t;
    r.W = a.W + (b.W - a.W) * t;
    r.U = a.U + (b.U - a.U) * t;
    r.V = a.V + (b.V - a.V) * t;
    r.R = a.R + (b.R - a.R) * t;
    r.G = a.G + (b.G - a.G) * t;
    r.B = a.B + (b.B - a.B) * t;
    r.A = a.A + (b.A - a.A) * t;
    r.Color = (a.Color == b.Color) ? a.Color : 0;
    return r;
}
} // namespace

void SD8Device::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 5; // no z planes without clipping
    unsigned outside[3] = {0, 0, 0};
    const Vertex* in[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < planes; ++p)
            if (PlaneDistance(p, in[k]->X, in[k]->Y, in[k]->Z, in[k]->W) < 0)
                outside[k] |= 1u << p;
    if ((outside[0] | outside[1] | outside[2]) == 0)
    {
        SetupTriangle(a, b, c);
        return;
    }
    if ((outside[0] & outside[1] & outside[2]) != 0)
        return;
    m_ClipA.assign({a, b, c});
    for (int p = 0; p < planes; ++p)
    {
        m_ClipB.clear();
        const size_t n = m_ClipA.size();
        for (size_t i = 0; i < n; ++i)
        {
            const Vertex& s = m_ClipA[i];
            const Vertex& e = m_ClipA[(i + 1) % n];
            const double ds = PlaneDistance(p, s.X, s.Y, s.Z, s.W);
            const double de = PlaneDistance(p, e.X, e.Y, e.Z, e.W);
            if (ds >= 0)
                m_ClipB.push_back(s);
            if ((ds >= 0) != (de >= 0))
                m_ClipB.push_back(LerpVertex(s, e, ds / (ds - de)));
        }
        m_ClipA.swap(m_ClipB);
        if (m_ClipA.size() < 3)
            return;
    }
    for (size_t i = 1; i + 1 < m_ClipA.size(); ++i)
        SetupTriangle(m_ClipA[0], m_ClipA[i], m_ClipA[i + 1]);
}

void SD8Device::ToScreen(const Vertex& v, double* x, double* y) const
{
    const double iw = 1.0 / v.W;
    *x = m_Viewport.X + (v.X * iw + 1.0) * 0.5 * m_Viewport.Width;
    *y = m_Viewport.Y + (1.0 - v.Y * iw) * 0.5 * m_Viewport.Height;
}

SD8Rect SD8Device::Scissor() const
{
    return SD8Rect{static_cast<int32_t>(m_Viewport.X), static_cast<int32_t>(m_Viewport.Y),
                   std::min(m_Width, static_cast<int>(m_Viewport.X + m_Viewport.Width)),
                   std::min(m_Height, static_cast<int>(m_Viewport.Y + m_Viewport.Height))};
}

void SD8Device::SetupTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const Vertex* v[3] = {&a, &b, &c};
    int64_t fx[3], fy[3];
    for (int k = 0; k < 3; ++k)
    {
        double x, y;
        ToScreen(*v[k], &x, &y);
        fx[k] = RoundHalfAway(x * 256.0);
        fy[k] = RoundHalfAway(y * 256.0);
    }
    int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y down).
    const uint32_t cull = m_RenderStates[SD8RS_CULLMODE];
    if ((cull == SD8CULL_CCW && area < 0) || (cull == SD8CULL_CW && area > 0))
        return;
    if (area < 0)
    {
        std::swap(v[1], v[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
        area = -area;
    }
    const SD8Rect clip = Scissor();
    const int64_t minX = std::min({fx[0], fx[1], fx[2]}), maxX = std::max({fx[0], fx[1], fx[2]});
    const int64_t minY = std::min({fy[0], fy[1], fy[2]}), maxY = std::max({fy[0], fy[1], fy[2]});
    const int x0 = static_cast<int>(std::max<int64_t>(clip.left, SD8FloorDiv(minX, 256)));
    const int x1 = static_cast<int>(std::min<int64_t>(clip.right, SD8FloorDiv(maxX, 256) + 2));
    const int y0 = static_cast<int>(std::max<int64_t>(clip.top, SD8FloorDiv(minY, 256)));
    const int y1 = static_cast<int>(std::min<int64_t>(clip.bottom, SD8FloorDiv(maxY, 256) + 2));
    if (x0 >= x1 || y0 >= y1)
        return;

    SD8Command& cmd = NewCommand(SD8_CMD_TRIANGLE);
    cmd.XMin = x0;
    cmd.XMax = x1;
    cmd.YMin = y0;
    cmd.YMax = y1;
    for (int k = 0; k < 3; ++k)
    {
        const int n = (k + 1) % 3;
        SD8Edge& e = cmd.Edges[k];
        e.DX = fx[n] - fx[k];
        e.DY = fy[n] - fy[k];
        e.X0 = fx[k];
        e.Y0 = fy[k];
        const bool topLeft = e.DY < 0 || (e.DY == 0 && e.DX > 0);
        e.Bias = topLeft ? 0 : 1;
    }

    // Attribute planes from the snapped positions.
    const double X0 = fx[0] / 256.0, Y0 = fy[0] / 256.0;
    const double dx1 = (fx[1] - fx[0]) / 256.0, dy1 = (fy[1] - fy[0]) / 256.0;
    const double dx2 = (fx[2] - fx[0]) / 256.0, dy2 = (fy[2] - fy[0]) / 256.0;
    const double det = dx1 * dy2 - dx2 * dy1;
    auto plane = [&](double* out, double a0, double a1, double a2) {
        const double ax = ((a1 - a0) * dy2 - (a2 - a0) * dy1) / det;
        const double ay = ((a2 - a0) * dx1 - (a1 - a0) * dx2) / det;
        out[0] = a0 - ax * X0 - ay * Y0;
        out[1] = ax;
        out[2] = ay;
    };

    SD8PixelState s = m_PixelState;
    double texW = 1.0, texH = 1.0;
    unsigned level = 0;
    if (s.Texels != nullptr)
    {
        // Filter and level once per triangle, from its texel-to-pixel ratio.
        SD8Texture* t = m_Textures[0];
        const uint32_t* ts = m_StageStates[0];
        double pu[3], pv[3];
        plane(pu, v[0]->U * s.TexWidth, v[1]->U * s.TexWidth, v[2]->U * s.TexWidth);
        plane(pv, v[0]->V * s.TexHeight, v[1]->V * s.TexHeight, v[2]->V * s.TexHeight);
        const double rho = std::max(Length(pu[1], pv[1]), Length(pu[2], pv[2]));
        const bool minify = rho > 1.0 + 1e-9;
        const uint32_t filter = minify ? ts[SD8TSS_MINFILTER] : ts[SD8TSS_MAGFILTER];
        if (minify && ts[SD8TSS_MIPFILTER] != SD8TEXF_NONE && t->GetLevelCount() > 1)
        {
            // A linear mip filter takes the nearest level too (an approximation).
            const double lod = std::floor(std::log2(rho) + 0.5);
            level = static_cast<unsigned>(std::clamp(lod, 0.0, double(t->GetLevelCount() - 1)));
        }
        s.Texels = t->GetSamples(level);
        s.TexWidth = t->GetWidth(level);
        s.TexHeight = t->GetHeight(level);
        s.TexShift = Log2(s.TexWidth);
        s.Bilinear = filter == SD8TEXF_LINEAR || filter == SD8TEXF_ANISOTROPIC;
        texW = s.TexWidth;
        texH = s.TexHeight;
        if (s.Bilinear && level == 0)
        {
            // Texel centres on pixel centres, one to one: bilinear gives the
            // texels themselves, so sample them directly.
            auto unit = [](double d) { return std::abs(std::abs(d) - 1.0) < 1e-7; };
            auto zero = [](double d) { return std::abs(d) < 1e-7; };
            auto centred = [](double p) { return std::abs(p - std::floor(p) - 0.5) < 1e-4; };
            if (((unit(pu[1]) && zero(pu[2]) && zero(pv[1]) && unit(pv[2])) ||
                 (zero(pu[1]) && unit(pu[2]) && unit(pv[1]) && zero(pv[2]))) &&
                centred(pu[0]) && centred(pv[0]))
                s.Bilinear = 0;
        }
    }
    const double offset = s.Bilinear ? -0.5 : 0.0;
    plane(cmd.Plane[SD8_ATTR_U], v[0]->U * texW + offset, v[1]->U * texW + offset, v[2]->U * texW + offset);
    plane(cmd.Plane[SD8_ATTR_V], v[0]->V * texH + offset, v[1]->V * texH + offset, v[2]->V * texH + offset);
    plane(cmd.Plane[SD8_ATTR_R], v[0]->R + 0.5, v[1]->R + 0.5, v[2]->R + 0.5);
    plane(cmd.Plane[SD8_ATTR_G], v[0]->G + 0.5, v[1]->G + 0.5, v[2]->G + 0.5);
    plane(cmd.Plane[SD8_ATTR_B], v[0]->B + 0.5, v[1]->B + 0.5, v[2]->B + 0.5);
    plane(cmd.Plane[SD8_ATTR_A], v[0]->A + 0.5, v[1]->A + 0.5, v[2]->A + 0.5);
    for (int k = 0; k < SD8_ATTR_COUNT; ++k)
        cmd.Step[k] = SD8ToFixed(cmd.Plane[k][1]);

    const bool sameColor = v[0]->Color != 0 && v[0]->Color == v[1]->Color && v[1]->Color == v[2]->Color;
    int shade = 2;
    if (sameColor)
    {
        shade = v[0]->Color == 0xFFFFFFFFu ? 0 : 1;
        s.Color = v[0]->Color;
        for (int k = SD8_ATTR_R; k < SD8_ATTR_COUNT; ++k)
            cmd.Step[k] = 0;
    }
    // Every source alpha 255 (opaque texture or none, opaque flat colour): the
    // alpha test passes or fails as a whole and transparency blending copies.
    const bool flatOpaque = sameColor && (v[0]->Color >> 24) == 255;
    const bool diffuseOnly = s.ColorOp == SD8TOP_DISABLE || s.Texels == nullptr;
    const bool modulatedAlpha = s.AlphaOp == SD8TOP_MODULATE &&
                                ((s.AlphaArg1 == SD8TA_TEXTURE && s.AlphaArg2 != SD8TA_TEXTURE) ||
                                 (s.AlphaArg2 == SD8TA_TEXTURE && s.AlphaArg1 != SD8TA_TEXTURE));
    if (flatOpaque && (diffuseOnly || (modulatedAlpha && m_Textures[0]->IsOpaque(level))))
    {
        if (s.AlphaTest)
        {
            if (((s.AlphaPass[3] >> 63) & 1u) == 0)
            {
                --m_CommandCount;
                return;
            }
            s.AlphaTest = 0;
        }
        if (s.Blend && s.SrcBlend == SD8BLEND_SRCALPHA && s.DestBlend == SD8BLEND_INVSRCALPHA)
            s.Blend = 0;
    }
    cmd.State = s;
    cmd.Span = SD8ChooseSpan(s, shade, m_Reference, &cmd.Attributes);
}

namespace
{
// Direct3D's line pixels: the left and the bottom corner of a pixel's diamond
// belong to it, so an end point halfway between two centres goes right in x
// and down in y.
int SnapX(double x) { return static_cast<int>(std::floor(x + 0.5)); }
int SnapY(double y) { return static_cast<int>(std::ceil(y - 0.5)); }
} // namespace

void SD8Device::DrawLine(const Vertex& a, const Vertex& b)
{
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 5;
    double t0 = 0.0, t1 = 1.0;
    for (int p = 0; p < planes; ++p)
    {
        const double da = PlaneDistance(p, a.X, a.Y, a.Z, a.W);
        const double db = PlaneDistance(p, b.X, b.Y, b.Z, b.W);
        if (da < 0 && db < 0)
            return;
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1)
        return;
    const Vertex p0 = t0 > 0.0 ? LerpVertex(a, b, t0) : a;
    const Vertex p1 = t1 < 1.0 ? LerpVertex(a, b, t1) : b;
    double x0, y0, x1, y1;
    ToScreen(p0, &x0, &y0);
    ToScreen(p1, &x1, &y1);
    SD8Command& c = NewCommand(SD8_CMD_LINE);
    const SD8Rect clip = Scissor();
    c.XMin = clip.left;
    c.YMin = clip.top;
    c.XMax = clip.right;
    c.YMax = clip.bottom;
    c.LX0 = SnapX(x0);
    c.LY0 = SnapY(y0);
    c.LX1 = SnapX(x1);
    c.LY1 = SnapY(y1);
    c.LColor0 = a.Color;
    c.LColor1 = b.Color;
    // Lines and points sample level 0 with the point filter (an approximation;
    // the program draws them untextured).
    c.State = m_PixelState;
    c.LU0 = SD8ToFixed(p0.U * c.State.TexWidth);
    c.LV0 = SD8ToFixed(p0.V * c.State.TexHeight);
    c.LU1 = SD8ToFixed(p1.U * c.State.TexWidth);
    c.LV1 = SD8ToFixed(p1.V * c.State.TexHeight);
    c.LastPixel = m_RenderStates[SD8RS_LASTPIXEL] ? 1 : 0;
}

void SD8Device::DrawPoint(const Vertex& a)
{
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 1;
    for (int p = 0; p < planes; ++p)
        if (PlaneDistance(p, a.X, a.Y, a.Z, a.W) < 0)
            return;
    double x, y;
    ToScreen(a, &x, &y);
    const int px = SnapX(x), py = SnapY(y);
    const SD8Rect clip = Scissor();
    if (px < clip.left || py < clip.top || px >= clip.right || py >= clip.bottom)
        return;
    SD8Command& c = NewCommand(SD8_CMD_POINT);
    c.LX0 = px;
    c.LY0 = py;
    c.LColor0 = a.Color;
    c.State = m_PixelState;
    c.LU0 = SD8ToFixed(a.U * c.State.TexWidth);
    c.LV0 = SD8ToFixed(a.V * c.State.TexHeight);
}

void SD8Device::SetWorkerCount(int count)
{
    Flush();
    const bool governed = count <= 0;
    if (governed)
    {
        // One core stays for the caller's thread, which records the next
        // frame and presents while the workers draw, and for the display
        // server, which takes the frame meanwhile: a worker of their core
        // would be held back, and the frame with it.
        int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            cores = std::max(1, CPU_COUNT(&allowed));
        count = std::max(1, cores - 1);
    }
    if (m_Workers == nullptr || m_Workers->GetCount() != count)
    {
        m_Workers.reset();
        m_Workers = std::make_unique<SD8RasterWorkers>(count);
    }
    // What the frames showed of this machine stays through a spell of a
    // count of its own: the governor starts over only for another pool.
    if (governed)
    {
        if (m_Governor.GetPool() != count)
            m_Governor = SD8WorkerGovernor(count);
        else
            m_Governor.Resume();
    }
    m_Governed = governed;
    m_Presented = false;
}

int SD8Device::GetWorkerCount() const { return m_Workers->GetCount(); }

void SD8Device::SetOverlappedPresent(bool on)
{
    Flush();
    m_Overlapped = on;
}

void SD8Device::Flush()
{
    WaitForWorkers();
    ShowPendingFrame();
    if (m_CommandCount == 0)
        return;
    StartJob(m_Commands.data(), m_CommandCount, nullptr);
    WaitForWorkers();
    m_CommandCount = 0;
}

const uint32_t* SD8Device::ReadBackBuffer(int* width, int* height, int* pitchPixels)
{
    Flush();
    if (width)
        *width = m_Width;
    if (height)
        *height = m_Height;
    if (pitchPixels)
        *pitchPixels = m_Width;
    return m_BackBuffer.data();
}
