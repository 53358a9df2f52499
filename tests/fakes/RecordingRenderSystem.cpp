/*
 * Stands in for a graphics device by turning each call into a Call entry and updating a small
 * model of device state. The overrides go through Record, which copies the colour, bound texture
 * and texturing switch at that moment. State setters record first and change the state afterwards,
 * so their entry shows the state before the call; textured draws bind first, so their entry shows
 * the texture being drawn. Textures and fonts report back to the system that made them, which
 * keeps the bound texture, the live texture set and the text list current.
 */
#include "tests/fakes/RecordingRenderSystem.h"

#include "engine/image/GVImage.h"
#include "tests/fakes/RecordingFont.h"
#include "tests/fakes/RecordingRenderTexture.h"

#include <memory>

namespace
{
// Indexed by GVRenderSlot, so the names must stay in the order of that enum. A slot added there
// without a name here would shift the later names or leave a null entry at the end.
const char* const kSlotNames[GV_RS_SLOT_COUNT] = {
    "Destructor", "Release", "Dump", "Init", "BeginScene", "EndScene", "IsSupported", "GetCapValue",
    "ClearColorBuffer", "ClearDepthBuffer", "ClearStencilBuffer", "SetClearColor", "SetRenderMode", "OnWndResize",
    "SetPerspective", "PushMatrix", "Translate", "PopMatrix", "EnableDepthTest", "DisableDepthTest",
    "EnableDepthWrite", "DisableDepthWrite", "SetDepthFunc", "EnableTexturing", "DisableTexturing",
    "EnableLighting", "DisableLighting", "EnableAlphaTest", "DisableAlphaTest", "SetAlphaFunc", "EnableBlending",
    "DisableBlending", "SetBlendFunc", "EnableLineSmooth", "DisableLineSmooth", "CreateTexture", "SetTexture",
    "CreateFont", "SetColorPtr", "SetColor", "DrawPoint", "DrawPointAlt", "DrawLine", "DrawLineAlt", "DrawQuad",
    "DrawTexturedQuadUV", "DrawTexturedQuad", "DrawGradientRect", "DrawRect", "DrawRectAlt", "DrawTexturedRectUV",
    "DrawTexturedRect", "DrawTexturedRectAlt", "DrawTexture", "DrawTextureAlt", "DrawCircleAlt", "DrawCircle",
    "DrawPolygon", "DrawRoundRect",
};
}

RecordingRenderSystem::RecordingRenderSystem() = default;

RecordingRenderSystem::~RecordingRenderSystem()
{
    // Textures a test forgot outlive the system; they must not call back.
    for (RecordingRenderTexture* texture : m_Textures)
        texture->DetachOwner();
}

const char* RecordingRenderSystem::SlotName(int slot)
{
    // Numbers outside the table give "?", so a failure message can print any slot value.
    return slot >= 0 && slot < GV_RS_SLOT_COUNT ? kSlotNames[slot] : "?";
}

// Returns copies in call order, which stay valid after ClearCalls or further recording.
std::vector<RecordingRenderSystem::Call> RecordingRenderSystem::CallsOf(GVRenderSlot slot) const
{
    std::vector<Call> result;
    for (const Call& call : m_Calls)
        if (call.Slot == slot)
            result.push_back(call);
    return result;
}

int RecordingRenderSystem::CountOf(GVRenderSlot slot) const
{
    int count = 0;
    for (const Call& call : m_Calls)
        count += call.Slot == slot ? 1 : 0;
    return count;
}

std::vector<RecordingRenderSystem::Call> RecordingRenderSystem::DrawCalls() const
{
    std::vector<Call> result;
    // This range test needs the draw slots to stay contiguous in the enum, from DrawPoint to
    // DrawRoundRect.
    for (const Call& call : m_Calls)
        if (call.Slot >= GV_RS_DRAW_POINT && call.Slot <= GV_RS_DRAW_ROUND_RECT)
            result.push_back(call);
    return result;
}

void RecordingRenderSystem::ClearCalls()
{
    // The counts of created textures and the release counts of deleted ones also survive, so a
    // test that clears midway still sees totals for the system's whole life.
    m_Calls.clear();
    m_Texts.clear();
}

void RecordingRenderSystem::OnTextureBound(GVIRenderTexture* texture)
{
    // Reached from the texture's own Bind, so a texture bound directly, without SetTexture, is
    // tracked too.
    m_State.BoundTexture = texture;
}

