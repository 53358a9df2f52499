#pragma once

#include "engine/image/GVImageCodec.h"

#include <cstddef>
#include <cstdint>

// Targa pictures ("TGA", "TGACodec"), raw or run-length coded: 8-bit
// colour-mapped with a 24-bit palette (RGB), 8-bit grey (one byte), 16-bit
// (5 bits a channel, RGB), 24-bit (RGB) and 32-bit (RGBA). Rows end bottom-up
// whatever the file's origin. It has no content test and writes nothing.
class GVImageCodecTGA final : public GVImageCodec
{
public:
    GVImageCodecTGA() : GVImageCodec("TGA", "TGACodec") {}

    // Always false: a Targa file has no signature.
    bool CheckFile(const std::string& fileName) override;
    bool SaveImage(const GVImage* image, const std::string& fileName) override;
    GVImage* DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName) override;

    // Decodes a whole file in memory. Null for an unsupported kind or a file
    // that ends before its pixels do; run-length packets that go past the
    // picture are cut at its end and palette indices past the palette take its
    // last entry. A declared size the engine does not decode is refused with
    // an error naming the file.
    static GVImage* Decode(const uint8_t* data, size_t size, const std::string& fileName = "");
};
