/*
 * Draws 3D scenes and 2D shapes with immediate-mode OpenGL in an SDL window. Init makes a context
 * current before anything else touches GL, then reads the limits and sets the first state; Release
 * gives the context back. A full-screen picture smaller than its window is centred by
 * PlacePicture, and EndScene blackens what lies around it before the swap. Blending, depth and
 * colour state live in GL itself, while the object remembers the render mode, to match the pushes
 * of 2D mode with their pops, and the current texture, to skip repeated binds.
 */
#include "platform/render_gl/GVGLRenderSystem.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVRenderInfoLog.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_gl/GVGLGUIFont16x16.h"
#include "platform/render_gl/GVGLRenderCreator.h"
#include "platform/render_gl/GVGLRenderTexture.h"
#include "platform/window/GVSDLPixelFormat.h"
#include "platform/window/GVSDLWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <new>
#include <utility>

// The new object has no context yet; Init must succeed before it can draw.
GVObject* GVCreateGLRenderSystem() { return new GVGLRenderSystem(); }

namespace
{
// Pi / 180 rounded: 360 degrees give 6.283188 against 2 pi's 6.283185, so a circle's last point
// falls on its first but for rounding.
constexpr float kDegreesToRadians = 0.0174533f;

// The attribute groups saved on entering 2D mode.
constexpr GLbitfield kAttributes2D = GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_STENCIL_BUFFER_BIT |
                                     GL_ACCUM_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_FOG_BIT | GL_LIGHTING_BIT |
                                     GL_PIXEL_MODE_BIT | GL_POLYGON_STIPPLE_BIT | GL_POINT_BIT | GL_CURRENT_BIT;
// The texture and transform groups are not in the mask. A texture bound in 2D mode therefore stays
// bound after it, in step with m_CurrentTexture, and the matrix mode has to be set by hand on
// leaving.
static_assert(kAttributes2D == 0x6FF3);

// GL_NEVER .. GL_ALWAYS for the compare codes 46 .. 53; false for another code.
bool CompareFunc(int code, GLenum* out)
{
    // Both sets of eight codes run in the same order, so an offset is enough: 49 gives GL_NEVER +
    // 3, which is GL_LEQUAL. For a code out of range *out is left alone and the callers make no GL
    // call, so the function set before stays.
    if (code < GV_CMP_NEVER || code > GV_CMP_ALWAYS)
        return false;
    *out = static_cast<GLenum>(GL_NEVER + (code - GV_CMP_NEVER));
    return true;
}

// Unlike CompareFunc this has no failure: a code without a case of its own becomes GL_ONE.
GLenum BlendFactor(int code)
{
    switch (code)
    {
    case GV_BLEND_ZERO:
        return GL_ZERO;
    case GV_BLEND_SRC_COLOR:
        return GL_SRC_COLOR;
    case GV_BLEND_INV_SRC_COLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case GV_BLEND_DST_COLOR:
        return GL_DST_COLOR;
    case GV_BLEND_INV_DST_COLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case GV_BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case GV_BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GV_BLEND_DST_ALPHA:
        return GL_DST_ALPHA;
    case GV_BLEND_INV_DST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case GV_BLEND_SRC_ALPHA_SAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GVString GLText(GLenum name)
{
    // glGetString returns null on an error, such as no current context, and a string must not be
    // built from null.
    const GLubyte* text = glGetString(name);
    return text ? GVString(reinterpret_cast<const char*>(text)) : GVString();
}

// Truncation toward zero of the depth of the integer-vertex primitives.
GLint IntDepth(float z) { return static_cast<GLint>(z); }
}

GVGLRenderSystem::GVGLRenderSystem() = default;

GVGLRenderSystem::~GVGLRenderSystem() { GVGLRenderSystem::Release(); }

void GVGLRenderSystem::Release()
{
    // Init stores the context and takes its hold on SDL's video together, after its last failing
    // return, so a non-null context means that both are to be given back. A second Release finds
    // null and does neither.
    if (m_Context)
    {
        // The entry point frees the window first; its SDL window is then gone
        // and must not be named, but the context is still deleted while this
        // object's hold keeps SDL's video (and its display) open.
        SDL_GL_MakeCurrent(m_Window == GVGetSDLWindow() ? m_Window : nullptr, nullptr);
        // The context goes before the hold on the video does, since ending the last hold shuts the
        // video down.
        m_Context.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Only forgotten, not destroyed: the window and the texture are not this object's to delete.
    m_Window = nullptr;
    m_CurrentTexture = nullptr;
}

int GVGLRenderSystem::Init()
{
    m_Window = GVGetSDLWindow();
    const GVEngineSettings* settings = GetEngineSettings();
    // The tests run from left to right, so the format is set only when there is a window and there
    // are settings to read.
    if (!m_Window || !settings || !GVSetSDLPixelFormat(*settings))
    {
        GetLog()->Error("ChoosePixelFormat Failed");
        return 0;
    }
    // The frame buffer's format is fixed when the window is made: a window
    // without OpenGL cannot take it.
    if (!(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_OPENGL))
    {
        GetLog()->Error("SetPixelFormat Failed");
        return 0;
    }
    // Held by a local owner until all has succeeded: a failing return below deletes the context
    // and leaves m_Context as it was.
    GVGLContextPtr context(SDL_GL_CreateContext(m_Window));
    if (!context)
    {
        GetLog()->Error("wglCreateContext Failed");
        GetLog()->Message("SDL: %s", SDL_GetError());
        return 0;
    }
    // GL calls act on the thread's current context, so this comes before the queries and state
    // changes below.
    if (SDL_GL_MakeCurrent(m_Window, context.get()) != 0)
    {
        GetLog()->Error("wglCreateContext Failed");
        return 0;
    }
    // Held until the context is deleted, which may be after the window is.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    m_Context = std::move(context);
    m_RenderMode = GV_RENDER_MODE_3D;
    int stencil = 0;
    // Asks for the stencil size the context really got, which may differ from the one requested;
    // it stays 0 if the query writes nothing.
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    m_StencilBits = stencil;

    // Comes after the context is current, as its strings and limits are read from GL.
    QueryExtensions();

    EnableDepthTest();
    EnableBlending();
    EnableAlphaTest();
    EnableTexturing();
    // A windowed context's first viewport is its window, the picture; a
    // full-screen window may be larger.
    if (settings->FullScreen)
        PlacePicture();
    return 1;
}

void GVGLRenderSystem::PlacePicture()
{
    const GVEngineSettings* settings = GetEngineSettings();
    if (!settings)
        return;
    m_PictureWidth = settings->Width;
    m_PictureHeight = settings->Height;
    // In a window the picture fills everything, so both offsets below come out as 0.
    m_WindowWidth = m_PictureWidth;
    m_WindowHeight = m_PictureHeight;
    // The drawable size is in pixels, as glViewport wants; on a high-density display the window's
    // own size may be in larger units.
    if (settings->FullScreen && m_Window)
        SDL_GL_GetDrawableSize(m_Window, &m_WindowWidth, &m_WindowHeight);
    // A picture of 1024 x 768 in a window of 1920 x 1081 starts at column 448. Of the 313 spare
    // rows 156 go above it and the odd one below, so m_PictureY is 157.
    m_PictureX = (m_WindowWidth - m_PictureWidth) / 2;
    // As many rows above the picture as the software device leaves; OpenGL
    // counts them from the bottom.
    m_PictureY = m_WindowHeight - m_PictureHeight - (m_WindowHeight - m_PictureHeight) / 2;
    glViewport(m_PictureX, m_PictureY, m_PictureWidth, m_PictureHeight);
    // One larger dimension is enough: a window as high as the picture but wider still has strips
    // at its sides.
    m_Surround = settings->FullScreen && (m_WindowWidth > m_PictureWidth || m_WindowHeight > m_PictureHeight);
    if (m_Surround)
    {
        // glClear ignores the viewport but obeys the scissor box, so this is what keeps the
        // frame's own clears inside the picture.
        glScissor(m_PictureX, m_PictureY, m_PictureWidth, m_PictureHeight);
        glEnable(GL_SCISSOR_TEST);
    }
    else
        glDisable(GL_SCISSOR_TEST);
}

void GVGLRenderSystem::ClearSurround()
{
    GLfloat clear[4] = {};
    // The clear colour is kept only in GL, so it is read back here and restored at the end;
    // otherwise the next ClearColorBuffer would clear to black.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Without the scissor test each clear below would wipe the whole buffer, the finished picture
    // included.
    glEnable(GL_SCISSOR_TEST);
    const int right = m_PictureX + m_PictureWidth;
    const int top = m_PictureY + m_PictureHeight;
    // The strips are x, y, width and height. The lower and upper ones span the window and the side
    // ones only the picture's rows, so none overlap. For 1024 x 768 in 1920 x 1080 they are 0, 0,
    // 1920, 156; 0, 924, 1920, 156; 0, 156, 448, 768 and 1472, 156, 448, 768.
    const int strips[4][4] = {
        {0, 0, m_WindowWidth, m_PictureY},
        {0, top, m_WindowWidth, m_WindowHeight - top},
        {0, m_PictureY, m_PictureX, m_PictureHeight},
        {right, m_PictureY, m_WindowWidth - right, m_PictureHeight},
    };
    for (const auto& strip : strips)
    {
        // A dimension without spare room gives an empty strip, or a negative one where the picture
        // is larger than the window, and glScissor rejects negative sizes.
        if (strip[2] <= 0 || strip[3] <= 0)
            continue;
        glScissor(strip[0], strip[1], strip[2], strip[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Back to the picture's box, so that the next frame's clears are confined to it again.
    glScissor(m_PictureX, m_PictureY, m_PictureWidth, m_PictureHeight);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

void GVGLRenderSystem::QueryExtensions()
{
    m_Renderer = GLText(GL_RENDERER);
    m_Vendor = GLText(GL_VENDOR);
    m_Version = GLText(GL_VERSION);
    m_Extensions = GLText(GL_EXTENSIONS);
    // Gives 1 or 0, which IsSupported returns as it stands; an empty extension string lists
    // nothing.
    const auto listed = [this](const char* name) { return m_Extensions.find(name) != GVString::npos ? 1 : 0; };

    // A query that GL rejects leaves the variable untouched, so it is set to 0 before each one: an
    // unknown limit then reads as 0 and not as the answer before it.
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    m_TextureUnits = value;
    value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    // GL has a single limit for both sides of a texture.
    m_MaxTextureWidth = value;
    m_MaxTextureHeight = value;
    m_MaxAnisotropy = 0;
    // The limit's name is valid only with the extension; asking without it would raise a GL error.
    // Without it the value stays 0, which IsSupported reports as no anisotropy.
    if (listed("GL_EXT_texture_filter_anisotropic"))
    {
        GLfloat anisotropy = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        m_MaxAnisotropy = static_cast<int>(anisotropy);
    }
    m_AutoMipmaps = listed("GL_SGIS_generate_mipmap");
    m_CubeMaps = listed("GL_ARB_texture_cube_map");
    m_Dot3 = listed("GL_ARB_texture_env_dot3");
    m_VertexBuffers = listed("GL_ARB_vertex_buffer_object");
    m_TextureCompression = listed("GL_ARB_texture_compression");
    // Comes last because it is handed this object, whose limits and flags must be filled in by
    // then.
    GVLogRenderInfo(*this, "OpenGL", m_Renderer, m_Vendor, m_Version);
}


int GVGLRenderSystem::BeginScene()
{
    // Sets the usual alpha blending again, so a blend function left by the previous frame does not
    // carry over.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return 1;
}

int GVGLRenderSystem::EndScene()
{
    // A back buffer keeps nothing from one frame to the next.
    if (m_Surround)
        ClearSurround();
    // By now the surround is black in the same back buffer that the swap is about to show.
    glFlush();
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
    return 1;
}

int GVGLRenderSystem::IsSupported(int capability)
{
    switch (capability)
    {
    // Here the answer is yes or no; GetCapValue gives the degree for the same code.
    case GV_CAP_ANISOTROPY:
        return m_MaxAnisotropy > 0 ? 1 : 0;
    case GV_CAP_VERTEX_BUFFERS:
        return m_VertexBuffers;
    case GV_CAP_CUBE_MAPS:
        return m_CubeMaps;
    case GV_CAP_TEXTURE_DOT3:
        return m_Dot3;
    case GV_CAP_AUTO_MIPMAPS:
        return m_AutoMipmaps;
    case GV_CAP_TEXTURE_COMPRESSION:
        return m_TextureCompression;
    default:
        return 0;
    }
}

int GVGLRenderSystem::GetCapValue(int capability)
{
    switch (capability)
    {
    case GV_CAP_MAX_TEXTURE_WIDTH:
        return m_MaxTextureWidth;
    case GV_CAP_MAX_TEXTURE_HEIGHT:
        return m_MaxTextureHeight;
    case GV_CAP_TEXTURE_UNITS:
        return m_TextureUnits;
    case GV_CAP_ANISOTROPY:
        return m_MaxAnisotropy;
    case GV_CAP_STENCIL_BITS:
        return m_StencilBits;
    default:
        return 0;
    }
}

void GVGLRenderSystem::ClearColorBuffer() { glClear(GL_COLOR_BUFFER_BIT); }
// Obeys the depth mask: while depth writes are off, as 2D mode leaves them, this clears nothing.
void GVGLRenderSystem::ClearDepthBuffer() { glClear(GL_DEPTH_BUFFER_BIT); }
void GVGLRenderSystem::ClearStencilBuffer() { glClear(GL_STENCIL_BUFFER_BIT); }

void GVGLRenderSystem::SetClearColor(GVColor color)
{
    // Maps bytes to GL's range of 0 to 1: 255 becomes 1 and 51 becomes 0.2.
    const float scale = 1.0f / 255.0f;
    glClearColor(color.R * scale, color.G * scale, color.B * scale, color.A * scale);
}

void GVGLRenderSystem::SetRenderMode(int mode)
{
    const GVEngineSettings* settings = GetEngineSettings();
    switch (mode)
    {
    case GV_RENDER_MODE_2D:
        // Saved before anything is changed. Each entry pushes the attributes and both matrix
        // stacks once, but m_RenderMode does not count entries, so a leave must come between two
        // of them.
        glPushAttrib(kAttributes2D);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit is one pixel of the configured picture, with the origin at its bottom left and
        // y growing upwards.
        glOrtho(0.0, settings ? settings->Width : 0, 0.0, settings ? settings->Height : 0, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // Puts integer coordinates on pixel centres.
        glTranslatef(0.375f, 0.375f, 0.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDepthMask(GL_FALSE);
        m_RenderMode = GV_RENDER_MODE_2D;
        break;
    case GV_RENDER_MODE_LEAVE_2D:
        // Pops only what an entry pushed: leaving from 3D mode must not touch the stacks, which
        // would underflow or lose a caller's matrix.
        if (m_RenderMode == GV_RENDER_MODE_2D)
        {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            // The model-view stack is popped last so that it stays the current one; the attribute
            // pop does not restore the matrix mode.
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            // Besides depth test, lighting and depth mask this undoes blend, alpha test, clear
            // colour and other saved state that was changed while in 2D mode.
            glPopAttrib();
        }
        m_RenderMode = GV_RENDER_MODE_3D;
        break;
    case GV_RENDER_MODE_3D:
        // Goes through the leaving case so that the pops are written in one place.
        if (m_RenderMode != GV_RENDER_MODE_3D)
            SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
        m_RenderMode = GV_RENDER_MODE_3D;
        break;
    default:
        break;
    }
}

void GVGLRenderSystem::OnWndResize()
{
    const GVEngineSettings* settings = GetEngineSettings();
    if (!settings)
        return;
    PlacePicture();
    glMatrixMode(GL_PROJECTION);
    // glFrustum multiplies the current matrix, so without this each resize would pile a new
    // perspective on the old one.
    glLoadIdentity();
    SetPerspective(settings->FieldOfView, static_cast<float>(settings->Width) / static_cast<float>(settings->Height),
                   settings->ZNear, settings->ZFar);
    // Later transforms are meant for the model-view matrix, so the mode is switched back; whatever
    // transform it held is dropped.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GVGLRenderSystem::SetPerspective(float fieldOfView, float aspect, float zNear, float zFar)
{
    // The whole field of view goes into the tangent, not its half.
    const float top = zNear * g_pMath->Tan(fieldOfView * kDegreesToRadians);
    // With 45 degrees, zNear 1 and aspect 1.5, top is 1 and the sides are at 1.5 either way, a
    // view of 90 degrees from bottom to top. The angle must stay under 90, where the tangent has
    // no bound.
    glFrustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

// These three act on whichever matrix stack is current, which is the model-view one after
// SetRenderMode's 2D and leaving cases and after OnWndResize.
void GVGLRenderSystem::PushMatrix() { glPushMatrix(); }
void GVGLRenderSystem::Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void GVGLRenderSystem::PopMatrix() { glPopMatrix(); }

void GVGLRenderSystem::EnableDepthTest() { glEnable(GL_DEPTH_TEST); }
void GVGLRenderSystem::DisableDepthTest() { glDisable(GL_DEPTH_TEST); }
void GVGLRenderSystem::EnableDepthWrite() { glDepthMask(GL_TRUE); }
void GVGLRenderSystem::DisableDepthWrite() { glDepthMask(GL_FALSE); }

void GVGLRenderSystem::SetDepthFunc(int func)
{
    GLenum value = 0;
    if (CompareFunc(func, &value))
        glDepthFunc(value);
}

// The switches below belong to the attributes saved on entering 2D mode, so one flipped there
// returns to its old state on leaving.
void GVGLRenderSystem::EnableTexturing() { glEnable(GL_TEXTURE_2D); }
void GVGLRenderSystem::DisableTexturing() { glDisable(GL_TEXTURE_2D); }
void GVGLRenderSystem::EnableLighting() { glEnable(GL_LIGHTING); }
void GVGLRenderSystem::DisableLighting() { glDisable(GL_LIGHTING); }
void GVGLRenderSystem::EnableAlphaTest() { glEnable(GL_ALPHA_TEST); }
void GVGLRenderSystem::DisableAlphaTest() { glDisable(GL_ALPHA_TEST); }

void GVGLRenderSystem::SetAlphaFunc(int func, float reference)
{
    GLenum value = 0;
    // The reference goes to GL unscaled, in the range 0 to 1 and not as a byte.
    if (CompareFunc(func, &value))
        glAlphaFunc(value, reference);
}

void GVGLRenderSystem::EnableBlending() { glEnable(GL_BLEND); }
void GVGLRenderSystem::DisableBlending() { glDisable(GL_BLEND); }
void GVGLRenderSystem::SetBlendFunc(int source, int destination)
{
    glBlendFunc(BlendFactor(source), BlendFactor(destination));
}
void GVGLRenderSystem::EnableLineSmooth() { glEnable(GL_LINE_SMOOTH); }
void GVGLRenderSystem::DisableLineSmooth() { glDisable(GL_LINE_SMOOTH); }

GVIRenderTexture* GVGLRenderSystem::CreateTexture(GVImage* image, const GVTextureParams* params)
{
    auto* texture = new (std::nothrow) GVGLRenderTexture(this);
    if (!texture)
        return nullptr;
    // A texture that fails to fill is released and deleted here, so the caller gets either a
    // finished texture or null. Nothing here keeps the pointer for later deletion: that falls to
    // the caller.
    if (!texture->Create(image, params))
    {
        texture->Release();
        delete texture;
        return nullptr;
    }
    return texture;
}

void GVGLRenderSystem::SetTexture(GVIRenderTexture* texture)
{
    // Skips the bind when the texture is already current, which holds as long as binds are made
    // through here.
    if (texture == m_CurrentTexture)
        return;
    // Null only clears the record: GL keeps its binding, and the next texture, even the same one,
    // is bound anew.
    m_CurrentTexture = texture;
    if (texture)
        texture->Bind();
}

void GVGLRenderSystem::NoteReleased(GVIRenderTexture* texture)
{
    // A later texture may be made at the same address; it must not be taken
    // for one that is still bound.
    if (m_CurrentTexture == texture)
        m_CurrentTexture = nullptr;
}

GVGUIFont* GVGLRenderSystem::CreateFont(const GVString& name, GVImage* glyphSheet)
{
    // Refused before anything is allocated, and without a log line of its own.
    if (!GVGUIFont::IsSquareSheet(glyphSheet))
        return nullptr;
    auto* font = new (std::nothrow) GVGLGUIFont16x16(this);
    if (!font)
    {
        GetLog()->Error("GVGLRenderSystem::CreateFont(%s) Can't allocate memory for GVGLGUIFont16x16.", name.c_str());
        return nullptr;
    }
    if (!font->Create(name, glyphSheet))
    {
        GetLog()->Error("GVGLRenderSystem::CreateFont(%s) Can't create font from image.", name.c_str());
        // The destructor runs Release, so a font that failed halfway needs no call of its own
        // here.
        delete font;
        return nullptr;
    }
    return font;
}

// GL reads four bytes from this address, so GVColor must hold R, G, B and A next to each other in
// that order.
void GVGLRenderSystem::SetColorPtr(const GVColor* color) { glColor4ubv(&color->R); }
void GVGLRenderSystem::SetColor(GVColor color) { glColor4ubv(&color.R); }

void GVGLRenderSystem::DrawPoint(int x, int y, float z)
{
    glBegin(GL_POINTS);
    // The depth loses its fraction here: 0.75 becomes 0 and -1.5 becomes -1. The quads and
    // rectangles pass theirs on whole.
    glVertex3i(x, y, IntDepth(z));
    glEnd();
}

void GVGLRenderSystem::DrawPointAlt(int x, int y, float z) { DrawPoint(x, y, z); }

void GVGLRenderSystem::DrawLine(int x1, int y1, int x2, int y2, float z)
{
    glBegin(GL_LINES);
    glVertex3i(x1, y1, IntDepth(z));
    glVertex3i(x2, y2, IntDepth(z));
    glEnd();
}

void GVGLRenderSystem::DrawLineAlt(int x1, int y1, int x2, int y2, float z) { DrawLine(x1, y1, x2, y2, z); }

void GVGLRenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z)
{
    const float fx[4] = {float(x1), float(x2), float(x3), float(x4)};
    const float fy[4] = {float(y1), float(y2), float(y3), float(y4)};
    if (filled)
    {
        glBegin(GL_QUADS);
        // The corners must be given in order round the shape, as GL joins them in that order.
        for (int i = 0; i < 4; ++i)
            glVertex3f(fx[i], fy[i], z);
    }
    else
    {
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i)
        {
            glVertex3f(fx[i], fy[i], z);
            // The remainder closes the outline: for i = 3 the line runs from the fourth corner
            // back to the first.
            glVertex3f(fx[(i + 1) % 4], fy[(i + 1) % 4], z);
        }
    }
    glEnd();
}

void GVGLRenderSystem::DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3,
                                          int x4, int y4, const float* uv, float z)
{
    // With null the quad is drawn with whatever texture is bound. Texturing itself is not switched
    // on here; that is the caller's part.
    if (texture)
        SetTexture(texture);
    glBegin(GL_QUADS);
    // uv holds two opposite corners, u0, v0, u1, v1: the first point gets u0, v0, the second u1,
    // v0, the third u1, v1 and the fourth u0, v1.
    glTexCoord2f(uv[0], uv[1]);
    glVertex3f(float(x1), float(y1), z);
    glTexCoord2f(uv[2], uv[1]);
    glVertex3f(float(x2), float(y2), z);
    glTexCoord2f(uv[2], uv[3]);
    glVertex3f(float(x3), float(y3), z);
    glTexCoord2f(uv[0], uv[3]);
    glVertex3f(float(x4), float(y4), z);
    glEnd();
}

void GVGLRenderSystem::DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3, int y3,
                                        int x4, int y4, float z)
{
    static const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedQuadUV(texture, x1, y1, x2, y2, x3, y3, x4, y4, whole, z);
}

void GVGLRenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, GVColor first, GVColor second,
                                        int direction, float z)
{
    // Direction 0 shades from the y1 edge to the y2 edge, any other from x1 to
    // x2. The last corner's colour stays the current colour.
    const GVColor corners[4] = {first, direction == 0 ? first : second, second, direction == 0 ? second : first};
    // Matches the colours above, from x1, y1 by way of x2, y1. Direction 0 gives first, first,
    // second, second; any other gives first, second, second, first.
    const float fx[4] = {float(x1), float(x2), float(x2), float(x1)};
    const float fy[4] = {float(y1), float(y1), float(y2), float(y2)};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glColor4ubv(&corners[i].R);
        glVertex3f(fx[i], fy[i], z);
    }
    glEnd();
}

void GVGLRenderSystem::DrawRect(int x1, int y1, int x2, int y2, int filled, float z)
{
    if (filled)
    {
        glBegin(GL_QUADS);
        glVertex3f(float(x1), float(y1), z);
        glVertex3f(float(x2), float(y1), z);
        glVertex3f(float(x2), float(y2), z);
        glVertex3f(float(x1), float(y2), z);
        glEnd();
        return;
    }
    // The outline lies one pixel inside x2 and y2.
    glBegin(GL_LINES);
    glVertex3f(float(x1), float(y1), z);
    glVertex3f(float(x2 - 1), float(y1), z);
    glVertex3f(float(x2 - 1), float(y1), z);
    // GL leaves out a line's last pixel, so the sides run on to y2 to fill row y2 - 1: from 0 to
    // 10 they cover rows 0 to 9. They also fill the corner pixels that the horizontal lines leave
    // open.
    glVertex3f(float(x2 - 1), float(y2), z);
    glVertex3f(float(x2 - 1), float(y2 - 1), z);
    glVertex3f(float(x1), float(y2 - 1), z);
    glVertex3f(float(x1), float(y1), z);
    glVertex3f(float(x1), float(y2), z);
    glEnd();
}

void GVGLRenderSystem::DrawRectAlt(int x1, int y1, int x2, int y2, int filled, float z)
{
    DrawRect(x1, y1, x2, y2, filled, z);
}

void GVGLRenderSystem::DrawTexturedRectUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, const float* uv,
                                          float z)
{
    // Goes round from x1, y1 by way of x2, y1, so uv's first pair lands on x1, y1 and its second
    // on x2, y2.
    DrawTexturedQuadUV(texture, x1, y1, x2, y1, x2, y2, x1, y2, uv, z);
}

void GVGLRenderSystem::DrawTexturedRect(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    static const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedRectUV(texture, x1, y1, x2, y2, whole, z);
}

void GVGLRenderSystem::DrawTexturedRectAlt(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    DrawTexturedRect(texture, x1, y1, x2, y2, z);
}

void GVGLRenderSystem::DrawTexture(GVIRenderTexture* texture, int x, int y, float z)
{
    // The size is read from the texture, so null draws nothing here, whereas DrawTexturedRect
    // would use the bound one.
    if (!texture)
        return;
    DrawTexturedRect(texture, x, y, x + texture->GetWidth(), y + texture->GetHeight(), z);
}

void GVGLRenderSystem::DrawTextureAlt(GVIRenderTexture* texture, int x, int y, float z) { DrawTexture(texture, x, y, z); }

void GVGLRenderSystem::DrawCircleAlt(int x, int y, int radius, int filled, float z)
{
    // 19 points 20 degrees apart, clockwise from the top, the last on the first.
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (int degrees = 0; degrees <= 360; degrees += 20)
    {
        const float a = float(degrees) * kDegreesToRadians;
        // Sine for x and cosine for y start the circle at the top: 0 degrees gives x, y + radius,
        // and 180 gives x, y - radius.
        glVertex3f(float(x) + float(radius) * g_pMath->Sin(a), float(y) + float(radius) * g_pMath->Cos(a), z);
    }
    glEnd();
}

void GVGLRenderSystem::DrawCircle(int x, int y, int radius, int filled, float z)
{
    DrawCircleAlt(x, y, radius, filled, z);
}

void GVGLRenderSystem::DrawPolygon(const int* points, int count, int filled, float z)
{
    // points holds count pairs of x and y, so 2 * count numbers are read. GL fills a polygon
    // correctly only when it is convex; the outline has no such limit.
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (int i = 0; i < count; ++i)
        glVertex3i(points[2 * i], points[2 * i + 1], IntDepth(z));
    glEnd();
}

void GVGLRenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z)
{
    // The corners take 7 units from both ends of each side, so width and height should be at least
    // 14, or the points cross over. With x = 0 and width 100 the lower edge runs from 7 to 93.
    const int r = x + width;
    const int t = y + height;
    // Each corner is cut by the profile 7, 4, 2, 1, 0.
    const int points[20][2] = {
        {x, y + 7},     {x + 1, y + 4}, {x + 2, y + 2}, {x + 4, y + 1}, {x + 7, y},
        {r - 7, y},     {r - 4, y + 1}, {r - 2, y + 2}, {r - 1, y + 4}, {r, y + 7},
        {r, t - 7},     {r - 1, t - 4}, {r - 2, t - 2}, {r - 4, t - 1}, {r - 7, t},
        {x + 7, t},     {x + 4, t - 1}, {x + 2, t - 2}, {x + 1, t - 4}, {x, t - 7},
    };
    // The points run from the left side along the bottom and up the right, and closing the shape
    // draws the left edge from the last point to the first.
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (const auto& p : points)
        glVertex3i(p[0], p[1], IntDepth(z));
    glEnd();
}
