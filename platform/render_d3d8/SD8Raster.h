#pragma once

#include <cmath>
#include <cstdint>

// The rasteriser of the software device: the pixel state resolved once per
// draw, the recorded primitives (commands) and the routines that turn a
// command into pixels of one horizontal band of the frame buffer.
//
// Conventions, as Direct3D's: pixel (i, j) has its centre at the integer screen
// coordinates (i, j), y grows downwards; a pixel belongs to a triangle when its
// centre is inside, or on a top or left edge (top-left rule). Screen positions
// are snapped to 1/256 pixel. Attributes are interpolated linearly in screen
// space, which is exact for the orthographic 2D mode (w = 1) and an
// approximation under a perspective projection (nothing perspective-corrected).
//
// Arithmetic (the same in every path, so the fast spans match the reference):
// colours and texels are 8-bit channels; a product of two channels and the
// blend sum are divided by 255 with SD8Div255; bilinear weights have 8 bits.

struct SD8PixelState
{
    // Texture level sampled (null: untextured, or a stage that reads no texture).
    const uint32_t* Texels = nullptr;
    int TexWidth = 0;
    int TexHeight = 0;
    int TexShift = 0; // log2 of TexWidth (sides are powers of two)
    int Bilinear = 0;
    int ClampU = 0;
    int ClampV = 0;
    // Stage 0 operations (a SD8TextureOp and two SD8TextureArg each).
    uint32_t ColorOp = 0, ColorArg1 = 0, ColorArg2 = 0;
    uint32_t AlphaOp = 0, AlphaArg1 = 0, AlphaArg2 = 0;
    // Alpha test: bit a set when an alpha of a passes.
    int AlphaTest = 0;
    uint64_t AlphaPass[4] = {};
    // Blending (SD8Blend factors); off: the source replaces the pixel.
    int Blend = 0;
    uint32_t SrcBlend = 0, DestBlend = 0;
    // Constant diffuse colour for spans of a flat-shaded triangle.
    uint32_t Color = 0;
};

// Attribute values at a span's first pixel and their steps per pixel, 16.16
// fixed point: u, v in texels of the sampled level, r, g, b, a in 0..255
// (with 0.5 added, so that >> 16 rounds).
enum SD8Attr
{
    SD8_ATTR_U,
    SD8_ATTR_V,
    SD8_ATTR_R,
    SD8_ATTR_G,
    SD8_ATTR_B,
    SD8_ATTR_A,
    SD8_ATTR_COUNT
};

struct SD8SpanValues
{
    int32_t Start[SD8_ATTR_COUNT];
    int32_t Step[SD8_ATTR_COUNT];
};

using SD8SpanFn = void (*)(const SD8PixelState& state, uint32_t* dst, int count, const SD8SpanValues& values);

struct SD8Edge
{
    int64_t DX, DY, X0, Y0; // 1/256 pixel
    int64_t Bias;           // 0 on a top or left edge, 1 elsewhere
};

enum SD8CommandKind : uint8_t
{
    SD8_CMD_CLEAR,
    SD8_CMD_TRIANGLE,
    SD8_CMD_LINE,
    SD8_CMD_POINT,
};

// One recorded primitive. The scissor (viewport and frame buffer) is already
// applied to its bounds.
struct SD8Command
{
    SD8CommandKind Kind = SD8_CMD_CLEAR;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0; // pixels [min, max)
    uint32_t ClearColor = 0;
    // Triangle.
    SD8Edge Edges[3];
    double Plane[SD8_ATTR_COUNT][3]; // value = c + ax X + ay Y at pixel centres
    int32_t Step[SD8_ATTR_COUNT];
    SD8SpanFn Span = nullptr;
    uint32_t Attributes = 0; // bit k: the span reads attribute k
    // Line and point: end pixels, colours and texel coordinates (16.16).
    int LX0 = 0, LY0 = 0, LX1 = 0, LY1 = 0;
    uint32_t LColor0 = 0, LColor1 = 0;
    int32_t LU0 = 0, LV0 = 0, LU1 = 0, LV1 = 0;
    int LastPixel = 1;
    SD8PixelState State;
};

// The frame buffer the commands draw into: 32-bit pixels 0xAARRGGBB, rows from
// the top, the alpha byte always 0xFF (an X8R8G8B8 back buffer).
struct SD8FrameTarget
{
    uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int PitchPixels = 0;
};

// Rows of a band: every row r with (r / bandHeight) % bandCount == bandIndex.
struct SD8Band
{
    int Index = 0;
    int Count = 1;
    int Height = 16;
};

inline uint32_t SD8Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// a / b rounded towards minus infinity, for b > 0 (positions in 1/256 pixel).
inline int64_t SD8FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

// A value in 16.16 fixed point, rounded to the nearest step; the device's steps
// and line texel coordinates and the spans' start values all round through it.
// floor(value * 65536 + 0.5) by truncation and a step down for negative
// fractions: without SSE4.1 std::floor is a long instruction sequence, and
// this runs for every row of every triangle. Out of range it gives what the
// conversion of a floored value gives there, INT32_MIN.
inline int32_t SD8ToFixed(double value)
{
    const double x = value * 65536.0 + 0.5;
    const int32_t t = static_cast<int32_t>(x);
    return t != INT32_MIN && static_cast<double>(t) > x ? t - 1 : t;
}

// Draws the commands' pixels that lie in the band, in command order.
void SD8RasterizeBand(const SD8FrameTarget& target, const SD8Command* commands, int count, const SD8Band& band);

// Copies the band's rows of the frame unchanged into `to` (a frame of the same
// size and layout, pitchBytes apart).
void SD8CopyBand(const SD8FrameTarget& from, uint8_t* to, int pitchBytes, const SD8Band& band);

// The span routine specialised for the state of a triangle, or the scalar
// reference span when `reference` is set or no specialisation covers it.
// `shade` is 0 for opaque white vertices, 1 for one flat colour, 2 otherwise.
// `attributes` receives the attributes the routine reads (bit k for SD8Attr k).
SD8SpanFn SD8ChooseSpan(const SD8PixelState& state, int shade, bool reference, uint32_t* attributes);

// The reference path, pixel by pixel (lines, points and the reference span).
void SD8ShadePixelReference(const SD8PixelState& state, uint32_t* dst, int32_t u, int32_t v, uint32_t diffuse);
