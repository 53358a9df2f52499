#include "platform/render_d3d8/SD8Device.h"

#include "platform/render_d3d8/SD8Direct3D.h"
#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8Raster.h"
#include "platform/render_d3d8/SD8Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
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
        SD8PresentParameters pp;
        pp.BackBufferFormat = SD8FMT_X8R8G8B8;
        pp.SwapEffect = SD8SWAPEFFECT_COPY;
        pp.hDeviceWindow = window;
        ASSERT_EQ(d3d->CreateDevice(0, SD8DEVTYPE_HAL, window, 0, &pp, &device), SD8_OK);
        SD8Matrix projection;
        SD8MatrixOrthoOffCenterLH(&projection, 0, kW, 0, kH, 0, 1);
        device->SetTransform(SD8TS_PROJECTION, &projection);
        device->SetRenderState(SD8RS_LIGHTING, 0);
        device->SetRenderState(SD8RS_CULLMODE, SD8CULL_NONE);
        device->SetVertexShader(SD8FVF_XYZ | SD8FVF_DIFFUSE | SD8FVF_TEX1);
        device->CreateTexture(16, 16, 1, 0, SD8FMT_A8R8G8B8, SD8POOL_MANAGED, &texture);
        SD8LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        auto* texels = static_cast<uint32_t*>(locked.pBits);
        for (int i = 0; i < 256; ++i)
            texels[i] = (uint32_t(i * 37) & 0xFF) << 24 | uint32_t(i * 11 % 256) << 16 | uint32_t(i) << 8 |
                        uint32_t(255 - i);
        texture->UnlockRect(0);
    }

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

    // Rotated, stretched and overlapping triangles under one state.
    void DrawScene(int seed)
    {
        device->Clear(0, nullptr, SD8CLEAR_TARGET, 0xFF204060u, 1.0f, 0);
        device->BeginScene();
        for (int k = 0; k < 24; ++k)
        {
            const float a = 0.7f * k + seed, cx = 20.0f + (k * 37) % 90, cy = 15.0f + (k * 53) % 70;
            const float r = 10.0f + (k % 5) * 9.0f;
            Vertex v[3];
            for (int i = 0; i < 3; ++i)
            {
                const float t = a + i * 2.1f;
                v[i] = {cx + r * std::cos(t), cy + r * std::sin(t), 0.0f,
                        k % 3 == 0 ? 0xFFFFFFFFu : (k % 3 == 1 ? 0xC080FF40u : 0x40000000u | uint32_t(i * 0x405080)),
                        std::cos(t) * 1.7f, std::sin(t) * 1.3f + 0.2f};
            }
            device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, sizeof(Vertex));
        }
        device->EndScene();
    }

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
        device->SetTexture(0, s.textured ? texture : nullptr);
        device->SetTextureStageState(0, SD8TSS_COLOROP, s.textured ? SD8TOP_MODULATE : SD8TOP_DISABLE);
        device->SetTextureStageState(0, SD8TSS_ALPHAOP, SD8TOP_MODULATE);
        device->SetTextureStageState(0, SD8TSS_ALPHAARG2, SD8TA_DIFFUSE);
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, s.filter);
        device->SetTextureStageState(0, SD8TSS_MINFILTER, s.filter);
        device->SetTextureStageState(0, SD8TSS_ADDRESSU, s.address);
        device->SetTextureStageState(0, SD8TSS_ADDRESSV, s.address);
        device->SetRenderState(SD8RS_ALPHATESTENABLE, s.alphaTest);
        device->SetRenderState(SD8RS_ALPHAFUNC, SD8CMP_GREATER);
        device->SetRenderState(SD8RS_ALPHAREF, 100);
        device->SetRenderState(SD8RS_ALPHABLENDENABLE, s.blend);
        device->SetRenderState(SD8RS_SRCBLEND, s.src);
        device->SetRenderState(SD8RS_DESTBLEND, s.dst);
        device->SetReferenceRasterizer(false);
        DrawScene(1);
        const std::vector<uint32_t> fast = Frame();
        device->SetReferenceRasterizer(true);
        DrawScene(1);
        const std::vector<uint32_t> reference = Frame();
        ASSERT_NE(std::count(fast.begin(), fast.end(), 0xFF204060u), static_cast<long>(fast.size()));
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
    device->SetRenderState(SD8RS_SRCBLEND, SD8BLEND_ONE);
    device->SetRenderState(SD8RS_DESTBLEND, SD8BLEND_ONE);
    device->SetTextureStageState(0, SD8TSS_COLOROP, SD8TOP_DISABLE);
    device->Clear(0, nullptr, SD8CLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    std::vector<Vertex> fan{{63.3f, 47.7f, 0, 0xFF010101u, 0, 0}};
    for (int i = 0; i <= 16; ++i)
    {
        const float t = -i * 6.2831853f / 16;
        fan.push_back({63.3f + 40.0f * std::cos(t), 47.7f + 40.0f * std::sin(t), 0, 0xFF010101u, 0, 0});
    }
    device->DrawPrimitiveUP(SD8PT_TRIANGLEFAN, 16, fan.data(), sizeof(Vertex));
    device->EndScene();
    const std::vector<uint32_t> frame = Frame();
    for (int y = 30; y < 66; ++y)
        for (int x = 46; x < 82; ++x)
            ASSERT_EQ(frame[static_cast<size_t>(y) * kW + x] & 0xFF, 1u) << x << "," << y;
}

