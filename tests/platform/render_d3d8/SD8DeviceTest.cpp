/*
 * Checks the software device by comparing whole pictures: fast spans against the reference
 * rasterizer, many workers against one, and what reaches the window against what was drawn. The
 * base fixture builds a window, device, pixel-sized projection and texture, draws a fixed busy
 * scene and copies the back buffer out. The derived fixture has SDL's dummy driver save each
 * window update as a picture, then reads those back in order. A presented frame may still be on
 * its way, so tests flush, or make another call that waits, before they look at the window.
 */
#include "platform/render_d3d8/SD8Device.h"

#include "platform/render_d3d8/SD8Direct3D.h"
#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8Raster.h"
#include "platform/render_d3d8/SD8Texture.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The layout is fixed by the vertex format the fixture sets: position, diffuse colour, one texture
// pair, 12 + 4 + 8 = 24 bytes. Reordering or adding a field would break every draw that passes
// sizeof(Vertex) as its stride.
struct Vertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

// A device on its own window (dummy driver) with an orthographic pixel space.
class SD8DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
            (window = SDL_CreateWindow("sd8", 0, 0, kW, kH, 0)) == nullptr)
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        d3d = SD8Direct3D::Create(SD8_SDK_VERSION);
        SD8PresentParameters pp = WindowedParameters();
        ASSERT_EQ(d3d->CreateDevice(0, SD8DEVTYPE_HAL, window, 0, &pp, &device), SD8_OK);
        SD8Matrix projection;
        // One unit per pixel with y pointing up, whereas the rectangles given to Clear count rows
        // from the top.
        SD8MatrixOrthoOffCenterLH(&projection, 0, kW, 0, kH, 0, 1);
        device->SetTransform(SD8TS_PROJECTION, &projection);
        // With lighting on, the diffuse colours of the vertices would not simply pass through, and
        // these vertices have no normals to light.
        device->SetRenderState(SD8RS_LIGHTING, 0);
        // The tests use both windings: the scene goes counter-clockwise, the fan of the adjacency
        // test clockwise. Culling either would drop its triangles.
        device->SetRenderState(SD8RS_CULLMODE, SD8CULL_NONE);
        device->SetVertexShader(SD8FVF_XYZ | SD8FVF_DIFFUSE | SD8FVF_TEX1);
        device->CreateTexture(16, 16, 1, 0, SD8FMT_A8R8G8B8, SD8POOL_MANAGED, &texture);
        SD8LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        auto* texels = static_cast<uint32_t*>(locked.pBits);
        // 37 and 11 are odd, so each channel takes all 256 values once, in different orders, and a
        // wrong texel or swapped channel shows. Texel 10 has alpha 370 & 255 = 114, red 110, green
        // 10 and blue 245: 0x726E0AF5. The texels are written as one run, which takes the 16-texel
        // rows to lie back to back.
        for (int i = 0; i < 256; ++i)
            texels[i] = (uint32_t(i * 37) & 0xFF) << 24 | uint32_t(i * 11 % 256) << 16 | uint32_t(i) << 8 |
                        uint32_t(255 - i);
        texture->UnlockRect(0);
    }

    // Releases in the reverse order of creation. The null checks serve a skipped SetUp and those
    // tests that release the texture and device themselves and null the pointers.
    void TearDown() override
    {
        if (texture)
            texture->Release();
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Gives a fresh block for each use, because creating or resetting a device may write to it:
    // after a windowed Reset the back buffer size is filled in. Width and height are left unset
    // here, so they follow the window.
    SD8PresentParameters WindowedParameters() const
    {
        SD8PresentParameters pp;
        pp.BackBufferFormat = SD8FMT_X8R8G8B8;
        pp.SwapEffect = SD8SWAPEFFECT_COPY;
        pp.hDeviceWindow = window;
        return pp;
    }

    // With blending on, a pixel depends on what was under it, so triangles drawn out of order by
    // the workers would change the picture.
    void UseFilteredTextureWithBlending()
    {
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, SD8TSS_ALPHAOP, SD8TOP_MODULATE);
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_LINEAR);
        device->SetRenderState(SD8RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(SD8RS_SRCBLEND, SD8BLEND_SRCALPHA);
        device->SetRenderState(SD8RS_DESTBLEND, SD8BLEND_INVSRCALPHA);
    }

    // Rotated, stretched and overlapping triangles under one state.
    void DrawScene(int seed, SD8Color clear = 0xFF204060u)
    {
        device->Clear(0, nullptr, SD8CLEAR_TARGET, clear, 1.0f, 0);
        device->BeginScene();
        for (int k = 0; k < 24; ++k)
        {
            // Centres lie in x 20 to 109 and y 15 to 84 with radii of 10 to 46, so some triangles
            // cross the window's edge and get clipped. With seed 1, triangle 4 has its first
            // corner at about (42, -11).
            const float a = 0.7f * k + seed, cx = 20.0f + (k * 37) % 90, cy = 15.0f + (k * 53) % 70;
            const float r = 10.0f + (k % 5) * 9.0f;
            Vertex v[3];
            for (int i = 0; i < 3; ++i)
            {
                const float t = a + i * 2.1f;
                // White, one translucent colour and shaded corners take turns. The alphas 0xC0
                // (192) and 0x40 (64) lie on either side of the alpha test's reference of 100.
                // Texture coordinates reach 1.7 either way, so wrapping and clamping give
                // different pictures.
                v[i] = {cx + r * std::cos(t), cy + r * std::sin(t), 0.0f,
                        k % 3 == 0 ? 0xFFFFFFFFu : (k % 3 == 1 ? 0xC080FF40u : 0x40000000u | uint32_t(i * 0x405080)),
                        std::cos(t) * 1.7f, std::sin(t) * 1.3f + 0.2f};
            }
            device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, sizeof(Vertex));
        }
        // Axis-aligned rectangles, as the program draws nearly everything:
        // along their rows v stays put. Widths on both sides of the spans'
        // blocks, odd and even; a picture as wide as its rectangle at a
        // texel-aligned offset, wrapping, mirrored and magnified mappings;
        // white, one colour and shaded vertices.
        for (int k = 0; k < 8; ++k)
        {
            // The second four rectangles start half a pixel to the right, and every third one half
            // a pixel up, so edges fall both on whole and on half positions.
            const float x0 = 5.0f + float((k * 29 + seed * 7) % 70) + ((k / 4) % 2 ? 0.5f : 0.0f);
            const float y0 = 4.0f + float((k * 17 + seed * 5) % 60) + (k % 3 == 0 ? 0.5f : 0.0f);
            const float w = k % 4 == 0 ? 16.0f : float(7 + k * 9), h = float(5 + k * 3);
            // Row 0 spans 16 texels over 16 pixels, one each. Row 1 repeats the picture three
            // times with v constant over the whole rectangle. Row 2 runs both axes backwards. Row
            // 3 stretches 4 texels over 34 or 70 pixels.
            const float uv[4][4] = {{0.0f, 0.0f, 1.0f, 0.6f},
                                    {-0.3f, 0.1f, 2.7f, 0.1f},
                                    {1.0f, 0.9f, 0.0f, 0.2f},
                                    {0.2f, 0.3f, 0.45f, 0.55f}};
            const float* m = uv[k % 4];
            const uint32_t c[3][4] = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
                                      {0xC080FF40u, 0xC080FF40u, 0xC080FF40u, 0xC080FF40u},
                                      {0xFF102030u, 0x80F0E0D0u, 0x40FF0000u, 0xFF00FF00u}};
            // Colours cycle by 3 and mappings by 4, so the eight rectangles get eight different
            // pairs of the two.
            const uint32_t* col = c[k % 3];
            const Vertex quad[4] = {{x0, y0, 0.0f, col[0], m[0], m[1]},
                                    {x0 + w, y0, 0.0f, col[1], m[2], m[1]},
                                    {x0 + w, y0 + h, 0.0f, col[2], m[2], m[3]},
                                    {x0, y0 + h, 0.0f, col[3], m[0], m[3]}};
            device->DrawPrimitiveUP(SD8PT_TRIANGLEFAN, 2, quad, sizeof(Vertex));
        }
        device->EndScene();
    }

    // Returns a copy, so a test can draw again and still compare. The pitch counts pixels, not
    // bytes, as it is added to a uint32_t pointer; tests that index the result with kW rely on the
    // pitch being equal to it.
    std::vector<uint32_t> Frame()
    {
        int w, h, pitch;
        const uint32_t* p = device->ReadBackBuffer(&w, &h, &pitch);
        return std::vector<uint32_t>(p, p + static_cast<size_t>(pitch) * h);
    }

    static constexpr int kW = 128, kH = 96;
    SDL_Window* window = nullptr;
    SD8Direct3D* d3d = nullptr;
    SD8Device* device = nullptr;
    SD8Texture* texture = nullptr;
};

