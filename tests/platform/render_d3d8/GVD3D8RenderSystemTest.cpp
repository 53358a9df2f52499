/*
 * Draws with the Direct3D 8 render system into a small window and checks the resulting pixels,
 * mostly by exact colour. A test makes its textures from generated images, draws between the
 * scene's Begin and End, and then reads single pixels or counts those of one colour. Begin sets
 * the clear colour and the 2D mode but leaves colour, blending, alpha test and texturing as the
 * last draw left them. Other tests look at the device's textures and transforms, the log, and the
 * loss and reset of a full-screen device.
 */
#include "platform/render_d3d8/GVD3D8RenderSystem.h"

#include "engine/render/GVGUIFont.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_d3d8/GVD3D8RenderTexture.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/render_d3d8/SD8Texture.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t kRed = 0xFF0000, kBlack = 0x000000;
// Texels are multiplied by the current colour, so white leaves them unchanged.
const GVColor kWhite(255, 255, 255, 255);

// Lets a texture end with Release and then delete, in that order, when its pointer goes out of
// scope. unique_ptr doesn't call it for null, so a refused texture needs no special care.
struct TextureDeleter
{
    void operator()(GVIRenderTexture* t) const
    {
        t->Release();
        delete t;
    }
};
using TexturePtr = std::unique_ptr<GVIRenderTexture, TextureDeleter>;

// Shift 16 gives red, 8 green and 0 blue: of 0x40FF00, shift 8 yields 255.
int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The scene is a member, so GoogleTest builds a new one for each test and no render state carries
// over. Textures held in a test's locals are gone before the scene, and with it the render system,
// is destroyed.
class D3D8Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
    }

    // CreateTexture wants pointers it could write through: the parameters are a copy owned by this
    // call, and the image loses its const just for the call. The result is null when the texture
    // is refused.
    TexturePtr Texture(const GVImage& image, GVTextureParams params = GV_TEXTURE_PARAMS_REPEAT)
    {
        return TexturePtr(scene.RS().CreateTexture(const_cast<GVImage*>(&image), &params));
    }

    D3D8TestScene scene;
};

TEST_F(D3D8Test, FilledRectCoversItsPixelsAndOutlineRunsThroughX2AndY2)
{
    scene.Begin();
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    scene.RS().DrawRect(10, 10, 20, 20, 1, 0.0f);
    scene.End();
    // The far edges are left out: columns and rows 10 to 19 make 10 * 10 pixels.
    EXPECT_EQ(scene.CountPixels(kRed), 100);
    EXPECT_EQ(scene.Pixel(10, 10), kRed);
    EXPECT_EQ(scene.Pixel(19, 19), kRed);
    EXPECT_EQ(scene.Pixel(20, 15), kBlack);
    EXPECT_EQ(scene.Pixel(15, 20), kBlack);
    EXPECT_EQ(scene.Pixel(9, 15), kBlack);

    scene.Begin();
    scene.RS().DrawRect(10, 10, 20, 20, 0, 0.0f);
    scene.End();
    // The outline does include 20, so each side has 11 pixels; 4 * 11 less the 4 corners counted
    // twice is 40.
    EXPECT_EQ(scene.CountPixels(kRed), 40);
    for (int i = 10; i <= 20; ++i)
    {
        EXPECT_EQ(scene.Pixel(10, i), kRed) << i;
        EXPECT_EQ(scene.Pixel(20, i), kRed) << i;
        EXPECT_EQ(scene.Pixel(i, 10), kRed) << i;
        EXPECT_EQ(scene.Pixel(i, 20), kRed) << i;
    }
    EXPECT_EQ(scene.Pixel(15, 15), kBlack);
}

TEST_F(D3D8Test, QuadFromTenToTwentyAndReversedRectCulled)
{
    scene.Begin();
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    // The corners go up the left side first and then across, clockwise with y pointing up, which
    // is the winding that survives culling.
    scene.RS().DrawQuad(10, 10, 10, 20, 20, 20, 20, 10, 1, 0.0f);
    scene.End();
    EXPECT_EQ(scene.CountPixels(kRed), 100);

    // Swapping the corners along one axis mirrors the rectangle and turns its winding round, so it
    // vanishes instead of being drawn from the other side.
    struct Case
    {
        int x1, y1, x2, y2;
    } reversed[] = {{20, 10, 10, 20}, {10, 20, 20, 10}};
    for (const Case& c : reversed)
    {
        scene.Begin();
        scene.RS().DrawRect(c.x1, c.y1, c.x2, c.y2, 1, 0.0f);
        scene.End();
        EXPECT_EQ(scene.CountPixels(kRed), 0) << c.x1 << "," << c.y1;
    }
}

