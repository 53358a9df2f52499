/*
 * Checks the OpenGL render system by drawing simple shapes and reading pixels back. Most tests
 * take the window and the started render system from GLTestWindow, begin a frame, draw, and look
 * at points just inside and just outside an edge. The tests of textures use small images with
 * nearest filtering, so that colours can be compared exactly. The last two tests do without the
 * fixture, as one needs no window at all and the other a full-screen one.
 */
#include "platform/render_gl/GVGLRenderSystem.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "platform/window/GVDisplayModes.h"
#include "tests/fakes/LogCapture.h"
#include "tests/platform/render_gl/GLTestWindow.h"
#include "tests/platform/window/ScriptedDisplayDriver.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const GVColor kRed(255, 0, 0, 255);
const GVColor kGreen(0, 255, 0, 255);
const GVColor kBlue(0, 0, 255, 255);

// An image whose pixel (x, y) has the colour the function gives.
template <typename ColorAt>
std::unique_ptr<GVImage> MakeImage(int format, int width, int height, ColorAt colorAt)
{
    auto image = std::make_unique<GVImage>();
    // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(image->Allocate(format, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->SetPixel(x, y, colorAt(x, y));
    return image;
}

// Textures held this way are locals of a test's body, so they are released before TearDown takes
// the render system and its context away.
struct TextureDeleter
{
    void operator()(GVIRenderTexture* texture) const
    {
        texture->Release();
        delete texture;
    }
};
using TexturePtr = std::unique_ptr<GVIRenderTexture, TextureDeleter>;

// Nearest filtering returns texels unmixed, and the 0 at the end asks for no mipmaps, so a drawn
// pixel has exactly the image's colour.
constexpr GVTextureParams kNearest{GV_TEXTURE_FILTER_NEAREST, GV_TEXTURE_FILTER_NEAREST, GV_TEXTURE_WRAP_REPEAT,
                                   GV_TEXTURE_WRAP_REPEAT, 0};

class GVGLRenderSystemTest : public GLTestWindow
{
protected:
    TexturePtr SolidTexture(GVColor color, const GVTextureParams& params = kNearest)
    {
        // 4 x 4 is the smallest size the render system accepts.
        auto image = MakeImage(GV_IMAGE_FORMAT_RGBA, 4, 4, [&](int, int) { return color; });
        return TexturePtr(m_RenderSystem.CreateTexture(image.get(), &params));
    }
};
}

TEST_F(GVGLRenderSystemTest, ARectangleOutlineLiesOnePixelInsideItsRightAndTopEdges)
{
    BeginFrame();
    // The outline runs through columns and rows 10 and 19, so 20 stays dark just as it does for a
    // filled rectangle.
    m_RenderSystem.DrawRect(10, 10, 20, 20, 0, 0.0f);
    for (const auto& [x, y] : {std::pair{15, 10}, {19, 15}, {15, 19}, {10, 15}})
        EXPECT_TRUE(IsLit(x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{15, 15}, {20, 15}, {15, 20}, {9, 15}, {15, 9}})
        EXPECT_FALSE(IsLit(x, y)) << x << "," << y;
}

TEST_F(GVGLRenderSystemTest, AFilledRectangleCoversItsCornersUpToButExcludingX2AndY2)
{
    BeginFrame();
    m_RenderSystem.DrawRectAlt(10, 10, 20, 20, 1, 0.0f);
    for (const auto& [x, y] : {std::pair{10, 10}, {19, 19}, {15, 15}, {10, 19}})
        EXPECT_TRUE(IsLit(x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{20, 15}, {15, 20}, {9, 9}})
        EXPECT_FALSE(IsLit(x, y)) << x << "," << y;
}

