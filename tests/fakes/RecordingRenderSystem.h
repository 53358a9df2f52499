#pragma once

#include "engine/render/GVColor.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVTextureParams.h"

#include <set>
#include <vector>

class RecordingRenderTexture;

// A render system for tests that draws nothing: it remembers every call with
// its arguments (in order), keeps the state the calls set (colour, bound
// texture, switches, render mode) and makes recording textures and fonts. Each
// recorded call holds the slot, its integer arguments (coordinates, codes,
// flags, point lists) and float arguments (depth, uv, matrices) in argument
// order, its colours and its texture. Capabilities answer as a desktop device
// would; tests may change them and make texture or font creation fail.
//
// Install it for the code under test with a ServiceOverride
// (tests/fakes/ServiceOverride.h).
class RecordingRenderSystem final : public GVIRenderSystem
{
public:
    struct Call
    {
        GVRenderSlot Slot = GV_RS_DUMP;
        std::vector<int> Ints;
        std::vector<float> Floats;
        std::vector<GVColor> Colors;
        GVIRenderTexture* Texture = nullptr;
        // The current colour and bound texture when the call was made (what a
        // draw would show).
        GVColor CurrentColor;
        GVIRenderTexture* BoundTexture = nullptr;
        bool Texturing = false;
    };

    // A text drawn by one of this system's fonts.
    struct Text
    {
        GVString Font;
        float X = 0.0f;
        float Y = 0.0f;
        int Height = 0;
        GVString String;
        GVColor Color;
        GVIRenderTexture* BoundTexture = nullptr;
        bool Texturing = false;
    };

    // The state the calls have set.
    struct State
    {
        GVColor CurrentColor{255, 255, 255, 255};
        GVColor ClearColor{0, 0, 0, 255};
        GVIRenderTexture* BoundTexture = nullptr;
        int RenderMode = GV_RENDER_MODE_3D;
        bool Texturing = false;
        bool Blending = false;
        bool AlphaTest = false;
        bool Lighting = false;
        bool DepthTest = false;
        bool DepthWrite = true;
        bool LineSmooth = false;
        int BlendSource = GV_BLEND_ONE;
        int BlendDestination = GV_BLEND_ZERO;
        int AlphaFunc = GV_CMP_ALWAYS;
        float AlphaReference = 0.0f;
        int DepthFunc = GV_CMP_LESS_EQUAL;
        int MatrixDepth = 0;
        int SceneDepth = 0;
    };

    RecordingRenderSystem();
    ~RecordingRenderSystem() override;

    // The recording.
    const std::vector<Call>& Calls() const { return m_Calls; }
    std::vector<Call> CallsOf(GVRenderSlot slot) const;
    int CountOf(GVRenderSlot slot) const;
    // Draw calls only (slots DrawPoint .. DrawRoundRect).
    std::vector<Call> DrawCalls() const;
    const std::vector<Text>& Texts() const { return m_Texts; }
    const State& GetState() const { return m_State; }
    // Forgets the calls and texts; the state stays.
    void ClearCalls();
    static const char* SlotName(int slot);

    // Settings of the fake.
    int InitResult = 1;
    int MaxTextureSize = 2048;
    int TextureUnits = 4;
    int StencilBits = 8;
    // IsSupported answers for 33 and 35..39.
    bool SupportsAutoMipmaps = false;
    // Makes every following CreateTexture (and so CreateFont) fail.
    bool FailTextures = false;

    // Textures made by CreateTexture and not yet deleted.
    int LiveTextureCount() const { return static_cast<int>(m_Textures.size()); }
    int CreatedTextureCount() const { return m_CreatedTextures; }
    // How often each deleted texture had been released, in the order of deletion.
    const std::vector<int>& DeletedTextureReleases() const { return m_DeletedTextureReleases; }

    // Called by the textures and fonts of this system.
    void OnTextureBound(GVIRenderTexture* texture);
    void OnTextureDeleted(RecordingRenderTexture* texture);
    void OnTextDrawn(const Text& text);

    void Release() override;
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
    void DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                            const float* uv, float z) override;
    void DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          float z) override;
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

private:
    Call& Record(GVRenderSlot slot, std::vector<int> ints = {}, std::vector<float> floats = {});
    void BindForDraw(GVIRenderTexture* texture);

    std::vector<Call> m_Calls;
    std::vector<Text> m_Texts;
    State m_State;
    // The switches that entering 2D mode saves.
    State m_Saved2D;
    std::set<RecordingRenderTexture*> m_Textures;
    std::vector<int> m_DeletedTextureReleases;
    int m_CreatedTextures = 0;
};
