#pragma once

#include "engine/image/GVImageCodec.h"

// JPEG pictures through libjpeg ("JPG", "JPGCodec"), decoded to RGB (grey
// files too) with row 0 at the bottom. It has no content test, so only a name
// ending in ".jpg" (any case) reaches it. Writes nothing.
class GVImageCodecJPG final : public GVImageCodec
{
public:
    GVImageCodecJPG() : GVImageCodec("JPG", "JPGCodec") {}

    // Always false.
    bool CheckFile(const std::string& fileName) override;
    bool SaveImage(const GVImage* image, const std::string& fileName) override;
    GVImage* DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName) override;

    // Decodes an open file from its start. Null, without a message, when
    // libjpeg reports an error; null with an error naming the file for a
    // declared size the engine does not decode. A file that ends early ends
    // the picture there (the rest of it stays as the decoder leaves it).
    static GVImage* Decode(SERIALIZE::GVFile& file, const std::string& fileName = "");
};