TEST_F(GVGLRenderSystemTest, GradientsRunFromTheFirstEdgeToTheSecondAndLeaveTheLastColour)
{
    struct Case
    {
        int direction;
        int nearX, nearY, farX, farY;
    };
    // Direction 0 runs from bottom to top and direction 1 from left to right; the near and far
    // points lie one pixel inside the two edges.
    for (const Case& c : {Case{0, 32, 1, 32, 62}, Case{1, 1, 32, 62, 32}})
    {
        SCOPED_TRACE(c.direction);
        BeginFrame();
        m_RenderSystem.DrawGradientRect(0, 0, 64, 64, kRed, kBlue, c.direction, 0.0f);
        const GVColor nearColor = Pixel(c.nearX, c.nearY);
        const GVColor farColor = Pixel(c.farX, c.farY);
        // The bounds leave room for the step at a pixel's centre: 1.5 of 64 pixels in, about 6 of
        // 255 has already gone over to the other colour.
        EXPECT_GT(nearColor.R, 240) << ColorText(nearColor);
        EXPECT_LT(nearColor.B, 15) << ColorText(nearColor);
        EXPECT_GT(farColor.B, 240) << ColorText(farColor);
        EXPECT_LT(farColor.R, 15) << ColorText(farColor);
        // No SetColor since: the point takes the last corner's colour.
        m_RenderSystem.DrawPoint(100, 100, 0.0f);
        const GVColor last = Pixel(100, 100);
        // The corner sent last differs: with direction 0 it lies on the blue edge, with direction
        // 1 on the red one.
        if (c.direction == 0)
            EXPECT_EQ(kBlue, last) << ColorText(last);
        else
            EXPECT_EQ(kRed, last) << ColorText(last);
        // Pops what BeginFrame pushed on entering 2D mode, so that the next round starts level.
        m_RenderSystem.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    }
}

TEST_F(GVGLRenderSystemTest, RoundRectanglesHaveCutCorners)
{
    BeginFrame();
    // The last two numbers are a width and a height, not a second corner as in DrawRect: the shape
    // spans 10 to 49 both ways.
    m_RenderSystem.DrawRoundRect(10, 10, 40, 40, 1, 0.0f);
    for (const auto& [x, y] : {std::pair{30, 30}, {10, 30}, {30, 10}, {18, 10}, {12, 13}})
        EXPECT_TRUE(IsLit(x, y)) << x << "," << y;
    // 49 is still within the shape's span, so (49, 49) is dark because of the cut. Along the
    // bottom row the cut ends between 13 and 18.
    for (const auto& [x, y] : {std::pair{10, 10}, {11, 11}, {49, 49}, {10, 49}, {49, 10}, {13, 10}})
        EXPECT_FALSE(IsLit(x, y)) << x << "," << y;
}

TEST_F(GVGLRenderSystemTest, InTwoDOnlyDepthsUpToZeroAreSeenAndIntegerPrimitivesTruncateTheirDepth)
{
    // Each case draws one shape over (50, 50) at its depth. Rectangles and discs keep a depth of
    // 0.5 and vanish; polygons and round rectangles cut 0.5 or 0.9 down to 0 and are seen.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*draw)(GVIRenderSystem&, float z);
        float z;
        bool seen;
    };
    const Case cases[] = {
        {"rectangle at 0", [](GVIRenderSystem& r, float z) { r.DrawRect(40, 40, 60, 60, 1, z); }, 0.0f, true},
        {"rectangle at -0.5", [](GVIRenderSystem& r, float z) { r.DrawRect(40, 40, 60, 60, 1, z); }, -0.5f, true},
        {"rectangle at 0.5", [](GVIRenderSystem& r, float z) { r.DrawRect(40, 40, 60, 60, 1, z); }, 0.5f, false},
        {"polygon at 0.5",
         [](GVIRenderSystem& r, float z) {
             // Four corners as x, y pairs in order around the square; the 4 passed below counts
             // corners, not numbers.
             const int points[] = {40, 40, 60, 40, 60, 60, 40, 60};
             r.DrawPolygon(points, 4, 1, z);
         },
         0.5f, true},
        {"round rectangle at 0.9", [](GVIRenderSystem& r, float z) { r.DrawRoundRect(30, 30, 40, 40, 1, z); }, 0.9f,
         true},
        {"disc at 0.5", [](GVIRenderSystem& r, float z) { r.DrawCircle(50, 50, 15, 1, z); }, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears colour and depth for each case, so an earlier shape can neither light the pixel
        // nor hide the next one.
        BeginFrame();
        c.draw(m_RenderSystem, c.z);
        EXPECT_EQ(c.seen, IsLit(50, 50));
        m_RenderSystem.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    }
}

