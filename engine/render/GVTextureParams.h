#pragma once

#include <cstdint>

// Texture filter and wrap codes of GVTextureParams. A code outside these sets
// leaves that setting at the device's default.
enum GVTextureCode : int
{
    GV_TEXTURE_FILTER_NEAREST = 40,
    GV_TEXTURE_FILTER_LINEAR = 41,
    // Linear within the nearest mip level.
    GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST = 42,
    // Linear within and between mip levels.
    GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR = 43,
    GV_TEXTURE_WRAP_REPEAT = 44,
    GV_TEXTURE_WRAP_CLAMP = 45,
};

// How a texture is sampled: five 32-bit integers in this order. Mipmaps non-zero
// gives the texture a full mip chain.
struct GVTextureParams
{
    int32_t MinFilter = GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    int32_t MagFilter = GV_TEXTURE_FILTER_LINEAR;
    int32_t WrapS = GV_TEXTURE_WRAP_REPEAT;
    int32_t WrapT = GV_TEXTURE_WRAP_REPEAT;
    int32_t Mipmaps = 1;
};

static_assert(sizeof(GVTextureParams) == 20, "five 32-bit integers");

// The two sets the game uses: repeating pictures (most of them) and pictures
// clamped at their edges (glyph sheets, particle textures, some skins).
inline constexpr GVTextureParams GV_TEXTURE_PARAMS_REPEAT{GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR,
                                                          GV_TEXTURE_FILTER_LINEAR, GV_TEXTURE_WRAP_REPEAT,
                                                          GV_TEXTURE_WRAP_REPEAT, 1};
inline constexpr GVTextureParams GV_TEXTURE_PARAMS_CLAMP{GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR,
                                                         GV_TEXTURE_FILTER_LINEAR, GV_TEXTURE_WRAP_CLAMP,
                                                         GV_TEXTURE_WRAP_CLAMP, 1};
