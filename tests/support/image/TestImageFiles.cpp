/*
 * Moves level 0 of an image to and from PNG through libpng's simplified interface, and to JPEG
 * through libjpeg. Both ways turn the rows over: PNG by a negative stride, JPEG by copying into a
 * top-down buffer first. Library failures end as false or null; libpng reports them by return
 * value, libjpeg by a longjmp that stays inside CompressJpeg. Two helpers tell golden tests
 * whether to write and where.
 */
#include "tests/support/image/TestImageFiles.h"

#include "engine/image/GVImage.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// A unique_ptr skips its deleter for a null pointer, so a failed fopen does not reach fclose.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Frees what libpng's simplified interface holds on every path; freeing twice
// is harmless (the call clears the pointer).
struct PngImageGuard
{
    png_image image;
    PngImageGuard()
    {
        // libpng wants the structure zeroed and the version set before the first call; the zeroed
        // state also lets the destructor run when nothing was begun.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImageGuard() { png_image_free(&image); }
    PngImageGuard(const PngImageGuard&) = delete;
    PngImageGuard& operator=(const PngImageGuard&) = delete;
};

// The manager must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit
// casts that to the whole struct.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. This one
// jumps back to the setjmp in CompressJpeg.
void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Takes the place of the default, which prints to stderr.
void JpegSilent(j_common_ptr) {}

// Only plain data lives between setjmp and a longjmp from the library.
bool CompressJpeg(std::FILE* file, int width, int height, const uint8_t* topDownRgb, int quality)
{
    jpeg_compress_struct info;
    JpegError error;
    // Zeroed before the setjmp, so that a failure inside jpeg_create_compress leaves a null memory
    // manager, which jpeg_destroy_compress accepts.
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegSilent;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also fill in the
    // components, so the sampling loop has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i)
    {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The library advances next_scanline itself as it takes rows, which is what ends the loop.
        // The cast only suits the API's type; the row is read, not changed.
        JSAMPROW row = const_cast<JSAMPROW>(topDownRgb + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}
}

bool WriteTestPng(const GVImage& image, const std::string& path)
{
    if (image.GetLevelCount() == 0)
        return false;
    const GVMipLevel* level = image.GetLevel(0);
    const int channels = GVImage::BytesPerPixel(image.GetFormat());
    if (channels == 0 || level->Pixels == nullptr)
        return false;
    PngImageGuard png;
    png.image.width = static_cast<png_uint_32>(level->Width);
    png.image.height = static_cast<png_uint_32>(level->Height);
    png.image.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // A negative stride tells libpng that the bottom row comes first.
    const png_int_32 stride = -static_cast<png_int_32>(level->Width * channels);
    // The buffer argument stays the lowest address even with a negative stride; libpng finds the
    // top row itself. The 0 asks for no conversion to 8 bits, as the samples already are.
    return png_image_write_to_file(&png.image, path.c_str(), 0, level->Pixels, stride, nullptr) != 0;
}

std::unique_ptr<GVImage> ReadTestPng(const std::string& path)
{
    PngImageGuard png;
    if (!png_image_begin_read_from_file(&png.image, path.c_str()))
        return nullptr;
    // Changing the format between the two read calls makes libpng convert whatever the file holds
    // to 8-bit RGB.
    png.image.format = PNG_FORMAT_RGB;
    auto image = std::make_unique<GVImage>();
    if (!image->Allocate(GV_IMAGE_FORMAT_RGB, static_cast<int>(png.image.width), static_cast<int>(png.image.height)))
        return nullptr;
    const png_int_32 stride = -static_cast<png_int_32>(png.image.width * 3);
    // Anything with alpha lands on black, as on a cleared screen.
    png_color background{0, 0, 0};
    if (!png_image_finish_read(&png.image, &background, image->GetLevel(0)->Pixels, stride, nullptr))
        return nullptr;
    return image;
}

bool WriteTestJpeg(const GVImage& image, const std::string& path, int quality)
{
    if (image.GetLevelCount() == 0)
        return false;
    const int format = image.GetFormat();
    if (format != GV_IMAGE_FORMAT_RGB && format != GV_IMAGE_FORMAT_RGBA)
        return false;
    const int width = image.GetLevel(0)->Width;
    const int height = image.GetLevel(0)->Height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // In an image 4 rows high, row 0 of the buffer comes from y = 3, the top row.
            const GVRGB c = image.GetPixel(x, height - 1 - y);
            uint8_t* out = &rows[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = c.R;
            out[1] = c.G;
            out[2] = c.B;
        }
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file || !CompressJpeg(file.get(), width, height, rows.data(), quality))
        return false;
    // Closed by hand because buffered data may fail to reach the disk only now, and the deleter
    // would drop that result.
    return std::fclose(file.release()) == 0;
}

bool GoldenUpdateRequested()
{
    // Only the exact value 1 counts; an unset or empty variable keeps the comparison.
    const char* value = std::getenv("KELVARA_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::filesystem::path TestOutputDirectory()
{
    // With the error code, read_symlink does not throw; where the link cannot be read, the
    // temporary folder serves instead.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::temp_directory_path() : exe.parent_path();
}