TEST_F(D3D8Test, OnlyDepthsFromMinusOneToZeroAreInside2DAndLinesIgnoreDepth)
{
    struct Case
    {
        float z;
        // 100 is the whole 10 x 10 rectangle and 0 means clipped away. Both ends of the range, 0
        // and -1, still draw.
        int drawn;
    } cases[] = {{0.5f, 0}, {1.0f, 0}, {0.0f, 100}, {-0.5f, 100}, {-1.0f, 100}, {-1.5f, 0}};
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    for (const Case& c : cases)
    {
        scene.Begin();
        scene.RS().DrawRect(10, 10, 20, 20, 1, c.z);
        scene.End();
        EXPECT_EQ(scene.CountPixels(kRed), c.drawn) << c.z;
    }
    scene.Begin();
    // The same depth of 0.5 made the filled rectangle vanish above, yet the line must appear.
    scene.RS().DrawLine(5, 5, 5, 15, 0.5f);
    scene.RS().DrawPoint(30, 30, 0.0f);
    scene.End();
    EXPECT_EQ(scene.CountPixels(kRed), 12); // 11 line pixels with the last, and the point
    EXPECT_EQ(scene.Pixel(5, 5), kRed);
    EXPECT_EQ(scene.Pixel(5, 15), kRed);
    EXPECT_EQ(scene.Pixel(30, 30), kRed);
}

TEST_F(D3D8Test, TexturesDrawnAtTheirSizeCopyTexelsExactlyWithEitherFilter)
{
    // The factors keep the channels within a byte (at most 240, 210 and 105) and give neighbouring
    // texels different colours, so a shift by one texel shows.
    auto image = MakeImage(29, 16, 8, [](int x, int y) {
        return GVColor(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 30), static_cast<uint8_t>(x * y), 255);
    });
    // 40 is the point filter and 41 the bilinear one. At original size the pixel centres fall on
    // texel centres, so bilinear filtering has nothing to mix and must be as exact as point.
    for (int filter : {40, 41})
    {
        TexturePtr texture = Texture(*image, GVTextureParams{filter, filter, 44, 44, 1});
        ASSERT_NE(texture, nullptr);
        scene.Begin();
        scene.RS().EnableTexturing();
        scene.RS().SetColor(kWhite);
        scene.RS().DrawTexture(texture.get(), 5, 7, 0.0f);
        scene.RS().DisableTexturing();
        scene.End();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Image rows and Pixel both count from the bottom, so y needs no flip.
                const GVRGB p = image->GetPixel(x, y);
                ASSERT_EQ(scene.Pixel(5 + x, 7 + y), uint32_t(p.R) << 16 | uint32_t(p.G) << 8 | p.B)
                    << filter << " " << x << "," << y;
            }
    }
}

TEST_F(D3D8Test, MagnifiedSamplingFollowsFilterAndAddressing)
{
    // Red only in the last of four columns, drawn twice as wide: the first
    // pixel's left neighbour texel is that column when wrapping.
    auto image = MakeImage(28, 4, 4, [](int x, int) { return GVColor(x == 3 ? 255 : 0, 0, 0, 255); });
    struct Case
    {
        // A pixel p samples texel position (p + 0.5) / 2 - 0.5. Pixel 0 lies at -0.25 and takes a
        // quarter of the texel to its left: 255 / 4 gives 63 when that wraps to the red column, 0
        // when clamped. Pixel 7 lies at 3.25 and keeps three quarters of the red, 191, when the
        // rest wraps to column 0. Pixel 1 lies at 0.25, between two black columns.
        int filter, wrap, firstPixel, secondPixel, lastPixel;
    } cases[] = {
        {40, 44, 0, 0, 255},    // point
        {41, 44, 63, 0, 191},   // bilinear, wrap: a quarter of the red column, and back
        {41, 45, 0, 0, 255},    // bilinear, clamp
    };
    for (const Case& c : cases)
    {
        TexturePtr texture = Texture(*image, GVTextureParams{c.filter, c.filter, c.wrap, c.wrap, 1});
        ASSERT_NE(texture, nullptr);
        scene.Begin();
        scene.RS().EnableTexturing();
        scene.RS().SetColor(kWhite);
        scene.RS().DrawTexturedRect(texture.get(), 0, 0, 8, 8, 0.0f);
        scene.End();
        EXPECT_EQ(Channel(scene.Pixel(0, 4), 16), c.firstPixel) << c.filter << " " << c.wrap;
        EXPECT_EQ(Channel(scene.Pixel(1, 4), 16), c.secondPixel) << c.filter << " " << c.wrap;
        EXPECT_EQ(Channel(scene.Pixel(7, 4), 16), c.lastPixel);
        // Bilinear in between texel centres: column 5 at texel 2.25.
        if (c.filter == 41)
        {
            EXPECT_EQ(Channel(scene.Pixel(5, 4), 16), 63);
        }
    }
}

