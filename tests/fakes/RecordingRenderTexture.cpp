/*
 * Copies an image's levels into its own memory and tells the owning system about binds and about
 * its destruction. Once the owner has detached itself, both still work but report to no one.
 */
#include "tests/fakes/RecordingRenderTexture.h"

#include "tests/fakes/RecordingRenderSystem.h"

RecordingRenderTexture::~RecordingRenderTexture()
{
    if (m_pOwner != nullptr)
        m_pOwner->OnTextureDeleted(this);
}

void RecordingRenderTexture::Release()
{
    // Releasing empties the texture without deleting it; the parameters and bind count stay.
    ++m_ReleaseCount;
    m_LevelSizes.clear();
    m_Pixels.clear();
    m_Created = false;
    m_Width = 0;
    m_Height = 0;
    m_Format = GV_IMAGE_FORMAT_RGB;
}

bool RecordingRenderTexture::Create(GVImage* image, const GVTextureParams* params)
{
    if (!TakeImageSize(image))
        return false;
    if (params != nullptr)
        m_Params = *params;

    // An image that brings its own levels is copied as it is.
    const bool buildChain = image->GetLevelCount() == 1 && m_Params.Mipmaps != 0;
    if (buildChain && !image->BuildMipmaps())
        return false;
    const int bpp = GVImage::BytesPerPixel(image->GetFormat());
    for (int i = 0; i < image->GetLevelCount(); ++i)
    {
        const GVMipLevel* level = image->GetLevel(i);
        // The pixel pointer is null because the image's memory may go away; the bytes are in
        // m_Pixels at the same index.
        m_LevelSizes.push_back(GVMipLevel{level->Width, level->Height, nullptr});
        const size_t bytes = static_cast<size_t>(level->Width) * static_cast<size_t>(level->Height) *
                             static_cast<size_t>(bpp);
        m_Pixels.emplace_back(level->Pixels, level->Pixels + bytes);
    }
    if (buildChain)
        image->FreeMipmaps();
    m_Created = true;
    return true;
}

void RecordingRenderTexture::Bind()
{
    ++m_BindCount;
    if (m_pOwner != nullptr)
        m_pOwner->OnTextureBound(this);
}

GVColor RecordingRenderTexture::PixelAt(int x, int y) const
{
    const int bpp = GVImage::BytesPerPixel(m_Format);
    // With width 4 and four bytes per pixel, (1, 2) starts at byte (4 * 2 + 1) * 4 = 36. The
    // coordinates are not checked and must lie inside level 0.
    const size_t index = (static_cast<size_t>(m_Width) * static_cast<size_t>(y) + static_cast<size_t>(x)) *
                         static_cast<size_t>(bpp);
    const uint8_t* p = m_Pixels.at(0).data() + index;
    switch (m_Format)
    {
    case GV_IMAGE_FORMAT_GREY:
        return GVColor(p[0], p[0], p[0], p[0]);
    case GV_IMAGE_FORMAT_RGB:
        return GVColor(p[0], p[1], p[2], 255);
    case GV_IMAGE_FORMAT_RGBA:
        return GVColor(p[0], p[1], p[2], p[3]);
    default:
        return GVColor();
    }
}