TEST_F(GVGLRenderSystemTest, CirclesAreDrawnAroundTheirCentre)
{
    BeginFrame();
    m_RenderSystem.DrawCircleAlt(50, 50, 20, 1, 0.0f);
    EXPECT_TRUE(IsLit(50, 50));
    // 18 from the centre and so within the radius of 20; (50, 72) is 22 away, and (33, 33) is 17
    // off on both axes, about 24.
    EXPECT_TRUE(IsLit(50, 68));
    EXPECT_TRUE(IsLit(32, 50));
    EXPECT_FALSE(IsLit(50, 72));
    EXPECT_FALSE(IsLit(33, 33)) << "the corner of the bounding square";
    // (50, 75) lies 25 from the centre, between the disc of 20 drawn before and this ring of 30,
    // so only a filled circle would light it.
    m_RenderSystem.DrawCircle(50, 50, 30, 0, 0.0f);
    EXPECT_FALSE(IsLit(50, 75)) << "an outline leaves its inside";
}

TEST_F(GVGLRenderSystemTest, TexturedRectanglesShowRowZeroAtTheBottomAndWrapAsAsked)
{
    // Left half red, right half green; the bottom row blue.
    auto image = MakeImage(GV_IMAGE_FORMAT_RGBA, 4, 4, [](int x, int y) {
        if (y == 0)
            return kBlue;
        return x < 2 ? kRed : kGreen;
    });
    struct Case
    {
        int wrap;
        GVColor thirdQuarter;
    };
    // At x = 80, s is 80 / 64 = 1.25. Repeating wraps it to 0.25, in the red half; clamping holds
    // it at the right edge, which is green.
    for (const Case& c : {Case{GV_TEXTURE_WRAP_REPEAT, kRed}, Case{GV_TEXTURE_WRAP_CLAMP, kGreen}})
    {
        SCOPED_TRACE(c.wrap);
        const GVTextureParams params{GV_TEXTURE_FILTER_NEAREST, GV_TEXTURE_FILTER_NEAREST, c.wrap, c.wrap, 0};
        TexturePtr texture(m_RenderSystem.CreateTexture(image.get(), &params));
        ASSERT_NE(nullptr, texture);
        BeginFrame();
        m_RenderSystem.EnableTexturing();
        // s runs 0 .. 2 over 128 pixels: one picture width per 64 pixels.
        const float uv[4] = {0.0f, 0.0f, 2.0f, 1.0f};
        m_RenderSystem.DrawTexturedRectUV(texture.get(), 0, 0, 128, 64, uv, 0.0f);
        EXPECT_EQ(kRed, Pixel(16, 40)) << ColorText(Pixel(16, 40));
        EXPECT_EQ(kGreen, Pixel(48, 40)) << ColorText(Pixel(48, 40));
        EXPECT_EQ(c.thirdQuarter, Pixel(80, 40)) << ColorText(Pixel(80, 40));
        // y = 4 of 64 falls into the lowest of the four rows, each 16 pixels high; y = 40 above
        // falls into the third, clear of the blue.
        EXPECT_EQ(kBlue, Pixel(16, 4)) << "image row 0 is the bottom";
        m_RenderSystem.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    }
}

TEST_F(GVGLRenderSystemTest, TextureColoursAreModulatedByTheCurrentColour)
{
    TexturePtr white = SolidTexture(GVColor(255, 255, 255, 255));
    ASSERT_NE(nullptr, white);
    BeginFrame();
    m_RenderSystem.EnableTexturing();
    // White times green is green, so the colour seen comes from the current colour and the size
    // from the texture.
    m_RenderSystem.SetColor(kGreen);
    m_RenderSystem.DrawTexture(white.get(), 20, 20, 0.0f);
    EXPECT_EQ(kGreen, Pixel(21, 21));
    EXPECT_EQ(kGreen, Pixel(23, 23));
    EXPECT_FALSE(IsLit(24, 24)) << "the texture is drawn at its own size, 4 x 4";
}