TEST_F(D3D8Test, TexturedDrawingIsModulatedByTheCurrentColour)
{
    auto image = MakeImage(29, 4, 4, [](int, int) { return GVColor(128, 255, 255, 255); });
    TexturePtr texture = Texture(*image);
    scene.Begin();
    // The expected value is then the bare product of texel and colour, with nothing of the
    // background in it.
    scene.RS().DisableBlending();
    scene.RS().EnableTexturing();
    scene.RS().SetColor(GVColor(128, 255, 0, 255));
    scene.RS().DrawTexturedRect(texture.get(), 0, 0, 16, 16, 0.0f);
    scene.End();
    // Green is 255 times 255 and stays full; blue is 255 times 0 and disappears.
    EXPECT_EQ(scene.Pixel(8, 8), 0x40FF00u); // 128 * 128 / 255 = 64
}

TEST_F(D3D8Test, AlphaTestComparesEachPixelWithReferenceZero)
{
    // Left half alpha 0, right half alpha 128, opaque black beneath, no blending.
    auto image = MakeImage(29, 4, 4, [](int x, int) { return GVColor(255, 255, 255, x < 2 ? 0 : 128); });
    TexturePtr texture = Texture(*image, GVTextureParams{40, 40, 44, 44, 0});
    struct Case
    {
        // Against a reference of zero the codes give equal results in pairs: 46 and 47 pass
        // neither half, 48 and 49 just the zero, 50 and 51 just the 128, 52 and 53 both. The test
        // therefore can't tell the two codes of a pair apart.
        int func;
        bool zeroPasses, halfPasses;
    } cases[] = {{46, false, false}, {47, false, false}, {48, true, false}, {49, true, false},
                 {50, false, true},  {51, false, true},  {52, true, true},  {53, true, true}};
    for (const Case& c : cases)
    {
        scene.Begin();
        // With blending on, a texel of alpha 0 that passes would leave the black background and
        // look like a rejected one. Without it, a pass writes white.
        scene.RS().DisableBlending();
        scene.RS().SetAlphaFunc(c.func, 0.0f);
        scene.RS().EnableTexturing();
        scene.RS().SetColor(kWhite);
        scene.RS().DrawTexturedRect(texture.get(), 0, 0, 4, 4, 0.0f);
        scene.RS().DisableTexturing();
        scene.End();
        EXPECT_EQ(scene.Pixel(0, 0) != kBlack, c.zeroPasses) << c.func;
        EXPECT_EQ(scene.Pixel(3, 0) != kBlack, c.halfPasses) << c.func;
    }
}

// The reference for the blend test: the factor a code stands for, on a scale of 0 to 1. s and d
// are the source and target values of the channel in question, sa and da their alphas. Code 64 is
// the smaller of sa and 1 - da for colours but 1 for alpha, and 65 falls through to 1.
double FactorValue(int code, double s, double sa, double d, double da, bool alpha)
{
    switch (code)
    {
    case 54: return 0;
    case 55: return 1;
    case 56: return s;
    case 57: return 1 - s;
    case 58: return d;
    case 59: return 1 - d;
    case 60: return sa;
    case 61: return 1 - sa;
    case 62: return da;
    case 63: return 1 - da;
    case 64: return alpha ? 1 : std::min(sa, 1 - da);
    default: return 1;
    }
}

