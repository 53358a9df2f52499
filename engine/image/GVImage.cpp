/*
 * Stores a picture as a list of packed pixel levels and edits them: alpha merging, flipping,
 * resizing and mipmap building. Sizes pass through PixelBytes, which answers 0 for anything
 * unacceptable; AllocPixels turns that 0 into null, so callers need to test only the pointer. Code
 * that replaces a level's pixels fills the new block completely before it frees the old one.
 * Resize and BuildMipmaps both scale through Resample, so a change there alters both.
 */
#include "engine/image/GVImage.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace
{
// The largest picture the engine makes. Far above any texture a device takes,
// and it keeps a damaged file's claimed size from reaching the allocator.
constexpr int kMaxSide = 16384;
// 64 << 20 is 67,108,864 pixels, which 8192 x 8192 reaches exactly; the side limit alone would
// allow four times as many. At four bytes a pixel this comes to 2^28 bytes, the byte limit below,
// so the largest RGBA picture just fits.
constexpr int64_t kMaxPixels = int64_t{64} << 20;
constexpr size_t kMaxPixelBytes = size_t{1} << 28;

// One row of a mask level's alpha values: its alpha, its grey value, or the
// mean of its colour bytes (255 for an unknown format). The format is settled
// once per row, not per pixel.
void ReadMaskRow(int format, const GVMipLevel& level, int y, int count, uint8_t* alpha)
{
    // The row is found with the mask's own width, so a mask larger than the image is read from its
    // bottom-left corner and the rest is ignored.
    const size_t start = static_cast<size_t>(level.Width) * static_cast<size_t>(y);
    switch (format)
    {
    case GV_IMAGE_FORMAT_RGBA:
    {
        const uint8_t* p = level.Pixels + start * 4;
        for (int x = 0; x < count; ++x)
            alpha[x] = p[x * 4 + 3];
        break;
    }
    case GV_IMAGE_FORMAT_GREY:
        std::memcpy(alpha, level.Pixels + start, static_cast<size_t>(count));
        break;
    case GV_IMAGE_FORMAT_RGB:
    {
        const uint8_t* p = level.Pixels + start * 3;
        // The bytes are summed as int, and the division drops the fraction: 10, 20 and 40 give 70
        // / 3 = 23.
        for (int x = 0; x < count; ++x)
            alpha[x] = static_cast<uint8_t>((p[x * 3] + p[x * 3 + 1] + p[x * 3 + 2]) / 3);
        break;
    }
    default:
        std::memset(alpha, 255, static_cast<size_t>(count));
        break;
    }
}
}

GVImage::~GVImage()
{
    Release();
}

void GVImage::Release()
{
    // The list is cleared after the blocks are freed, so Release can run again, as it does from
    // the destructor, without freeing a block twice.
    for (GVMipLevel& level : m_Levels)
        FreePixels(level.Pixels);
    m_Levels.clear();
    m_Format = GV_IMAGE_FORMAT_RGB;
}

int GVImage::BytesPerPixel(int format)
{
    switch (format)
    {
    case GV_IMAGE_FORMAT_GREY:
        return 1;
    case GV_IMAGE_FORMAT_RGB:
        return 3;
    case GV_IMAGE_FORMAT_RGBA:
        return 4;
    default:
        return 0;
    }
}

size_t GVImage::PixelBytes(int format, int width, int height)
{
    const int bpp = BytesPerPixel(format);
    // The sides are bounded before they are multiplied, and the products are formed in 64 bits. An
    // RGB block of 100 x 50 gives 100 * 50 * 3 = 15000 bytes.
    if (bpp == 0 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels)
        return 0;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bpp);
    return bytes > kMaxPixelBytes ? 0 : static_cast<size_t>(bytes);
}

bool GVImage::CheckDeclaredSize(const char* codec, const std::string& fileName, int64_t width, int64_t height)
{
    // The sides are tested first, so width * height is evaluated only for sides up to 16384 and
    // can't overflow, however large the declared numbers are.
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels)
        return true;
    GetLog()->Error("%s::LoadImage() %s declares %lldx%lld pixels; a picture has at most %d a side and 64 M pixels. "
                    "Loading failed.",
                    codec, fileName.c_str(), static_cast<long long>(width), static_cast<long long>(height), kMaxSide);
    return false;
}

uint8_t* GVImage::AllocPixels(size_t bytes)
{
    if (bytes == 0 || bytes > kMaxPixelBytes)
        return nullptr;
    // calloc supplies the zeroed bytes and pairs with free in FreePixels, so a block from new must
    // not be put into a level.
    return static_cast<uint8_t*>(std::calloc(bytes, 1));
}