void RecordingRenderSystem::OnTextureDeleted(RecordingRenderTexture* texture)
{
    // Runs inside the texture's destructor, while its release count can still be read. The bound
    // texture is reset so that the state does not point at a deleted object. Calls already
    // recorded keep their pointer to it, which must not be dereferenced any more.
    m_Textures.erase(texture);
    m_DeletedTextureReleases.push_back(texture->ReleaseCount());
    if (m_State.BoundTexture == texture)
        m_State.BoundTexture = nullptr;
}

void RecordingRenderSystem::OnTextDrawn(const Text& text)
{
    m_Texts.push_back(text);
}

// Appends the call and returns it so that the caller can add colours, a texture or more integers.
// The reference points into m_Calls and holds only until the next Record or ClearCalls, since
// growing the vector may move its elements.
RecordingRenderSystem::Call& RecordingRenderSystem::Record(GVRenderSlot slot, std::vector<int> ints,
                                                           std::vector<float> floats)
{
    Call call;
    call.Slot = slot;
    call.Ints = std::move(ints);
    call.Floats = std::move(floats);
    call.CurrentColor = m_State.CurrentColor;
    call.BoundTexture = m_State.BoundTexture;
    call.Texturing = m_State.Texturing;
    m_Calls.push_back(std::move(call));
    return m_Calls.back();
}

void RecordingRenderSystem::BindForDraw(GVIRenderTexture* texture)
{
    // A null texture leaves the earlier binding in place, so the draw's entry can have a null
    // Texture and a non-null BoundTexture.
    if (texture != nullptr)
        texture->Bind();
}

void RecordingRenderSystem::Release()
{
    // Only noted: the state, the recording and the live textures stay as they are.
    Record(GV_RS_RELEASE);
}

int RecordingRenderSystem::Init()
{
    Record(GV_RS_INIT);
    return InitResult;
}

int RecordingRenderSystem::BeginScene()
{
    Record(GV_RS_BEGIN_SCENE);
    ++m_State.SceneDepth;
    // Starting a scene switches to ordinary alpha blending, whatever was set before. EndScene does
    // not undo this.
    m_State.Blending = true;
    m_State.BlendSource = GV_BLEND_SRC_ALPHA;
    m_State.BlendDestination = GV_BLEND_INV_SRC_ALPHA;
    return 1;
}

int RecordingRenderSystem::EndScene()
{
    Record(GV_RS_END_SCENE);
    // The depth is not clamped, so an EndScene without its BeginScene leaves -1 for a test to
    // find.
    --m_State.SceneDepth;
    return 1;
}

int RecordingRenderSystem::IsSupported(int capability)
{
    Record(GV_RS_IS_SUPPORTED, {capability});
    // Any capability other than automatic mipmaps is answered with 0.
    return capability == GV_CAP_AUTO_MIPMAPS && SupportsAutoMipmaps ? 1 : 0;
}

int RecordingRenderSystem::GetCapValue(int capability)
{
    Record(GV_RS_GET_CAP_VALUE, {capability});
    switch (capability)
    {
    case GV_CAP_MAX_TEXTURE_WIDTH:
    case GV_CAP_MAX_TEXTURE_HEIGHT:
        // Width and height share one limit, so changing MaxTextureSize changes both answers.
        return MaxTextureSize;
    case GV_CAP_TEXTURE_UNITS:
        return TextureUnits;
    case GV_CAP_STENCIL_BITS:
        return StencilBits;
    default:
        return 0;
    }
}

void RecordingRenderSystem::ClearColorBuffer()
{
    // Records the colour the buffer would be filled with: the last one given to SetClearColor, or
    // opaque black by default.
    Record(GV_RS_CLEAR_COLOR_BUFFER).Colors = {m_State.ClearColor};
}

void RecordingRenderSystem::ClearDepthBuffer()
{
    Record(GV_RS_CLEAR_DEPTH_BUFFER);
}

void RecordingRenderSystem::ClearStencilBuffer()
{
    Record(GV_RS_CLEAR_STENCIL_BUFFER);
}

void RecordingRenderSystem::SetClearColor(GVColor color)
{
    Record(GV_RS_SET_CLEAR_COLOR).Colors = {color};
    m_State.ClearColor = color;
}

