#pragma once

#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"

#include <cstdint>
#include <vector>

class RecordingRenderSystem;

// The texture of RecordingRenderSystem: keeps a copy of what was uploaded
// (format, every level's size and pixels, the parameters) so tests can check
// the picture a texture shows, and counts its binds and releases. It follows
// the engine's rules: sides must pass the power-of-two test, and an image of
// one level with mipmaps wanted gets its chain built with BuildMipmaps and
// freed again, so the caller's image ends as it began.
class RecordingRenderTexture final : public GVIRenderTexture
{
public:
    explicit RecordingRenderTexture(RecordingRenderSystem* owner) : m_pOwner(owner) {}
    ~RecordingRenderTexture() override;

    void Release() override;
    bool Create(GVImage* image, const GVTextureParams* params) override;
    void Bind() override;

    // The uploaded levels (level 0 first), empty before Create and after Release.
    const std::vector<GVMipLevel>& Levels() const { return m_LevelSizes; }
    const std::vector<uint8_t>& LevelPixels(int level) const { return m_Pixels[static_cast<size_t>(level)]; }
    int LevelCount() const { return static_cast<int>(m_Pixels.size()); }
    const GVTextureParams& Params() const { return m_Params; }
    int BindCount() const { return m_BindCount; }
    int ReleaseCount() const { return m_ReleaseCount; }
    bool IsCreated() const { return m_Created; }
    // Colour and alpha of level 0 at (x, y) (alpha 255 for RGB, the byte itself
    // for a one-byte format).
    GVColor PixelAt(int x, int y) const;

    void DetachOwner() { m_pOwner = nullptr; }

private:
    RecordingRenderSystem* m_pOwner;
    std::vector<GVMipLevel> m_LevelSizes;
    std::vector<std::vector<uint8_t>> m_Pixels;
    GVTextureParams m_Params{};
    int m_BindCount = 0;
    int m_ReleaseCount = 0;
    bool m_Created = false;
};