void GVImage::FreePixels(uint8_t* pixels)
{
    std::free(pixels);
}

bool GVImage::Allocate(int format, int width, int height)
{
    Release();
    const size_t bytes = PixelBytes(format, width, height);
    uint8_t* pixels = AllocPixels(bytes);
    if (pixels == nullptr)
        return false;
    m_Format = format;
    AppendLevel(width, height, pixels);
    return true;
}

void GVImage::AppendLevel(int width, int height, uint8_t* pixels)
{
    m_Levels.push_back(GVMipLevel{width, height, pixels});
}

GVRGB GVImage::GetPixel(int x, int y, int level) const
{
    const GVMipLevel& l = m_Levels[static_cast<size_t>(level)];
    const size_t index = static_cast<size_t>(l.Width) * static_cast<size_t>(y) + static_cast<size_t>(x);
    if (m_Format == GV_IMAGE_FORMAT_RGB)
    {
        const uint8_t* p = l.Pixels + index * 3;
        return GVRGB{p[0], p[1], p[2]};
    }
    if (m_Format == GV_IMAGE_FORMAT_RGBA)
    {
        const uint8_t* p = l.Pixels + index * 4;
        return GVRGB{p[0], p[1], p[2]};
    }
    return GVRGB{};
}

uint8_t GVImage::GetAlpha(int x, int y, int level) const
{
    const GVMipLevel& l = m_Levels[static_cast<size_t>(level)];
    const size_t index = static_cast<size_t>(l.Width) * static_cast<size_t>(y) + static_cast<size_t>(x);
    if (m_Format == GV_IMAGE_FORMAT_GREY)
        return l.Pixels[index];
    if (m_Format == GV_IMAGE_FORMAT_RGBA)
        return l.Pixels[index * 4 + 3];
    return 0;
}

void GVImage::SetPixel(int x, int y, GVColor color, int level)
{
    GVMipLevel& l = m_Levels[static_cast<size_t>(level)];
    const size_t index = static_cast<size_t>(l.Width) * static_cast<size_t>(y) + static_cast<size_t>(x);
    if (m_Format == GV_IMAGE_FORMAT_RGB)
    {
        uint8_t* p = l.Pixels + index * 3;
        p[0] = color.R;
        p[1] = color.G;
        p[2] = color.B;
    }
    else if (m_Format == GV_IMAGE_FORMAT_RGBA)
    {
        uint8_t* p = l.Pixels + index * 4;
        p[0] = color.R;
        p[1] = color.G;
        p[2] = color.B;
        p[3] = color.A;
    }
}

bool GVImage::SetAlphaFromImage(const GVImage* mask)
{
    // A mask with fewer or smaller levels would be read past its buffers, so it
    // is refused before anything changes.
    bool fits = mask != nullptr && mask->GetLevelCount() >= GetLevelCount();
    // Testing fits in the loop condition stops at the first level that is too small, and keeps a
    // null mask from being dereferenced.
    for (int i = 0; fits && i < GetLevelCount(); ++i)
    {
        const GVMipLevel& own = m_Levels[static_cast<size_t>(i)];
        const GVMipLevel* m = mask->GetLevel(i);
        fits = m->Width >= own.Width && m->Height >= own.Height && m->Pixels != nullptr;
    }
    if (!fits)
    {
        GetLog()->Warning("GVImage::SetAlphaFromImage() The alpha mask is smaller than the image.");
        return false;
    }

    // Every level of an RGB image is widened, not only level 0: once the format
    // reads RGBA, the remaining RGB buffers would otherwise be written as RGBA.
    const int originalFormat = m_Format;
    if (originalFormat != GV_IMAGE_FORMAT_RGB && originalFormat != GV_IMAGE_FORMAT_RGBA &&
        originalFormat != GV_IMAGE_FORMAT_GREY)
        return true;
    std::vector<uint8_t> alpha;
    for (int i = 0; i < GetLevelCount(); ++i)
    {
        GVMipLevel& level = m_Levels[static_cast<size_t>(i)];
        const GVMipLevel& maskLevel = *mask->GetLevel(i);
        const int w = level.Width;
        const int h = level.Height;
        const size_t width = static_cast<size_t>(w);
        alpha.resize(width);
        // originalFormat is tested and not m_Format, which already reads RGBA once level 0 has
        // been widened; with m_Format the further levels would take the other branch.
        if (originalFormat == GV_IMAGE_FORMAT_RGB)
        {
            uint8_t* widened = AllocPixels(PixelBytes(GV_IMAGE_FORMAT_RGBA, w, h));
            if (widened == nullptr)
            {
                GetLog()->Warning("GVImage::SetAlphaFromImage() Can't allocate the RGBA pixels.");
                return false;
            }
            for (int y = 0; y < h; ++y)
            {
                ReadMaskRow(mask->GetFormat(), maskLevel, y, w, alpha.data());
                // The old rows are 3 bytes a pixel and the new ones 4: in a level 4 pixels wide,
                // row 2 starts at byte 24 of the old block and at byte 32 of the new one.
                const uint8_t* src = level.Pixels + width * static_cast<size_t>(y) * 3;
                uint8_t* dst = widened + width * static_cast<size_t>(y) * 4;
                for (size_t x = 0; x < width; ++x, src += 3, dst += 4)
                {
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                    dst[3] = alpha[x];
                }
            }
            FreePixels(level.Pixels);
            level.Pixels = widened;
            m_Format = GV_IMAGE_FORMAT_RGBA;
        }
        else
        {
            const size_t bpp = static_cast<size_t>(BytesPerPixel(originalFormat));
            for (int y = 0; y < h; ++y)
            {
                ReadMaskRow(mask->GetFormat(), maskLevel, y, w, alpha.data());
                // Alpha is the last byte of a pixel: the offset bpp - 1 is 3 for RGBA and 0 for
                // GREY, where the mask's value overwrites the whole pixel.
                uint8_t* dst = level.Pixels + width * static_cast<size_t>(y) * bpp + (bpp - 1);
                for (size_t x = 0; x < width; ++x, dst += bpp)
                    *dst = alpha[x];
            }
        }
    }
    return true;
}

