// A typical game frame at 1024 x 768 (FrameBenchScene), drawn through the
// render-system interface by the Direct3D 8 render system on the software
// device and, for comparison, by two OpenGL programs on the display's driver
// (Mesa's llvmpipe where there is no GPU): the OpenGL render system, and a
// small OpenGL program written for speed (GLReferenceFrame), the best case
// for the driver. It prints frames per second with and without presenting, for
// one raster thread and for all cores (the device's default workers beside
// the caller's thread; one raster thread a core for OpenGL), and the
// ratios. Each OpenGL figure comes from a child run of this program (`--gl`,
// `--gl-reference`), so that each gets its own LP_NUM_THREADS; they need an X
// display (run it under `xvfb-run -a`). Within a run the ways of drawing take
// turns in short slices (MeasureInTurns), and the device's run and the
// children's take turns over a few rounds; each figure is the best seen, so
// that a passing load on the machine weighs on every figure alike. The cores
// are those the process may use (taskset narrows them). Last come the real
// screens (RealScreenFrames: the main menu, the world map, a Quest burst).
// With --background-load, busy threads of ordinary priority run beside the
// whole run (BackgroundLoad), as a player's other work would: the first
// count for the typical frame, then the real screens once for each count.
//
// Usage: kv_render_frame_bench [--rounds N] [--seconds S] [--frames N] [--screens-only]
//                              [--background-load N[,N...]]

#include "bench/render_d3d8/BackgroundLoad.h"
#include "bench/render_d3d8/FrameBenchScene.h"
#include "bench/render_d3d8/GLReferenceFrame.h"
#include "bench/render_d3d8/RealScreenFrames.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/render_gl/GVGLRenderCreator.h"
#include "platform/window/GVSDLPixelFormat.h"
#include "platform/window/GVSDLWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kWidth = FrameBenchScene::Width, kHeight = FrameBenchScene::Height;

// The textures and the font of the scene on one render system.
struct Resources
{
    std::vector<GVIRenderTexture*> Textures;
    GVGUIFont* Font = nullptr;

    Resources(GVIRenderSystem& rs, const FrameBenchScene& scene)
    {
        for (size_t i = 0; i < scene.Pictures.size(); ++i)
        {
            const GVTextureParams params = scene.Clamps(i) ? GV_TEXTURE_PARAMS_CLAMP : GV_TEXTURE_PARAMS_REPEAT;
            Textures.push_back(rs.CreateTexture(scene.Pictures[i].get(), &params));
        }
        Font = rs.CreateFont("FONT", scene.Pictures.back().get());
    }
    ~Resources()
    {
        if (Font != nullptr)
        {
            Font->Release();
            delete Font;
        }
        for (GVIRenderTexture* t : Textures)
            if (t != nullptr)
            {
                t->Release();
                delete t;
            }
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    bool Ok() const
    {
        for (GVIRenderTexture* t : Textures)
            if (t == nullptr)
                return false;
        return Font != nullptr;
    }
};

// The entry point's start state.
void DefaultStates(GVIRenderSystem& rs)
{
    rs.DisableLighting();
    rs.SetAlphaFunc(GV_CMP_NOT_EQUAL, 0.0f);
    rs.SetBlendFunc(GV_BLEND_SRC_ALPHA, GV_BLEND_INV_SRC_ALPHA);
    rs.EnableAlphaTest();
    rs.EnableBlending();
    rs.DisableTexturing();
}

// A frame as the game draws one, up to (not including) EndScene; without the
// text when `text` is false.
void DrawFrame(GVIRenderSystem& rs, const FrameBenchScene& scene, const Resources& res, bool text = true)
{
    rs.ClearDepthBuffer();
    rs.BeginScene();
    rs.SetRenderMode(GV_RENDER_MODE_2D);
    rs.EnableTexturing();
    for (const FrameBenchScene::Quad& q : scene.Quads)
    {
        rs.SetColor(q.Color);
        rs.DrawTexturedRectUV(res.Textures[static_cast<size_t>(q.Picture)], q.X1, q.Y1, q.X2, q.Y2, q.UV, 0.0f);
    }
    if (text)
    {
        rs.SetTexture(res.Font->GetTexture());
        rs.SetColor(scene.TextColor);
        res.Font->SetHeight(scene.TextHeight);
        for (size_t line = 0; line < scene.Lines.size(); ++line)
            res.Font->Draw(scene.TextX, scene.TextTop - scene.LineStep * static_cast<float>(line), "%s",
                           scene.Lines[line].c_str());
    }
    rs.DisableTexturing();
    rs.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
}

// Frames per second of one renderer; [0] one raster thread, [1] all cores.
struct Figures
{
    bool Ok = false;
    double Present[2] = {0, 0}, NoPresent[2] = {0, 0}, NoText[2] = {0, 0};
    double PresentAtOnce[2] = {0, 0}; // the device only: presenting not overlapped
    std::string Renderer;

