#pragma once

#include "engine/render/GVIRenderSystem.h"
#include "platform/render_d3d8/SD8Types.h"

class SD8Direct3D;
class SD8Device;
class SD8MatrixStack;
class GVD3D8RenderTexture;

// The Direct3D 8 render system (class id 6, the default), on the software
// Direct3D 8 device. Every primitive is drawn at once from memory with
// DrawPrimitiveUP in the current colour, through fixed-function texture stage
// 0; there is no depth buffer. It differs visibly from the OpenGL one: level-0
// sampling with the game's texture parameters, square rounded rectangles,
// rectangle outlines through x2 and y2, lines at depth 0.
class GVD3D8RenderSystem final : public GVIRenderSystem
{
public:
    GVD3D8RenderSystem();
    ~GVD3D8RenderSystem() override;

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

    // Null before Init and after Release.
    SD8Device* GetDevice() const { return m_pDevice; }
    // The current colour as A << 24 | R << 16 | G << 8 | B.
    SD8Color GetColor() const { return m_CurrentColor; }
    // The texture last bound to stage 0 (null after DisableTexturing).
    GVD3D8RenderTexture* GetCurrentTexture() const { return m_pCurrentTexture; }
    void SetCurrentTexture(GVD3D8RenderTexture* texture) { m_pCurrentTexture = texture; }
    int GetRenderMode() const { return m_RenderMode; }

    // The Direct3D identifier of a result ("D3DERR_INVALIDCALL"); empty for
    // other values.
    static const char* ResultName(SD8Result result);
    // The Direct3D identifier of a colour or depth format; empty for others.
    static const char* FormatName(SD8Format format);

private:
    void DrawColored(SD8PrimitiveType type, unsigned primitives, const void* vertices);
    void DrawTextured(SD8PrimitiveType type, unsigned primitives, const void* vertices);

    SD8Direct3D* m_pDirect3D = nullptr;
    SD8Device* m_pDevice = nullptr;
    SD8Caps m_Caps;
    SD8PresentParameters m_PresentParameters;
    GVD3D8RenderTexture* m_pCurrentTexture = nullptr;
    SD8MatrixStack* m_pMatrixStack = nullptr;
    GVString m_VendorText;
    GVString m_DeviceText;
    GVString m_VersionText;
    SD8Color m_ClearColor = 0xFF000000u;
    SD8Color m_CurrentColor = 0xFFFFFFFFu;
    uint32_t m_SavedLighting = 0;
    uint32_t m_SavedDepthTest = 0;
    uint32_t m_SavedDepthWrite = 0;
    SD8Matrix m_SavedWorld;
    SD8Matrix m_SavedProjection;
    SD8Matrix m_SavedView;
    int m_RenderMode = GV_RENDER_MODE_3D;
};