void GVImage::FlipVertical()
{
    const int bpp = BytesPerPixel(m_Format);
    if (bpp == 0)
        return;
    for (GVMipLevel& level : m_Levels)
    {
        if (level.Pixels == nullptr || level.Width < 1 || level.Height < 2)
            continue;
        const size_t rowBytes = static_cast<size_t>(level.Width) * static_cast<size_t>(bpp);
        std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
        if (!row)
            return;
        // Row i swaps with row Height - 1 - i, up to the middle only. With height 5 the pairs are
        // 0 and 4, then 1 and 3, and row 2 stays. Going through all the rows would swap everything
        // back.
        for (int i = 0; i < level.Height / 2; ++i)
        {
            uint8_t* a = level.Pixels + rowBytes * static_cast<size_t>(i);
            uint8_t* b = level.Pixels + rowBytes * static_cast<size_t>(level.Height - 1 - i);
            std::memcpy(row.get(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.get(), rowBytes);
        }
    }
}

bool GVImage::Resample(int format, int sourceWidth, int sourceHeight, const uint8_t* source, int destinationWidth,
                       int destinationHeight, uint8_t* destination)
{
    const int b = BytesPerPixel(format);
    const size_t sourceBytes = PixelBytes(format, sourceWidth, sourceHeight);
    const size_t destinationBytes = PixelBytes(format, destinationWidth, destinationHeight);
    if (b == 0 || sourceBytes == 0 || destinationBytes == 0 || source == nullptr || destination == nullptr)
        return false;

    std::unique_ptr<float[]> src(new (std::nothrow) float[sourceBytes]);
    std::unique_ptr<float[]> dst(new (std::nothrow) float[destinationBytes]);
    if (!src || !dst)
        return false;
    for (size_t i = 0; i < sourceBytes; ++i)
        src[i] = static_cast<float>(source[i]);

    // The ratios map the first output pixel to the first source pixel and the last to the last.
    // From 2 to 4 pixels kx is 1 / 3 and the positions are 0, 0.33, 0.67 and 1; from 4 to 2 it is
    // 3, giving 0 and 3. The separate case for a single output pixel avoids a division by zero,
    // and that pixel reads from position 0.
    const float kx = destinationWidth <= 1 ? static_cast<float>(sourceWidth - 1)
                                           : static_cast<float>(sourceWidth - 1) / static_cast<float>(destinationWidth - 1);
    const float ky = destinationHeight <= 1
                         ? static_cast<float>(sourceHeight - 1)
                         : static_cast<float>(sourceHeight - 1) / static_cast<float>(destinationHeight - 1);
    // Both ratios must be below 1. A side longer than one pixel that keeps its length has a ratio
    // of 1, so stretching only the other side takes the averaging branch.
    const bool enlarging = kx < 1.0f && ky < 1.0f;
    const size_t sourceRow = static_cast<size_t>(sourceWidth) * static_cast<size_t>(b);
    auto at = [&](int x, int y, int c) {
        return src[sourceRow * static_cast<size_t>(y) + static_cast<size_t>(x) * static_cast<size_t>(b) +
                   static_cast<size_t>(c)];
    };

    float* out = dst.get();
    for (int y = 0; y < destinationHeight; ++y)
    {
        const float py = static_cast<float>(y) * ky;
        // py is never negative, so the cast rounds down. The clamp guards against float rounding
        // past the last row, and y1 repeats the last row when none follows.
        int y0 = static_cast<int>(py);
        if (y0 > sourceHeight - 1)
            y0 = sourceHeight - 1;
        const int y1 = y0 + 1 > sourceHeight - 1 ? sourceHeight - 1 : y0 + 1;
        const float fy = py - static_cast<float>(y0);
        for (int x = 0; x < destinationWidth; ++x)
        {
            const float px = static_cast<float>(x) * kx;
            int x0 = static_cast<int>(px);
            if (x0 > sourceWidth - 1)
                x0 = sourceWidth - 1;
            const int x1 = x0 + 1 > sourceWidth - 1 ? sourceWidth - 1 : x0 + 1;
            const float fx = px - static_cast<float>(x0);
            for (int c = 0; c < b; ++c)
            {
                float value;
                if (enlarging)
                {
                    // Blends along x in both rows, then between the rows by fy. With fx 0.25, the
                    // values 100 and 200 give 75 + 50 = 125 for a row.
                    value = ((1.0f - fx) * at(x0, y0, c) + fx * at(x1, y0, c)) * (1.0f - fy) +
                            ((1.0f - fx) * at(x0, y1, c) + fx * at(x1, y1, c)) * fy;
                }
                else
                {
                    // The block spans up to 2 x 2 pixels. At the last column or row the two
                    // indices coincide, so count falls to 2, or to 1 in the corner; dividing by a
                    // fixed 4 would darken the edges.
                    float sum = 0.0f;
                    int count = 0;
                    for (int sy = y0; sy <= y1; ++sy)
                        for (int sx = x0; sx <= x1; ++sx)
                        {
                            sum += at(sx, sy, c);
                            ++count;
                        }
                    value = sum * (1.0f / static_cast<float>(count));
                }
                *out++ = value;
            }
        }
    }

    // The cast cuts off the fraction, so 127.75 is stored as 127.
    for (size_t i = 0; i < destinationBytes; ++i)
        destination[i] = static_cast<uint8_t>(dst[i]);
    return true;
}

void GVImage::Resize(int width, int height)
{
    if (BytesPerPixel(m_Format) == 0 || m_Levels.empty())
        return;
    GVMipLevel& level = m_Levels[0];
    uint8_t* pixels = AllocPixels(PixelBytes(m_Format, width, height));
    if (pixels == nullptr)
        return;
    if (!Resample(m_Format, level.Width, level.Height, level.Pixels, width, height, pixels))
    {
        FreePixels(pixels);
        return;
    }
    // The old block was the source for Resample, so it can go only now. Width and height must
    // change together with the pointer, because pixel indexing depends on them.
    FreePixels(level.Pixels);
    level.Pixels = pixels;
    level.Width = width;
    level.Height = height;
}

bool GVImage::BuildMipmaps()
{
    if (m_Levels.empty())
        return false;
    // Tested before the old mipmaps are dropped, so a picture with unsuitable sides keeps them.
    if (!g_pMath->IsPowerOfTwo(m_Levels[0].Width) || !g_pMath->IsPowerOfTwo(m_Levels[0].Height))
        return false;
    if (m_Levels.size() > 1)
        FreeMipmaps();
    if (BytesPerPixel(m_Format) == 0)
        return false;

    // Copies, not references: appending may move the level array.
    GVMipLevel current = m_Levels[0];
    // Each level is made from the one before it. From 8 x 4 the loop appends 4 x 2, 2 x 1 and 1 x
    // 1; a side that has reached 1 stays there while the other is still halved.
    while (current.Width != 1 || current.Height != 1)
    {
        const int w = current.Width >= 2 ? current.Width / 2 : 1;
        const int h = current.Height >= 2 ? current.Height / 2 : 1;
        uint8_t* pixels = AllocPixels(PixelBytes(m_Format, w, h));
        if (pixels == nullptr)
            return false;
        if (!Resample(m_Format, current.Width, current.Height, current.Pixels, w, h, pixels))
        {
            FreePixels(pixels);
            return false;
        }
        AppendLevel(w, h, pixels);
        current = m_Levels.back();
    }
    return true;
}

void GVImage::FreeMipmaps()
{
    // Removes from the end and stops at level 0, which keeps its block. An image with one level or
    // none is left as it is.
    while (m_Levels.size() > 1)
    {
        FreePixels(m_Levels.back().Pixels);
        m_Levels.pop_back();
    }
}