void RecordingRenderSystem::SetRenderMode(int mode)
{
    Record(GV_RS_SET_RENDER_MODE, {mode});
    if (mode == GV_RENDER_MODE_2D)
    {
        // The whole state is saved, but leaving 2D restores just the depth test, depth write and
        // lighting. With the depth test on beforehand, it is off in 2D and on again after leaving.
        // Changes to colour, blending or texturing made in 2D persist.
        m_Saved2D = m_State;
        m_State.DepthTest = false;
        m_State.DepthWrite = false;
        m_State.Lighting = false;
        m_State.RenderMode = GV_RENDER_MODE_2D;
    }
    else if (mode == GV_RENDER_MODE_LEAVE_2D || (mode == GV_RENDER_MODE_3D && m_State.RenderMode != mode))
    {
        // Leaving 2D while already in 3D must not restore anything, because m_Saved2D then holds
        // defaults or the values of an earlier 2D phase.
        if (m_State.RenderMode == GV_RENDER_MODE_2D)
        {
            m_State.DepthTest = m_Saved2D.DepthTest;
            m_State.DepthWrite = m_Saved2D.DepthWrite;
            m_State.Lighting = m_Saved2D.Lighting;
        }
        m_State.RenderMode = GV_RENDER_MODE_3D;
    }
}

void RecordingRenderSystem::OnWndResize()
{
    Record(GV_RS_ON_WND_RESIZE);
}

void RecordingRenderSystem::SetPerspective(float fieldOfView, float aspect, float zNear, float zFar)
{
    Record(GV_RS_SET_PERSPECTIVE, {}, {fieldOfView, aspect, zNear, zFar});
}

void RecordingRenderSystem::PushMatrix()
{
    Record(GV_RS_PUSH_MATRIX);
    // Only the nesting depth is modelled, not the matrices. Balanced code returns it to its
    // starting value; an extra PopMatrix takes it one lower.
    ++m_State.MatrixDepth;
}

void RecordingRenderSystem::Translate(float x, float y, float z)
{
    Record(GV_RS_TRANSLATE, {}, {x, y, z});
}

void RecordingRenderSystem::PopMatrix()
{
    Record(GV_RS_POP_MATRIX);
    --m_State.MatrixDepth;
}

void RecordingRenderSystem::EnableDepthTest()
{
    Record(GV_RS_ENABLE_DEPTH_TEST);
    m_State.DepthTest = true;
}

void RecordingRenderSystem::DisableDepthTest()
{
    Record(GV_RS_DISABLE_DEPTH_TEST);
    m_State.DepthTest = false;
}

void RecordingRenderSystem::EnableDepthWrite()
{
    Record(GV_RS_ENABLE_DEPTH_WRITE);
    m_State.DepthWrite = true;
}

void RecordingRenderSystem::DisableDepthWrite()
{
    Record(GV_RS_DISABLE_DEPTH_WRITE);
    m_State.DepthWrite = false;
}

void RecordingRenderSystem::SetDepthFunc(int func)
{
    Record(GV_RS_SET_DEPTH_FUNC, {func});
    // An unknown code is recorded as passed but leaves the current function in force.
    if (func >= GV_CMP_NEVER && func <= GV_CMP_ALWAYS)
        m_State.DepthFunc = func;
}

void RecordingRenderSystem::EnableTexturing()
{
    Record(GV_RS_ENABLE_TEXTURING);
    m_State.Texturing = true;
}

void RecordingRenderSystem::DisableTexturing()
{
    // Recorded before the texture is dropped, so this entry still shows what was bound. Enabling
    // texturing again does not bring the texture back; it has to be bound anew.
    Record(GV_RS_DISABLE_TEXTURING);
    m_State.Texturing = false;
    // The strictest of the devices forgets the texture here.
    m_State.BoundTexture = nullptr;
}

void RecordingRenderSystem::EnableLighting()
{
    Record(GV_RS_ENABLE_LIGHTING);
    m_State.Lighting = true;
}

void RecordingRenderSystem::DisableLighting()
{
    Record(GV_RS_DISABLE_LIGHTING);
    m_State.Lighting = false;
}

void RecordingRenderSystem::EnableAlphaTest()
{
    Record(GV_RS_ENABLE_ALPHA_TEST);
    m_State.AlphaTest = true;
}

void RecordingRenderSystem::DisableAlphaTest()
{
    Record(GV_RS_DISABLE_ALPHA_TEST);
    m_State.AlphaTest = false;
}

void RecordingRenderSystem::SetAlphaFunc(int func, float reference)
{
    Record(GV_RS_SET_ALPHA_FUNC, {func}, {reference});
    // An unknown function rejects the reference value too, so the pair in the state always comes
    // from one call.
    if (func >= GV_CMP_NEVER && func <= GV_CMP_ALWAYS)
    {
        m_State.AlphaFunc = func;
        m_State.AlphaReference = reference;
    }
}

void RecordingRenderSystem::EnableBlending()
{
    Record(GV_RS_ENABLE_BLENDING);
    m_State.Blending = true;
}

void RecordingRenderSystem::DisableBlending()
{
    Record(GV_RS_DISABLE_BLENDING);
    m_State.Blending = false;
}

