// Where the two render systems are meant to agree (filled, blended, textured
// and gradient rectangles), the software device against OpenGL 1.1 on the
// display's driver (Mesa under Xvfb), drawn the way the OpenGL render system
// draws in 2D mode: glOrtho over the window, a 0.375-pixel offset, GL_QUADS.

#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
// Window, viewport, projection, readback and scene share this size, so one drawing unit is one
// pixel on both sides and the pixels compare index by index.
constexpr int kSize = 64;

// Owns the window and its context. The constructor reports nothing: a failed window leaves Context
// null as well, so testing Context alone covers both failures.
struct GLWindow
{
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;

    GLWindow()
    {
        // Attributes count only for windows created after they are set. The compatibility profile
        // is needed because glBegin, the matrix stack and glTexEnvi do not exist in a core
        // profile.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Window = SDL_CreateWindow("gl", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL);
        if (Window != nullptr)
            Context = SDL_GL_CreateContext(Window);
    }
    ~GLWindow()
    {
        // The context goes before the window it was created on.
        if (Context != nullptr)
            SDL_GL_DeleteContext(Context);
        if (Window != nullptr)
            SDL_DestroyWindow(Window);
    }
};

// One picture drawn by both: the software device through the render system,
// OpenGL directly; both read back y up.
struct Drawing
{
    // Both callbacks start from the same state: background cleared, colour white, source-alpha
    // blending. A callback that turns texturing on turns it off again at its end.
    std::function<void(GVD3D8RenderSystem&)> D3D8;
    std::function<void()> GL;
};

