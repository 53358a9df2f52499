#include "engine/image/jpeg/GVImageCodecJPG.h"

#include "engine/image/GVImage.h"
#include "engine/serialize/GVFile.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <csetjmp>
#include <jpeglib.h>
#include <jerror.h>

namespace
{
constexpr int kBufferSize = 4096;

// libjpeg's error manager followed by the context to jump back to.
struct JpegError
{
    jpeg_error_mgr Manager;
    jmp_buf Jump;
};

// libjpeg's source manager followed by the file and its read buffer.
struct JpegSource
{
    jpeg_source_mgr Manager;
    SERIALIZE::GVFile* File;
    JOCTET* Buffer;
    boolean StartOfFile;
};

// Plain data only: an error jumps back past every frame in between.
struct JpegDecode
{
    jpeg_decompress_struct Info;
    JpegError Error;
    uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
};

void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->Jump, 1);
}

void OutputMessage(j_common_ptr)
{
}

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegSource*>(info->src)->StartOfFile = TRUE;
}

const JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    int count = source->File->Read(source->Buffer, kBufferSize);
    if (count <= 0)
    {
        if (source->StartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A file that ends early gets an end marker, so the decoder finishes
        // the picture instead of asking for bytes that never come.
        WARNMS(info, JWRN_JPEG_EOF);
        std::memcpy(source->Buffer, kEndMarker, sizeof(kEndMarker));
        count = sizeof(kEndMarker);
    }
    source->Manager.next_input_byte = source->Buffer;
    source->Manager.bytes_in_buffer = static_cast<size_t>(count);
    source->StartOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
        return;
    while (static_cast<size_t>(count) > source->Manager.bytes_in_buffer)
    {
        count -= static_cast<long>(source->Manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->Manager.next_input_byte += count;
    source->Manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr)
{
}

void InstallSource(j_decompress_ptr info, SERIALIZE::GVFile* file)
{
    if (info->src == nullptr)
    {
        auto* source = static_cast<JpegSource*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegSource)));
        source->Buffer = static_cast<JOCTET*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kBufferSize));
        std::memset(source->Buffer, 0, kBufferSize);
        info->src = &source->Manager;
    }
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    source->Manager.init_source = InitSource;
    source->Manager.fill_input_buffer = FillInputBuffer;
    source->Manager.skip_input_data = SkipInputData;
    source->Manager.resync_to_restart = jpeg_resync_to_restart;
    source->Manager.term_source = TermSource;
    source->Manager.bytes_in_buffer = 0;
    source->Manager.next_input_byte = nullptr;
    source->File = file;
}

// Runs libjpeg over the file into state; false when libjpeg raised an error.
bool ReadInto(JpegDecode* state, SERIALIZE::GVFile* file)
{
    jpeg_decompress_struct* info = &state->Info;
    if (setjmp(state->Error.Jump))
        return false;

    jpeg_create_decompress(info);
    InstallSource(info, file);
    jpeg_read_header(info, TRUE);
    // Grey files are widened so that every picture is RGB.
    if (info->jpeg_color_space == JCS_GRAYSCALE)
        info->out_color_space = JCS_RGB;
    // Before jpeg_start_decompress, which allocates by the declared size;
    // libjpeg itself refuses sides above 65500 the same way.
    if (GVImage::PixelBytes(GV_IMAGE_FORMAT_RGB, static_cast<int>(info->image_width),
                            static_cast<int>(info->image_height)) == 0)
        ERREXIT(info, JERR_IMAGE_TOO_BIG);
    jpeg_start_decompress(info);
    if (info->output_components != 3)
        ERREXIT(info, JERR_CONVERSION_NOTIMPL);

    const size_t rowBytes = static_cast<size_t>(info->output_width) * 3;
    const size_t bytes = GVImage::PixelBytes(GV_IMAGE_FORMAT_RGB, static_cast<int>(info->output_width),
                                             static_cast<int>(info->output_height));
    state->Pixels = GVImage::AllocPixels(bytes);
    if (state->Pixels == nullptr)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    state->Width = static_cast<int>(info->output_width);
    state->Height = static_cast<int>(info->output_height);

    // Each row is decoded straight into its place, the picture's top row last
    // in the block (row 0 is the bottom one).
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW row = state->Pixels + rowBytes * (info->output_height - 1 - info->output_scanline);
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress(info);
    return true;
}
}

bool GVImageCodecJPG::CheckFile(const std::string&)
{
    return false;
}

GVImage* GVImageCodecJPG::DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName)
{
    return Decode(file, fileName);
}

bool GVImageCodecJPG::SaveImage(const GVImage*, const std::string&)
{
    return false;
}

GVImage* GVImageCodecJPG::Decode(SERIALIZE::GVFile& file, const std::string& fileName)
{
    JpegDecode state;
    std::memset(&state.Info, 0, sizeof(state.Info));
    state.Info.err = jpeg_std_error(&state.Error.Manager);
    state.Error.Manager.error_exit = ErrorExit;
    state.Error.Manager.output_message = OutputMessage;

    const bool ok = ReadInto(&state, &file);
    const bool tooBig = !ok && state.Error.Manager.msg_code == JERR_IMAGE_TOO_BIG;
    const int64_t width = state.Info.image_width;
    const int64_t height = state.Info.image_height;
    jpeg_destroy_decompress(&state.Info);
    if (!ok)
    {
        GVImage::FreePixels(state.Pixels);
        if (tooBig)
            GVImage::CheckDeclaredSize("GVImageCodecJPG", fileName, width, height);
        return nullptr;
    }
    auto* image = new GVImage();
    *image->GetFormatPtr() = GV_IMAGE_FORMAT_RGB;
    image->AppendLevel(state.Width, state.Height, state.Pixels);
    return image;
}
