// A typical game frame at 1024 x 768, drawn through the render-system
// interface by the Direct3D 8 render system on the software device and, for
// comparison, by the OpenGL render system (Mesa's llvmpipe where there is no
// GPU). It prints
// frames per second with and without presenting, for one raster worker and for
// all cores, and the ratios. The OpenGL figures come from child runs of this
// program (`--gl`), so that each gets its own LP_NUM_THREADS; they need an X
// display (run it under `xvfb-run -a`).
//
// The frame: a full-window background picture (1024 x 1024, stretched), a
// 10 x 10 board of 71-pixel alpha-blended sprites, 300 particle quads of 16 to
// 32 pixels in varied colours, a 400 x 400 dialog frame and 200 glyphs of a
// 16-pixel font, all with alpha test and standard blending, as the game draws.

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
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

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr double kSeconds = 2.0;

struct Quad
{
    int texture; // index into the scene's pictures
    int x1, y1, x2, y2;
    float uv[4];
    GVColor color;
};

// The pictures and the draws of one frame, the same for both renderers.
struct Scene
{
    std::vector<std::unique_ptr<GVImage>> Pictures;
    std::vector<Quad> Quads;  // background, board, particles, dialog
    std::vector<std::string> Lines;
};

uint32_t g_Seed = 12345;
int Next(int n)
{
    g_Seed = g_Seed * 214013u + 2531011u;
    return static_cast<int>((g_Seed >> 16) & 0x7FFF) % n;
}

