/*
 * Compiles one display list for each glyph of a square sheet and draws formatted text by calling
 * those lists. Create makes the texture and runs TakeSheet before the loop, which builds the lists
 * from the glyph widths and texture coordinates. Draw does nothing until the lists exist, and
 * Release deletes them.
 */
#include "platform/render_gl/GVGLGUIFont16x16.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_gl/GVGLRenderSystem.h"

#include <SDL_opengl.h>

#include <cstring>

GVGLGUIFont16x16::GVGLGUIFont16x16(GVGLRenderSystem* renderSystem) : m_RenderSystem(renderSystem) {}

GVGLGUIFont16x16::~GVGLGUIFont16x16() { GVGLGUIFont16x16::Release(); }

void GVGLGUIFont16x16::Release()
{
    // Zero stands for no lists, so the destructor after an explicit Release deletes nothing twice.
    if (m_ListBase != 0)
    {
        glDeleteLists(m_ListBase, GlyphCount);
        m_ListBase = 0;
    }
    ReleaseBase();
}

bool GVGLGUIFont16x16::Create(const GVString& name, GVImage* glyphSheet)
{
    const GVMipLevel* level = glyphSheet && glyphSheet->GetLevelCount() > 0 ? glyphSheet->GetLevel(0) : nullptr;
    if (!level || level->Width != level->Height)
    {
        GetLog()->Error("Can't create GVGLGUIFont16x16(Name: %s). Image is not a valid image: %dx%d", name.c_str(),
                        level ? level->Width : 0, level ? level->Height : 0);
        return false;
    }
    m_pTexture = m_RenderSystem->CreateTexture(glyphSheet, &GV_TEXTURE_PARAMS_CLAMP);
    if (!m_pTexture)
    {
        GetLog()->Error("GVGLGUIFont16x16::Create() Can't create texture.");
        return false;
    }
    TakeSheet(name, *glyphSheet);

    m_ListBase = glGenLists(GlyphCount);
    m_pTexture->Bind();
    for (int code = 0; code < GlyphCount; ++code)
    {
        const Glyph& glyph = GetGlyph(static_cast<unsigned char>(code));
        float uv[4];
        GetGlyphTexCoords(static_cast<unsigned char>(code), uv);
        glNewList(m_ListBase + static_cast<GLuint>(code), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(uv[0], uv[1]);
        glVertex2i(0, 0);
        glTexCoord2f(uv[2], uv[1]);
        glVertex2i(glyph.Width, 0);
        glTexCoord2f(uv[2], uv[3]);
        glVertex2i(glyph.Width, m_CellSize);
        glTexCoord2f(uv[0], uv[3]);
        glVertex2i(0, m_CellSize);
        glEnd();
        // Width and spacing are fixed in the list here, while Draw applies the scale: width 10 and
        // spacing 1 at scale 2 move the pen 22 units.
        glTranslatef(static_cast<float>(glyph.Width) + m_Spacing, 0.0f, 0.0f);
        glEndList();
    }
    return true;
}

void GVGLGUIFont16x16::Draw(float x, float y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* text = FormatText(format, args);
    va_end(args);
    if (!text || m_ListBase == 0)
        return;
    // Keeps the caller's list base from being replaced by the one set below.
    glPushAttrib(GL_LIST_BIT);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0.0f);
    glScalef(m_Scale, m_Scale, 1.0f);
    glListBase(m_ListBase);
    // Each byte is an offset from the list base, so A (65) calls m_ListBase + 65; read unsigned,
    // codes above 127 stay positive.
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopMatrix();
    glPopAttrib();
}
