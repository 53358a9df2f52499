#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"
#include "engine/render/GVColor.h"

class GVImage;
class GVIRenderTexture;
class GVGUIFont;
struct GVTextureParams;

// Capability codes of IsSupported (33, 35..39) and GetCapValue (30..34). Either
// answer for a code outside its column is not to be relied on.
enum GVCapability : int
{
    GV_CAP_MAX_TEXTURE_WIDTH = 30,
    GV_CAP_MAX_TEXTURE_HEIGHT = 31,
    GV_CAP_TEXTURE_UNITS = 32,
    GV_CAP_ANISOTROPY = 33,
    GV_CAP_STENCIL_BITS = 34,
    GV_CAP_VERTEX_BUFFERS = 35,
    GV_CAP_CUBE_MAPS = 36,
    GV_CAP_TEXTURE_DOT3 = 37,
    GV_CAP_AUTO_MIPMAPS = 38,
    GV_CAP_TEXTURE_COMPRESSION = 39,
};

// Compare functions of the depth and alpha tests: pass when the incoming value
// is ... the reference. Other codes are ignored.
enum GVCompareFunc : int
{
    GV_CMP_NEVER = 46,
    GV_CMP_LESS = 47,
    GV_CMP_EQUAL = 48,
    GV_CMP_LESS_EQUAL = 49,
    GV_CMP_GREATER = 50,
    GV_CMP_NOT_EQUAL = 51,
    GV_CMP_GREATER_EQUAL = 52,
    GV_CMP_ALWAYS = 53,
};

// Blend factors of SetBlendFunc. Any other code means one.
enum GVBlendFactor : int
{
    GV_BLEND_ZERO = 54,
    GV_BLEND_ONE = 55,
    GV_BLEND_SRC_COLOR = 56,
    GV_BLEND_INV_SRC_COLOR = 57,
    GV_BLEND_DST_COLOR = 58,
    GV_BLEND_INV_DST_COLOR = 59,
    GV_BLEND_SRC_ALPHA = 60,
    GV_BLEND_INV_SRC_ALPHA = 61,
    GV_BLEND_DST_ALPHA = 62,
    GV_BLEND_INV_DST_ALPHA = 63,
    GV_BLEND_SRC_ALPHA_SAT = 64,
};

// Render modes of SetRenderMode.
enum GVRenderMode : int
{
    // 3D: the perspective projection of OnWndResize.
    GV_RENDER_MODE_3D = 65,
    // 2D pixel mode: origin at the bottom-left of the window, y up, depth test,
    // depth writes and lighting off.
    GV_RENDER_MODE_2D = 66,
    // Leave 2D mode (restores what entering saved), back to 3D.
    GV_RENDER_MODE_LEAVE_2D = 67,
};

// The slot of each virtual operation of GVIRenderSystem, in declaration order
// (recording and diagnostics name calls by it).
enum GVRenderSlot : int
{
    GV_RS_DESTRUCTOR = 0,
    GV_RS_RELEASE,
    GV_RS_DUMP,
    GV_RS_INIT,
    GV_RS_BEGIN_SCENE,
    GV_RS_END_SCENE,
    GV_RS_IS_SUPPORTED,
    GV_RS_GET_CAP_VALUE,
    GV_RS_CLEAR_COLOR_BUFFER,
    GV_RS_CLEAR_DEPTH_BUFFER,
    GV_RS_CLEAR_STENCIL_BUFFER,
    GV_RS_SET_CLEAR_COLOR,
    GV_RS_SET_RENDER_MODE,
    GV_RS_ON_WND_RESIZE,
    GV_RS_SET_PERSPECTIVE,
    GV_RS_PUSH_MATRIX,
    GV_RS_TRANSLATE,
    GV_RS_POP_MATRIX,
    GV_RS_ENABLE_DEPTH_TEST,
    GV_RS_DISABLE_DEPTH_TEST,
    GV_RS_ENABLE_DEPTH_WRITE,
    GV_RS_DISABLE_DEPTH_WRITE,
    GV_RS_SET_DEPTH_FUNC,
    GV_RS_ENABLE_TEXTURING,
    GV_RS_DISABLE_TEXTURING,
    GV_RS_ENABLE_LIGHTING,
    GV_RS_DISABLE_LIGHTING,
    GV_RS_ENABLE_ALPHA_TEST,
    GV_RS_DISABLE_ALPHA_TEST,
    GV_RS_SET_ALPHA_FUNC,
    GV_RS_ENABLE_BLENDING,
    GV_RS_DISABLE_BLENDING,
    GV_RS_SET_BLEND_FUNC,
    GV_RS_ENABLE_LINE_SMOOTH,
    GV_RS_DISABLE_LINE_SMOOTH,
    GV_RS_CREATE_TEXTURE,
    GV_RS_SET_TEXTURE,
    GV_RS_CREATE_FONT,
    GV_RS_SET_COLOR_PTR,
    GV_RS_SET_COLOR,
    GV_RS_DRAW_POINT,
    GV_RS_DRAW_POINT_ALT,
    GV_RS_DRAW_LINE,
    GV_RS_DRAW_LINE_ALT,
    GV_RS_DRAW_QUAD,
    GV_RS_DRAW_TEXTURED_QUAD_UV,
    GV_RS_DRAW_TEXTURED_QUAD,
    GV_RS_DRAW_GRADIENT_RECT,
    GV_RS_DRAW_RECT,
    GV_RS_DRAW_RECT_ALT,
    GV_RS_DRAW_TEXTURED_RECT_UV,
    GV_RS_DRAW_TEXTURED_RECT,
    GV_RS_DRAW_TEXTURED_RECT_ALT,
    GV_RS_DRAW_TEXTURE,
    GV_RS_DRAW_TEXTURE_ALT,
    GV_RS_DRAW_CIRCLE_ALT,
    GV_RS_DRAW_CIRCLE,
    GV_RS_DRAW_POLYGON,
    GV_RS_DRAW_ROUND_RECT,
    GV_RS_SLOT_COUNT,
};

