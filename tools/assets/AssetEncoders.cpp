/*
 * Turns pictures and sound samples into complete file images held in byte vectors. The PNG, BMP
 * and TGA layouts are assembled by hand on top of small append helpers, with zlib packing the PNG
 * rows, while JPEG and Ogg data come from libjpeg, libvorbis and libogg. Each encoder keeps its
 * library state inside the call, so calls share nothing and may come in any order. BleedColour
 * stands apart: it edits a picture in place, so it has to run before the colours are encoded.
 */
#include "tools/assets/AssetEncoders.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <vorbis/vorbisenc.h>
#include <zlib.h>

namespace assets
{
namespace
{

// Low byte first, and anything above 16 bits is cut off: 0x1234 is stored as 34 12.
void Put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, which makes all four bytes little-endian.
void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// PNG wants its integers high byte first, unlike the two helpers above.
void PutBig32(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the checksum covers type and data but not the
// length. That is why start is taken after the length is written. type must hold at least four
// characters; empty data still gives a full chunk of twelve bytes.
void PutPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBig32(out, static_cast<uint32_t>(crc));
}

// channels 1 takes the alpha byte, 3 the colour bytes.
Bytes EncodePng(const Picture& picture, int channels)
{
    Bytes raw;
    // Each row carries one extra filter byte, so a 4 x 2 RGB picture needs 2 * 13 = 26 bytes.
    raw.reserve(static_cast<size_t>(picture.height) * (picture.width * channels + 1));
    for (int y = 0; y < picture.height; ++y)
    {
        raw.push_back(0); // filter: none
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            if (channels == 1)
                raw.push_back(p[3]);
            else
                raw.insert(raw.end(), p, p + 3);
        }
    }
    // compressBound gives the worst case, so the packed data fits. compress2 reads packedSize as
    // the capacity and overwrites it with the real length, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<uint32_t>(picture.width));
    PutBig32(header, static_cast<uint32_t>(picture.height));
    header.push_back(8);                         // bit depth
    header.push_back(channels == 1 ? 0 : 2);     // grey or RGB
    header.push_back(0);                         // deflate
    header.push_back(0);                         // adaptive filtering
    header.push_back(0);                         // not interlaced
    PutPngChunk(out, "IHDR", header);
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return out;
}

// Ties the libjpeg state and its output buffer to a scope, so both are released even if an
// allocation throws midway. Don't copy it: info.err points into the same object and buffer has a
// single owner.
struct JpegCompressor
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    JpegCompressor()
    {
        // The error manager must be attached first, because creating the compressor may already
        // report through it.
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
    }
    ~JpegCompressor()
    {
        jpeg_destroy_compress(&info);
        // The memory destination allocates with malloc and leaves the result to the caller;
        // destroying the compressor does not release it.
        free(buffer);
    }
};

} // namespace

Bytes EncodeJpeg(const Picture& picture, int quality)
{
    JpegCompressor jpeg;
    // libjpeg keeps the addresses of buffer and size and fills them in later, so both must outlive
    // the compression.
    jpeg_mem_dest(&jpeg.info, &jpeg.buffer, &jpeg.size);
    jpeg.info.image_width = static_cast<JDIMENSION>(picture.width);
    jpeg.info.image_height = static_cast<JDIMENSION>(picture.height);
    jpeg.info.input_components = 3;
    jpeg.info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; the quality comes
    // after, since the defaults would overwrite it. TRUE limits the quantisation tables to
    // baseline values.
    jpeg_set_defaults(&jpeg.info);
    jpeg_set_quality(&jpeg.info, quality, TRUE);
    jpeg_start_compress(&jpeg.info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (jpeg.info.next_scanline < jpeg.info.image_height)
    {
        const int y = static_cast<int>(jpeg.info.next_scanline);
        for (int x = 0; x < picture.width; ++x)
            std::memcpy(&row[static_cast<size_t>(x) * 3], picture.At(x, y), 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg.info, rows, 1);
    }
    // Finishing writes out the last data and the final size, so the copy has to come after it. The
    // copy is made before the destructor frees the buffer.
    jpeg_finish_compress(&jpeg.info);
    return Bytes(jpeg.buffer, jpeg.buffer + jpeg.size);
}

Bytes EncodeAlphaPng(const Picture& picture) { return EncodePng(picture, 1); }

Bytes EncodeRgbPng(const Picture& picture) { return EncodePng(picture, 3); }

Bytes EncodeBmp24(const Picture& picture)
{
    // Rounds the row up to a multiple of four: width 5 gives 15 bytes and a stride of 16, width 4
    // stays at 12.
    const uint32_t stride = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(picture.height);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54); // pixels right after the 40-byte info header
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.width));
    // A positive height declares bottom-up rows, which the loop below must match.
    Put32(out, static_cast<uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        // Width 5 adds one zero byte per row, width 4 none.
        for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

Bytes EncodeTga32(const Picture& picture)
{
    // Fields left at zero mean no identification text, no colour map and an origin of 0, 0.
    Bytes out(18, 0);
    out[2] = 2; // uncompressed true colour
    // Sizes are 16-bit little-endian here, so neither side may exceed 65535.
    out[12] = static_cast<uint8_t>(picture.width);
    out[13] = static_cast<uint8_t>(picture.width >> 8);
    out[14] = static_cast<uint8_t>(picture.height);
    out[15] = static_cast<uint8_t>(picture.height >> 8);
    out[16] = 32;
    out[17] = 0x08; // eight alpha bits, rows from the bottom
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    return out;
}

// Samples pass from analysis blocks to packets to pages, and each finished page is appended to the
// result. Settings the encoder rejects give an empty result.
Bytes EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number, where a random one is usual, keeps the output identical between runs.
    ogg_stream_init(&stream, 0x4B56);

    // A page only points into the stream's own memory, so it is copied out before the next libogg
    // call.
    auto appendPage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing closes the header pages even if they are not full, because Vorbis audio must begin
    // on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    // Samples that don't fill a whole frame are dropped: 7 values in 2 channels make 3 frames.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 4096;
    bool done = false;
    size_t pos = 0;
    while (!done)
    {
        // 10000 frames go in as 4096, 4096, 1808 and then 0; empty input starts directly with the
        // 0.
        const size_t n = std::min(chunk, frames - pos);
        if (n == 0)
        {
            // Zero tells the encoder that the input has ended, so it releases what it holds back
            // and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(pos + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is asked for here, since the bitrate manager hands them out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    appendPage(page);
                    if (ogg_page_eos(&page) != 0)
                        done = true;
                }
            }
        }
        // If no page carried the end mark, the rest is flushed and the loop is stopped here;
        // otherwise it would keep coming round with n at 0.
        if (n == 0 && !done)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
                appendPage(page);
            done = true;
        }
    }

    // Teardown runs against the order of setup: the block and the analysis state depend on info,
    // so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Spreads colour outward in rings one pixel deep and leaves alpha untouched. Any alpha above 0
