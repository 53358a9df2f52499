#pragma once

#include <memory>
#include <vector>

class GVImageCodec;
class GVImageCodecManager;
class GVImageCodecBMP;
class GVImageCodecJPG;
class GVImageCodecPNG;
class GVImageCodecTGA;

// The four codecs of the program, owned together, for the executable and the
// tests to register in the designed order: BMP, JPEG, PNG, TGA.
class GVStandardImageCodecs
{
public:
    GVStandardImageCodecs();
    ~GVStandardImageCodecs();
    GVStandardImageCodecs(const GVStandardImageCodecs&) = delete;
    GVStandardImageCodecs& operator=(const GVStandardImageCodecs&) = delete;

    void RegisterWith(GVImageCodecManager& manager);
    // The four in registration order (for the engine's start-up record).
    std::vector<GVImageCodec*> InOrder() const;

private:
    std::unique_ptr<GVImageCodecBMP> m_BMP;
    std::unique_ptr<GVImageCodecJPG> m_JPG;
    std::unique_ptr<GVImageCodecPNG> m_PNG;
    std::unique_ptr<GVImageCodecTGA> m_TGA;
};