// Tries each value up to 65025, the largest product of two channels. Adding 127 rounds to nearest:
// 127 gives 254 / 255 = 0 and 128 gives 255 / 255 = 1. The divisor is odd, so there are no ties to
// settle.
TEST(SD8Arithmetic, Div255RoundsEveryProductOfTwoChannels)
{
    for (uint32_t x = 0; x <= 255 * 255; ++x)
        ASSERT_EQ(SD8Div255(x), (x + 127) / 255) << x;
}

// Every fast span against the scalar reference, over the states they cover.
TEST_F(SD8DeviceTest, FastSpansMatchTheReferenceSpanForEveryState)
{
    struct State
    {
        bool textured;
        uint32_t filter, address;
        bool alphaTest, blend;
        uint32_t src, dst;
    };
    // Two choices each for texture, filter, address and alpha test, times four blends, make 64
    // states. Untextured ones still run through the filters and address modes, which must then
    // make no difference between the spans.
    std::vector<State> states;
    for (bool textured : {false, true})
        for (uint32_t filter : {SD8TEXF_POINT, SD8TEXF_LINEAR})
            for (uint32_t address : {SD8TADDRESS_WRAP, SD8TADDRESS_CLAMP})
                for (bool alphaTest : {false, true})
                    for (auto [blend, src, dst] :
                         {std::tuple{false, SD8BLEND_ONE, SD8BLEND_ZERO},
                          std::tuple{true, SD8BLEND_SRCALPHA, SD8BLEND_INVSRCALPHA},
                          std::tuple{true, SD8BLEND_SRCALPHA, SD8BLEND_ONE},
                          std::tuple{true, SD8BLEND_DESTCOLOR, SD8BLEND_SRCCOLOR}})
                        states.push_back({textured, filter, address, alphaTest, blend, src, dst});
    for (const State& s : states)
    {
        // Every state that varies is set again for each case, so nothing carries over from the
        // case before.
        device->SetTexture(0, s.textured ? texture : nullptr);
        device->SetTextureStageState(0, SD8TSS_COLOROP, s.textured ? SD8TOP_MODULATE : SD8TOP_DISABLE);
        device->SetTextureStageState(0, SD8TSS_ALPHAOP, SD8TOP_MODULATE);
        device->SetTextureStageState(0, SD8TSS_ALPHAARG2, SD8TA_DIFFUSE);
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, s.filter);
        device->SetTextureStageState(0, SD8TSS_MINFILTER, s.filter);
        device->SetTextureStageState(0, SD8TSS_ADDRESSU, s.address);
        device->SetTextureStageState(0, SD8TSS_ADDRESSV, s.address);
        device->SetRenderState(SD8RS_ALPHATESTENABLE, s.alphaTest);
        // Pixels pass with an alpha above 100. The texture's alphas jump about this value from
        // texel to texel, so a single span holds both kept and dropped pixels.
        device->SetRenderState(SD8RS_ALPHAFUNC, SD8CMP_GREATER);
        device->SetRenderState(SD8RS_ALPHAREF, 100);
        device->SetRenderState(SD8RS_ALPHABLENDENABLE, s.blend);
        device->SetRenderState(SD8RS_SRCBLEND, s.src);
        device->SetRenderState(SD8RS_DESTBLEND, s.dst);
        // Same device, state and scene for both pictures; only the rasterizer is switched.
        device->SetReferenceRasterizer(false);
        DrawScene(1);
        const std::vector<uint32_t> fast = Frame();
        device->SetReferenceRasterizer(true);
        DrawScene(1);
        const std::vector<uint32_t> reference = Frame();
        // Guards against an empty success: if nothing were drawn, both frames would be all clear
        // colour and would compare equal. The colour must stay the default one of DrawScene.
        ASSERT_NE(std::count(fast.begin(), fast.end(), 0xFF204060u), static_cast<long>(fast.size()));
        // Exact equality, with no tolerance: the fast spans must round just as the reference does.
        ASSERT_EQ(fast, reference) << "textured " << s.textured << " filter " << s.filter << " address "
                                   << s.address << " alpha test " << s.alphaTest << " blend " << s.src << "/"
                                   << s.dst;
    }
}