template <typename Fn>
std::unique_ptr<GVImage> Picture(int format, int size, Fn fn)
{
    auto image = std::make_unique<GVImage>();
    image->Allocate(format, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image->SetPixel(x, y, fn(x, y));
    return image;
}

uint8_t Clamp(double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

Scene MakeScene()
{
    Scene s;
    s.Pictures.push_back(Picture(GV_IMAGE_FORMAT_RGB, 1024, [](int x, int y) {
        return GVColor(Clamp(60 + 40 * std::sin(x * 0.02)), Clamp(90 + y / 8), Clamp(150 + 50 * std::cos(y * 0.03)));
    }));
    s.Pictures.push_back(Picture(GV_IMAGE_FORMAT_RGBA, 64, [](int x, int y) {
        const double d = std::hypot(x - 31.5, y - 31.5) / 31.5;
        return GVColor(Clamp(200 - 80 * d), Clamp(120 + 100 * d), 230, d > 1.0 ? 0 : Clamp(255 * (1.2 - d)));
    }));
    s.Pictures.push_back(Picture(GV_IMAGE_FORMAT_RGBA, 32, [](int x, int y) {
        const double d = std::hypot(x - 15.5, y - 15.5) / 15.5;
        return GVColor(255, 255, 255, d > 1.0 ? 0 : Clamp(255 * (1.0 - d)));
    }));
    s.Pictures.push_back(Picture(GV_IMAGE_FORMAT_RGBA, 512, [](int x, int y) {
        const bool edge = x < 24 || y < 24 || x >= 488 || y >= 488;
        return GVColor(edge ? 90 : 230, edge ? 60 : 220, edge ? 40 : 200, edge ? 255 : 235);
    }));
    // Font: every glyph inked in its cell's columns 3 to 12 (10 pixels).
    s.Pictures.push_back(Picture(GV_IMAGE_FORMAT_RGBA, 256, [](int x, int) {
        return GVColor(255, 255, 255, (x % 16 >= 3 && x % 16 <= 12) ? 255 : 0);
    }));

    const float whole[4] = {0, 0, 1, 1};
    auto quad = [&](int texture, int x1, int y1, int x2, int y2, GVColor color) {
        Quad q{texture, x1, y1, x2, y2, {whole[0], whole[1], whole[2], whole[3]}, color};
        s.Quads.push_back(q);
    };
    quad(0, 0, 0, kWidth, kHeight, GVColor(255, 255, 255, 255));
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            quad(1, 150 + 71 * column, 20 + 71 * row, 221 + 71 * column, 91 + 71 * row, GVColor(255, 255, 255, 255));
    for (int i = 0; i < 300; ++i)
    {
        const int size = 16 + Next(17), x = Next(kWidth - size), y = Next(kHeight - size);
        quad(2, x, y, x + size, y + size,
             GVColor(uint8_t(128 + Next(128)), uint8_t(Next(256)), uint8_t(Next(256)), uint8_t(100 + Next(156))));
    }
    quad(3, 312, 184, 712, 584, GVColor(255, 255, 255, 255));

    // 200 glyphs: ten lines of twenty characters inside the dialog.
    for (int line = 0; line < 10; ++line)
    {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += static_cast<char>('A' + (line * 7 + i) % 26);
        s.Lines.push_back(text);
    }
    return s;
}

using Clock = std::chrono::steady_clock;

template <typename Frame>
double MeasureFps(Frame frame)
{
    for (int i = 0; i < 10; ++i)
        frame();
    int frames = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    while (elapsed < kSeconds)
    {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return frames / elapsed;
}

// --- One frame through the render-system interface ------------------------

// The textures and the font of the scene on one render system.
struct Resources
{
    std::vector<GVIRenderTexture*> Textures;
    GVGUIFont* Font = nullptr;

    Resources(GVIRenderSystem& rs, const Scene& scene)
    {
        for (size_t i = 0; i < scene.Pictures.size(); ++i)
        {
            // Particles and glyphs clamp, the rest repeat, as in the game.
            const bool clamp = i == 2 || i + 1 == scene.Pictures.size();
            const GVTextureParams params = clamp ? GV_TEXTURE_PARAMS_CLAMP : GV_TEXTURE_PARAMS_REPEAT;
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
void DrawFrame(GVIRenderSystem& rs, const Scene& scene, const Resources& res, bool text = true)
{
    rs.ClearDepthBuffer();
    rs.BeginScene();
    rs.SetRenderMode(GV_RENDER_MODE_2D);
    rs.EnableTexturing();
    for (const Quad& q : scene.Quads)
    {
        rs.SetColor(q.color);
        rs.DrawTexturedRectUV(res.Textures[static_cast<size_t>(q.texture)], q.x1, q.y1, q.x2, q.y2, q.uv, 0.0f);
    }
    if (text)
    {
        rs.SetTexture(res.Font->GetTexture());
        rs.SetColor(GVColor(20, 20, 20, 255));
        res.Font->SetHeight(16);
        for (size_t line = 0; line < scene.Lines.size(); ++line)
            res.Font->Draw(330.0f, 540.0f - 20.0f * static_cast<float>(line), "%s", scene.Lines[line].c_str());
    }
    rs.DisableTexturing();
    rs.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
}

struct SoftwareFigures
{
    double Present[2] = {0, 0}, NoPresent[2] = {0, 0}, NoText[2] = {0, 0}; // [0] one worker, [1] all cores
    int Cores = 1;
};

bool MeasureSoftware(const Scene& scene, SoftwareFigures* out)
{
    SDL_Window* window = SDL_CreateWindow("software device", 0, 0, kWidth, kHeight, 0);
    if (window == nullptr)
    {
        std::printf("software device: no window (%s)\n", SDL_GetError());
        return false;
    }
    GVSetSDLWindow(window);
    GVScopedServices services;
    GVEngineSettings settings;
    settings.Width = kWidth;
    settings.Height = kHeight;
    settings.FullScreen = 0;
    GVD3D8RenderSystem rs;
    GVServices().EngineSettings = &settings;
    GVServices().RenderSystem = &rs;
    bool ok = rs.Init() != 0;
    if (ok)
    {
        DefaultStates(rs);
        Resources res(rs, scene);
        ok = res.Ok();
        out->Cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        for (int k = 0; ok && k < 2; ++k)
        {
            rs.GetDevice()->SetWorkerCount(k == 0 ? 1 : out->Cores);
            out->NoPresent[k] = MeasureFps([&] {
                DrawFrame(rs, scene, res);
                // The scene ends and is rasterised, but not shown.
                rs.GetDevice()->EndScene();
                rs.GetDevice()->Flush();
            });
            out->Present[k] = MeasureFps([&] {
                DrawFrame(rs, scene, res);
                rs.EndScene();
            });
            out->NoText[k] = MeasureFps([&] {
                DrawFrame(rs, scene, res, false);
                rs.EndScene();
            });
        }
    }
    if (!ok)
        std::printf("software device: Init or resources failed\n");
    rs.Release();
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(window);
    return ok;
}

// The child run: the OpenGL render system on the display's driver.
int RunGL(const Scene& scene)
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
            const double noPresent = MeasureFps([&] {
                DrawFrame(rs, scene, res);
                glFinish();
            });
            const double present = MeasureFps([&] {
                DrawFrame(rs, scene, res);
                rs.EndScene();
            });
            const double noText = MeasureFps([&] {
                DrawFrame(rs, scene, res, false);
                rs.EndScene();
            });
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

struct GLFigures
{
    bool Ok = false;
    double Present = 0, NoPresent = 0, NoText = 0;
    std::string Renderer;
};

GLFigures MeasureGLChild(const char* self, int threads)
{
    GLFigures figures;
    std::string command;
    if (threads > 0)
        command = "LP_NUM_THREADS=" + std::to_string(threads) + " ";
    command += std::string("'") + self + "' --gl 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return figures;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        char renderer[400] = {};
        if (std::sscanf(line, "gl %lf %lf %lf %399[^\n]", &figures.Present, &figures.NoPresent, &figures.NoText,
                        renderer) >= 3)
        {
            figures.Ok = true;
            figures.Renderer = renderer;
        }
        else if (std::strncmp(line, "gl-error", 8) == 0)
            figures.Renderer = line + 9;
    }
    pclose(pipe);
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    const bool glChild = argc > 1 && std::strcmp(argv[1], "--gl") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::printf("SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    const Scene scene = MakeScene();
    if (glChild)
    {
        const int result = RunGL(scene);
        SDL_Quit();
        return result;
    }
    std::printf("Typical frame at %dx%d: background, 100 board sprites, 300 particles, dialog frame, 200 glyphs\n",
                kWidth, kHeight);
    std::printf("SDL video driver: %s\n", SDL_GetCurrentVideoDriver());
    SoftwareFigures soft;
    if (!MeasureSoftware(scene, &soft))
        return 1;
    SDL_Quit();

    const GLFigures gl1 = MeasureGLChild(argv[0], 1);
    const GLFigures glAll = MeasureGLChild(argv[0], 0);
    if (gl1.Ok)
        std::printf("OpenGL render system on: %s\n", gl1.Renderer.c_str());
    else
        std::printf("OpenGL render system: no context (%s); run under xvfb-run -a for the comparison\n",
                    gl1.Renderer.empty() ? "no display" : gl1.Renderer.c_str());

    std::printf("\n%-28s %12s %12s %8s\n", "frames per second", "software D3D8", "OpenGL", "ratio");
    auto row = [](const char* name, double mine, const GLFigures& g, double glValue) {
        if (g.Ok)
            std::printf("%-28s %12.1f %12.1f %8.2f\n", name, mine, glValue, mine / glValue);
        else
            std::printf("%-28s %12.1f %12s %8s\n", name, mine, "-", "-");
    };
    char allCores[64];
    std::snprintf(allCores, sizeof allCores, "all cores (%d), presenting", soft.Cores);
    row("1 core, presenting", soft.Present[0], gl1, gl1.Present);
    row("1 core, no present", soft.NoPresent[0], gl1, gl1.NoPresent);
    row(allCores, soft.Present[1], glAll, glAll.Present);
    std::snprintf(allCores, sizeof allCores, "all cores (%d), no present", soft.Cores);
    row(allCores, soft.NoPresent[1], glAll, glAll.NoPresent);
    std::printf("without the 200 glyphs:\n");
    row("1 core, presenting", soft.NoText[0], gl1, gl1.NoText);
    std::snprintf(allCores, sizeof allCores, "all cores (%d), presenting", soft.Cores);
    row(allCores, soft.NoText[1], glAll, glAll.NoText);
    return 0;
}