    void KeepBest(const Figures& round)
    {
        Ok = Ok || round.Ok;
        if (!round.Renderer.empty())
            Renderer = round.Renderer;
        for (int k = 0; k < 2; ++k)
        {
            Present[k] = std::max(Present[k], round.Present[k]);
            NoPresent[k] = std::max(NoPresent[k], round.NoPresent[k]);
            NoText[k] = std::max(NoText[k], round.NoText[k]);
            PresentAtOnce[k] = std::max(PresentAtOnce[k], round.PresentAtOnce[k]);
        }
    }
};

// The Direct3D 8 render system on the software device, on its own window,
// kept for every round.
class SoftwareBench
{
public:
    explicit SoftwareBench(const FrameBenchScene& scene) : m_Scene(scene)
    {
        m_Window = SDL_CreateWindow("software device", 0, 0, kWidth, kHeight, 0);
        if (m_Window == nullptr)
        {
            std::printf("software device: no window (%s)\n", SDL_GetError());
            return;
        }
        GVSetSDLWindow(m_Window);
        m_Settings.Width = kWidth;
        m_Settings.Height = kHeight;
        m_Settings.FullScreen = 0;
        GVServices().EngineSettings = &m_Settings;
        GVServices().RenderSystem = &m_RS;
        if (m_RS.Init() == 0)
        {
            std::printf("software device: Init failed\n");
            return;
        }
        DefaultStates(m_RS);
        m_Resources = std::make_unique<Resources>(m_RS, scene);
        if (!m_Resources->Ok())
            std::printf("software device: resources failed\n");
    }

    ~SoftwareBench()
    {
        m_Resources.reset();
        m_RS.Release();
        GVSetSDLWindow(nullptr);
        if (m_Window != nullptr)
            SDL_DestroyWindow(m_Window);
    }

    bool Ok() const { return m_Resources != nullptr && m_Resources->Ok(); }
    int DefaultWorkers()
    {
        SD8Device& device = *m_RS.GetDevice();
        device.SetWorkerCount(0);
        return device.GetWorkerCount();
    }