TEST_F(SD8DeviceTest, AdjacentTrianglesShareNoPixelAndLeaveNoGap)
{
    // A fan around an inner point with additive blending: a pixel drawn twice
    // or missed would show as 2 or 0.
    device->SetRenderState(SD8RS_ALPHABLENDENABLE, 1);
    // Source and destination both count in full, so each draw adds 1 to a channel that was cleared
    // to 0.
    device->SetRenderState(SD8RS_SRCBLEND, SD8BLEND_ONE);
    device->SetRenderState(SD8RS_DESTBLEND, SD8BLEND_ONE);
    device->SetTextureStageState(0, SD8TSS_COLOROP, SD8TOP_DISABLE);
    device->Clear(0, nullptr, SD8CLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    // The centre lies off the pixel grid, so the spokes cut pixels at many different places
    // instead of running along their edges.
    std::vector<Vertex> fan{{63.3f, 47.7f, 0, 0xFF010101u, 0, 0}};
    // Seventeen rim points for sixteen triangles: the last returns to the first one's angle and
    // closes the fan.
    for (int i = 0; i <= 16; ++i)
    {
        const float t = -i * 6.2831853f / 16;
        fan.push_back({63.3f + 40.0f * std::cos(t), 47.7f + 40.0f * std::sin(t), 0, 0xFF010101u, 0, 0});
    }
    device->DrawPrimitiveUP(SD8PT_TRIANGLEFAN, 16, fan.data(), sizeof(Vertex));
    device->EndScene();
    const std::vector<uint32_t> frame = Frame();
    // The square stays well inside the fan. Its farthest corner is about 26 from the centre, while
    // the flat sides of the 16-gon come no nearer than about 39, so each pixel in it must be
    // covered exactly once.
    for (int y = 30; y < 66; ++y)
        for (int x = 46; x < 82; ++x)
            ASSERT_EQ(frame[static_cast<size_t>(y) * kW + x] & 0xFF, 1u) << x << "," << y;
}

TEST_F(SD8DeviceTest, DrawsOutsideASceneAndBadCallsAreRefused)
{
    Vertex v[3] = {};
    // No scene has begun yet, so the draw is refused although its arguments are good.
    EXPECT_EQ(device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, sizeof(Vertex)), SD8ERR_INVALIDCALL);
    device->BeginScene();
    EXPECT_EQ(device->BeginScene(), SD8ERR_INVALIDCALL);
    // A stride of 16 is shorter than the 24 bytes the vertex format takes, so reading by it would
    // mix up the vertices.
    EXPECT_EQ(device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, 16), SD8ERR_INVALIDCALL);
    // The device was created without asking for a depth buffer, so there is none to clear.
    EXPECT_EQ(device->Clear(0, nullptr, SD8CLEAR_ZBUFFER, 0, 1.0f, 0), SD8ERR_INVALIDCALL);
    device->EndScene();
    SD8Texture* t = nullptr;
    // 100 is not a power of two. The out pointer must stay null on failure, so that a caller does
    // not release something that was not created.
    EXPECT_EQ(device->CreateTexture(100, 64, 1, 0, SD8FMT_A8R8G8B8, SD8POOL_MANAGED, &t), SD8ERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);
    // One column wider than the back buffer.
    SD8Viewport tooBig{0, 0, kW + 1, kH, 0, 1};
    EXPECT_EQ(device->SetViewport(&tooBig), SD8ERR_INVALIDCALL);
    // The refused calls must leave the device usable.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
}