// counts as a source of colour.
void BleedColour(Picture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    // 1 means the pixel has a usable colour, 0 that it has none yet, and 3 that it is already
    // queued for the next layer.
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    std::vector<int> frontier;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            known[static_cast<size_t>(y) * w + x] = picture.At(x, y)[3] != 0 ? 1 : 0;
    auto isFrontier = [&](int x, int y) {
        if (known[static_cast<size_t>(y) * w + x] != 0)
            return false;
        return (x > 0 && known[static_cast<size_t>(y) * w + x - 1] == 1) ||
               (x + 1 < w && known[static_cast<size_t>(y) * w + x + 1] == 1) ||
               (y > 0 && known[static_cast<size_t>(y - 1) * w + x] == 1) ||
               (y + 1 < h && known[static_cast<size_t>(y + 1) * w + x] == 1);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isFrontier(x, y))
                frontier.push_back(y * w + x);
    // Layer by layer: each layer averages the layer inside it, so colour spreads
    // outward without any pixel being visited twice.
    std::vector<int> next;
    for (int layer = 0; layer < 24 && !frontier.empty(); ++layer)
    {
        for (int index : frontier)
        {
            const int x = index % w;
            const int y = index / w;
            int sum[3] = {0, 0, 0};
            int count = 0;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
            {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                    continue;
                // Pixels of the current layer are still 0, so they don't feed each other and their
                // order doesn't matter.
                if (known[static_cast<size_t>(ny[k]) * w + nx[k]] != 1)
                    continue;
                const uint8_t* p = picture.At(nx[k], ny[k]);
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
                ++count;
            }
            uint8_t* q = picture.At(x, y);
            // count is at least 1, as a frontier pixel touches a known one by construction.
            // Neighbours of 200 and 101 give 301 / 2 = 150.
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(sum[c] / count);
        }
        // Marked only once the whole layer has been averaged, for the same reason.
        for (int index : frontier)
            known[static_cast<size_t>(index)] = 1;
        next.clear();
        for (int index : frontier)
        {
            const int x = index % w;
            const int y = index / w;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
            {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                    continue;
                const size_t at = static_cast<size_t>(ny[k]) * w + nx[k];
                // A pixel bordering two frontier pixels would otherwise be queued twice.
                if (known[at] == 0)
                {
                    known[at] = 3; // queued
                    next.push_back(ny[k] * w + nx[k]);
                }
            }
        }
        for (int index : next)
            known[static_cast<size_t>(index)] = 0;
        frontier.swap(next);
    }
    // What lies far from any shape takes the mean colour of the shapes.
    long long sum[3] = {0, 0, 0};
    // Pixels coloured by the layers above count in this mean too.
    long long count = 0;
    for (int i = 0; i < w * h; ++i)
        if (known[static_cast<size_t>(i)] == 1)
        {
            for (int c = 0; c < 3; ++c)
                sum[c] += picture.rgba[static_cast<size_t>(i) * 4 + c];
            ++count;
        }
    for (int i = 0; i < w * h; ++i)
        if (known[static_cast<size_t>(i)] != 1)
            for (int c = 0; c < 3; ++c)
                picture.rgba[static_cast<size_t>(i) * 4 + c] =
                    static_cast<uint8_t>(count > 0 ? sum[c] / count : 0);
}

} // namespace assets
