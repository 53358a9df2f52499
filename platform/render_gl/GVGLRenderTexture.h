#pragma once

#include "engine/render/GVIRenderTexture.h"

class GVGLRenderSystem;

// One OpenGL texture object made from a GVImage, with its filters and wrap
// modes set once at creation. Only GVGLRenderSystem::CreateTexture makes it;
// every bind (its own Bind, and the one inside Create) is noted by the render
// system as the texture bound last. It must be released before the render
// system's context goes.
class GVGLRenderTexture final : public GVIRenderTexture
{
public:
    explicit GVGLRenderTexture(GVGLRenderSystem* renderSystem);
    ~GVGLRenderTexture() override;

    void Release() override;
    void Dump() override {}

    // A format other than RGB or RGBA gives an empty texture (true).
    bool Create(GVImage* image, const GVTextureParams* params) override;
    void Bind() override;

    unsigned GetTextureID() const { return m_TextureID; }

private:
    GVGLRenderSystem* m_RenderSystem;
    unsigned m_TextureID = 0;
};