class D3D8VersusGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, but TearDown still runs, so each member stays null until
        // it is made and TearDown has to cope with that.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display for OpenGL";
        gl = std::make_unique<GLWindow>();
        if (gl->Context == nullptr)
            GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
        scene = std::make_unique<D3D8TestScene>(kSize, kSize);
        if (!scene->Ok())
            GTEST_SKIP() << "the software device did not start";
        // A soft gradient: red runs from 100 to 156, green from 60 to 102, blue from 200 down to
        // 144. Nothing leaves the byte range, and neighbouring texels differ by at most 8, which
        // keeps the effect of a small sampling offset small.
        picture = MakeImage(29, 8, 8, [](int x, int y) {
            return GVColor(uint8_t(100 + 8 * x), uint8_t(60 + 6 * y), uint8_t(200 - 4 * (x + y)), 255);
        });
        GVTextureParams params{41, 41, 44, 44, 0};
        texture = scene->RS().CreateTexture(picture.get(), &params);
        // The scene was built after the context, so the context is made current again before any
        // GL call, whatever the scene did in between.
        SDL_GL_MakeCurrent(gl->Window, gl->Context);
        glGenTextures(1, &glTexture);
        glBindTexture(GL_TEXTURE_2D, glTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->GetLevel(0)->Pixels);
        // Needed, not just a preference: the default minifying filter uses mipmaps, and a texture
        // with level 0 alone would then be incomplete and drawn as if untextured. The wrap mode
        // stays at its default, repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    void TearDown() override
    {
        // The texture came from the scene's render system, so it is released and deleted while the
        // scene still exists. The OpenGL texture needs no call here, as it goes with its context.
        if (texture != nullptr)
        {
            texture->Release();
            delete texture;
        }
        scene.reset();
        gl.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The largest difference of one channel over the window.
    // skip: pixels where the two are known to differ.
    int Compare(const Drawing& drawing, const std::function<bool(int, int)>& skip = nullptr)
    {
        // The clear colour and the white draw colour here must match glClearColor and glColor4ub
        // below, or even untouched pixels would differ.
        scene->Begin(GVColor(30, 40, 50, 255));
        scene->RS().SetColor(GVColor(255, 255, 255, 255));
        drawing.D3D8(scene->RS());
        scene->End();

        // The scene has just drawn, so the context is claimed again, and the whole state is set
        // anew because an earlier drawing may have changed it.
        SDL_GL_MakeCurrent(gl->Window, gl->Context);
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 0 and top is kSize, so y points up, as it does in the scene's Pixel.
        glOrtho(0, kSize, 0, kSize, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves whole-number corners off the pixel centres without changing coverage: an edge pair
        // at 10 and 40 lands on 10.375 and 40.375, which still takes in the centres 10.5 to 39.5,
        // pixels 10 to 39. Interpolated values do shift, by 3/8 of a pixel, and the tolerances of
        // the textured and gradient tests allow for that.
        glTranslatef(0.375f, 0.375f, 0.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_NOTEQUAL, 0.0f);
        // Texel times current colour, so white shows the picture unchanged and another colour
        // tints it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClearColor(30 / 255.0f, 40 / 255.0f, 50 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4ub(255, 255, 255, 255);
        drawing.GL();
        glFinish();
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        // Read from the back buffer with no swap before it, since a swap would leave the contents
        // undefined.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        int worst = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                // The two sides pack their channels differently: d holds red in bits 16 to 23, g
                // holds bytes in the order R, G, B. A pixel of 200, 30, 30 is 0xC81E1E in d and C8
                // 1E 1E in g. Alpha is left out of the comparison.
                const uint32_t d = scene->Pixel(x, y);
                const uint8_t* g = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
                const int diff[3] = {std::abs(int(d >> 16 & 0xFF) - g[0]), std::abs(int(d >> 8 & 0xFF) - g[1]),
                                     std::abs(int(d & 0xFF) - g[2])};
                if (skip && skip(x, y))
                    continue;
                for (int c : diff)
                    worst = std::max(worst, c);
            }
        return worst;
    }

    // Corners run counter-clockwise from (x1, y1), with the whole picture laid once over the
    // rectangle. With texturing disabled the coordinates have no effect, so plain rectangles use
    // it too.
    static void GLQuad(int x1, int y1, int x2, int y2)
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(x1, y1);
        glTexCoord2f(1, 0);
        glVertex2i(x2, y1);
        glTexCoord2f(1, 1);
        glVertex2i(x2, y2);
        glTexCoord2f(0, 1);
        glVertex2i(x1, y2);
        glEnd();
    }

    std::unique_ptr<GLWindow> gl;
    std::unique_ptr<D3D8TestScene> scene;
    std::unique_ptr<GVImage> picture;
    // A raw pointer, but the fixture owns it: TearDown both releases and deletes it.
    GVIRenderTexture* texture = nullptr;
    GLuint glTexture = 0;
};

TEST_F(D3D8VersusGLTest, FilledAndBlendedRectsAgree)
{
    // The rectangles overlap for x 25 to 39 and y 10 to 29, so the second blends over both the
    // background and the first. In the overlap red becomes 20 * 128/255 + 200 * 127/255, about
    // 110; over the background it is about 25.
    const int worst = Compare({[](GVD3D8RenderSystem& rs) {
                                   rs.SetColor(GVColor(200, 30, 30, 255));
                                   rs.DrawRect(10, 10, 40, 30, 1, 0.0f);
                                   rs.SetColor(GVColor(20, 60, 220, 128));
                                   rs.DrawRect(25, 5, 60, 50, 1, 0.0f);
                               },
                               [] {
                                   glDisable(GL_TEXTURE_2D);
                                   glColor4ub(200, 30, 30, 255);
                                   GLQuad(10, 10, 40, 30);
                                   glColor4ub(20, 60, 220, 128);
                                   GLQuad(25, 5, 60, 50);
                               }});
    // Flat colours do not depend on where in the pixel they are sampled, so the margin covers
    // rounding in the two blends and nothing else.
    EXPECT_LE(worst, 2);
}