TEST_F(D3D8Test, EveryBlendFactorPairBlendsAsItsFormula)
{
    const GVColor dst(40, 80, 160, 255), src(200, 100, 50, 96);
    // All 144 pairs of the twelve codes. Begin lays down the target colour as the clear colour, so
    // one rectangle is enough for each pair.
    for (int sf = 54; sf <= 65; ++sf)
        for (int df = 54; df <= 65; ++df)
        {
            scene.Begin(dst);
            scene.RS().SetBlendFunc(sf, df);
            scene.RS().SetColor(src);
            scene.RS().DrawRect(0, 0, 4, 4, 1, 0.0f);
            scene.End();
            const uint32_t p = scene.Pixel(1, 1);
            const double sa = src.A / 255.0, da = 1.0; // the back buffer holds no alpha: it reads as one
            const int s[3] = {src.R, src.G, src.B}, d[3] = {dst.R, dst.G, dst.B};
            for (int ch = 0; ch < 3; ++ch)
            {
                const double sv = s[ch] / 255.0, dv = d[ch] / 255.0;
                // For 60/61 the red channel gives 200 * 96/255 + 40 * 159/255, about 75.3 + 24.9,
                // so 100 is expected.
                const double v = sv * FactorValue(sf, sv, sa, dv, da, false) + dv * FactorValue(df, sv, sa, dv, da, false);
                // The sum can exceed one, and the device saturates rather than wraps. The
                // tolerance of 1 below allows for different rounding.
                const int expected = static_cast<int>(std::lround(std::min(1.0, v) * 255.0));
                EXPECT_NEAR(Channel(p, 16 - 8 * ch), expected, 1) << sf << "/" << df << " channel " << ch;
            }
        }
}

TEST_F(D3D8Test, TexelsAreStoredBlueGreenRedAlpha)
{
    auto rgba = MakeImage(29, 64, 32, [](int x, int y) { return GVColor(uint8_t(x), uint8_t(y), 7, uint8_t(x + y)); });
    TexturePtr texture = Texture(*rgba);
    ASSERT_NE(texture, nullptr);
    SD8Texture* deviceTexture = static_cast<GVD3D8RenderTexture*>(texture.get())->GetDeviceTexture();
    SD8SurfaceDesc desc;
    ASSERT_EQ(deviceTexture->GetLevelDesc(0, &desc), SD8_OK);
    EXPECT_EQ(desc.Format, SD8FMT_A8R8G8B8);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    SD8LockedRect locked;
    ASSERT_EQ(deviceTexture->LockRect(0, &locked, nullptr, 0), SD8_OK);
    // The pitch is in bytes and a texel has four. Column 9 of row 5 was filled with red 9, green
    // 5, blue 7 and alpha 9 + 5 = 14, four different values, so swapped channels would show. Row 5
    // of the image is also row 5 of the texture.
    const uint8_t* texel = static_cast<const uint8_t*>(locked.pBits) + locked.Pitch * 5 + 4 * 9;
    EXPECT_EQ(texel[0], 7);
    EXPECT_EQ(texel[1], 5);
    EXPECT_EQ(texel[2], 9);
    EXPECT_EQ(texel[3], 14);
    deviceTexture->UnlockRect(0);

    auto rgb = MakeImage(28, 8, 8, [](int, int) { return GVColor(1, 2, 3, 255); });
    TexturePtr opaque = Texture(*rgb);
    SD8Texture* x8 = static_cast<GVD3D8RenderTexture*>(opaque.get())->GetDeviceTexture();
    ASSERT_EQ(x8->GetLevelDesc(0, &desc), SD8_OK);
    // An image of format 28 has no alpha, so its texture gets the format with an unused fourth
    // byte.
    EXPECT_EQ(desc.Format, SD8FMT_X8R8G8B8);
    ASSERT_EQ(x8->LockRect(0, &locked, nullptr, 0), SD8_OK);
    const uint8_t* first = static_cast<const uint8_t*>(locked.pBits);
    EXPECT_EQ(first[0], 3);
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(first[3], 0); // never written
    x8->UnlockRect(0);
}

