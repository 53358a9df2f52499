#pragma once

#include "engine/image/GVImage.h"
#include "engine/render/GVColor.h"

#include <algorithm>
#include <chrono>
#include <functional>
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

// One way of drawing frames for MeasureInTurns: Prepare sets it up (it may be
// null), Frame draws one frame.
struct FrameBenchTurn
{
    std::function<void()> Prepare;
    std::function<void()> Frame;
};

// Frames per second of each way, measured in turns: slices of a tenth of a
// second (after 20 ms of warm-up each) go to each way in rotation until
// every one has had `seconds`, and each figure is the best rate of its slices.
// Taking turns puts a passing load on the machine on every figure alike, and
// the best slice leaves out the moments of load.
inline std::vector<double> MeasureInTurns(const std::vector<FrameBenchTurn>& turns, double seconds)
{
    using Clock = std::chrono::steady_clock;
    constexpr double kSlice = 0.1, kWarmUp = 0.02;
    std::vector<double> best(turns.size(), 0.0);
    for (double spent = 0.0; spent < seconds; spent += kSlice)
        for (size_t i = 0; i < turns.size(); ++i)
        {
            if (turns[i].Prepare)
                turns[i].Prepare();
            // Warm-up: new threads, caches and the drawing's pipeline settle.
            const Clock::time_point warm = Clock::now();
            for (int k = 0; k < 3 || std::chrono::duration<double>(Clock::now() - warm).count() < kWarmUp; ++k)
                turns[i].Frame();
            int frames = 0;
            const Clock::time_point start = Clock::now();
            double elapsed = 0.0;
            while (elapsed < kSlice)
            {
                turns[i].Frame();
                ++frames;
                elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            }
            best[i] = std::max(best[i], frames / elapsed);
        }
    return best;
}