TEST_F(SD8DeviceTest, PresentShowsTheBackBufferInTheWindow)
{
    // Presented at once, and overlapped: there the frame is on its way until
    // the next device call that waits for the workers.
    for (bool overlapped : {false, true})
    {
        device->SetOverlappedPresent(overlapped);
        const SD8Rect rect{10, 20, 30, 40}; // rows from the top
        // Each pass has its own colour, so what the first one left in the window cannot satisfy
        // the second.
        const SD8Color color = overlapped ? 0xFF996633u : 0xFF336699u;
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->Clear(1, &rect, SD8CLEAR_TARGET, color, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        if (overlapped)
            device->Flush();
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        // Reads through the surface's own format, so the channel order of the window does not
        // matter. Four bytes are copied per pixel, so the format must have four.
        auto pixel = [&](int x, int y) {
            Uint8 r, g, b;
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            Uint32 value;
            std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        };
        // Right and bottom are exclusive: the rectangle 10, 20, 30, 40 has (10, 20) and (29, 39)
        // as its corner pixels, and (30, 39) is already background.
        EXPECT_EQ(pixel(10, 20), color & 0xFFFFFFu) << overlapped;
        EXPECT_EQ(pixel(29, 39), color & 0xFFFFFFu) << overlapped;
        EXPECT_EQ(pixel(30, 39), 0x000000u) << overlapped;
    }
}

// One present in three draws: the window and the back buffer keep the last
// frame drawn through the two between, whose draws never land unless the
// last is looked at before the next scene; one asked for draws; and every
// present draws again once that is put back.
TEST_F(SD8DeviceTest, OnePresentInNDrawsItsFrameAndTheOthersDropTheirDraws)
{
    // Fetched once and used throughout, which holds as long as the window is not resized; a resize
    // would invalidate the surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    // Looks at the top left pixel alone, which is enough because each frame here is a single
    // colour.
    const auto shown = [&] {
        Uint8 r, g, b;
        Uint32 value;
        std::memcpy(&value, surface->pixels, sizeof value);
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    };
    for (bool overlapped : {false, true})
    {
        device->SetOverlappedPresent(overlapped);
        device->SetPresentsDrawn(1);
        // Draws one frame at full rate first, so that the picture kept through the first dropped
        // presents is known.
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF000010u, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        device->Flush();
        device->SetPresentsDrawn(3);
        uint32_t last = 0x000010u;
        for (uint32_t frame = 1; frame <= 7; ++frame)
        {
            const uint32_t color = 0x102030u * frame;
            device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF000000u | color, 1.0f, 0);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
            device->Flush();
            // Frames 3 and 6 are drawn. Frames 1 and 2 keep 0x000010, 4 and 5 keep 0x306090, and 7
            // keeps frame 6's 0x60C120. Ending on 7 leaves the count one into a new group, which
            // the next step depends on.
            if (frame % 3 == 0)
                last = color;
            EXPECT_EQ(shown(), last) << "frame " << frame << ", overlapped " << overlapped;
            EXPECT_EQ(Frame()[0], 0xFF000000u | last) << "frame " << frame << ", overlapped " << overlapped;
        }
        // Asked for, the next present draws, and the count starts again.
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF00F000u, 1.0f, 0);
        // This would be the second present of its group and be dropped, so only the request makes
        // it show.
        device->DrawNextPresent();
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        device->Flush();
        EXPECT_EQ(shown(), 0x00F000u) << overlapped;
        // Shows that the count began again: without that, this would be the third present since
        // frame 6 and would be drawn.
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF00E000u, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        device->Flush();
        EXPECT_EQ(shown(), 0x00F000u) << overlapped;
        // Looked at, a dropped present is drawn after all, until a new scene
        // begins.
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF00D000u, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        // Draws the dropped frame without another Present. The expectation after the next present
        // also needs the count to restart here, as that present would otherwise be the third since
        // 0x00F000.
        device->ShowLastPresent();
        EXPECT_EQ(shown(), 0x00D000u) << overlapped;
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF00C000u, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        // An empty scene is enough: beginning it discards the dropped frame's draws, so
        // ShowLastPresent has nothing new to show and the older picture stays.
        ASSERT_EQ(device->BeginScene(), SD8_OK);
        ASSERT_EQ(device->EndScene(), SD8_OK);
        device->ShowLastPresent();
        EXPECT_EQ(shown(), 0x00D000u) << overlapped;
        device->SetPresentsDrawn(1);
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        device->Flush();
        EXPECT_EQ(shown(), 0x0000FFu) << overlapped;
    }
}

