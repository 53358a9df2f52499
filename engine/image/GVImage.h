#pragma once

#include "engine/core/GVObject.h"
#include "engine/render/GVColor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pixel formats of images, textures and fonts.
enum GVImageFormat : int
{
    // One byte per pixel: a grey value or an alpha value.
    GV_IMAGE_FORMAT_GREY = 27,
    GV_IMAGE_FORMAT_RGB = 28,
    GV_IMAGE_FORMAT_RGBA = 29,
};

// One level of an image. The pixels are a heap block owned by the image
// (allocated with GVImage::AllocPixels, freed with GVImage::FreePixels), rows
// packed bottom row first with no gap.
struct GVMipLevel
{
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
};

// Three colour bytes of a pixel.
struct GVRGB
{
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;

    constexpr bool operator==(const GVRGB&) const = default;
};

// The engine's in-memory picture: level 0 is the picture, further levels its
// mipmaps, all in one pixel format. Row 0 of every level is the bottom row of
// the picture. Pixel (x, y) starts at byte (width * y + x) * bytes per pixel.
// The image does no file input or output and knows nothing of textures. The
// per-pixel operations do not check their coordinates.
class GVImage : public GVObject
{
public:
    GVImage() = default;
    ~GVImage() override;

    // Frees every level and sets the format back to RGB.
    void Release() override;

    // Codecs append levels and set the format through these.
    std::vector<GVMipLevel>* GetLevels() { return &m_Levels; }
    const std::vector<GVMipLevel>* GetLevels() const { return &m_Levels; }
    int* GetFormatPtr() { return &m_Format; }
    int GetFormat() const { return m_Format; }
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    // The index must be below GetLevelCount.
    GVMipLevel* GetLevel(int level) { return &m_Levels[static_cast<size_t>(level)]; }
    const GVMipLevel* GetLevel(int level) const { return &m_Levels[static_cast<size_t>(level)]; }

    // RGB: the pixel's bytes; RGBA: its first three; other formats: 0, 0, 0.
    GVRGB GetPixel(int x, int y, int level = 0) const;
    // GREY: the pixel's byte; RGBA: its fourth byte; other formats: 0.
    uint8_t GetAlpha(int x, int y, int level = 0) const;
    // RGB: writes R, G, B; RGBA: all four bytes; other formats: nothing.
    void SetPixel(int x, int y, GVColor color, int level = 0);

    // Takes each pixel's alpha from the mask at the same place (its alpha, its
    // grey value, or the mean of its colour bytes); an RGB image becomes RGBA
    // in every level.
    // False, with a warning and nothing changed, when the mask is null or has
    // fewer or smaller levels than this image.
    bool SetAlphaFromImage(const GVImage* mask);

    // Reverses the row order of every level.
    void FlipVertical();

    // Resamples level 0 to the new size; other levels stay as they are.
    void Resize(int width, int height);

    // Scales one block of packed pixels of the format into the caller's
    // buffer: bilinear when enlarging in both directions, otherwise the mean of
    // a 2 x 2 block. False for another format, a size below 1 or when the work
    // buffers cannot be had; the destination is then untouched.
    static bool Resample(int format, int sourceWidth, int sourceHeight, const uint8_t* source,
                         int destinationWidth, int destinationHeight, uint8_t* destination);

    // Replaces the mipmaps by a full chain down to 1 x 1 built from level 0.
    // False when a side of level 0 fails the engine's power-of-two test (which
    // rejects 1 and 2) or the format is unknown.
    bool BuildMipmaps();
    // Drops every level but level 0.
    void FreeMipmaps();

    // Convenience for codecs and tests: releases the image and gives it one
    // zeroed level of the format and size. False (image left empty) for an
    // unknown format, a side below 1, a size too large or a failed allocation.
    bool Allocate(int format, int width, int height);
    // Appends a level whose pixels (from AllocPixels) the image takes over.
    void AppendLevel(int width, int height, uint8_t* pixels);

    // 1, 3 or 4 for the three formats, 0 for any other.
    static int BytesPerPixel(int format);
    // Bytes of a width x height block of the format; 0 for an unknown format, a
    // side below 1 or above 16384, more than 64 M pixels or a block above 256 MiB.
    static size_t PixelBytes(int format, int width, int height);
    // Whether a file's declared size is one the engine decodes (sides 1 to
    // 16384, at most 64 M pixels). Codecs ask before they allocate anything,
    // as a few hundred bytes of a compressed file can declare any size; a
    // refused size is logged as an error naming the codec and the file.
    static bool CheckDeclaredSize(const char* codec, const std::string& fileName, int64_t width, int64_t height);
    // A zeroed heap block for a level's pixels; null when it cannot be had.
    static uint8_t* AllocPixels(size_t bytes);
    static void FreePixels(uint8_t* pixels);

private:
    std::vector<GVMipLevel> m_Levels;
    int m_Format = GV_IMAGE_FORMAT_RGB;
};
