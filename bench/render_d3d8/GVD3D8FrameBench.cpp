// A typical game frame at 1024 x 768, drawn by the Direct3D 8 render system on
// the software device and, for comparison, by plain OpenGL 1.1 immediate mode
// in an SDL GL context (Mesa's llvmpipe where there is no GPU). It prints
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
    std::vector<Quad> Glyphs; // in the font picture (the last one)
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
        float pen = 330.0f;
        const int y = 540 - 20 * line;
        for (char c : text)
        {
            const unsigned code = static_cast<unsigned char>(c);
            const float s0 = (3.0f + 16.0f * (code % 16)) / 256.0f, s1 = s0 + 10.0f / 256.0f;
            const float t1 = 1.0f - (code / 16) / 16.0f, t0 = t1 - 16.0f / 256.0f;
            s.Glyphs.push_back({4, int(pen), y, int(pen + 10), y + 16, {s0, t0, s1, t1}, GVColor(20, 20, 20, 255)});
            pen += 12.0f;
        }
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

// --- The software Direct3D 8 device -------------------------------------

struct SoftwareFigures
{
    double Present[2] = {0, 0}, NoPresent[2] = {0, 0}; // [0] one worker, [1] all cores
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
    if (!rs.Init())
    {
        std::printf("software device: Init failed\n");
        return false;
    }
    rs.DisableLighting();
    rs.SetAlphaFunc(GV_CMP_NOT_EQUAL, 0.0f);
    rs.SetBlendFunc(GV_BLEND_SRC_ALPHA, GV_BLEND_INV_SRC_ALPHA);
    rs.EnableAlphaTest();
    rs.EnableBlending();
    rs.DisableTexturing();

    std::vector<GVIRenderTexture*> textures;
    for (const auto& picture : scene.Pictures)
    {
        const GVTextureParams params = &picture == &scene.Pictures.back() || &picture == &scene.Pictures[2]
                                           ? GV_TEXTURE_PARAMS_CLAMP
                                           : GV_TEXTURE_PARAMS_REPEAT;
        textures.push_back(rs.CreateTexture(picture.get(), &params));
    }
    GVGUIFont* font = rs.CreateFont("FONT", scene.Pictures.back().get());

    auto draw = [&](bool present) {
        rs.ClearDepthBuffer();
        rs.BeginScene();
        rs.SetRenderMode(GV_RENDER_MODE_2D);
        rs.EnableTexturing();
        for (const Quad& q : scene.Quads)
        {
            rs.SetColor(q.color);
            rs.DrawTexturedRectUV(textures[static_cast<size_t>(q.texture)], q.x1, q.y1, q.x2, q.y2, q.uv, 0.0f);
        }
        rs.SetTexture(font->GetTexture());
        rs.SetColor(GVColor(20, 20, 20, 255));
        font->SetHeight(16);
        for (size_t line = 0; line < scene.Lines.size(); ++line)
            font->Draw(330.0f, 540.0f - 20.0f * line, "%s", scene.Lines[line].c_str());
        rs.DisableTexturing();
        rs.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
        if (present)
            rs.EndScene();
        else
        {
            rs.GetDevice()->EndScene();
            rs.GetDevice()->Flush();
        }
    };
    out->Cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int k = 0; k < 2; ++k)
    {
        rs.GetDevice()->SetWorkerCount(k == 0 ? 1 : out->Cores);
        out->NoPresent[k] = MeasureFps([&] { draw(false); });
        out->Present[k] = MeasureFps([&] { draw(true); });
    }
    font->Release();
    delete font;
    for (GVIRenderTexture* t : textures)
    {
        t->Release();
        delete t;
    }
    rs.Release();
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(window);
    return true;
}

// --- OpenGL 1.1 immediate mode --------------------------------------------

// Level 0 and a box-filtered chain, uploaded with trilinear minification as
// the OpenGL render system does with the game's parameters.
GLuint UploadGL(const GVImage& image, bool clamp)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GVMipLevel& level0 = *image.GetLevel(0);
    int w = level0.Width, h = level0.Height;
    const bool rgba = image.GetFormat() == GV_IMAGE_FORMAT_RGBA;
    const int bpp = rgba ? 4 : 3;
    std::vector<uint8_t> pixels(level0.Pixels, level0.Pixels + static_cast<size_t>(w) * h * bpp);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level)
    {
        glTexImage2D(GL_TEXTURE_2D, level, rgba ? GL_RGBA : GL_RGB, w, h, 0, rgba ? GL_RGBA : GL_RGB,
                     GL_UNSIGNED_BYTE, pixels.data());
        if (w == 1 && h == 1)
            break;
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> next(static_cast<size_t>(nw) * nh * bpp);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bpp; ++c)
                {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                        {
                            const int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
                            sum += pixels[(static_cast<size_t>(sy) * w + sx) * bpp + c];
                        }
                    next[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>(sum / 4);
                }
        pixels.swap(next);
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp ? GL_CLAMP : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp ? GL_CLAMP : GL_REPEAT);
    return name;
}

int RunGL(const Scene& scene)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("opengl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
    {
        std::printf("gl-error %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::vector<GLuint> textures;
    for (size_t i = 0; i < scene.Pictures.size(); ++i)
        textures.push_back(UploadGL(*scene.Pictures[i], i == 2 || i + 1 == scene.Pictures.size()));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    auto quads = [&](const std::vector<Quad>& list) {
        int bound = -1;
        for (const Quad& q : list)
        {
            if (q.texture != bound)
            {
                glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(q.texture)]);
                bound = q.texture;
            }
            glColor4ub(q.color.R, q.color.G, q.color.B, q.color.A);
            glBegin(GL_QUADS);
            glTexCoord2f(q.uv[0], q.uv[1]);
            glVertex2i(q.x1, q.y1);
            glTexCoord2f(q.uv[2], q.uv[1]);
            glVertex2i(q.x2, q.y1);
            glTexCoord2f(q.uv[2], q.uv[3]);
            glVertex2i(q.x2, q.y2);
            glTexCoord2f(q.uv[0], q.uv[3]);
            glVertex2i(q.x1, q.y2);
            glEnd();
        }
    };
    auto draw = [&](bool present) {
        glClear(GL_DEPTH_BUFFER_BIT);
        quads(scene.Quads);
        quads(scene.Glyphs);
        if (present)
            SDL_GL_SwapWindow(window);
        else
            glFinish();
    };
    const double noPresent = MeasureFps([&] { draw(false); });
    const double present = MeasureFps([&] { draw(true); });
    std::printf("gl %.2f %.2f %s\n", present, noPresent, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return 0;
}

struct GLFigures
{
    bool Ok = false;
    double Present = 0, NoPresent = 0;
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
        if (std::sscanf(line, "gl %lf %lf %399[^\n]", &figures.Present, &figures.NoPresent, renderer) >= 2)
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
        std::printf("OpenGL 1.1 renderer: %s\n", gl1.Renderer.c_str());
    else
        std::printf("OpenGL 1.1: no context (%s); run under xvfb-run -a for the comparison\n",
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
    return 0;
}
