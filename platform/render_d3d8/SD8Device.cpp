#include "platform/render_d3d8/SD8Device.h"

#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8Texture.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

namespace
{
// The turn the thread that records and presents asks for: a little of its
// frame, so that beside busy threads it waits less than a time slice.
constexpr uint32_t kPresenterTurnMicros = 500;

// One raster thread a core the process may use, but one: that core stays for
// the caller's thread, which records the next frame and presents while the
// workers draw, and for the display server, which takes the frame meanwhile:
// a worker of their core would be held back, and the frame with it.
int WorkersForTheCores()
{
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = std::max(1, CPU_COUNT(&allowed));
    return std::max(1, cores - 1);
}
} // namespace

SD8Device::SD8Device(SDL_Window* focusWindow, const SD8PresentParameters& parameters)
    : m_FocusWindow(focusWindow), m_Parameters(parameters), m_Turns(kPresenterTurnMicros),
      m_Frame(WorkersForTheCores())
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
    // The window may be gone by now: nothing more reaches it.
    m_Frame.Wait();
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
    // window it then reports at that size). Without one, the picture is shown
    // at the centre of the window, which then covers the display.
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
    m_Frame.Wait();
    m_CommandCount = 0;
    m_DroppedKept = false;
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
    m_Frame.Wait();
    ShowPendingFrame();
    m_CommandCount = 0;
    m_DroppedKept = false;
    m_Parameters = *parameters;
    m_BorderedSurface = nullptr; // the window may have lost its surround
    unsigned width = parameters->BackBufferWidth, height = parameters->BackBufferHeight;
    // A full-screen back buffer keeps the size asked for: its window may cover
    // a display that has no mode of that size.
    SDL_Window* window = Window();
    if (window != nullptr && m_Parameters.Windowed)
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
    if (usage != 0 || (format != SD8FMT_A8R8G8B8 && format != SD8FMT_X8R8G8B8) || !std::has_single_bit(width) ||
        !std::has_single_bit(height) || width > 2048 || height > 2048)
        return SD8ERR_INVALIDCALL;
    const unsigned full = static_cast<unsigned>(std::bit_width(std::max(width, height)));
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
    m_DroppedKept = false;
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

void SD8Device::SetWorkerCount(int count)
{
    Flush();
    m_Frame.SetWorkerCount(count > 0 ? count : WorkersForTheCores());
}

int SD8Device::GetWorkerCount() const { return m_Frame.GetWorkerCount(); }

void SD8Device::SetOverlappedPresent(bool on)
{
    Flush();
    m_Overlapped = on;
}

void SD8Device::SetPresentsDrawn(int oneIn)
{
    m_PresentsDrawn = oneIn > 1 ? oneIn : 1;
    m_PresentsDropped = 0;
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
