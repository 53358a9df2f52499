/*
 * Turns an image into one OpenGL texture object and tells the render system whenever that object
 * is bound or goes away. Create takes a texture name, binds it, sets filters and wrap modes, then
 * uploads pixels. Those calls act on whatever texture is bound, so the bind has to come first.
 * Release gives the name back and resets the size and format; the destructor runs it too.
 */
#include "platform/render_gl/GVGLRenderTexture.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_gl/GVGLRenderSystem.h"

#include <SDL_opengl.h>

namespace
{
// Translates a filter code to its OpenGL value. An unknown code returns false and leaves out
// untouched, so Create skips the call and the texture keeps OpenGL's own default.
bool FilterValue(int code, GLfloat* out)
{
    switch (code)
    {
    case GV_TEXTURE_FILTER_NEAREST:
        *out = GL_NEAREST;
        return true;
    case GV_TEXTURE_FILTER_LINEAR:
        *out = GL_LINEAR;
        return true;
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST:
        *out = GL_LINEAR_MIPMAP_NEAREST;
        return true;
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR:
        *out = GL_LINEAR_MIPMAP_LINEAR;
        return true;
    default:
        return false;
    }
}

bool WrapValue(int code, GLint* out)
{
    switch (code)
    {
    case GV_TEXTURE_WRAP_REPEAT:
        *out = GL_REPEAT;
        return true;
    case GV_TEXTURE_WRAP_CLAMP:
        *out = GL_CLAMP;
        return true;
    default:
        return false;
    }
}

// Sends one level to the bound texture. Rows are read as tightly packed bytes, which relies on the
// unpack alignment of 1 set in Create: an RGB row 3 pixels wide is 9 bytes, and under OpenGL's
// default alignment of 4 it would be read as 12, skewing the picture.
void Upload(int level, GLint components, GLenum format, const GVMipLevel& pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, components, pixels.Width, pixels.Height, 0, format, GL_UNSIGNED_BYTE,
                 pixels.Pixels);
}
}

GVGLRenderTexture::GVGLRenderTexture(GVGLRenderSystem* renderSystem) : m_RenderSystem(renderSystem) {}

GVGLRenderTexture::~GVGLRenderTexture() { GVGLRenderTexture::Release(); }

// May run more than once: after the first call the name is 0 and is not deleted again. The context
// that made the name must still be current.
void GVGLRenderTexture::Release()
{
    if (m_TextureID != 0)
    {
        const GLuint name = m_TextureID;
        glDeleteTextures(1, &name);
        m_TextureID = 0;
    }
    if (m_RenderSystem)
        m_RenderSystem->NoteReleased(this);
    m_Width = 0;
    m_Height = 0;
    m_Format = GV_IMAGE_FORMAT_RGB;
}

bool GVGLRenderTexture::Create(GVImage* image, const GVTextureParams* params)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
    {
        GetLog()->Error("GVGLRenderTexture::Create(GVImage *pImage)::glGenTextures(1, &m_TextureID) failed.");
        return false;
    }
    m_TextureID = name;
    Bind();
    // Checks the sides (and logs) after the name is taken; the caller's
    // Release frees the name on failure.
    if (!TakeImageSize(image))
        return false;

    GLfloat filter = 0;
    if (FilterValue(params->MagFilter, &filter))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (FilterValue(params->MinFilter, &filter))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    GLint wrap = 0;
    if (WrapValue(params->WrapS, &wrap))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    if (WrapValue(params->WrapT, &wrap))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    GLint components = 0;
    GLenum format = 0;
    if (m_Format == GV_IMAGE_FORMAT_RGB)
    {
        components = 3;
        format = GL_RGB;
    }
    else if (m_Format == GV_IMAGE_FORMAT_RGBA)
    {
        components = 4;
        format = GL_RGBA;
    }
    else
    {
        // OpenGL refuses the upload and the texture stays empty.
        return true;
    }

    // Rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An image that brings its own chain of levels is uploaded as it is, whatever params->Mipmaps
    // says.
    const int levels = image->GetLevelCount();
    if (levels > 1)
    {
        for (int i = 0; i < levels; ++i)
            Upload(i, components, format, *image->GetLevel(i));
    }
    else if (!params->Mipmaps)
    {
        Upload(0, components, format, *image->GetLevel(0));
    }
    else if (m_RenderSystem && m_RenderSystem->IsSupported(GV_CAP_AUTO_MIPMAPS))
    {
        // Must be on before level 0 is uploaded, since that upload is what makes the driver build
        // the smaller levels.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        Upload(0, components, format, *image->GetLevel(0));
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_FALSE);
    }
    else if (image->BuildMipmaps())
    {
        // The count is asked for again because levels was read before the chain was built.
        for (int i = 0; i < image->GetLevelCount(); ++i)
            Upload(i, components, format, *image->GetLevel(i));
        // OpenGL has copied the pixels by the time each upload returns, so the built levels can
        // go.
        image->FreeMipmaps();
    }
    return true;
}

void GVGLRenderTexture::Bind()
{
    glBindTexture(GL_TEXTURE_2D, m_TextureID);
    if (m_RenderSystem)
        m_RenderSystem->NoteBound(this);
}
