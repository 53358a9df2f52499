#pragma once

#include "tools/assets/AssetPicture.h"

#include <string>

#include <cairo.h>

namespace assets
{

struct Rgb
{
    double r, g, b;
};

// A colour from 0..255 bytes.
constexpr Rgb Byte(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);
Rgb Darker(Rgb c, double t);

enum class Face
{
    Sans,
    SansBold,
    SerifBold,
    Mono,
};

// Loads the DejaVu faces straight from their files, so the text never depends
// on the machine's font configuration. Call once before any drawing.
bool LoadFaces();
void FreeFaces();

// A cairo picture being drawn: an ARGB surface of the picture's size with its
// drawing context, in picture pixels with y growing downward, as cairo works.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return m_Cr; }
    cairo_surface_t* Surface() const { return m_Surface; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The picture with straight alpha, top row first.
    Picture ToPicture() const;

    // Texture-space cell (u1, v1)..(u2, v2), v = 1 at the top, as a cairo rectangle.
    void CellRect(double u1, double v1, double u2, double v2, double& x, double& y, double& w,
                  double& h) const;

private:
    int m_Width;
    int m_Height;
    cairo_surface_t* m_Surface;
    cairo_t* m_Cr;
};

// Small drawing vocabulary shared by every picture.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Fills the rectangle with a vertical gradient from top to bottom and leaves no path.
void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
// Adds an ellipse centred at (cx, cy) with radii rx and ry, its axes turned by
// angle (radians), to the path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
// A glassy highlight: a white ellipse fading downward, over the upper part of a shape.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

enum class Align
{
    Left,
    Centre,
    Right,
};

struct TextStyle
{
    Face face = Face::SansBold;
    double size = 24;
    Rgb fill{1, 1, 1};
    double fillAlpha = 1.0;
    double outline = 0;  // outline width in pixels, 0 none
    Rgb outlineColour{0, 0, 0};
    double shadow = 0;   // drop-shadow offset, 0 none
    Rgb fillBottom{-1, 0, 0}; // a vertical gradient when r >= 0
};

// Draws UTF-8 text with its baseline at y; returns the text's advance width.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align,
                const TextStyle& style);
double TextWidth(cairo_t* cr, const std::string& text, Face face, double size);
// Fits text between x and x + width, breaking at spaces; returns the y below
// the last line, and the widest line's width through widest when it is given.
double DrawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                     double lineHeight, const TextStyle& style, double* widest = nullptr);

// Deterministic pseudo-random numbers for the art (never the game's generator).
class ArtRandom
{
public:
    explicit ArtRandom(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    double Unit() { return (Next() >> 8) / 16777216.0; }
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t m_State;
};

} // namespace assets
