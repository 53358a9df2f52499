/*
 * Builds the benchmark's scene by arithmetic alone, with no data files: first the pictures, then
 * the coloured quads that refer to them by index, then the lines of text. Quads are added back to
 * front, so list order is drawing order. The seed is set again on each call, so repeated calls in
 * a run give the same particles.
 */
#include "bench/render_d3d8/FrameBenchScene.h"

#include <cmath>
#include <cstdint>

namespace
{
uint32_t g_Seed = 12345;
int Next(int n)
{
    // The upper bits are used because the low bits of such a generator repeat in short cycles. The
    // result is 0 to n - 1, so n must be above zero.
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
} // namespace

FrameBenchScene FrameBenchScene::Make()
{
    g_Seed = 12345;
    FrameBenchScene s;
    // The order of these pushes matters: quads name pictures by index, ParticlePicture is 2 and
    // FontSheet takes the last.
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

    auto quad = [&](int picture, int x1, int y1, int x2, int y2, GVColor color) {
        s.Quads.push_back(Quad{picture, x1, y1, x2, y2, {0, 0, 1, 1}, color});
    };
    quad(0, 0, 0, Width, Height, GVColor(255, 255, 255, 255));
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            quad(1, 150 + 71 * column, 20 + 71 * row, 221 + 71 * column, 91 + 71 * row, GVColor(255, 255, 255, 255));
    for (int i = 0; i < 300; ++i)
    {
        // The position is drawn from the room the size leaves: at size 32, x is at most 991 and
        // the right edge 1023.
        const int size = 16 + Next(17), x = Next(Width - size), y = Next(Height - size);
        quad(ParticlePicture, x, y, x + size, y + size,
             GVColor(uint8_t(128 + Next(128)), uint8_t(Next(256)), uint8_t(Next(256)), uint8_t(100 + Next(156))));
    }
    quad(3, 312, 184, 712, 584, GVColor(255, 255, 255, 255));

    for (int line = 0; line < 10; ++line)
    {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += static_cast<char>('A' + (line * 7 + i) % 26);
        s.Lines.push_back(text);
    }
    return s;
}