void RecordingRenderSystem::SetBlendFunc(int source, int destination)
{
    Record(GV_RS_SET_BLEND_FUNC, {source, destination});
    // Unlike the compare functions, an unknown blend code is not ignored: it becomes GV_BLEND_ONE,
    // for each factor separately. The entry keeps the codes as passed.
    auto factor = [](int code) { return code >= GV_BLEND_ZERO && code <= GV_BLEND_SRC_ALPHA_SAT ? code : GV_BLEND_ONE; };
    m_State.BlendSource = factor(source);
    m_State.BlendDestination = factor(destination);
}

void RecordingRenderSystem::EnableLineSmooth()
{
    Record(GV_RS_ENABLE_LINE_SMOOTH);
    m_State.LineSmooth = true;
}

void RecordingRenderSystem::DisableLineSmooth()
{
    Record(GV_RS_DISABLE_LINE_SMOOTH);
    m_State.LineSmooth = false;
}

GVIRenderTexture* RecordingRenderSystem::CreateTexture(GVImage* image, const GVTextureParams* params)
{
    // A 64 by 32 image with parameters gives eight integers: 64, 32, the format, then the two
    // filters, two wrap modes and the mipmap flag. Without a usable image the parameters come
    // first. The entry is made before any failure, so failed attempts are recorded too.
    Call& call = Record(GV_RS_CREATE_TEXTURE);
    if (image != nullptr && image->GetLevelCount() > 0)
        call.Ints = {image->GetLevel(0)->Width, image->GetLevel(0)->Height, image->GetFormat()};
    if (params != nullptr)
        call.Ints.insert(call.Ints.end(),
                         {params->MinFilter, params->MagFilter, params->WrapS, params->WrapT, params->Mipmaps});
    if (FailTextures)
        return nullptr;
    auto texture = std::make_unique<RecordingRenderTexture>(this);
    // Registered before Create, because the destructor reports back and removes it again on
    // failure. Such a texture leaves a release count of 1 in the deleted list and does not add to
    // the created count.
    m_Textures.insert(texture.get());
    if (!texture->Create(image, params))
    {
        texture->Release();
        return nullptr;
    }
    ++m_CreatedTextures;
    // The caller owns the texture from here; the set holds a plain pointer for counting and
    // detaching.
    return texture.release();
}

void RecordingRenderSystem::SetTexture(GVIRenderTexture* texture)
{
    // The entry's Texture is the new texture, while its BoundTexture is still the previous one.
    // Passing null is recorded but unbinds nothing.
    Record(GV_RS_SET_TEXTURE).Texture = texture;
    if (texture != nullptr)
        texture->Bind();
}

GVGUIFont* RecordingRenderSystem::CreateFont(const GVString& name, GVImage* glyphSheet)
{
    // A valid sheet makes the font create its texture through this system, so a CreateTexture
    // entry follows this one. If that fails, the font is deleted here and the caller gets null;
    // otherwise the caller owns it.
    Record(GV_RS_CREATE_FONT);
    if (!GVGUIFont::IsSquareSheet(glyphSheet))
        return nullptr;
    auto font = std::make_unique<RecordingFont>(this);
    if (!font->Create(name, glyphSheet))
        return nullptr;
    return font.release();
}

void RecordingRenderSystem::SetColorPtr(const GVColor* color)
{
    // The pointer must not be null. It is read at once, so the caller's colour may change
    // afterwards without altering the recording.
    Record(GV_RS_SET_COLOR_PTR).Colors = {*color};
    m_State.CurrentColor = *color;
}

void RecordingRenderSystem::SetColor(GVColor color)
{
    Record(GV_RS_SET_COLOR).Colors = {color};
    m_State.CurrentColor = color;
}

void RecordingRenderSystem::DrawPoint(int x, int y, float z)
{
    Record(GV_RS_DRAW_POINT, {x, y}, {z});
}

void RecordingRenderSystem::DrawPointAlt(int x, int y, float z)
{
    // The Alt variants have slots of their own, so a test can tell which of two similar calls the
    // code used.
    Record(GV_RS_DRAW_POINT_ALT, {x, y}, {z});
}

void RecordingRenderSystem::DrawLine(int x1, int y1, int x2, int y2, float z)
{
    Record(GV_RS_DRAW_LINE, {x1, y1, x2, y2}, {z});
}

void RecordingRenderSystem::DrawLineAlt(int x1, int y1, int x2, int y2, float z)
{
    Record(GV_RS_DRAW_LINE_ALT, {x1, y1, x2, y2}, {z});
}

void RecordingRenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled,
                                     float z)
{
    Record(GV_RS_DRAW_QUAD, {x1, y1, x2, y2, x3, y3, x4, y4, filled}, {z});
}

void RecordingRenderSystem::DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3,
                                               int y3, int x4, int y4, const float* uv, float z)
{
    BindForDraw(texture);
    // Reads exactly four floats from uv, which must not be null. The depth follows them as the
    // fifth float.
    Record(GV_RS_DRAW_TEXTURED_QUAD_UV, {x1, y1, x2, y2, x3, y3, x4, y4}, {uv[0], uv[1], uv[2], uv[3], z}).Texture =
        texture;
}

void RecordingRenderSystem::DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3,
                                             int y3, int x4, int y4, float z)
{
    BindForDraw(texture);
    Record(GV_RS_DRAW_TEXTURED_QUAD, {x1, y1, x2, y2, x3, y3, x4, y4}, {z}).Texture = texture;
}

void RecordingRenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, GVColor first, GVColor second,
                                             int direction, float z)
{
    // The direction is the fifth integer, and the colours keep their argument order, first then
    // second.
    Record(GV_RS_DRAW_GRADIENT_RECT, {x1, y1, x2, y2, direction}, {z}).Colors = {first, second};
}

void RecordingRenderSystem::DrawRect(int x1, int y1, int x2, int y2, int filled, float z)
{
    Record(GV_RS_DRAW_RECT, {x1, y1, x2, y2, filled}, {z});
}

void RecordingRenderSystem::DrawRectAlt(int x1, int y1, int x2, int y2, int filled, float z)
{
    Record(GV_RS_DRAW_RECT_ALT, {x1, y1, x2, y2, filled}, {z});
}

void RecordingRenderSystem::DrawTexturedRectUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2,
                                               const float* uv, float z)
{
    BindForDraw(texture);
    Record(GV_RS_DRAW_TEXTURED_RECT_UV, {x1, y1, x2, y2}, {uv[0], uv[1], uv[2], uv[3], z}).Texture = texture;
}

void RecordingRenderSystem::DrawTexturedRect(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    BindForDraw(texture);
    Record(GV_RS_DRAW_TEXTURED_RECT, {x1, y1, x2, y2}, {z}).Texture = texture;
}

void RecordingRenderSystem::DrawTexturedRectAlt(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    BindForDraw(texture);
    Record(GV_RS_DRAW_TEXTURED_RECT_ALT, {x1, y1, x2, y2}, {z}).Texture = texture;
}

void RecordingRenderSystem::DrawTexture(GVIRenderTexture* texture, int x, int y, float z)
{
    BindForDraw(texture);
    // A 16 by 8 texture at (10, 20) is recorded as 10, 20, 26, 28. With a null texture just the
    // position is stored.
    Call& call = Record(GV_RS_DRAW_TEXTURE, {x, y}, {z});
    call.Texture = texture;
    // The rectangle the texture covers, as a player would see it.
    if (texture != nullptr)
        call.Ints.insert(call.Ints.end(), {x + texture->GetWidth(), y + texture->GetHeight()});
}

void RecordingRenderSystem::DrawTextureAlt(GVIRenderTexture* texture, int x, int y, float z)
{
    BindForDraw(texture);
    Call& call = Record(GV_RS_DRAW_TEXTURE_ALT, {x, y}, {z});
    call.Texture = texture;
    if (texture != nullptr)
        call.Ints.insert(call.Ints.end(), {x + texture->GetWidth(), y + texture->GetHeight()});
}

void RecordingRenderSystem::DrawCircleAlt(int x, int y, int radius, int filled, float z)
{
    Record(GV_RS_DRAW_CIRCLE_ALT, {x, y, radius, filled}, {z});
}

void RecordingRenderSystem::DrawCircle(int x, int y, int radius, int filled, float z)
{
    Record(GV_RS_DRAW_CIRCLE, {x, y, radius, filled}, {z});
}

void RecordingRenderSystem::DrawPolygon(const int* points, int count, int filled, float z)
{
    // Ints: count, filled, then the x, y pairs.
    std::vector<int> ints{count, filled};
    // A non-null array must hold count * 2 integers. The filled triangle (0,0), (4,0), (0,4) is
    // stored as 3, 1, 0, 0, 4, 0, 0, 4; a null array leaves just the count and the flag.
    for (int i = 0; points != nullptr && i < count * 2; ++i)
        ints.push_back(points[i]);
    Record(GV_RS_DRAW_POLYGON, std::move(ints), {z});
}

void RecordingRenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z)
{
    Record(GV_RS_DRAW_ROUND_RECT, {x, y, width, height, filled}, {z});
}
