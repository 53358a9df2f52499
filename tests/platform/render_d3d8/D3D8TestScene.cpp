/*
 * Sets up a window and a Direct3D 8 render system for tests, and reads the back buffer after
 * drawing. The constructor stops at the first failure and leaves Ok() false, so callers must ask
 * before they draw. Drawing goes between Begin and End; the readers fetch the back buffer anew on
 * each call. Its rows run from the top, while callers count theirs from the bottom.
 */
#include "tests/platform/render_d3d8/D3D8TestScene.h"

#include "engine/core/GVMath.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/window/GVSDLWindow.h"

D3D8TestScene::D3D8TestScene(int width, int height, bool fullScreen)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    m_Window = SDL_CreateWindow("d3d8 test", 0, 0, width, height, 0);
    if (m_Window == nullptr)
        return;
    GVSetSDLWindow(m_Window);
    m_Log = std::make_unique<LogCapture>();
    m_Settings.Width = width;
    m_Settings.Height = height;
    m_Settings.FullScreen = fullScreen ? 1 : 0;
    m_RenderSystem = std::make_unique<GVD3D8RenderSystem>();
    // Window, log and settings must be in place before Init below runs.
    m_Services.Set(&m_Settings, m_RenderSystem.get());
    if (!m_RenderSystem->Init())
        return;
    // The entry point's start state.
    m_RenderSystem->DisableLighting();
    m_RenderSystem->SetAlphaFunc(51, 0.0f);
    // Source alpha and one minus source alpha: ordinary transparency.
    m_RenderSystem->SetBlendFunc(60, 61);
    m_RenderSystem->EnableAlphaTest();
    m_RenderSystem->EnableBlending();
    m_RenderSystem->DisableTexturing();
    m_Ok = true;
}

D3D8TestScene::~D3D8TestScene()
{
    // This also runs after a constructor that returned early, hence the null checks. The render
    // system goes before the window it draws into.
    if (m_RenderSystem != nullptr)
        m_RenderSystem->Release();
    m_RenderSystem.reset();
    GVSetSDLWindow(nullptr);
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void D3D8TestScene::Begin(GVColor clear)
{
    m_RenderSystem->SetClearColor(clear);
    m_RenderSystem->ClearColorBuffer();
    m_RenderSystem->BeginScene();
    m_RenderSystem->SetRenderMode(66);
}

void D3D8TestScene::End()
{
    m_RenderSystem->SetRenderMode(67);
    m_RenderSystem->EndScene();
}

uint32_t D3D8TestScene::Pixel(int x, int y)
{
    int w = 0, h = 0, pitch = 0;
    const uint32_t* pixels = Device()->ReadBackBuffer(&w, &h, &pitch);
    // In a buffer of 64 rows, y = 0 is stored as row 63. The pitch counts pixels, not bytes, and
    // the mask drops the byte above red. x and y must lie inside the buffer.
    return pixels[static_cast<size_t>(h - 1 - y) * pitch + x] & 0xFFFFFF;
}

std::unique_ptr<GVImage> D3D8TestScene::ReadFrame()
{
    int w = 0, h = 0, pitch = 0;
    const uint32_t* pixels = Device()->ReadBackBuffer(&w, &h, &pitch);
    auto frame = std::make_unique<GVImage>();
    frame->Allocate(GV_IMAGE_FORMAT_RGB, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(h - 1 - y) * pitch + x];
            frame->SetPixel(x, y,
                            GVColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)));
        }
    return frame;
}

int D3D8TestScene::CountPixels(uint32_t rgb)
{
    int w = 0, h = 0, pitch = 0;
    const uint32_t* pixels = Device()->ReadBackBuffer(&w, &h, &pitch);
    int n = 0;
    // A count doesn't depend on the row order, so nothing is flipped. The top byte of rgb must be
    // clear, or no pixel can match.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += (pixels[static_cast<size_t>(y) * pitch + x] & 0xFFFFFF) == rgb;
    return n;
}
