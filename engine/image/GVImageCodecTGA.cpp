/*
 * Decodes Targa pictures from a buffer holding the whole file. The header is split into fields,
 * unsupported combinations are refused, the identification field and colour map are stepped over,
 * and the size is weighed against the bytes left before an image is allocated. PixelReader then
 * walks the pixel data and expands each value into the image, still blue first; one pass at the
 * end swaps red and blue for the colour formats. Later steps rely on the earlier checks, so their
 * order matters.
 */
#include "engine/image/GVImageCodecTGA.h"

#include "engine/image/GVImage.h"
#include "engine/serialize/GVFile.h"

#include <cstring>
#include <memory>
#include <utility>

namespace
{
constexpr size_t kHeaderSize = 18;

// Reads the file's pixel values one at a time and writes them out in the
// picture's byte layout (B, G, R order for colour, swapped at the end).
class PixelReader
{
public:
    // Keeps only pointers, so data and palette must outlive the reader. A null palette means that
    // the values are colours or greys; otherwise they are indices.
    PixelReader(const uint8_t* data, size_t size, size_t position, int depth, const uint8_t* palette,
                int paletteLength)
        : m_Data(data), m_Size(size), m_Position(position), m_Depth(depth), m_Palette(palette),
          m_PaletteLength(paletteLength)
    {
    }

    size_t ValueBytes() const { return static_cast<size_t>(m_Depth / 8); }

    bool ReadByte(uint8_t& value)
    {
        if (m_Position >= m_Size)
            return false;
        value = m_Data[m_Position++];
        return true;
    }

    // One pixel value from the file, expanded into out (OutBytes() bytes).
    bool ReadPixel(uint8_t* out)
    {
        const size_t bytes = ValueBytes();
        // The subtraction wraps when the position is past the end; the second half of the test
        // catches that case.
        if (m_Size - m_Position < bytes || m_Position > m_Size)
            return false;
        const uint8_t* p = m_Data + m_Position;
        m_Position += bytes;
        if (m_Palette != nullptr)
        {
            int index = p[0];
            // Decode refuses an empty palette for mapped pictures, so the last index is at least
            // 0.
            if (index >= m_PaletteLength)
                index = m_PaletteLength - 1;
            std::memcpy(out, m_Palette + static_cast<size_t>(index) * 3, 3);
        }
        else if (m_Depth == 16)
        {
            // Five bits a channel, blue lowest; the top bit is ignored. The shift by 3 fills the
            // high bits of each byte, so 0x7C00 gives 0, 0, 248 and full white ends at 248, not
            // 255.
            const unsigned value = static_cast<unsigned>(p[0] | p[1] << 8);
            out[0] = static_cast<uint8_t>((value & 31u) << 3);
            out[1] = static_cast<uint8_t>(((value >> 5) & 31u) << 3);
            out[2] = static_cast<uint8_t>(((value >> 10) & 31u) << 3);
        }
        else
        {
            std::memcpy(out, p, bytes);
        }
        return true;
    }

    size_t Remaining() const { return m_Position <= m_Size ? m_Size - m_Position : 0; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position;
    int m_Depth;
    const uint8_t* m_Palette;
    int m_PaletteLength;
};
}

// Keeps this codec out of the manager's content pass, so there it is reached only through the
// extension.
bool GVImageCodecTGA::CheckFile(const std::string&)
{
    return false;
}

bool GVImageCodecTGA::SaveImage(const GVImage*, const std::string&)
{
    return false;
}

GVImage* GVImageCodecTGA::DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName)
{
    file.LoadToMemory();
    if (file.GetMemPtr() == nullptr || file.GetFileSize() <= 0)
        return nullptr;
    return Decode(file.GetMemPtr(), static_cast<size_t>(file.GetFileSize()), fileName);
}

