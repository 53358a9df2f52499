#pragma once

#include "engine/core/GVObject.h"

class GVImage;
struct GVTextureParams;

// A texture of the render system, made from a GVImage by
// GVIRenderSystem::CreateTexture. Both sides must pass the engine's
// power-of-two test (4, 8, 16 ... pixels). Row 0 of the image is texture row
// t = 0. The owner calls Release and then deletes the texture.
class GVIRenderTexture : public GVObject
{
public:
    ~GVIRenderTexture() override = default;

    // Frees the device texture.
    void Release() override = 0;

    // Takes size and format from the image's level 0, sets filters and wrap
    // modes from the codes, uploads every level (or a full mip chain when the
    // image has one level and params->Mipmaps is non-zero; an implementation
    // that builds it with GVImage::BuildMipmaps frees the added levels again).
    // The image stays the caller's. False with the warning "Texture has
    // invalid dimensions." for a side that is not a power of two of at least 4,
    // or with the implementation's message for a device failure.
    virtual bool Create(GVImage* image, const GVTextureParams* params) = 0;
    // Makes this texture the one used by textured drawing.
    virtual void Bind() = 0;
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    // The image's format code (27, 28 or 29).
    virtual int GetFormat() const { return m_Format; }

protected:
    // Steps 1 and 2 of Create shared by every implementation: takes width,
    // height and format from level 0 and checks both sides, logging the
    // warning "Texture has invalid dimensions." when they fail (also for a
    // null image or one without levels).
    bool TakeImageSize(const GVImage* image);

    int m_Width = 0;
    int m_Height = 0;
    int m_Format = 28;
};
