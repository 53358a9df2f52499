/*
 * Reads and writes uncompressed 24-bit bitmaps. Decoding runs forward through an open file: both
 * headers are read and checked, the size they declare is compared with the file's length, and only
 * then is an image allocated and filled row by row. Pixels are B, G, R in the file and R, G, B in
 * the image, so both directions reorder them. Saving builds each level as a complete file in
 * memory and hands it over in one write. The byte helpers spell out little-endian order, so the
 * result does not depend on the processor.
 */
#include "engine/image/GVImageCodecBMP.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/serialize/GVFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int kFileHeaderSize = 14;

// Lowest byte first: 36 00 00 00 (hex) gives 54. Each byte is widened before its shift, since p[3]
// << 24 on a plain int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
}

bool GVImageCodecBMP::CheckFile(const std::string& fileName)
{
    FilePtr file = OpenFile(fileName, GV_FILE_READ);
    if (!file)
        return false;
    uint8_t signature[2] = {};
    return file->Read(signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M';
}

GVImage* GVImageCodecBMP::DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName)
{
    return Decode(file, fileName);
}

GVImage* GVImageCodecBMP::Decode(SERIALIZE::GVFile& file, const std::string& fileName)
{
    const char* name = fileName.c_str();
    uint8_t fileHeader[kFileHeaderSize] = {};
    if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M')
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() %s is not a valid bitmap.", name);
        return nullptr;
    }

    uint8_t sizeBytes[4] = {};
    const bool sizeRead = file.Read(sizeBytes, 4) == 4;
    const uint32_t headerSize = ReadU32(sizeBytes);
    uint8_t header[124] = {};
    // The size is itself the first field of the info header, so the file goes back to byte 14 and
    // reads the header whole; the offsets below count from there. The three accepted sizes also
    // keep the read within the 124-byte buffer.
    if (!sizeRead || (headerSize != 40 && headerSize != 108 && headerSize != 124) ||
        file.Seek(GV_SEEK_SET, kFileHeaderSize) != kFileHeaderSize ||
        file.Read(header, static_cast<int>(headerSize)) != static_cast<int>(headerSize))
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() Unknown bitmap type. Loading %s failed.", name);
        return nullptr;
    }

    const int32_t width = static_cast<int32_t>(ReadU32(header + 4));
    const int32_t storedHeight = static_cast<int32_t>(ReadU32(header + 8));
    const uint16_t bitCount = ReadU16(header + 14);
    const uint32_t compression = ReadU32(header + 16);
    if (compression != 0)
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() Compressed bmp file is not supported. Loading failed. %s", name);
        return nullptr;
    }
    if (bitCount != 24)
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() Only 24 bit bmp files supported. Loading failed. %s", name);
        return nullptr;
    }

    // A negative height stores the rows top-down.
    const bool topDown = storedHeight < 0;
    // The smallest 32-bit value has no positive counterpart, so negating it would overflow; it
    // becomes height 0 instead.
    const int32_t height =
        storedHeight == std::numeric_limits<int32_t>::min() ? 0 : (topDown ? -storedHeight : storedHeight);
    const size_t pixelBytes = GVImage::PixelBytes(GV_IMAGE_FORMAT_RGB, width, height);
    if (pixelBytes == 0)
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() Invalid bitmap size %dx%d. Loading %s failed.", width,
                        storedHeight, name);
        return nullptr;
    }
    // Sizes are checked against what the file holds before anything is
    // allocated; the fill after the last row may be missing.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // Rounds up to a multiple of 4: a width of 5 has 15 bytes of pixels and a stride of 16, a
    // width of 4 has 12 and stays at 12.
    const size_t stride = (rowBytes + 3) & ~size_t{3};
    // This unsigned difference wraps to a huge value when the file is shorter than its headers,
    // which is why the next test also compares the lengths. The last row counts without its fill:
    // 5x3 pixels need 16 * 2 + 15 = 47 bytes.
    const size_t available = static_cast<size_t>(file.GetFileSize()) - kFileHeaderSize - headerSize;
    if (static_cast<size_t>(file.GetFileSize()) < kFileHeaderSize + headerSize ||
        stride * static_cast<size_t>(height - 1) + rowBytes > available)
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() %s is truncated.", name);
        return nullptr;
    }

    // Held by the unique_ptr until the end, so that a failed read frees the half-filled image.
    auto image = std::make_unique<GVImage>();
    if (!image->Allocate(GV_IMAGE_FORMAT_RGB, width, height))
    {
        GetLog()->Error("GVImageCodecBMP::LoadImage() Can't allocate %d bytes of memory for image %s.",
                        static_cast<int>(pixelBytes), name);
        return nullptr;
    }
    uint8_t* pixels = image->GetLevel(0)->Pixels;
    uint8_t fill[3];
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* row = pixels + rowBytes * static_cast<size_t>(y);
        if (file.Read(row, static_cast<int>(rowBytes)) != static_cast<int>(rowBytes))
        {
            GetLog()->Error("GVImageCodecBMP::LoadImage() %s is truncated.", name);
            return nullptr;
        }
        // Takes 0 to 3 bytes. The count is not checked because the last row's fill may be absent;
        // if a file ends in earlier fill, the next row's read reports it.
        file.Read(fill, static_cast<int>(stride - rowBytes));
        for (size_t x = 0; x < rowBytes; x += 3)
            std::swap(row[x], row[x + 2]);
    }
    if (topDown)
        image->FlipVertical();
    return image.release();
}

