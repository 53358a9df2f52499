#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets
{

// A picture as the generator hands it to the encoders: straight (not premultiplied)
// RGBA bytes, the top row of the picture first, as a viewer shows it. The encoders
// turn it into each file format's own row order.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

} // namespace assets