TEST_F(D3D8Test, AFullChainHasEveryLevelAndItsUnfilledLevelsReadAsNeverWritten)
{
    // A picture with one level gets the whole chain, and only level 0 is
    // filled: drawn minified with a mip filter, an RGB picture shows its empty
    // levels (opaque black, as never written), without one it shows level 0.
    auto image = MakeImage(28, 64, 64, [](int, int) { return GVColor(255, 0, 0, 255); });
    const struct
    {
        int magFilter; // 42 sets the point mip filter, 41 none
        uint32_t seen;
    } cases[] = {{41, kRed}, {42, kBlack}};
    for (const auto& c : cases)
    {
        TexturePtr texture = Texture(*image, GVTextureParams{43, c.magFilter, 44, 44, 1});
        ASSERT_NE(texture, nullptr);
        SD8Texture* device = static_cast<GVD3D8RenderTexture*>(texture.get())->GetDeviceTexture();
        // From 64 down to 1 by halves: 64, 32, 16, 8, 4, 2, 1.
        ASSERT_EQ(device->GetLevelCount(), 7u);
        for (unsigned level = 0; level < 7; ++level)
        {
            SD8SurfaceDesc desc;
            ASSERT_EQ(device->GetLevelDesc(level, &desc), SD8_OK);
            EXPECT_EQ(desc.Width, 64u >> level);
            EXPECT_EQ(desc.Height, 64u >> level);
        }
        // Blue tells a quad drawn in black from one that wasn't drawn at all.
        scene.Begin(GVColor(0, 0, 255, 255));
        scene.RS().EnableTexturing();
        scene.RS().SetColor(kWhite);
        // 64 texels squeezed into 8 pixels are 8 to a pixel, which calls for level 3, the 8 x 8
        // one, when a mip filter is set.
        scene.RS().DrawTexturedRect(texture.get(), 0, 0, 8, 8, 0.0f);
        scene.End();
        EXPECT_EQ(scene.Pixel(4, 4), c.seen) << c.magFilter;

        // A level locked for the first time holds zeroes.
        SD8LockedRect locked;
        // The level that the draw above may have sampled is read here, so drawing from it must not
        // have put anything in it either.
        ASSERT_EQ(device->LockRect(3, &locked, nullptr, 0), SD8_OK);
        const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
        EXPECT_EQ(std::count(bytes, bytes + 8 * 8 * 4, 0), 8 * 8 * 4);
        device->UnlockRect(3);
    }
}

TEST_F(D3D8Test, TexelsChangedThroughALockAreWhatTheNextDrawShows)
{
    // An opaque red picture drawn, then made half transparent green through a
    // lock: the next draw blends the new texels over the background, so
    // neither the old texels nor their opaque flag may stay behind.
    auto image = MakeImage(29, 4, 4, [](int, int) { return GVColor(255, 0, 0, 255); });
    TexturePtr texture = Texture(*image);
    ASSERT_NE(texture, nullptr);
    // Sets all the states it depends on and returns a pixel from the middle of the quad, so the
    // two calls differ in nothing but the texels.
    auto draw = [&] {
        scene.Begin(GVColor(0, 0, 255, 255));
        scene.RS().EnableBlending();
        scene.RS().SetBlendFunc(GV_BLEND_SRC_ALPHA, GV_BLEND_INV_SRC_ALPHA);
        scene.RS().EnableTexturing();
        scene.RS().SetColor(kWhite);
        scene.RS().DrawTexturedRect(texture.get(), 0, 0, 16, 16, 0.0f);
        scene.End();
        return scene.Pixel(8, 8);
    };
    // This first draw matters: it gives the device the chance to keep something derived from the
    // red texels, which the lock below must then make invalid.
    EXPECT_EQ(draw(), kRed);
    SD8Texture* device = static_cast<GVD3D8RenderTexture*>(texture.get())->GetDeviceTexture();
    SD8LockedRect locked;
    ASSERT_EQ(device->LockRect(0, &locked, nullptr, 0), SD8_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* texel = static_cast<uint8_t*>(locked.pBits) + locked.Pitch * y + 4 * x;
            EXPECT_EQ(texel[2], 255); // what Create wrote is there to change
            texel[0] = 0;
            texel[1] = 255;
            texel[2] = 0;
            texel[3] = 128;
        }
    // The lock has to end before the next draw, which is where the new texels must take effect.
    ASSERT_EQ(device->UnlockRect(0), SD8_OK);
    const uint32_t blended = draw();
    // Alpha 128 leaves 127/255 of the blue background: green is 255 * 128/255 = 128 and blue 127.
    // Any red would come from the old texels.
    EXPECT_NEAR(Channel(blended, 16), 0, 1);
    EXPECT_NEAR(Channel(blended, 8), 128, 2);
    EXPECT_NEAR(Channel(blended, 0), 127, 2);
}