static_assert(GV_RS_SLOT_COUNT == 59, "the render system has 59 virtual operations");

// The one abstract render system everything on screen goes through, created by
// the class factory (GV_CLASS_RENDER_GL or GV_CLASS_RENDER_D3D8) and reached
// through GetRenderSystem(). Immediate mode: the caller sets states and a
// current colour, then draws with integer pixel coordinates and a depth z in
// 0..1, mostly in 2D mode (origin bottom-left, y up). Untextured drawing uses
// the current colour; textured drawing multiplies the texture by it. Texture
// coordinate (0, 0) is the bottom-left of the picture (image row 0), (1, 1) its
// top-right. Every textured draw whose texture argument is not null binds it
// first as SetTexture does; with null it uses the texture bound last. No draw
// switches texturing on or off. An operation ending in Alt does exactly what
// its partner does. Used from the program's one thread only.
class GVIRenderSystem : public GVObject
{
public:
    ~GVIRenderSystem() override = default;

    // Releases the device or rendering context; the class factory calls it
    // before deleting the render system.
    void Release() override = 0;

    // Creates the device or context for the engine window in the settings'
    // size, depths, full screen or windowed, reads the capabilities and logs
    // the "GPU info" table. Non-zero on success; 0 after its own error line.
    virtual int Init() = 0;
    // Starts a frame and switches blending on with source alpha and one minus
    // source alpha. Result not relied on.
    virtual int BeginScene() = 0;
    // Ends the frame and presents it. Result not relied on.
    virtual int EndScene() = 0;
    virtual int IsSupported(int capability) = 0;
    virtual int GetCapValue(int capability) = 0;

    virtual void ClearColorBuffer() = 0;
    // Sets the depth buffer to 1.0, the far end.
    virtual void ClearDepthBuffer() = 0;
    // Sets the stencil buffer to 0.
    virtual void ClearStencilBuffer() = 0;
    // Stored for ClearColorBuffer.
    virtual void SetClearColor(GVColor color) = 0;
    // 66 saves the matrices and the depth-test, depth-write and lighting states
    // and enters 2D mode; 67 restores them when in 2D mode and sets the mode to
    // 65 in any case; 65 acts as 67 unless the mode is already 65.
    virtual void SetRenderMode(int mode) = 0;
    // Viewport to the settings' window size, perspective projection from the
    // settings, identity model-view. Called whenever the client size changes.
    virtual void OnWndResize() = 0;
    // Field of view in degrees.
    virtual void SetPerspective(float fieldOfView, float aspect, float zNear, float zFar) = 0;
    virtual void PushMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void PopMatrix() = 0;