// A failure at one level returns at once and leaves the files of the levels before it in place.
bool GVImageCodecBMP::SaveImage(const GVImage* image, const std::string& fileName)
{
    if (image == nullptr)
        return false;
    const int format = image->GetFormat();
    const int bpp = GVImage::BytesPerPixel(format);
    const bool hasColour = format == GV_IMAGE_FORMAT_RGB || format == GV_IMAGE_FORMAT_RGBA;
    for (int i = 0; i < image->GetLevelCount(); ++i)
    {
        std::string levelName = fileName;
        if (i > 0)
        {
            char prefix[32];
            std::snprintf(prefix, sizeof(prefix), "mip_%d_", i);
            levelName = prefix + fileName;
        }
        FilePtr file = OpenFile(levelName, GV_FILE_WRITE);
        if (!file)
            return false;

        const GVMipLevel& level = *image->GetLevel(i);
        const uint32_t stride = (static_cast<uint32_t>(level.Width) * 3 + 3) & ~3u;
        std::vector<uint8_t> out;
        out.reserve(54 + static_cast<size_t>(stride) * static_cast<size_t>(level.Height));
        out.push_back('B');
        out.push_back('M');
        // 54 is the 14-byte file header plus the 40-byte info header, so a 5x3 level declares 54 +
        // 16 * 3 = 102 bytes.
        PutU32(out, 54 + stride * static_cast<uint32_t>(level.Height));
        PutU16(out, 0);
        PutU16(out, 0);
        PutU32(out, 54);
        PutU32(out, 40);
        PutU32(out, static_cast<uint32_t>(level.Width));
        // A positive height declares bottom-up rows, which fits an image whose row 0 is the bottom
        // one; the rows can be written in the order they are stored.
        PutU32(out, static_cast<uint32_t>(level.Height));
        PutU16(out, 1);
        PutU16(out, 24);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 72);
        PutU32(out, 72);
        PutU32(out, 0);
        PutU32(out, 0);
        if (hasColour)
        {
            for (int y = 0; y < level.Height; ++y)
            {
                const uint8_t* row =
                    level.Pixels + static_cast<size_t>(level.Width) * static_cast<size_t>(bpp) * static_cast<size_t>(y);
                for (int x = 0; x < level.Width; ++x)
                {
                    const uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(bpp);
                    out.push_back(p[2]);
                    out.push_back(p[1]);
                    out.push_back(p[0]);
                }
                for (uint32_t fill = static_cast<uint32_t>(level.Width) * 3; fill < stride; ++fill)
                    out.push_back(0);
            }
        }
        if (!file->Write(out.data(), static_cast<int>(out.size())))
            return false;
    }
    return true;
}
