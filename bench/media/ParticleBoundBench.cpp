// One emitter at its bound of live particles, as the particle editor previews
// it: a rate of 100 000 a second with 30-second lives, the default size and
// the generated snow texture, updated and drawn at 1024 x 768 by the Direct3D 8
// render system on the software device (the editor's default renderer). It
// prints the frame time at the bound against a frame of a bonus effect of the
// game, and whether the frame stays within the editor's budget of
// 1/30 s. Run it from a build that has made Data/ (SDL_VIDEODRIVER=dummy
// needs no display).

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/serialize/GVFilesManager.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/window/GVSDLWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr double kBudgetMs = 1000.0 / 30.0;

using Clock = std::chrono::steady_clock;

void Frame(GVIRenderSystem& rs, GVParticleManager& manager)
{
    manager.UpdateAll();
    rs.ClearColorBuffer();
    rs.ClearDepthBuffer();
    rs.BeginScene();
    rs.SetRenderMode(GV_RENDER_MODE_2D);
    rs.EnableTexturing();
    manager.RenderAll();
    rs.DisableTexturing();
    rs.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    rs.EndScene();
}

// Milliseconds per frame over about two seconds of frames.
double MeasureMs(GVIRenderSystem& rs, GVParticleManager& manager)
{
    int frames = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0;
    while (elapsed < 2.0)
    {
        Frame(rs, manager);
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed * 1000.0 / frames;
}

size_t LiveParticles(GVParticleManager& manager)
{
    size_t count = 0;
    for (GVParticleSystem* system : manager.Systems())
        for (const auto& emitter : system->Emitters())
            count += emitter->GetParticles().size();
    return count;
}
}

int main()
{
    if (chdir(KELVARA_BUILD_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::printf("no build folder or no SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("particles", 0, 0, kWidth, kHeight, 0);
    if (window == nullptr)
    {
        std::printf("no window: %s\n", SDL_GetError());
        return 1;
    }
    GVSetSDLWindow(window);
    int result = 1;
    {
        GVScopedServices services;
        GVEngineSettings settings;
        settings.Width = kWidth;
        settings.Height = kHeight;
        settings.FullScreen = 0;
        GVFilesManager files;
        GVImageCodecManager codecs;
        GVStandardImageCodecs standard;
        standard.RegisterWith(codecs);
        GVD3D8RenderSystem rs;
        GVParticleManager manager;
        GVServices().EngineSettings = &settings;
        GVServices().FilesManager = &files;
        GVServices().ImageCodecManager = &codecs;
        GVServices().RenderSystem = &rs;
        GVServices().ParticleManager = &manager;
        if (rs.Init() != 0)
        {
            rs.SetAlphaFunc(GV_CMP_NOT_EQUAL, 0.0f);
            rs.SetBlendFunc(GV_BLEND_SRC_ALPHA, GV_BLEND_INV_SRC_ALPHA);
            rs.EnableAlphaTest();
            rs.EnableBlending();
            manager.LoadTextures("Data\\ps");
            if (manager.FindTexture("snow.tga") == nullptr || !manager.LoadSystem("PS_BONUS_COLORBURN", 0))
                std::printf("no generated data in %s/Data: build the default preset first\n", KELVARA_BUILD_DIR);
            else
            {
                // A bonus effect of the game, under way.
                for (int i = 0; i < 60; ++i)
                    Frame(rs, manager);
                const size_t gameParticles = LiveParticles(manager);
                const double gameMs = MeasureMs(rs, manager);
                manager.ClearInstances();

                auto* system = new GVParticleSystem;
                system->SetAutoRemove(0);
                GVParticleEmitter* flood = system->AddEmitter();
                flood->SetEmission(100000);
                flood->SetLife(30.0f, 30.0f);
                flood->SetTexture("snow.tga");
                manager.Systems().push_back(system);
                while (LiveParticles(manager) < GVParticleEmitter::kMaxLiveParticles)
                    Frame(rs, manager);
                const double boundMs = MeasureMs(rs, manager);
                std::printf("colour-burn effect: %zu particles, %.2f ms a frame\n", gameParticles, gameMs);
                std::printf("one emitter at its bound: %zu particles, %.2f ms a frame (%.1f x the effect)\n",
                            LiveParticles(manager), boundMs, boundMs / gameMs);
                std::printf("editor budget %.1f ms: %s\n", kBudgetMs, boundMs <= kBudgetMs ? "within" : "OVER");
                result = 0;
            }
            manager.Clear();
        }
        else
            std::printf("the software device does not start\n");
        rs.Release();
    }
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}
