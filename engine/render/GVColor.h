#pragma once

#include <cstdint>

// The colour of drawing, images and the GUI: four bytes R, G, B, A in memory
// order, so that as a little-endian 32-bit value it reads 0xAABBGGRR. It is
// passed by value (one 32-bit argument) or as a pointer to its four bytes. A
// default colour is opaque black.
struct GVColor
{
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 255;

    constexpr GVColor() = default;
    constexpr GVColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : R(r), G(g), B(b), A(a) {}

    // The four bytes as the little-endian value 0xAABBGGRR, and back.
    constexpr uint32_t ToUInt32() const
    {
        return static_cast<uint32_t>(R) | static_cast<uint32_t>(G) << 8 | static_cast<uint32_t>(B) << 16 |
               static_cast<uint32_t>(A) << 24;
    }
    static constexpr GVColor FromUInt32(uint32_t value)
    {
        return GVColor(static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                       static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24));
    }

    constexpr bool operator==(const GVColor&) const = default;
};

static_assert(sizeof(GVColor) == 4, "GVColor is passed as one 32-bit value");
