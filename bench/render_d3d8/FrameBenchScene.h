#pragma once

#include "engine/image/GVImage.h"
#include "engine/render/GVColor.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The frame every renderer of the frame benchmark draws, 1024 x 768, y up from
// the bottom-left as the game's 2D mode: a full-window background picture
// (1024 x 1024, stretched), a 10 x 10 board of 71-pixel alpha-blended sprites,
// 300 particle quads of 16 to 32 pixels in varied colours, a 400 x 400 dialog
// frame and 200 glyphs of a 16-pixel font (ten lines of twenty).
struct FrameBenchScene
{
    static constexpr int Width = 1024, Height = 768;
    // The font sheet is the last picture; particles and glyphs clamp, the rest
    // repeat, as in the game.
    static constexpr int ParticlePicture = 2;

    struct Quad
    {
        int Picture;
        int X1, Y1, X2, Y2;
        float UV[4];
        GVColor Color;
    };

    std::vector<std::unique_ptr<GVImage>> Pictures;
    std::vector<Quad> Quads; // background, board, particles, dialog, in drawing order
    std::vector<std::string> Lines;
    GVColor TextColor{20, 20, 20, 255};
    int TextHeight = 16;
    float TextX = 330.0f, TextTop = 540.0f, LineStep = 20.0f;

    static FrameBenchScene Make();
    bool Clamps(size_t picture) const { return picture == ParticlePicture || picture + 1 == Pictures.size(); }
    const GVImage& FontSheet() const { return *Pictures.back(); }
};

// Frames per second of frame(), after ten frames of warm-up: the best rate of
// the slices of a tenth of a second that fill `seconds`, so that a moment of
// load from elsewhere on the machine costs a slice, not the figure.
template <typename Frame>
double MeasureFps(Frame frame, double seconds)
{
    using Clock = std::chrono::steady_clock;
    constexpr double kSlice = 0.1;
    for (int i = 0; i < 10; ++i)
        frame();
    double best = 0.0;
    const Clock::time_point start = Clock::now();
    Clock::time_point sliceStart = start;
    int frames = 0;
    for (;;)
    {
        frame();
        ++frames;
        const Clock::time_point now = Clock::now();
        const double slice = std::chrono::duration<double>(now - sliceStart).count();
        if (slice >= kSlice)
        {
            best = std::max(best, frames / slice);
            frames = 0;
            sliceStart = now;
            if (std::chrono::duration<double>(now - start).count() >= seconds)
                return best;
        }
    }
}