TEST_F(D3D8Test, SidesThatAreNotPowersOfTwoAreRefused)
{
    struct Case
    {
        int w, h;
        // 2 x 2 and 1 x 1 are powers of two and still refused, so there is a least size as well; 4
        // x 4 is the smallest that passes here.
        bool made;
    } cases[] = {{100, 64, false}, {6, 8, false}, {2, 2, false}, {1, 1, false}, {4, 4, true}, {64, 32, true}};
    for (const Case& c : cases)
    {
        auto image = MakeImage(29, c.w, c.h, [](int, int) { return GVColor(); });
        TexturePtr texture = Texture(*image);
        EXPECT_EQ(texture != nullptr, c.made) << c.w << "x" << c.h;
    }
    // The log gathers over all the cases, so this shows that a refusal was reported, not that each
    // one was.
    EXPECT_TRUE(scene.Log().Contains("Texture has invalid dimensions."));
}

TEST_F(D3D8Test, BindingTheBoundTextureAgainIsSkippedUntilTexturingIsDisabled)
{
    auto image = MakeImage(29, 4, 4, [](int, int) { return GVColor(); });
    TexturePtr texture = Texture(*image);
    SD8Texture* deviceTexture = static_cast<GVD3D8RenderTexture*>(texture.get())->GetDeviceTexture();
    texture->Bind();
    EXPECT_EQ(scene.Device()->GetTexture(0), deviceTexture);
    scene.Device()->SetTexture(0, nullptr); // behind the render system's back
    texture->Bind();
    // Still null: the render system remembers its last binding and doesn't ask the device, so the
    // second Bind did nothing. Code that sets a texture directly on the device leaves that memory
    // out of step.
    EXPECT_EQ(scene.Device()->GetTexture(0), nullptr);
    // This forgets the remembered texture, so the next Bind reaches the device again.
    scene.RS().DisableTexturing();
    texture->Bind();
    EXPECT_EQ(scene.Device()->GetTexture(0), deviceTexture);
}

TEST_F(D3D8Test, GradientRectShadesFromFirstToSecondColour)
{
    const GVColor red(255, 0, 0, 255), blue(0, 0, 255, 255);
    for (int direction : {0, 1})
    {
        scene.Begin();
        scene.RS().DrawGradientRect(0, 0, 32, 32, red, blue, direction, 0.0f);
        scene.End();
        // Direction 0 runs from the bottom row to the top one, direction 1 from left to right.
        const uint32_t start = direction == 0 ? scene.Pixel(16, 0) : scene.Pixel(0, 16);
        const uint32_t end = direction == 0 ? scene.Pixel(16, 31) : scene.Pixel(31, 16);
        const uint32_t middle = scene.Pixel(16, 16);
        EXPECT_GT(Channel(start, 16), 240) << direction;
        EXPECT_LT(Channel(start, 0), 16) << direction;
        EXPECT_GT(Channel(end, 0), 240) << direction;
        // The centre of pixel 16 lies at 16.5 / 32, a little past halfway, so red has fallen to
        // about 255 * 0.484 = 123.5.
        EXPECT_NEAR(Channel(middle, 16), 124, 4) << direction;
    }
}

TEST_F(D3D8Test, RoundRectIsSquareAndCirclesCoverTheirDisc)
{
    scene.Begin();
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    // The third and fourth numbers are a width and a height here, unlike DrawRect's second corner:
    // 20 * 20 gives the 400 pixels below, where DrawRect covered 100.
    scene.RS().DrawRoundRect(10, 10, 20, 20, 1, 0.0f);
    scene.End();
    EXPECT_EQ(scene.Pixel(10, 10), kRed); // the corner is not cut
    EXPECT_EQ(scene.CountPixels(kRed), 400);

    scene.Begin();
    scene.RS().DrawCircle(32, 32, 10, 1, 0.0f);
    scene.End();
    EXPECT_EQ(scene.Pixel(32, 32), kRed);
    EXPECT_EQ(scene.Pixel(32, 40), kRed);
    // 12 rows above the centre and so beyond the radius of 10; the pixel before, 8 rows above, is
    // inside.
    EXPECT_EQ(scene.Pixel(32, 44), kBlack);
    const int disc = scene.CountPixels(kRed);
    // The exact area is pi * 10², about 314. The wide tolerance leaves room for a disc built from
    // straight edges.
    EXPECT_NEAR(disc, 314, 30);
}