// Labelled tsan: the raster threads.
TEST_F(SD8DeviceTest, PixelsAreTheSameWhateverTheNumberOfWorkers)
{
    UseFilteredTextureWithBlending();
    // One worker without overlap gives the picture that all the other settings must match exactly.
    device->SetWorkerCount(1);
    device->SetOverlappedPresent(false);
    DrawScene(3);
    const std::vector<uint32_t> one = Frame();
    for (bool overlapped : {false, true})
    {
        device->SetOverlappedPresent(overlapped);
        for (int workers : {2, 3, 8})
        {
            device->SetWorkerCount(workers);
            EXPECT_EQ(device->GetWorkerCount(), workers);
            // Several frames in a row, because the overlap arises from the second on: the previous
            // present may still be under way while the scene is drawn.
            for (int frame = 0; frame < 3; ++frame)
            {
                DrawScene(3);
                // A texture changed between frames waits for the frame drawn with it.
                SD8LockedRect locked;
                // Nothing is changed in the texture; the lock alone has to wait for the draws that
                // read it, and the frame must come out whole afterwards.
                ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), SD8_OK);
                texture->UnlockRect(0);
                ASSERT_EQ(Frame(), one) << workers << " workers, overlapped " << overlapped;
                // Presented last, so that the next round's drawing starts while this frame may
                // still be on its way to the window.
                ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
            }
        }
    }
}

// Labelled tsan: the default pool follows the cores the process may use,
// one of them left to the caller's thread, and draws what one worker draws.
TEST_F(SD8DeviceTest, TheDefaultWorkersAreOneACoreButOneAndDrawTheSamePixels)
{
    UseFilteredTextureWithBlending();
    device->SetWorkerCount(1);
    DrawScene(3);
    const std::vector<uint32_t> one = Frame();
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    // The allowed cores need not be numbered 0, 1, 2 and so on, for example in a container, so
    // their real numbers are collected to build the smaller sets from.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    struct Case
    {
        int cores, workers;
    };
    // One worker fewer than cores, but at least one: 5 cores give 4 workers, and 1 core still
    // gives 1.
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 4}};
    for (const Case& c : cases)
    {
        // A machine with fewer cores runs just the cases it can.
        if (c.cores > static_cast<int>(cpus.size()))
            continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int i = 0; i < c.cores; ++i)
            CPU_SET(cpus[static_cast<size_t>(i)], &some);
        // The set is narrowed only around SetWorkerCount, where 0 asks for the default count. It
        // is put back before the checks, so a failed one does not leave the thread confined for
        // the tests after it.
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        device->SetWorkerCount(0);
        ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
        EXPECT_EQ(device->GetWorkerCount(), c.workers) << c.cores << " cores";
        for (int frame = 0; frame < 3; ++frame)
        {
            DrawScene(3);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
            // Read after the present, so the back buffer must also keep its picture through it.
            ASSERT_EQ(Frame(), one) << c.cores << " cores, frame " << frame;
        }
    }
}