TEST_F(GVGLRenderSystemTest, RefusesTexturesWhoseSidesAreNotPowersOfTwoOfAtLeastFour)
{
    struct Case
    {
        int width, height;
        bool made;
    };
    // 6 fails as no power of two; 2 and 1 are powers of two but below four. 256 x 8 shows that the
    // sides need not be equal.
    for (const Case& c : {Case{6, 8, false}, Case{2, 2, false}, Case{1, 1, false}, Case{4, 4, true},
                          Case{256, 8, true}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        LogCapture log;
        auto image = MakeImage(GV_IMAGE_FORMAT_RGB, c.width, c.height, [](int, int) { return kRed; });
        TexturePtr texture(m_RenderSystem.CreateTexture(image.get(), &kNearest));
        EXPECT_EQ(c.made, texture != nullptr);
        // The message must come with a refusal and only then, so the log is captured afresh for
        // each size.
        EXPECT_EQ(!c.made, log.Contains("Texture has invalid dimensions."));
        if (texture)
        {
            EXPECT_EQ(c.width, texture->GetWidth());
            EXPECT_EQ(c.height, texture->GetHeight());
            EXPECT_EQ(GV_IMAGE_FORMAT_RGB, texture->GetFormat());
        }
    }
}

TEST_F(GVGLRenderSystemTest, MipmapsAreBuiltForOneLevelImagesAndTheImageIsGivenBack)
{
    auto image = MakeImage(GV_IMAGE_FORMAT_RGBA, 16, 16, [](int, int) { return kGreen; });
    TexturePtr texture(m_RenderSystem.CreateTexture(image.get(), &GV_TEXTURE_PARAMS_REPEAT));
    ASSERT_NE(nullptr, texture);
    // The levels made for the texture must not stay on the caller's image; the second half of this
    // test also needs it with one level.
    EXPECT_EQ(1, image->GetLevelCount());
    BeginFrame();
    m_RenderSystem.EnableTexturing();
    // A 16 x 16 picture on 4 x 4 pixels samples the smaller levels.
    m_RenderSystem.DrawTexturedRect(texture.get(), 40, 40, 44, 44, 0.0f);
    EXPECT_EQ(kGreen, Pixel(42, 42)) << "a complete mip chain: " << ColorText(Pixel(42, 42));

    // Without mipmaps and with a mipmapped filter the texture is incomplete
    // and draws as if untextured, in the current colour.
    const GVTextureParams noChain{GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR, GV_TEXTURE_FILTER_LINEAR,
                                  GV_TEXTURE_WRAP_REPEAT, GV_TEXTURE_WRAP_REPEAT, 0};
    TexturePtr incomplete(m_RenderSystem.CreateTexture(image.get(), &noChain));
    ASSERT_NE(nullptr, incomplete);
    // Red, because the image is green: a red pixel can only come from drawing without the texture.
    m_RenderSystem.SetColor(kRed);
    m_RenderSystem.DrawTexturedRect(incomplete.get(), 60, 60, 64, 64, 0.0f);
    EXPECT_EQ(kRed, Pixel(62, 62)) << ColorText(Pixel(62, 62));
}

TEST_F(GVGLRenderSystemTest, SetTextureNeverLeavesAnotherTextureBound)
{
    TexturePtr red = SolidTexture(kRed);
    TexturePtr green = SolidTexture(kGreen);
    ASSERT_TRUE(red && green);
    BeginFrame();
    m_RenderSystem.EnableTexturing();

    m_RenderSystem.SetTexture(red.get());
    // Goes past the render system, whose record still names red. If it trusted that record and
    // skipped the bind, the next draw would come out green.
    green->Bind(); // directly, as callers do
    m_RenderSystem.DrawTexture(red.get(), 10, 10, 0.0f);
    EXPECT_EQ(kRed, Pixel(11, 11)) << "after a direct bind";

    // Creation leaves blue bound in the same way, again with red on record.
    TexturePtr blue = SolidTexture(kBlue); // making a texture binds it
    m_RenderSystem.DrawTexture(red.get(), 20, 20, 0.0f);
    EXPECT_EQ(kRed, Pixel(21, 21)) << "after creating a texture";

    m_RenderSystem.SetTexture(green.get());
    EXPECT_EQ(green.get(), m_RenderSystem.GetCurrentTexture());
    // The record must be cleared with the texture, or GetCurrentTexture would hand out a pointer
    // to a deleted one.
    green.reset(); // released while current
    EXPECT_EQ(nullptr, m_RenderSystem.GetCurrentTexture());
}

TEST_F(GVGLRenderSystemTest, BlendingAndTheAlphaTestFollowTheirCodes)
{
    TexturePtr clear = SolidTexture(GVColor(255, 255, 255, 0));
    ASSERT_NE(nullptr, clear);
    BeginFrame();
    m_RenderSystem.SetColor(kRed);
    // The ground for both halves: the blend is checked on columns 0 to 31, the alpha test on 32 to
    // 63.
    m_RenderSystem.DrawRect(0, 0, 64, 64, 1, 0.0f);
    // 60, 99: source alpha and one (99 is no code): green at half alpha adds.
    m_RenderSystem.SetBlendFunc(GV_BLEND_SRC_ALPHA, 99);
    m_RenderSystem.SetColor(GVColor(0, 255, 0, 128));
    m_RenderSystem.DrawRect(0, 0, 32, 64, 1, 0.0f);
    const GVColor added = Pixel(10, 10);
    EXPECT_EQ(255, added.R);
    // Green 255 times alpha 128 / 255 gives 128, added to a ground without green; the 2 allows for
    // rounding.
    EXPECT_NEAR(128, added.G, 2);
    // Not-equal-to-0 alpha test: a fully transparent texture leaves nothing.
    m_RenderSystem.SetBlendFunc(GV_BLEND_ONE, GV_BLEND_ZERO);
    m_RenderSystem.SetAlphaFunc(GV_CMP_NOT_EQUAL, 0.0f);
    m_RenderSystem.SetAlphaFunc(7, 0.5f); // no code: the function stays
    m_RenderSystem.EnableAlphaTest();
    m_RenderSystem.EnableTexturing();
    m_RenderSystem.SetColor(GVColor(255, 255, 255, 255));
    // With ONE and ZERO a drawn pixel replaces what is there, alpha or not. Red can therefore
    // remain only if the alpha test drops the fragments.
    m_RenderSystem.DrawTexturedRect(clear.get(), 32, 0, 64, 64, 0.0f);
    EXPECT_EQ(kRed, Pixel(40, 10)) << ColorText(Pixel(40, 10));
}

TEST_F(GVGLRenderSystemTest, LeavingTwoDModeOnlyPopsWhatEnteringPushed)
{
    BeginFrame();
    EXPECT_EQ(GV_RENDER_MODE_2D, m_RenderSystem.GetRenderMode());
    // One entry into 2D is followed by three changes of mode, of which at most one may pop;
    // another pop would leave a stack underflow for glGetError.
    m_RenderSystem.SetRenderMode(GV_RENDER_MODE_3D);
    EXPECT_EQ(GV_RENDER_MODE_3D, m_RenderSystem.GetRenderMode());
    m_RenderSystem.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    m_RenderSystem.SetRenderMode(GV_RENDER_MODE_3D);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << "no stack underflow";
    GLboolean depthTest = GL_FALSE;
    glGetBooleanv(GL_DEPTH_TEST, &depthTest);
    EXPECT_EQ(GL_TRUE, depthTest) << "the depth test of Init is back";
}

TEST_F(GVGLRenderSystemTest, AnswersItsCapabilities)
{
    // The figures depend on the driver, so most are held to a lower bound or to each other; the
    // stencil depth is fixed at 8.
    EXPECT_GE(m_RenderSystem.GetCapValue(GV_CAP_MAX_TEXTURE_WIDTH), 64);
    EXPECT_EQ(m_RenderSystem.GetCapValue(GV_CAP_MAX_TEXTURE_WIDTH), m_RenderSystem.GetCapValue(GV_CAP_MAX_TEXTURE_HEIGHT));
    EXPECT_GE(m_RenderSystem.GetCapValue(GV_CAP_TEXTURE_UNITS), 1);
    EXPECT_EQ(8, m_RenderSystem.GetCapValue(GV_CAP_STENCIL_BITS));
    EXPECT_EQ(0, m_RenderSystem.GetCapValue(29));
    // A capability that is a number is not answered as yes or no: it has the value 8 but counts as
    // unsupported, like the unknown 40.
    EXPECT_EQ(0, m_RenderSystem.IsSupported(GV_CAP_STENCIL_BITS));
    EXPECT_EQ(0, m_RenderSystem.IsSupported(40));
    EXPECT_EQ(m_RenderSystem.GetCapValue(GV_CAP_ANISOTROPY) > 0 ? 1 : 0, m_RenderSystem.IsSupported(GV_CAP_ANISOTROPY));
}

TEST_F(GVGLRenderSystemTest, InitLogsTheGPUInfoTable)
{
    // The fixture's start came before there was a capture, so the render system is started again
    // to log its table; TearDown releases this second start.
    m_RenderSystem.Release();
    LogCapture log;
    ASSERT_EQ(1, m_RenderSystem.Init());
    for (const char* text : {"GPU info", "Render API", "OpenGL", "Device", "Max texture width", "Anisotropy",
                             "Auto mipmap generation", "VBO", "Stencil buffer depth"})
        EXPECT_TRUE(log.Contains(text)) << text;
    EXPECT_TRUE(log.Contains(m_RenderSystem.GetRenderer()));
}

// A context the driver refuses (Mesa has no reset isolation) must leave nothing
// current and take no hold on SDL's video, and the next start on the same
// window must draw.
TEST_F(GVGLRenderSystemTest, AContextThatCannotBeMadeLeavesNothingBehindAndTheNextStartDraws)
{
    m_RenderSystem.Release();
    // SDL reads its attributes when a context is created, so this takes effect in the Init below.
    ASSERT_EQ(0, SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_RESET_ISOLATION_FLAG));
    int started = 0;
    {
        LogCapture log;
        started = m_RenderSystem.Init();
        // Holds either way: a failed start logs the message and a successful one does not.
        EXPECT_EQ(started == 0, log.Contains("wglCreateContext Failed"));
    }
    // The attribute is global to SDL; it is set back before anything can leave the test, or later
    // contexts would ask for it too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    if (started)
        GTEST_SKIP() << "this driver makes a context with reset isolation: none is refused";
    // A context left current here would belong to a start that failed.
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());

    ASSERT_EQ(1, m_RenderSystem.Init());
    BeginFrame();
    m_RenderSystem.DrawRectAlt(10, 10, 20, 20, 1, 0.0f);
    EXPECT_TRUE(IsLit(15, 15));

    // Released here so that SDL's count can be looked at; TearDown releases both again, so Release
    // must bear a second call.
    m_RenderSystem.Release();
    m_Window.Release();
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "a hold on SDL's video was left behind";
}

