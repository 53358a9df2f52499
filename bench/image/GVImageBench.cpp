// What a texture costs the loading screen on the CPU: the mip chain built
// from a picture (when the device does not build it), a resize, and the
// decoding of a run-length Targa like the glyph sheets and particle textures.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecTGA.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
void Fill(GVImage& image, int side)
{
    image.Allocate(GV_IMAGE_FORMAT_RGBA, side, side);
    uint8_t* p = image.GetLevel(0)->Pixels;
    const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
    for (size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
}

void BM_BuildMipmaps(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    GVImage image;
    Fill(image, side);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(image.BuildMipmaps());
        image.FreeMipmaps();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_BuildMipmaps)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ResizeHalf(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        GVImage image;
        Fill(image, 1024);
        state.ResumeTiming();
        image.Resize(512, 512);
        benchmark::DoNotOptimize(image.GetLevel(0)->Pixels);
    }
}
BENCHMARK(BM_ResizeHalf)->Unit(benchmark::kMillisecond);

void BM_DecodeTgaRle(benchmark::State& state)
{
    // 256 x 256, 32-bit, runs of 8 pixels: a glyph sheet's kind of content.
    std::string file(18, '\0');
    file[2] = 10;
    file[13] = 1;
    file[15] = 1;
    file[16] = 32;
    file[17] = 0x28;
    for (int i = 0; i < 256 * 256 / 8; ++i)
        file += std::string{static_cast<char>(0x87), static_cast<char>(i), 0, 0, static_cast<char>(i * 3)};
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    for (auto _ : state)
    {
        std::unique_ptr<GVImage> image(GVImageCodecTGA::Decode(data, file.size()));
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 256 * 256 * 4);
}
BENCHMARK(BM_DecodeTgaRle)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
