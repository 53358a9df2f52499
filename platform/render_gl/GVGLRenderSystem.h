#pragma once

#include "engine/render/GVIRenderSystem.h"
#include "platform/render_gl/GVGLContextDeleter.h"

struct SDL_Window;

// The render system on OpenGL 1.1 in an SDL compatibility context made for the
// application window: immediate mode, one glBegin/glEnd per primitive, in the
// current colour (textured draws modulate the bound texture by it). Differs
// visibly from Direct3D 8 in that it builds mipmaps, rounds the corners of
// DrawRoundRect and draws rectangle outlines one pixel inside x2 and y2.
// Every bind of one of its textures, through SetTexture or not, is noted, so
// the skip of a repeated SetTexture never leaves a different texture bound.
// In full screen the picture keeps the game's size at the centre of the
// window, on black where the window is larger.
class GVGLRenderSystem final : public GVIRenderSystem
{
public:
    GVGLRenderSystem();
    ~GVGLRenderSystem() override;

    // Deletes the context (textures made by it must be released first).
    void Release() override;
    void Dump() override {}

    int Init() override;
    int BeginScene() override;
    int EndScene() override;
    int IsSupported(int capability) override;
    int GetCapValue(int capability) override;

    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void ClearStencilBuffer() override;
    void SetClearColor(GVColor color) override;
    // Entering 2D pushes again when already in 2D; leave as often as entered.
    void SetRenderMode(int mode) override;
    void OnWndResize() override;
    void SetPerspective(float fieldOfView, float aspect, float zNear, float zFar) override;
    void PushMatrix() override;
    void Translate(float x, float y, float z) override;
    void PopMatrix() override;

    void EnableDepthTest() override;
    void DisableDepthTest() override;
    void EnableDepthWrite() override;
    void DisableDepthWrite() override;
    void SetDepthFunc(int func) override;
    void EnableTexturing() override;
    void DisableTexturing() override;
    void EnableLighting() override;
    void DisableLighting() override;
    void EnableAlphaTest() override;
    void DisableAlphaTest() override;
    void SetAlphaFunc(int func, float reference) override;
    void EnableBlending() override;
    void DisableBlending() override;
    void SetBlendFunc(int source, int destination) override;
    void EnableLineSmooth() override;
    void DisableLineSmooth() override;

    GVIRenderTexture* CreateTexture(GVImage* image, const GVTextureParams* params) override;
    void SetTexture(GVIRenderTexture* texture) override;
    GVGUIFont* CreateFont(const GVString& name, GVImage* glyphSheet) override;
    void SetColorPtr(const GVColor* color) override;
    void SetColor(GVColor color) override;

    void DrawPoint(int x, int y, float z) override;
    void DrawPointAlt(int x, int y, float z) override;
    void DrawLine(int x1, int y1, int x2, int y2, float z) override;
    void DrawLineAlt(int x1, int y1, int x2, int y2, float z) override;
    void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) override;
    void DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                            int y4, const float* uv, float z) override;
    void DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                          int y4, float z) override;
    void DrawGradientRect(int x1, int y1, int x2, int y2, GVColor first, GVColor second, int direction,
                          float z) override;
    void DrawRect(int x1, int y1, int x2, int y2, int filled, float z) override;
    void DrawRectAlt(int x1, int y1, int x2, int y2, int filled, float z) override;
    void DrawTexturedRectUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, const float* uv,
                            float z) override;
    void DrawTexturedRect(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z) override;
    void DrawTexturedRectAlt(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z) override;
    void DrawTexture(GVIRenderTexture* texture, int x, int y, float z) override;
    void DrawTextureAlt(GVIRenderTexture* texture, int x, int y, float z) override;
    void DrawCircleAlt(int x, int y, int radius, int filled, float z) override;
    void DrawCircle(int x, int y, int radius, int filled, float z) override;
    void DrawPolygon(const int* points, int count, int filled, float z) override;
    void DrawRoundRect(int x, int y, int width, int height, int filled, float z) override;

    // Called by the textures: a texture was bound directly, or is going away.
    void NoteBound(GVIRenderTexture* texture) { m_CurrentTexture = texture; }
    void NoteReleased(GVIRenderTexture* texture);

    GVIRenderTexture* GetCurrentTexture() const { return m_CurrentTexture; }
    int GetRenderMode() const { return m_RenderMode; }
    const GVString& GetRenderer() const { return m_Renderer; }

private:
    void QueryExtensions();
    // The viewport on the picture: the whole window, or in full screen the
    // game's size at the window's centre, which covers a display without a
    // mode of that size; drawing is then held inside the picture.
    void PlacePicture();
    // The window's pixels around such a picture, cleared black.
    void ClearSurround();

    GVString m_Renderer;
    GVString m_Vendor;
    GVString m_Version;
    GVString m_Extensions;
    int m_MaxTextureWidth = 0;
    int m_MaxTextureHeight = 0;
    int m_TextureUnits = 0;
    int m_MaxAnisotropy = 0;
    int m_StencilBits = 0;
    int m_AutoMipmaps = 0;
    int m_CubeMaps = 0;
    int m_Dot3 = 0;
    int m_TextureCompression = 0;
    int m_VertexBuffers = 0;
    GVIRenderTexture* m_CurrentTexture = nullptr;
    int m_RenderMode = GV_RENDER_MODE_3D;
    GVGLContextPtr m_Context;
    SDL_Window* m_Window = nullptr;
    // The picture's place in the window, rows from the bottom, and whether
    // the window is larger than it.
    int m_PictureX = 0;
    int m_PictureY = 0;
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    int m_WindowWidth = 0;
    int m_WindowHeight = 0;
    bool m_Surround = false;
};