// Every frame the window receives, as the dummy video driver saves it (one
// picture per window update) into a folder of the test's own.
class SD8PresentTest : public SD8DeviceTest
{
protected:
    struct Shot
    {
        int w = 0, h = 0;
        std::vector<uint32_t> rgb; // 0xRRGGBB, rows from the top

        // Compares size and pixels together, so a picture at the wrong size is unequal even if its
        // colours are right.
        bool operator==(const Shot&) const = default;
    };

    void SetUp() override
    {
        // Set ahead of the base SetUp, so that it is in force from the first window update on.
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        SD8DeviceTest::SetUp();
    }

    void TearDown() override
    {
        SD8DeviceTest::TearDown();
        // The environment belongs to the whole process: left set, it would make later tests write
        // pictures too.
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    }

    // The frames shown since the last call, oldest first.
    std::vector<Shot> Shown()
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
        // A directory lists its files in no particular order. The driver numbers them with leading
        // zeros, so sorting by name gives the order in which they were shown.
        std::sort(files.begin(), files.end());
        std::vector<Shot> shots;
        for (const std::filesystem::path& file : files)
        {
            SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str());
            SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            // A file that cannot be read stays a 0 by 0 shot. It still counts as a frame but
            // matches no expected picture, so the test fails instead of passing over it.
            Shot shot;
            if (argb != nullptr)
            {
                shot.w = argb->w;
                shot.h = argb->h;
                for (int y = 0; y < argb->h; ++y)
                    for (int x = 0; x < argb->w; ++x)
                    {
                        uint32_t value;
                        // Rows are stepped by the surface's pitch, which may be longer than its
                        // pixels. The conversion above makes each pixel 0xAARRGGBB, and the alpha
                        // is masked off.
                        std::memcpy(&value, static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch + x * 4, 4);
                        shot.rgb.push_back(value & 0xFFFFFF);
                    }
            }
            SDL_FreeSurface(argb);
            SDL_FreeSurface(loaded);
            shots.push_back(std::move(shot));
            // Removed once read, so that the next call returns only newer frames.
            std::filesystem::remove(file);
        }
        return shots;
    }

    // Takes a back buffer copy as the picture the window should show. This needs rows from the top
    // and exactly w * h pixels, thus a pitch equal to the width.
    static Shot Of(const std::vector<uint32_t>& frame, int w, int h)
    {
        Shot shot{w, h, {}};
        for (uint32_t pixel : frame)
            shot.rgb.push_back(pixel & 0xFFFFFF);
        return shot;
    }

    // A frame of up to four colour blocks: left and right halves, or top and
    // bottom, so that a window of half the size shows it exactly halved.
    void DrawHalves(bool leftRight, SD8Color first, SD8Color second, int w, int h)
    {
        // The halves meet without overlap because the right and bottom bounds are exclusive: at a
        // width of 128 the left one ends at column 63 and the right one starts at 64. Clear fills
        // them, so no scene or vertex state is needed.
        const SD8Rect a = leftRight ? SD8Rect{0, 0, w / 2, h} : SD8Rect{0, 0, w, h / 2};
        const SD8Rect b = leftRight ? SD8Rect{w / 2, 0, w, h} : SD8Rect{0, h / 2, w, h};
        device->Clear(1, &a, SD8CLEAR_TARGET, first, 1.0f, 0);
        device->Clear(1, &b, SD8CLEAR_TARGET, second, 1.0f, 0);
    }

    // The picture DrawHalves should leave in the window. Colours come without alpha here, since
    // shots hold 0xRRGGBB.
    static Shot Halves(bool leftRight, uint32_t first, uint32_t second, int w, int h)
    {
        Shot shot{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shot.rgb.push_back((leftRight ? x < w / 2 : y < h / 2) ? first : second);
        return shot;
    }

    // The driver writes into the current directory. As a member, the folder exists before SetUp
    // and outlasts TearDown, so pictures saved during either land in it too.
    TempWorkingDirectory folder;
};

