#pragma once

#include "engine/image/GVImageCodec.h"

// PNG pictures through libpng ("PNG", "PNGCodec"). 16-bit channels become 8
// bits; palettes, grey below 8 bits and transparency chunks are expanded.
// Grey becomes a one-byte image (grey with alpha keeps the grey value), RGB
// and RGBA keep their channels. Rows end bottom-up. Writes nothing.
class GVImageCodecPNG final : public GVImageCodec
{
public:
    GVImageCodecPNG() : GVImageCodec("PNG", "PNGCodec") {}

    // The file starts with the PNG signature.
    bool CheckFile(const std::string& fileName) override;
    bool SaveImage(const GVImage* image, const std::string& fileName) override;
    GVImage* DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName) override;

    // Decodes an open file from its start. Null for a wrong signature or a
    // damaged file, without a message; null with an error naming the file for
    // a declared size the engine does not decode.
    static GVImage* Decode(SERIALIZE::GVFile& file, const std::string& fileName = "");
};
