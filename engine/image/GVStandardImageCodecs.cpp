/*
 * Creates the four picture codecs, keeps ownership of them and passes raw pointers to a codec
 * manager in one fixed order, so this object must outlive the use of those pointers.
 */
#include "engine/image/GVStandardImageCodecs.h"

#include "engine/image/GVImageCodecBMP.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVImageCodecTGA.h"
#include "engine/image/jpeg/GVImageCodecJPG.h"
#include "engine/image/png/GVImageCodecPNG.h"

GVStandardImageCodecs::GVStandardImageCodecs()
    : m_BMP(std::make_unique<GVImageCodecBMP>()), m_JPG(std::make_unique<GVImageCodecJPG>()),
      m_PNG(std::make_unique<GVImageCodecPNG>()), m_TGA(std::make_unique<GVImageCodecTGA>())
{
}

// Defaulted here because unique_ptr needs the complete codec types to delete them.
GVStandardImageCodecs::~GVStandardImageCodecs() = default;

std::vector<GVImageCodec*> GVStandardImageCodecs::InOrder() const
{
    return {m_BMP.get(), m_JPG.get(), m_PNG.get(), m_TGA.get()};
}

void GVStandardImageCodecs::RegisterWith(GVImageCodecManager& manager)
{
    for (GVImageCodec* codec : InOrder())
        manager.RegisterCodec(codec);
}