TEST_F(D3D8Test, GlyphsAreDrawnAtTheirInkedWidthAndMeasured)
{
    // Glyph 'A' (65: column 1, grid row 4) inked in its cell's columns 3 to 9.
    auto sheet = MakeImage(29, 256, 256, [](int x, int y) {
        // The sheet has 16 x 16 cells of 16 pixels. Grid rows count from the top but image rows
        // from the bottom, so grid row 4 begins at image row 256 - 5 * 16 = 176, which is 11 * 16.
        const bool inA = x >= 16 + 3 && x <= 16 + 9 && y >= 11 * 16 && y < 12 * 16;
        return GVColor(255, 255, 255, inA ? 255 : 0);
    });
    std::unique_ptr<GVGUIFont> font(scene.RS().CreateFont("FONT", sheet.get()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetCellSize(), 16);
    EXPECT_EQ(font->GetGlyph('A').Left, 3);
    EXPECT_EQ(font->GetGlyph('A').Width, 7);
    EXPECT_EQ(font->GetTextWidth("AA"), 16);
    scene.Begin();
    scene.RS().EnableTexturing();
    scene.RS().SetTexture(font->GetTexture());
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    // The height equals the cell size, so glyphs come out at their original scale and the inked
    // pixels can be counted exactly.
    font->SetHeight(16);
    font->Draw(2.0f, 3.0f, "%s", "AA");
    scene.RS().DisableTexturing();
    scene.End();
    // Two glyphs of 7 inked columns and 16 rows. The empty columns of the cell must neither be
    // drawn nor take up room.
    EXPECT_EQ(scene.CountPixels(kRed), 2 * 7 * 16);
    EXPECT_EQ(scene.Pixel(2, 3), kRed);
    EXPECT_EQ(scene.Pixel(8, 18), kRed);
    EXPECT_EQ(scene.Pixel(9, 10), kBlack);  // the spacing
    EXPECT_EQ(scene.Pixel(11, 10), kRed);   // second glyph at 2 + 9
    // The font gives up what it holds while the render system is still there; the unique_ptr
    // deletes just the object itself.
    font->Release();

    // A sheet must be square. This one has sides that are powers of two, so it is its shape that
    // gets it refused.
    auto notSquare = MakeImage(29, 128, 64, [](int, int) { return GVColor(); });
    EXPECT_EQ(scene.RS().CreateFont("WIDE", notSquare.get()), nullptr);
}

TEST_F(D3D8Test, InitWritesTheGPUInfoTable)
{
    // Init wrote these lines while the scene was being built, which works because the log capture
    // is made before the render system.
    EXPECT_TRUE(scene.Log().Contains("GPU info"));
    EXPECT_TRUE(scene.Log().Contains("Direct3D 8"));
    EXPECT_TRUE(scene.Log().Contains("Product: 8 Version: 1.0 Build: 1"));
    EXPECT_TRUE(scene.Log().Contains("Unavailable"));
    EXPECT_EQ(scene.RS().GetCapValue(30), 2048);
    EXPECT_NE(scene.RS().IsSupported(38), 0);
    EXPECT_EQ(scene.RS().IsSupported(36), 0);
}

TEST_F(D3D8Test, RenderModesSaveAndRestoreTheTransforms)
{
    SD8Matrix projection, saved;
    scene.Device()->GetTransform(SD8TS_PROJECTION, &saved);
    scene.RS().SetRenderMode(66);
    scene.Device()->GetTransform(SD8TS_PROJECTION, &projection);
    // The 2D projection negates z, so depths from -1 to 0 land in Direct3D's range of 0 to 1, in
    // keeping with the depth test above.
    EXPECT_FLOAT_EQ(projection.m[2][2], -1.0f);
    scene.RS().SetRenderMode(65);
    scene.Device()->GetTransform(SD8TS_PROJECTION, &projection);
    // Going back to 65 must restore the saved matrix bit for bit; one computed again could differ
    // by rounding.
    EXPECT_EQ(std::memcmp(&projection, &saved, sizeof saved), 0);
    EXPECT_EQ(scene.RS().GetRenderMode(), 65);
    scene.RS().SetRenderMode(67);
    // 67 is not kept as a mode of its own: GetRenderMode still reports 65.
    EXPECT_EQ(scene.RS().GetRenderMode(), 65);
}

// A full-screen scene of 64 x 48, a size the display has no mode for, so the game is shown in the
// middle of the screen.
class D3D8FullScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
    }
    D3D8TestScene scene{64, 48, true};
};