// A plain TEST without the fixture, so no window stands behind the accessor and the start ends at
// the pixel format.
TEST(GVGLRenderSystemStart, FailsWithoutAnOpenGLWindow)
{
    LogCapture log;
    GVGLRenderSystem renderSystem;
    EXPECT_EQ(0, renderSystem.Init());
    EXPECT_TRUE(log.Contains("ChoosePixelFormat Failed"));
}

// Full screen on a display without a mode of the game's size the window covers
// the display; the frame shows the game's picture at its centre, drawn at the
// game's size, and the game's clear and draws stay inside it. (The black
// around it, drawn as the frame ends, is seen on the screen by the full-screen
// test of the program: the frame shown cannot be read back here.)
TEST(GVGLRenderSystemFullScreen, ThePictureStandsAtTheCentreOfAWindowThatCoversTheDisplay)
{
    ServiceOverride scope;
    GVEngineSettings settings;
    settings.Width = 320;
    settings.Height = 240;
    settings.FullScreen = 1;
    settings.RenderClassId = GV_CLASS_RENDER_GL;
    ScriptedDisplayDriver driver;
    // Only 640 x 480 is offered, so the 320 x 240 asked for has no mode and the window covers the
    // display.
    driver.offered = {{640, 480, 32, 60}};
    GVDisplayModes modes(&driver);
    GVWindow window;
    scope.Set(&settings, &modes, &window);
    if (!window.Create(&settings.Caption, &settings))
        GTEST_SKIP() << "no window can be opened";
    ASSERT_TRUE(window.CoversTheDisplay());
    GVGLRenderSystem render;
    ASSERT_EQ(1, render.Init());
    scope.Set(&render);
    window.Show();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window.GetHandle(), &width, &height);
    ASSERT_GT(width, settings.Width);
    const int left = (width - settings.Width) / 2;
    // OpenGL counts rows from the bottom, and an odd row goes below the picture: 483 rows less 240
    // leave 243, so 121 above and 122 below.
    const int bottom = height - settings.Height - (height - settings.Height) / 2;

    // Red everywhere first, so that what the frame leaves alone shows.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);

    render.SetClearColor(kBlue);
    render.ClearColorBuffer();
    render.BeginScene();
    render.DisableAlphaTest();
    render.DisableTexturing();
    render.SetRenderMode(GV_RENDER_MODE_2D);
    render.SetColor(GVColor(255, 255, 255, 255));
    // This square and the next mark two opposite corners, so a picture that is shifted or scaled
    // misses at least one of them.
    render.DrawRect(0, 0, 8, 8, 1, 0.0f);
    render.DrawRect(settings.Width - 8, settings.Height - 8, settings.Width, settings.Height, 1, 0.0f);
    // Reaches beyond the picture on every side.
    render.DrawRect(-50, 100, settings.Width + 50, 110, 1, 0.0f);
    render.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);

    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const auto pixel = [](int x, int y) {
        GVColor color;
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color.R);
        // Alpha is set to 255 on purpose, so that the texts compare only red, green and blue.
        return ColorText(GVColor(color.R, color.G, color.B, 255));
    };
    const std::string white = ColorText(GVColor(255, 255, 255, 255));
    const std::string red = ColorText(kRed);
    const std::string blue = ColorText(kBlue);
    EXPECT_EQ(white, pixel(left, bottom)) << "the picture's bottom-left corner";
    EXPECT_EQ(white, pixel(left + settings.Width - 1, bottom + settings.Height - 1)) << "its top-right corner";
    EXPECT_EQ(blue, pixel(left + settings.Width / 2, bottom + settings.Height / 2)) << "its middle";
    // Row 105 lies in the bar from 100 to 109, which runs past both sides: white up to the
    // picture's edge, red one pixel further on.
    EXPECT_EQ(white, pixel(left, bottom + 105));
    EXPECT_EQ(white, pixel(left + settings.Width - 1, bottom + 105));
    EXPECT_EQ(red, pixel(left - 1, bottom + 105)) << "left of it";
    EXPECT_EQ(red, pixel(left + settings.Width, bottom + 105)) << "right of it";
    EXPECT_EQ(red, pixel(left, bottom - 1)) << "below it";
    EXPECT_EQ(red, pixel(left + settings.Width - 1, bottom + settings.Height)) << "above it";
    // Comes after the reads, as the end of the frame paints the surround black and shows the
    // picture.
    render.EndScene();

    // The render system is declared after the scope and destroyed before it, so its entry is taken
    // out while it still lives.
    scope.Clear<GVIRenderSystem>();
    render.Release();
    window.Release();
}