    // [1] is the device's default workers for all cores (0).
    Figures Measure(double seconds)
    {
        SD8Device& device = *m_RS.GetDevice();
        auto setUp = [&device](int workers, bool overlapped) {
            return [&device, workers, overlapped] {
                device.SetWorkerCount(workers);
                device.SetOverlappedPresent(overlapped);
            };
        };
        auto present = [this](bool text) {
            return [this, text] {
                DrawFrame(m_RS, m_Scene, *m_Resources, text);
                m_RS.EndScene();
            };
        };
        // The scene ends and is rasterised, but not shown.
        auto noPresent = [this, &device] {
            DrawFrame(m_RS, m_Scene, *m_Resources);
            device.EndScene();
            device.Flush();
        };
        Figures f;
        f.Ok = true;
        // One worker count at a time: starting the threads anew for every
        // slice would weigh on the first slices after each start.
        for (int k = 0; k < 2; ++k)
        {
            const int workers = k == 0 ? 1 : 0;
            device.SetWorkerCount(workers);
            const std::vector<double> fps = MeasureInTurns({{setUp(workers, true), present(true)},
                                                            {setUp(workers, true), noPresent},
                                                            {setUp(workers, true), present(false)},
                                                            {setUp(workers, false), present(true)}},
                                                           seconds);
            f.Present[k] = fps[0];
            f.NoPresent[k] = fps[1];
            f.NoText[k] = fps[2];
            f.PresentAtOnce[k] = fps[3];
        }
        device.SetOverlappedPresent(true);
        return f;
    }

private:
    const FrameBenchScene& m_Scene;
    SDL_Window* m_Window = nullptr;
    GVScopedServices m_Services;
    GVEngineSettings m_Settings;
    GVD3D8RenderSystem m_RS;
    std::unique_ptr<Resources> m_Resources;
};

// The child run: the OpenGL render system on the display's driver.
int RunGL(const FrameBenchScene& scene, double seconds)
{
    GVScopedServices services;
    GVEngineSettings settings;
    settings.Width = kWidth;
    settings.Height = kHeight;
    settings.FullScreen = 0;
    settings.RenderClassId = GV_CLASS_RENDER_GL;
    GVSetSDLPixelFormat(settings);
    SDL_Window* window = SDL_CreateWindow("opengl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window == nullptr)
    {
        std::printf("gl-error %s\n", SDL_GetError());
        return 1;
    }
    GVSetSDLWindow(window);
    std::unique_ptr<GVObject> object(GVCreateGLRenderSystem());
    GVIRenderSystem& rs = static_cast<GVIRenderSystem&>(*object);
    GVServices().EngineSettings = &settings;
    GVServices().RenderSystem = &rs;
    if (!rs.Init())
    {
        std::printf("gl-error %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    rs.OnWndResize();
    DefaultStates(rs);
    int result = 1;
    {
        Resources res(rs, scene);
        if (res.Ok())
        {
            const std::vector<double> fps = MeasureInTurns(
                {{nullptr,
                  [&] {
                      DrawFrame(rs, scene, res);
                      rs.EndScene();
                  }},
                 {nullptr,
                  [&] {
                      DrawFrame(rs, scene, res);
                      glFinish();
                  }},
                 {nullptr,
                  [&] {
                      DrawFrame(rs, scene, res, false);
                      rs.EndScene();
                  }}},
                seconds);
            const double present = fps[0], noPresent = fps[1], noText = fps[2];
            std::printf("gl %.2f %.2f %.2f %s\n", present, noPresent, noText,
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
            result = 0;
        }
        else
            std::printf("gl-error resources\n");
    }
    rs.Release();
    object.reset();
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(window);
    return result;
}

// One child run on `threads` raster threads, into figures[k].
void MeasureGLChild(const char* self, const char* mode, int threads, double seconds, int k, Figures* figures)
{
    const std::string command = "LP_NUM_THREADS=" + std::to_string(threads) + " '" + self + "' " + mode +
                                " --seconds " + std::to_string(seconds) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        char tag[16] = {}, renderer[400] = {};
        double present = 0, noPresent = 0, noText = 0;
        if (std::sscanf(line, "%15s %lf %lf %lf %399[^\n]", tag, &present, &noPresent, &noText, renderer) >= 4 &&
            (std::strcmp(tag, "gl") == 0 || std::strcmp(tag, "glref") == 0))
        {
            figures->Ok = true;
            figures->Renderer = renderer;
            figures->Present[k] = present;
            figures->NoPresent[k] = noPresent;
            figures->NoText[k] = noText;
        }
        else if (std::strncmp(line, "gl-error", 8) == 0 && figures->Renderer.empty())
            figures->Renderer = line + 9;
    }
    pclose(pipe);
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// "3,4" as {3, 4}; nothing readable as {0}.
std::vector<int> Loads(const char* text)
{
    std::vector<int> loads;
    for (const char* p = text; *p != '\0';)
    {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p)
            break;
        loads.push_back(static_cast<int>(std::clamp(n, 0L, 256L)));
        p = *end == ',' ? end + 1 : end;
    }
    if (loads.empty())
        loads.push_back(0);
    return loads;
}

void PrintRealScreensUnderLoads(const char* self, int frames, const std::vector<int>& loads, BackgroundLoad& load)
{
    for (const int threads : loads)
    {
        load.SetThreads(threads);
        PrintRealScreenFrames(self, frames, threads);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const char* mode = nullptr;
    int rounds = 3;
    double seconds = 1.0;
    int screenFrames = 1000;
    bool screensOnly = false;
    std::vector<int> loads{0};
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--gl") == 0 || std::strcmp(argv[i], "--gl-reference") == 0)
            mode = argv[i];
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(0.1, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            screenFrames = std::max(10, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc)
            return RunRealScreenFrames(std::max(10, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--screens-only") == 0)
            screensOnly = true;
        else if (std::strcmp(argv[i], "--background-load") == 0 && i + 1 < argc)
            loads = Loads(argv[++i]);
    }
    if (screensOnly)
    {
        BackgroundLoad load;
        PrintRealScreensUnderLoads(argv[0], screenFrames, loads, load);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::printf("SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    const FrameBenchScene scene = FrameBenchScene::Make();
    if (mode != nullptr)
    {
        const int result = std::strcmp(mode, "--gl") == 0 ? RunGL(scene, seconds) : RunGLReferenceFrame(scene, seconds);
        SDL_Quit();
        return result;
    }
    BackgroundLoad load;
    load.SetThreads(loads.front());
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = std::max(1, CPU_COUNT(&allowed)); // what taskset leaves
    std::printf("Typical frame at %dx%d: background, 100 board sprites, 300 particles, dialog frame, 200 glyphs\n",
                kWidth, kHeight);
    std::printf("SDL video driver: %s; %d cores; %d rounds of %.1f s a figure in slices taken in turns, best slice\n",
                SDL_GetCurrentVideoDriver(), cores, rounds, seconds);
    std::printf("background load: %d busy thread%s of ordinary priority\n", load.GetThreads(),
                load.GetThreads() == 1 ? "" : "s");
    Figures soft, reference, gl;
    int workers = 0;
    {
        SoftwareBench bench(scene);
        if (!bench.Ok())
            return 1;
        workers = bench.DefaultWorkers();
        std::printf("all cores: the device's %d raster threads and the caller's; OpenGL's %d raster threads\n", workers,
                    cores);
        for (int round = 0; round < rounds; ++round)
        {
            soft.KeepBest(bench.Measure(seconds));
            Figures r, g;
            for (int k = 0; k < 2; ++k)
            {
                MeasureGLChild(argv[0], "--gl-reference", k == 0 ? 1 : cores, seconds, k, &r);
                MeasureGLChild(argv[0], "--gl", k == 0 ? 1 : cores, seconds, k, &g);
            }
            reference.KeepBest(r);
            gl.KeepBest(g);
        }
    }
    SDL_Quit();

    if (reference.Ok)
        std::printf("OpenGL on: %s\n", reference.Renderer.c_str());
    else
        std::printf("OpenGL: no context (%s); run under xvfb-run -a for the comparison\n",
                    reference.Renderer.empty() ? "no display" : reference.Renderer.c_str());

    std::printf("\n%-30s %9s %9s %7s %9s %7s\n", "frames per second", "device", "GL ref", "ratio", "GL rs", "ratio");
    char label[64];
    auto row = [&](const char* name, double mine, double ref, double glValue) {
        std::printf("%-30s %9.1f", name, mine);
        if (reference.Ok)
            std::printf(" %9.1f %7.2f", ref, Ratio(mine, ref));
        else
            std::printf(" %9s %7s", "-", "-");
        if (gl.Ok)
            std::printf(" %9.1f %7.2f\n", glValue, Ratio(mine, glValue));
        else
            std::printf(" %9s %7s\n", "-", "-");
    };
    for (int k = 0; k < 2; ++k)
    {
        const char* who = k == 0 ? "1 raster thread" : "all cores";
        std::snprintf(label, sizeof label, "%s, presenting", who);
        row(label, soft.Present[k], reference.Present[k], gl.Present[k]);
        std::snprintf(label, sizeof label, "%s, not presenting", who);
        row(label, soft.NoPresent[k], reference.NoPresent[k], gl.NoPresent[k]);
    }
    std::printf("without the 200 glyphs:\n");
    row("1 raster thread, presenting", soft.NoText[0], reference.NoText[0], gl.NoText[0]);
    row("all cores, presenting", soft.NoText[1], reference.NoText[1], gl.NoText[1]);
    std::printf("the device presenting at once (not overlapped):\n");
    row("1 raster thread", soft.PresentAtOnce[0], reference.Present[0], gl.Present[0]);
    row("all cores", soft.PresentAtOnce[1], reference.Present[1], gl.Present[1]);

    std::printf("\ntargets (ratios of this run):\n");
    if (reference.Ok)
    {
        std::printf("  device / GL reference, presenting, 1 raster thread: %5.2f (at least 1.0, aim 1.5)\n",
                    Ratio(soft.Present[0], reference.Present[0]));
        std::printf("  device / GL reference, presenting, all %d cores:    %5.2f (at least 1.0, aim 1.5)\n", cores,
                    Ratio(soft.Present[1], reference.Present[1]));
    }
    std::printf("  device presenting / not presenting, all %d cores:   %5.2f (at least 0.85)\n", cores,
                Ratio(soft.Present[1], soft.NoPresent[1]));
    PrintRealScreensUnderLoads(argv[0], screenFrames, loads, load);
    return 0;
}
