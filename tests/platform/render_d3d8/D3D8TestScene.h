#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVColor.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

// An SDL window under the dummy driver, window settings of its size and an
// initialised Direct3D 8 render system behind the accessors, with the entry
// point's default states; the frame buffer is read back as the player would
// see it, y up from the bottom-left.
class D3D8TestScene
{
public:
    explicit D3D8TestScene(int width = 64, int height = 64, bool fullScreen = false);
    ~D3D8TestScene();
    D3D8TestScene(const D3D8TestScene&) = delete;
    D3D8TestScene& operator=(const D3D8TestScene&) = delete;

    bool Ok() const { return m_Ok; }
    GVD3D8RenderSystem& RS() { return *m_RenderSystem; }
    SD8Device* Device() { return m_RenderSystem->GetDevice(); }
    SDL_Window* Window() { return m_Window; }
    GVEngineSettings& Settings() { return m_Settings; }
    LogCapture& Log() { return *m_Log; }

    // Clears to the colour, begins the scene and enters 2D mode.
    void Begin(GVColor clear = GVColor(0, 0, 0, 255));
    void End();
    // 0xRRGGBB of pixel (x, y), y counted up from the bottom row.
    uint32_t Pixel(int x, int y);
    // The back buffer as the player sees it: an RGB image in the engine's row
    // order (bottom row first).
    std::unique_ptr<GVImage> ReadFrame();
    int CountPixels(uint32_t rgb);

private:
    bool m_Ok = false;
    SDL_Window* m_Window = nullptr;
    std::unique_ptr<LogCapture> m_Log;
    ServiceOverride m_Services;
    GVEngineSettings m_Settings;
    std::unique_ptr<GVD3D8RenderSystem> m_RenderSystem;
};

// A level-0 image of the format filled by fn(x, y) -> GVColor.
template <typename Fn>
std::unique_ptr<GVImage> MakeImage(int format, int width, int height, Fn fn)
{
    auto image = std::make_unique<GVImage>();
    image->Allocate(format, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->SetPixel(x, y, fn(x, y));
    return image;
}