// The dummy display has one mode, 1024 x 768: the log tells a switch to it
// from a game kept at its size in the middle.
TEST(D3D8FullScreen, TheLogSaysWhetherTheDisplayTookTheGamesMode)
{
    struct Case
    {
        int width, height;
        bool switched;
    };
    for (const Case& c : {Case{1024, 768, true}, Case{64, 48, false}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The display mode is settled while the render system starts, so each size needs its own
        // scene. It is destroyed at the end of the pass, before the next one asks for the display.
        D3D8TestScene scene{c.width, c.height, true};
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string noMode = "The display has no " + std::to_string(c.width) + " x " +
                                   std::to_string(c.height) +
                                   " mode: the full-screen game is shown at that size in the middle of the screen.";
        EXPECT_EQ(scene.Device()->HoldsTheDisplay(), c.switched);
        // Comparing with c.switched checks the absence too: a case must log its own outcome and
        // not the other one's.
        EXPECT_EQ(scene.Log().Contains("SetDisplayMode(" + size + "xD3DFMT_X8R8G8B8 "), c.switched)
            << scene.Log().Page();
        EXPECT_EQ(scene.Log().Contains("Hz) - Ok"), c.switched) << scene.Log().Page();
        EXPECT_EQ(scene.Log().Contains(noMode), !c.switched) << scene.Log().Page();
        EXPECT_FALSE(scene.Log().Contains("Can't switch the display")) << scene.Log().Page();
    }
}

TEST_F(D3D8FullScreenTest, LostWhileAwayThenResetAtTheWindowSizeWithTexturesKept)
{
    EXPECT_TRUE(scene.Log().Contains("The display has no 64 x 48 mode")) << scene.Log().Page();
    auto image = MakeImage(29, 4, 4, [](int, int) { return GVColor(0, 255, 0, 255); });
    GVTextureParams params = GV_TEXTURE_PARAMS_REPEAT;
    TexturePtr texture(scene.RS().CreateTexture(image.get(), &params));

    // Hiding the window is how the test takes a full-screen device away. BeginScene must then
    // report failure rather than draw.
    SDL_HideWindow(scene.Window());
    EXPECT_EQ(scene.Device()->TestCooperativeLevel(), SD8ERR_DEVICELOST);
    EXPECT_EQ(scene.RS().BeginScene(), 0);
    scene.RS().SetColor(GVColor(255, 0, 0, 255));
    scene.RS().DrawRect(0, 0, 10, 10, 1, 0.0f); // no scene: nothing drawn
    scene.RS().EndScene();
    EXPECT_EQ(scene.CountPixels(kRed), 0);

    SDL_ShowWindow(scene.Window());
    SDL_SetWindowSize(scene.Window(), 80, 40);
    // Lost has become ready for reset, but nothing has been reset yet; the next BeginScene does
    // that.
    EXPECT_EQ(scene.Device()->TestCooperativeLevel(), SD8ERR_DEVICENOTRESET);
    // The new size must be in the settings before BeginScene, so that the settings and the window
    // agree when the device is reset.
    scene.Settings().Width = 80;
    scene.Settings().Height = 40;
    EXPECT_EQ(scene.RS().BeginScene(), 1);
    int w = 0, h = 0;
    scene.Device()->ReadBackBuffer(&w, &h, nullptr);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 40);
    // The scene is already open, so Begin isn't used and its 2D mode is set by hand. The reset
    // also dropped the device's states, which have to be set again before drawing.
    scene.RS().DisableLighting();
    scene.RS().SetRenderMode(66);
    scene.RS().EnableTexturing();
    scene.RS().SetColor(kWhite);
    scene.RS().DisableTexturing(); // the device forgot the binding with its reset
    scene.RS().EnableTexturing();
    // This corner exists only at the new size, as columns from 64 on lay outside the old buffer.
    // Green there shows that the texture made before the loss kept its texels.
    scene.RS().DrawTexturedRect(texture.get(), 70, 30, 80, 40, 0.0f);
    scene.End();
    EXPECT_EQ(scene.Pixel(75, 35), 0x00FF00u);
}
} // namespace