TEST_F(D3D8VersusGLTest, TexturedRectsAtTheirSizeAndMagnifiedAgree)
{
    const int worst = Compare({[this](GVD3D8RenderSystem& rs) {
                                   rs.EnableTexturing();
                                   // No size is passed here, so the 8 by 8 picture must cover 4 to
                                   // 12, as the first GLQuad does. The second rectangle is 32 wide
                                   // and magnifies it four times, with a tint to exercise
                                   // modulation.
                                   rs.DrawTexture(texture, 4, 4, 0.0f);
                                   rs.SetColor(GVColor(255, 200, 100, 255));
                                   rs.DrawTexturedRect(texture, 20, 20, 52, 52, 0.0f);
                                   rs.DisableTexturing();
                               },
                               [this] {
                                   glEnable(GL_TEXTURE_2D);
                                   glBindTexture(GL_TEXTURE_2D, glTexture);
                                   GLQuad(4, 4, 12, 12);
                                   glColor4ub(255, 200, 100, 255);
                                   GLQuad(20, 20, 52, 52);
                                   glDisable(GL_TEXTURE_2D);
                               }},
                              [](int x, int y) {
                                  // The edge pixels of a repeating texture: OpenGL's 0.375 offset
                                  // samples them partly from the opposite edge.
                                  auto ring = [&](int x1, int y1, int x2, int y2) {
                                      // True on the outermost one-pixel frame of a rectangle whose
                                      // upper bounds are exclusive. For 4, 4, 12, 12 that is 28 of
                                      // the 64 pixels, which leaves the inner 36 to be compared.
                                      return x >= x1 && x < x2 && y >= y1 && y < y2 &&
                                             (x == x1 || y == y1 || x == x2 - 1 || y == y2 - 1);
                                  };
                                  return ring(4, 4, 12, 12) || ring(20, 20, 52, 52);
                              });
    // Inside, OpenGL samples 3/8 pixel earlier (its 0.375 offset): 3/8 of the
    // picture's steps of 8, and rounding.
    EXPECT_LE(worst, 5);
}

TEST_F(D3D8VersusGLTest, GradientRectsAgree)
{
    // Red changes most, by 240. Across the second rectangle's 28 pixels that is 240 / 28, about
    // 8.6 per pixel, and 3/8 of it is about 3.2, which leaves under two levels for rounding. The
    // alphas differ as well, so the blend varies along with the colour.
    const GVColor a(250, 20, 40, 255), b(10, 240, 120, 200);
    const int worst = Compare({[&](GVD3D8RenderSystem& rs) {
                                   rs.DrawGradientRect(2, 2, 30, 60, a, b, 0, 0.0f);
                                   rs.DrawGradientRect(34, 2, 62, 60, a, b, 1, 0.0f);
                               },
                               [&] {
                                   glDisable(GL_TEXTURE_2D);
                                   auto quad = [](int x1, int y1, int x2, int y2, GVColor c11, GVColor c21,
                                                  GVColor c22, GVColor c12) {
                                       glBegin(GL_QUADS);
                                       glColor4ub(c11.R, c11.G, c11.B, c11.A);
                                       glVertex2i(x1, y1);
                                       glColor4ub(c21.R, c21.G, c21.B, c21.A);
                                       glVertex2i(x2, y1);
                                       glColor4ub(c22.R, c22.G, c22.B, c22.A);
                                       glVertex2i(x2, y2);
                                       glColor4ub(c12.R, c12.G, c12.B, c12.A);
                                       glVertex2i(x1, y2);
                                       glEnd();
                                   };
                                   // The arguments go counter-clockwise from the lower left, so
                                   // mode 0 is matched by a at the bottom and b at the top, and
                                   // mode 1 below by a at the left and b at the right. Each
                                   // gradient runs along one axis, so it does not matter which
                                   // diagonal splits the quad into triangles.
                                   quad(2, 2, 30, 60, a, a, b, b);
                                   quad(34, 2, 62, 60, a, b, b, a);
                               }});
    // 3/8 pixel of the steepest slope (about 8.6 per pixel) and rounding.
    EXPECT_LE(worst, 5);
}
} // namespace