GVImage* GVImageCodecTGA::Decode(const uint8_t* data, size_t size, const std::string& fileName)
{
    if (data == nullptr || size < kHeaderSize)
        return nullptr;
    const int idLength = data[0];
    const int colorMapType = data[1];
    const int imageType = data[2];
    // Two-byte fields are stored low byte first: 0x80, 0x02 in bytes 12 and 13 make a width of
    // 640.
    const int colorMapLength = data[5] | data[6] << 8;
    const int colorMapEntrySize = data[7];
    const int width = data[12] | data[13] << 8;
    const int height = data[14] | data[15] << 8;
    const int depth = data[16];
    const int descriptor = data[17];

    const bool mapped = imageType == 1 || imageType == 9;
    const bool grey = imageType == 3 || imageType == 11;
    const bool trueColour = imageType == 2 || imageType == 10;
    // Also true for unknown kinds above 9, but the next test refuses those.
    const bool runLength = imageType >= 9;
    if (!mapped && !grey && !trueColour)
        return nullptr;
    // Ensures one-byte indices and 3-byte entries, the only layout PixelReader looks up.
    if (mapped && (colorMapType != 1 || colorMapEntrySize != 24 || depth != 8 || colorMapLength == 0))
        return nullptr;
    if (grey && depth != 8)
        return nullptr;
    if (trueColour && depth != 16 && depth != 24 && depth != 32)
        return nullptr;

    size_t position = kHeaderSize + static_cast<size_t>(idLength);
    const uint8_t* palette = nullptr;
    if (colorMapType == 1)
    {
        // A grey or true-colour file may carry a colour map too; its entries
        // are skipped so that the pixels are read from where they start.
        const size_t mapBytes = static_cast<size_t>(colorMapLength) * static_cast<size_t>((colorMapEntrySize + 7) / 8);
        // Entry sizes round up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
        if (position + mapBytes > size)
            return nullptr;
        if (mapped)
            palette = data + position;
        position += mapBytes;
    }
    if (position > size)
        return nullptr;

    const int format = depth == 32 ? GV_IMAGE_FORMAT_RGBA : (grey ? GV_IMAGE_FORMAT_GREY : GV_IMAGE_FORMAT_RGB);
    const size_t outBytes = static_cast<size_t>(GVImage::BytesPerPixel(format));
    if (!GVImage::CheckDeclaredSize("GVImageCodecTGA", fileName, width, height))
        return nullptr;
    const size_t pixelBytes = GVImage::PixelBytes(format, width, height);
    if (pixelBytes == 0)
        return nullptr;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t valueBytes = static_cast<size_t>(depth / 8);
    // Cannot wrap, as a position past the end was refused above.
    const size_t remaining = size - position;
    // The file must be able to hold the picture before it is allocated: raw
    // data needs every value, a run-length packet of two bytes or more gives
    // at most 128 pixels.
    if (!runLength && pixelCount * valueBytes > remaining)
        return nullptr;
    // A packet takes at least 1 + valueBytes bytes. With 24-bit values, 400 bytes hold at most 100
    // packets, so the limit is 100 * 128 + 128 = 12928 pixels; the extra 128 allows for the
    // remainder lost in the division.
    if (runLength && pixelCount > remaining / (1 + valueBytes) * 128 + 128)
        return nullptr;

    auto image = std::make_unique<GVImage>();
    if (!image->Allocate(format, width, height))
        return nullptr;
    uint8_t* out = image->GetLevel(0)->Pixels;
    PixelReader reader(data, size, position, depth, palette, colorMapLength);

    if (!runLength)
    {
        for (size_t i = 0; i < pixelCount; ++i)
            if (!reader.ReadPixel(out + i * outBytes))
                return nullptr;
    }
    else
    {
        size_t produced = 0;
        while (produced < pixelCount)
        {
            uint8_t packet = 0;
            if (!reader.ReadByte(packet))
                return nullptr;
            // A packet that runs past the picture is cut at its end.
            size_t count = static_cast<size_t>(packet & 127) + 1;
            if (count > pixelCount - produced)
                count = pixelCount - produced;
            // The high bit marks a run: 0x82 is one value repeated 3 times, 0x02 is followed by 3
            // separate values.
            if (packet >= 128)
            {
                uint8_t* first = out + produced * outBytes;
                if (!reader.ReadPixel(first))
                    return nullptr;
                for (size_t i = 1; i < count; ++i)
                    std::memcpy(first + i * outBytes, first, outBytes);
            }
            else
            {
                for (size_t i = 0; i < count; ++i)
                    if (!reader.ReadPixel(out + (produced + i) * outBytes))
                        return nullptr;
            }
            produced += count;
        }
    }

    // Grey has a single byte and is left alone; in RGBA the fourth byte, alpha, keeps its place.
    if (outBytes >= 3)
        for (size_t i = 0; i < pixelCount; ++i)
            std::swap(out[i * outBytes], out[i * outBytes + 2]);
    if ((descriptor & 0xF0) != 0)
        image->FlipVertical();
    return image.release();
}