TEST_F(SD8DeviceTest, DrawsOutsideASceneAndBadCallsAreRefused)
{
    Vertex v[3] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, sizeof(Vertex)), SD8ERR_INVALIDCALL);
    device->BeginScene();
    EXPECT_EQ(device->BeginScene(), SD8ERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(SD8PT_TRIANGLELIST, 1, v, 16), SD8ERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, SD8CLEAR_ZBUFFER, 0, 1.0f, 0), SD8ERR_INVALIDCALL);
    device->EndScene();
    SD8Texture* t = nullptr;
    EXPECT_EQ(device->CreateTexture(100, 64, 1, 0, SD8FMT_A8R8G8B8, SD8POOL_MANAGED, &t), SD8ERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);
    SD8Viewport tooBig{0, 0, kW + 1, kH, 0, 1};
    EXPECT_EQ(device->SetViewport(&tooBig), SD8ERR_INVALIDCALL);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
}

TEST_F(SD8DeviceTest, PresentShowsTheBackBufferInTheWindow)
{
    const SD8Rect rect{10, 20, 30, 40}; // rows from the top
    device->Clear(1, &rect, SD8CLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        Uint32 value;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    };
    EXPECT_EQ(pixel(10, 20), 0x336699u);
    EXPECT_EQ(pixel(29, 39), 0x336699u);
    EXPECT_EQ(pixel(30, 39), 0x000000u);
}

// Labelled tsan: the raster threads.
TEST_F(SD8DeviceTest, PixelsAreTheSameWhateverTheNumberOfWorkers)
{
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, SD8TSS_ALPHAOP, SD8TOP_MODULATE);
    device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_LINEAR);
    device->SetRenderState(SD8RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(SD8RS_SRCBLEND, SD8BLEND_SRCALPHA);
    device->SetRenderState(SD8RS_DESTBLEND, SD8BLEND_INVSRCALPHA);
    device->SetWorkerCount(1);
    DrawScene(3);
    const std::vector<uint32_t> one = Frame();
    for (int workers : {2, 3, 8})
    {
        device->SetWorkerCount(workers);
        EXPECT_EQ(device->GetWorkerCount(), workers);
        for (int frame = 0; frame < 3; ++frame)
        {
            DrawScene(3);
            // A texture changed between frames waits for the frame drawn with it.
            SD8LockedRect locked;
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), SD8_OK);
            texture->UnlockRect(0);
            ASSERT_EQ(Frame(), one) << workers << " workers";
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), SD8_OK);
        }
    }
}
} // namespace
