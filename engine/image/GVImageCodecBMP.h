#pragma once

#include "engine/image/GVImageCodec.h"

// Uncompressed 24-bit Windows bitmaps ("BMP", "BMPCodec"): info headers of 40,
// 108 or 124 bytes, rows bottom-up (or top-down for a negative height, turned
// so that row 0 is the bottom row), each filled to a multiple of 4 bytes.
// Writes every level of an image as such a file.
class GVImageCodecBMP final : public GVImageCodec
{
public:
    GVImageCodecBMP() : GVImageCodec("BMP", "BMPCodec") {}

    // The first two bytes are "BM".
    bool CheckFile(const std::string& fileName) override;
    // Level 0 goes to the name, level i to "mip_<i>_" + name; RGB and RGBA
    // pixels are written as B, G, R. False when a file does not open.
    bool SaveImage(const GVImage* image, const std::string& fileName) override;
    GVImage* DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName) override;

    // Decodes an open file from its start; the name is for the messages.
    static GVImage* Decode(SERIALIZE::GVFile& file, const std::string& fileName);
};