    virtual void EnableDepthTest() = 0;
    virtual void DisableDepthTest() = 0;
    virtual void EnableDepthWrite() = 0;
    virtual void DisableDepthWrite() = 0;
    // A GVCompareFunc code; other codes are ignored.
    virtual void SetDepthFunc(int func) = 0;
    virtual void EnableTexturing() = 0;
    // After disabling, a texture must be bound again before textured drawing.
    virtual void DisableTexturing() = 0;
    virtual void EnableLighting() = 0;
    virtual void DisableLighting() = 0;
    virtual void EnableAlphaTest() = 0;
    virtual void DisableAlphaTest() = 0;
    // A GVCompareFunc code against a reference in 0..1; other codes are ignored.
    virtual void SetAlphaFunc(int func, float reference) = 0;
    virtual void EnableBlending() = 0;
    virtual void DisableBlending() = 0;
    // GVBlendFactor codes; any other code means one.
    virtual void SetBlendFunc(int source, int destination) = 0;
    virtual void EnableLineSmooth() = 0;
    virtual void DisableLineSmooth() = 0;

    // A new texture of the implementation's class after its Create; null when
    // Create fails (the texture is then released and deleted here). The caller
    // owns the texture (Release, then delete); the image stays the caller's.
    virtual GVIRenderTexture* CreateTexture(GVImage* image, const GVTextureParams* params) = 0;
    // Binds a texture (not null) for the following textured drawing.
    virtual void SetTexture(GVIRenderTexture* texture) = 0;
    // The implementation's 16 x 16 bitmap font from a square glyph sheet; null
    // (silently) for a sheet that is not square, or after an error line when
    // the font cannot be made. The font manager owns the result.
    virtual GVGUIFont* CreateFont(const GVString& name, GVImage* glyphSheet) = 0;
    // The current colour from four bytes R, G, B, A.
    virtual void SetColorPtr(const GVColor* color) = 0;
    virtual void SetColor(GVColor color) = 0;

    virtual void DrawPoint(int x, int y, float z) = 0;
    virtual void DrawPointAlt(int x, int y, float z) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, float z) = 0;
    virtual void DrawLineAlt(int x1, int y1, int x2, int y2, float z) = 0;
    // Filled, or the outline 1-2, 2-3, 3-4, 4-1.
    virtual void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled,
                          float z) = 0;
    // uv holds s1, t1, s2, t2: corner 1 gets (s1, t1), 2 (s2, t1), 3 (s2, t2),
    // 4 (s1, t2).
    virtual void DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3,
                                    int x4, int y4, const float* uv, float z) = 0;
    // The whole texture: corners (0, 0), (1, 0), (1, 1), (0, 1).
    virtual void DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3,
                                  int x4, int y4, float z) = 0;
    // Filled and shaded linearly: direction 0 puts the first colour on the y1
    // edge and the second on the y2 edge; any other direction the first on the
    // x1 edge and the second on the x2 edge.
    virtual void DrawGradientRect(int x1, int y1, int x2, int y2, GVColor first, GVColor second, int direction,
                                  float z) = 0;
    // Filled: covers (x1, y1) to (x2, y2). Outline: the lines (x1, y1)-(x2 - 1,
    // y1), (x2 - 1, y1)-(x2 - 1, y2), (x2 - 1, y2 - 1)-(x1, y2 - 1), (x1, y1)-(x1,
    // y2), inside the right and top edges of the filled rectangle.
    virtual void DrawRect(int x1, int y1, int x2, int y2, int filled, float z) = 0;
    virtual void DrawRectAlt(int x1, int y1, int x2, int y2, int filled, float z) = 0;
    // uv holds s1, t1, s2, t2: (x1, y1) gets (s1, t1), (x2, y1) (s2, t1), (x2,
    // y2) (s2, t2), (x1, y2) (s1, t2).
    virtual void DrawTexturedRectUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, const float* uv,
                                    float z) = 0;
    // The whole texture, (x1, y1) at (0, 0) and (x2, y2) at (1, 1).
    virtual void DrawTexturedRect(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z) = 0;
    virtual void DrawTexturedRectAlt(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z) = 0;
    // The texture (not null) at its own size, (x, y) to (x + width, y + height).
    virtual void DrawTexture(GVIRenderTexture* texture, int x, int y, float z) = 0;
    virtual void DrawTextureAlt(GVIRenderTexture* texture, int x, int y, float z) = 0;
    // A disc or circle outline around (x, y), drawn as a polygon.
    virtual void DrawCircleAlt(int x, int y, int radius, int filled, float z) = 0;
    virtual void DrawCircle(int x, int y, int radius, int filled, float z) = 0;
    // count points as x, y pairs; filled, or the closed outline.
    virtual void DrawPolygon(const int* points, int count, int filled, float z) = 0;
    // (x, y) to (x + width, y + height) with corners cut by the profile 7, 4, 2,
    // 1, 0 (an implementation may draw square corners).
    virtual void DrawRoundRect(int x, int y, int width, int height, int filled, float z) = 0;
};
