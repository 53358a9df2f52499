#include "engine/image/png/GVImageCodecPNG.h"

#include "engine/image/GVImage.h"
#include "engine/serialize/GVFile.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Everything the decoder holds while libpng may jump back: plain data only,
// kept outside the frame that calls setjmp so that it can be freed afterwards.
struct PngDecode
{
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    uint8_t* Pixels = nullptr;
    png_bytep* Rows = nullptr;
    int Width = 0;
    int Height = 0;
    int ColorType = 0;
};

void ReadCallback(png_structp png, png_bytep data, size_t length)
{
    auto* file = static_cast<SERIALIZE::GVFile*>(png_get_io_ptr(png));
    if (length > 0x7FFFFFFF || file->Read(data, static_cast<int>(length)) != static_cast<int>(length))
        png_error(png, "read past the end of the file");
}

void ErrorCallback(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void WarningCallback(png_structp, png_const_charp)
{
}

// libpng's own buffers (a row, the inflate window, a text or profile chunk)
// stay far below this. A text chunk declaring a gigabyte is read into memory
// at that length even after libpng has warned that it is too large; refused
// here, the chunk is skipped.
constexpr png_alloc_size_t kLargestLibpngBuffer = 16u << 20;

png_voidp Allocate(png_structp, png_alloc_size_t size)
{
    return size > kLargestLibpngBuffer ? nullptr : std::malloc(size);
}

void Free(png_structp, png_voidp block)
{
    std::free(block);
}

// Runs libpng over the file into state; false when libpng raised an error.
// Nothing here may need destruction: an error jumps straight back to setjmp.
bool ReadInto(PngDecode* state, SERIALIZE::GVFile* file)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return false;

    png_set_read_fn(state->Png, file, ReadCallback);
    png_set_sig_bytes(state->Png, 8);
    // Far above any picture of the game; a damaged size stops here.
    png_set_user_limits(state->Png, 16384, 16384);
    png_read_info(state->Png, state->Info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(state->Png, state->Info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (bitDepth == 16)
        png_set_strip_16(state->Png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8)
        png_set_expand(state->Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(state->Png);
    if (png_get_valid(state->Png, state->Info, PNG_INFO_tRNS))
        png_set_expand(state->Png);
    double fileGamma = 0.0;
    if (!png_get_gAMA(state->Png, state->Info, &fileGamma))
        fileGamma = 0.45455;
    png_set_gamma(state->Png, 2.2, fileGamma);
    png_set_interlace_handling(state->Png);
    png_read_update_info(state->Png, state->Info);

    png_get_IHDR(state->Png, state->Info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    const size_t rowBytes = png_get_rowbytes(state->Png, state->Info);
    // rowBytes covers at most 4 bytes a pixel here, so this bounds the buffer.
    if (GVImage::PixelBytes(GV_IMAGE_FORMAT_RGBA, static_cast<int>(width), static_cast<int>(height)) == 0 ||
        rowBytes > static_cast<size_t>(width) * 4)
        png_error(state->Png, "picture too large");
    state->Width = static_cast<int>(width);
    state->Height = static_cast<int>(height);
    state->ColorType = colorType;

    state->Pixels = GVImage::AllocPixels(rowBytes * height);
    state->Rows = static_cast<png_bytep*>(std::calloc(height, sizeof(png_bytep)));
    if (state->Pixels == nullptr || state->Rows == nullptr)
        png_error(state->Png, "out of memory");
    for (png_uint_32 r = 0; r < height; ++r)
        state->Rows[r] = state->Pixels + rowBytes * (height - 1 - r);
    png_read_image(state->Png, state->Rows);
    png_read_end(state->Png, nullptr);
    return true;
}
}

bool GVImageCodecPNG::CheckFile(const std::string& fileName)
{
    FilePtr file = OpenFile(fileName, GV_FILE_READ);
    if (!file)
        return false;
    png_byte signature[8] = {};
    return file->Read(signature, 8) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

GVImage* GVImageCodecPNG::DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName)
{
    return Decode(file, fileName);
}

bool GVImageCodecPNG::SaveImage(const GVImage*, const std::string&)
{
    return false;
}

GVImage* GVImageCodecPNG::Decode(SERIALIZE::GVFile& file, const std::string& fileName)
{
    png_byte signature[8] = {};
    if (file.Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return nullptr;
    // The size from the header chunk, which must come first, before libpng
    // allocates anything.
    png_byte header[16] = {};
    if (file.Read(header, 16) == 16 && std::memcmp(header + 4, "IHDR", 4) == 0 &&
        !GVImage::CheckDeclaredSize("GVImageCodecPNG", fileName, png_get_uint_32(header + 8),
                                    png_get_uint_32(header + 12)))
        return nullptr;
    file.Seek(GV_SEEK_SET, 8);

    PngDecode state;
    state.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback, nullptr,
                                         Allocate, Free);
    if (state.Png == nullptr)
        return nullptr;
    state.Info = png_create_info_struct(state.Png);
    if (state.Info == nullptr)
    {
        png_destroy_read_struct(&state.Png, nullptr, nullptr);
        return nullptr;
    }

    const bool ok = ReadInto(&state, &file);
    std::free(state.Rows);
    png_destroy_read_struct(&state.Png, &state.Info, nullptr);
    if (!ok)
    {
        GVImage::FreePixels(state.Pixels);
        return nullptr;
    }

    auto* image = new GVImage();
    int format = GV_IMAGE_FORMAT_RGB;
    uint8_t* pixels = state.Pixels;
    switch (state.ColorType)
    {
    case PNG_COLOR_TYPE_GRAY:
        format = GV_IMAGE_FORMAT_GREY;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    {
        // Keep the grey value of every pair: the masks are read this way.
        format = GV_IMAGE_FORMAT_GREY;
        const size_t count = static_cast<size_t>(state.Width) * static_cast<size_t>(state.Height);
        pixels = GVImage::AllocPixels(count);
        if (pixels == nullptr)
        {
            GVImage::FreePixels(state.Pixels);
            delete image;
            return nullptr;
        }
        for (size_t i = 0; i < count; ++i)
            pixels[i] = state.Pixels[i * 2];
        GVImage::FreePixels(state.Pixels);
        break;
    }
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = GV_IMAGE_FORMAT_RGBA;
        break;
    default:
        format = GV_IMAGE_FORMAT_RGB;
        break;
    }
    *image->GetFormatPtr() = format;
    image->AppendLevel(state.Width, state.Height, pixels);
    return image;
}