// Labelled tsan: the workers copy a frame into the window while they draw the next.
TEST_F(SD8PresentTest, EveryPresentedFrameReachesTheWindowWholeAndInOrder)
{
    UseFilteredTextureWithBlending();
    // Each frame differs from the one before in every pixel (its clear colour),
    // so any pixel of a later frame in an earlier one's picture shows.
    const SD8Color clears[5] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u};
    // The expected pictures are read from the back buffer, drawn by one worker and not presented.
    device->SetOverlappedPresent(false);
    device->SetWorkerCount(1);
    std::vector<Shot> expected;
    for (int i = 0; i < 5; ++i)
    {
        DrawScene(i, clears[i]);
        expected.push_back(Of(Frame(), kW, kH));
    }
    // Confirms that drawing alone does not update the window, so each picture found below comes
    // from a present.
    ASSERT_TRUE(Shown().empty());
    for (bool overlapped : {true, false})
        for (int workers : {1, 3, 8})
        {
            device->SetOverlappedPresent(overlapped);
            device->SetWorkerCount(workers);
            // Five presents with no flush between them, so that a new scene can overlap the
            // copying of the previous frame. The flush after the loop brings out the last one.
            for (int i = 0; i < 5; ++i)
            {
                DrawScene(i, clears[i]);
                ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
            }
            device->Flush();
            const std::vector<Shot> shown = Shown();
            // An equal count shows that no frame was lost or shown twice; the comparison by index
            // below shows the order.
            ASSERT_EQ(shown.size(), expected.size()) << workers << " workers, overlapped " << overlapped;
            for (size_t i = 0; i < shown.size(); ++i)
                ASSERT_TRUE(shown[i] == expected[i]) << "frame " << i << ", " << workers << " workers, overlapped "
                                                     << overlapped;
        }
}

TEST_F(SD8PresentTest, AFrameOnItsWayWhenTheWindowShrinksIsStretchedIntoIt)
{
    device->SetWorkerCount(3);
    DrawHalves(true, 0xFFFF0000u, 0xFF00FF00u, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    // The resize comes between the present and the next device call, which is the earliest point
    // where the frame can reach the window.
    SDL_SetWindowSize(window, kW / 2, kH / 2);
    // Split the other way and in other colours, so the two frames cannot be taken for each other.
    DrawHalves(false, 0xFF0000FFu, 0xFFFFFF00u, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    device->Flush();
    const std::vector<Shot> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    // The first frame is expected at half size too, though it was presented before the resize, as
    // it is fitted to the window when it arrives there.
    EXPECT_TRUE(shown[0] == Halves(true, 0xFF0000u, 0x00FF00u, kW / 2, kH / 2));
    EXPECT_TRUE(shown[1] == Halves(false, 0x0000FFu, 0xFFFF00u, kW / 2, kH / 2));
}

TEST_F(SD8PresentTest, AResetWhileAFrameIsOnItsWayShowsItThenDrawsAtTheNewSize)
{
    device->SetWorkerCount(3);
    DrawHalves(true, 0xFFFF0000u, 0xFF00FF00u, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    SDL_SetWindowSize(window, kW / 2, kH / 2);
    // Drawn after the present and discarded by the reset. (The frame goes to
    // the window here already if the workers are done with it by now.)
    device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    // A new block with no size in it, so the reset takes the window's 64 by 48 and writes it back.
    SD8PresentParameters pp = WindowedParameters();
    ASSERT_EQ(device->Reset(&pp), SD8_OK);
    EXPECT_EQ(pp.BackBufferWidth, unsigned(kW / 2));
    const std::vector<Shot> before = Shown();
    // Exactly one picture: the pending frame was delivered, not thrown away, and the white that
    // was not presented did not follow it.
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(before[0] == Halves(true, 0xFF0000u, 0x00FF00u, kW / 2, kH / 2));

    DrawHalves(false, 0xFF0000FFu, 0xFFFFFF00u, kW / 2, kH / 2);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    device->Flush();
    const std::vector<Shot> after = Shown();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0] == Halves(false, 0x0000FFu, 0xFFFF00u, kW / 2, kH / 2));
    int w = 0, h = 0;
    // The pitch is not needed here, and a null pointer for it is accepted.
    device->ReadBackBuffer(&w, &h, nullptr);
    EXPECT_EQ(w, kW / 2);
    EXPECT_EQ(h, kH / 2);
}

// A full-screen device on a display without a mode of its size: its window
// covers the display, and every frame stands at the window's centre on black,
// whether it is copied while the next is drawn or after, and after a reset,
// which keeps the size asked for.
TEST_F(SD8PresentTest, AFullScreenPictureSmallerThanItsWindowStandsAtItsCentreOnBlack)
{
    // Makes room for a full-screen device on the same window. The new device gets none of the
    // fixture's projection or render states, which is enough as the test draws by clearing alone.
    // The nulls keep TearDown from releasing twice.
    texture->Release();
    texture = nullptr;
    device->Release();
    device = nullptr;
    // Odd margins: the extra row and column go below and to the right.
    constexpr int kWindowW = kW + 21, kWindowH = kH + 13, kLeft = 10, kTop = 6;
    // The margins add up to 21 columns and 13 rows. Halved and rounded down they give 10 at the
    // left and 6 at the top, which leaves 11 at the right and 7 below.
    SDL_SetWindowSize(window, kWindowW, kWindowH);
    SD8PresentParameters pp = WindowedParameters();
    // The size is given outright because it must differ from the window's.
    pp.BackBufferWidth = kW;
    pp.BackBufferHeight = kH;
    pp.Windowed = 0;
    pp.SwapEffect = SD8SWAPEFFECT_FLIP;
    ASSERT_EQ(d3d->CreateDevice(0, SD8DEVTYPE_HAL, window, 0, &pp, &device), SD8_OK);
    // A matching display mode would let the device switch to it, and there would be no margin to
    // test.
    ASSERT_FALSE(device->HoldsTheDisplay()) << "the dummy display has a mode of the test's size";
    // Builds the expected window: all black, with the picture copied in at the offset. Its first
    // pixel goes to index 6 * 149 + 10 = 904.
    const auto centred = [&](bool leftRight, uint32_t first, uint32_t second) {
        const Shot picture = Halves(leftRight, first, second, kW, kH);
        Shot shot{kWindowW, kWindowH, std::vector<uint32_t>(size_t(kWindowW) * kWindowH, 0u)};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                shot.rgb[size_t(kTop + y) * kWindowW + kLeft + x] = picture.rgb[size_t(y) * kW + x];
        return shot;
    };

    for (bool overlapped : {true, false})
    {
        SCOPED_TRACE(overlapped ? "copied while the next is drawn" : "copied once drawn");
        device->SetOverlappedPresent(overlapped);
        device->SetWorkerCount(3);
        DrawHalves(true, 0xFFFF0000u, 0xFF00FF00u, kW, kH);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        DrawHalves(false, 0xFF0000FFu, 0xFFFFFF00u, kW, kH);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        device->Flush();
        const std::vector<Shot> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[0] == centred(true, 0xFF0000u, 0x00FF00u));
        EXPECT_TRUE(shown[1] == centred(false, 0x0000FFu, 0xFFFF00u));
    }

    // Reset gets the same block, with its size still filled in, so the back buffer must stay at
    // 128 by 96 and not grow to the window's 149 by 109.
    ASSERT_EQ(device->Reset(&pp), SD8_OK);
    EXPECT_EQ(pp.BackBufferWidth, unsigned(kW));
    EXPECT_EQ(pp.BackBufferHeight, unsigned(kH));
    DrawHalves(true, 0xFF00FFFFu, 0xFFFF00FFu, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    device->Flush();
    const std::vector<Shot> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == centred(true, 0x00FFFFu, 0xFF00FFu));
}

