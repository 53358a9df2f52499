#pragma once

#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"

class SD8Texture;

// The Direct3D 8 render texture: a managed device texture in A8R8G8B8 (RGBA
// pictures) or X8R8G8B8 (the others), bound to stage 0 with its filter and
// wrap settings. Only GVD3D8RenderSystem::CreateTexture makes it.
class GVD3D8RenderTexture final : public GVIRenderTexture
{
public:
    GVD3D8RenderTexture();
    ~GVD3D8RenderTexture() override;

    void Release() override;
    void Dump() override {}
    bool Create(GVImage* image, const GVTextureParams* params) override;
    // Skipped when this texture is bound already.
    void Bind() override;

    SD8Texture* GetDeviceTexture() const { return m_pTexture; }

private:
    SD8Texture* m_pTexture = nullptr;
    GVTextureParams m_Params = GV_TEXTURE_PARAMS_REPEAT;
};