TEST_F(SD8PresentTest, AFrameOnItsWayWhenAFullScreenDeviceIsLostIsDroppedAndTheResetDeviceShowsTheNext)
{
    texture->Release();
    texture = nullptr;
    device->Release();
    device = nullptr;
    // No size is set this time; the picture is as large as the window, so it is expected without a
    // margin.
    SD8PresentParameters pp = WindowedParameters();
    pp.Windowed = 0;
    pp.SwapEffect = SD8SWAPEFFECT_FLIP;
    ASSERT_EQ(d3d->CreateDevice(0, SD8DEVTYPE_HAL, window, 0, &pp, &device), SD8_OK);
    device->SetWorkerCount(3);

    DrawHalves(true, 0xFFFF0000u, 0xFF00FF00u, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    // Hidden while the frame may still be on its way. A full-screen device counts as lost when its
    // window goes away, and Present then fails instead of showing anything.
    SDL_HideWindow(window);
    EXPECT_EQ(device->TestCooperativeLevel(), SD8ERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8ERR_DEVICELOST);
    SDL_ShowWindow(window);
    // Being visible again is not enough: the device stays unusable until Reset succeeds.
    EXPECT_EQ(device->TestCooperativeLevel(), SD8ERR_DEVICENOTRESET);
    ASSERT_EQ(device->Reset(&pp), SD8_OK);
    // Looked for after the reset, so a frame delivered late, by the failed present or by the reset
    // itself, would be caught as well.
    EXPECT_TRUE(Shown().empty()) << "a frame reached a window that was away";

    DrawHalves(false, 0xFF0000FFu, 0xFFFFFF00u, kW, kH);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    device->Flush();
    const std::vector<Shot> shown = Shown();
    // Just the new frame, so the dropped one has not come back with it.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == Halves(false, 0x0000FFu, 0xFFFF00u, kW, kH));
}
} // namespace
