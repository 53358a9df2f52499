/*
 * Draws the benchmark scene with fixed-function OpenGL and prints the frame rates of three ways of
 * doing it. The run function opens a window and context, uploads the pictures and sets the fixed
 * state once, then lets MeasureInTurns call the drawing. Each frame turns quads and glyphs into
 * one vertex array and a list of batches, which are then drawn in order. The GL calls work on the
 * context current on the calling thread, so it must live until the textures are released.
 */
#include "bench/render_d3d8/GLReferenceFrame.h"

#include "bench/render_d3d8/FrameBenchScene.h"
#include "engine/render/GVGUIFont.h"
#include "platform/render_gl/GVGLContextDeleter.h"
#include "platform/window/GVSDLWindowDeleter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <vector>

namespace
{
// The glyph metrics of the sheet, measured as every font of the game measures
// them, so that the glyph quads are the ones the render systems draw.
class SheetMetrics final : public GVGUIFont
{
public:
    explicit SheetMetrics(const GVImage& sheet) { TakeSheet("FONT", sheet); }
    void Release() override { ReleaseBase(); }
    bool Create(const GVString&, GVImage*) override { return false; }
    void Draw(float, float, const char*, ...) override {}

    // The glyph rectangles of one line, as the font base lays them out.
    template <typename Out>
    void Layout(float x, float y, const std::string& text, Out out) const
    {
        // The pen keeps its fraction and just the corners are cut to whole pixels, so rounding
        // does not add up along the line: a pen at 10.6 with a scaled width of 10.6 gives 10 and
        // 21.
        const float cellHeight = static_cast<float>(GetCellSize()) * GetScale();
        float pen = x;
        for (const char c : text)
        {
            // A plain char may be signed; without the cast, codes above 127 could become negative.
            const unsigned char code = static_cast<unsigned char>(c);
            float uv[4];
            GetGlyphTexCoords(code, uv);
            const float width = static_cast<float>(GetGlyph(code).Width);
            out(static_cast<int>(pen), static_cast<int>(y), static_cast<int>(pen + width * GetScale()),
                static_cast<int>(y + cellHeight), uv);
            pen += (width + GetSpacing()) * GetScale();
        }
    }
};

struct Vertex
{
    GLfloat X, Y, S, T;
    GLubyte Color[4];
};

struct Batch
{
    GLuint Texture;
    GLint First;
    GLsizei Count;
    bool Opaque;
};

class Reference
{
public:
    explicit Reference(const FrameBenchScene& scene) : m_Scene(scene), m_Metrics(scene.FontSheet())
    {
        m_Metrics.SetHeight(scene.TextHeight);
    }

    void Upload()
    {
        // Rows are sent without padding. OpenGL's default of 4 would skip bytes after RGB rows
        // whose length is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_Textures.resize(m_Scene.Pictures.size());
        glGenTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
        for (size_t i = 0; i < m_Textures.size(); ++i)
        {
            const GVImage& image = *m_Scene.Pictures[i];
            const GVMipLevel& level = *image.GetLevel(0);
            const bool rgba = image.GetFormat() == GV_IMAGE_FORMAT_RGBA;
            const GLint wrap = m_Scene.Clamps(i) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
            // The default minifying filter expects mipmaps; with level 0 alone the texture would
            // be incomplete and not applied.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, level.Width, level.Height, 0,
                         rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, level.Pixels);
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, FrameBenchScene::Width, 0, FrameBenchScene::Height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, FrameBenchScene::Width, FrameBenchScene::Height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        // Add lists corners clockwise with y up, which OpenGL takes as back faces by default, so
        // culling those would drop the quads.
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glAlphaFunc(GL_NOTEQUAL, 0.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }

    void Release()
    {
        if (!m_Textures.empty())
            glDeleteTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
        m_Textures.clear();
    }

    // One frame's draws, the vertex arrays rebuilt as a game would each frame.
    void Draw(bool text)
    {
        m_Vertices.clear();
        m_Batches.clear();
        for (const FrameBenchScene::Quad& q : m_Scene.Quads)
        {
            const GLubyte color[4] = {q.Color.R, q.Color.G, q.Color.B, q.Color.A};
            // With alpha 255 and an RGB picture, blending would give the source colour anyway, so
            // the background can go without it.
            Add(static_cast<size_t>(q.Picture), q.X1, q.Y1, q.X2, q.Y2, q.UV, color,
                q.Picture == 0 && q.Color.A == 255);
        }
        if (text)
        {
            const GVColor c = m_Scene.TextColor;
            const GLubyte color[4] = {c.R, c.G, c.B, c.A};
            const size_t font = m_Scene.Pictures.size() - 1;
            for (size_t line = 0; line < m_Scene.Lines.size(); ++line)
                m_Metrics.Layout(m_Scene.TextX, m_Scene.TextTop - m_Scene.LineStep * static_cast<float>(line),
                                 m_Scene.Lines[line], [&](int x1, int y1, int x2, int y2, const float* uv) {
                                     Add(font, x1, y1, x2, y2, uv, color, false);
                                 });
        }
        const GLsizei stride = sizeof(Vertex);
        // Set after the last Add, since a growing vector may move its storage and leave these
        // pointers dangling. The first element must exist, so the scene needs at least one quad or
        // glyph.
        glVertexPointer(2, GL_FLOAT, stride, &m_Vertices[0].X);
        glTexCoordPointer(2, GL_FLOAT, stride, &m_Vertices[0].S);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, m_Vertices[0].Color);
        for (const Batch& b : m_Batches)
        {
            glBindTexture(GL_TEXTURE_2D, b.Texture);
            if (b.Opaque)
            {
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
            }
            else
            {
                glEnable(GL_BLEND);
                glEnable(GL_ALPHA_TEST);
            }
            glDrawArrays(GL_QUADS, b.First, b.Count);
        }
    }

private:
    void Add(size_t picture, int x1, int y1, int x2, int y2, const float* uv, const GLubyte* color, bool opaque)
    {
        const GLuint texture = m_Textures[picture];
        // A new batch starts where the texture or the blending changes, and earlier ones are not
        // reopened, which keeps the drawing order. The scene gives 4 background vertices, 400 for
        // the board from 4, 1200 for particles from 404, 4 for the dialog from 1604 and 800 for
        // glyphs from 1608.
        if (m_Batches.empty() || m_Batches.back().Texture != texture || m_Batches.back().Opaque != opaque)
            m_Batches.push_back(Batch{texture, static_cast<GLint>(m_Vertices.size()), 0, opaque});
        const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
        const Vertex corners[4] = {{fx1, fy1, uv[0], uv[1], {color[0], color[1], color[2], color[3]}},
                                   {fx1, fy2, uv[0], uv[3], {color[0], color[1], color[2], color[3]}},
                                   {fx2, fy2, uv[2], uv[3], {color[0], color[1], color[2], color[3]}},
                                   {fx2, fy1, uv[2], uv[1], {color[0], color[1], color[2], color[3]}}};
        m_Vertices.insert(m_Vertices.end(), corners, corners + 4);
        m_Batches.back().Count += 4;
    }

    // Held by reference, so the scene must outlive this object.
    const FrameBenchScene& m_Scene;
    SheetMetrics m_Metrics;
    std::vector<GLuint> m_Textures;
    std::vector<Vertex> m_Vertices;
    std::vector<Batch> m_Batches;
};
} // namespace

int RunGLReferenceFrame(const FrameBenchScene& scene, double seconds)
{
    // SDL uses these when it creates the window and the context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Declared in this order so that the context is deleted before its window.
    const GVSDLWindowPtr window(SDL_CreateWindow("opengl reference", 0, 0, FrameBenchScene::Width,
                                                 FrameBenchScene::Height, SDL_WINDOW_OPENGL));
    const GVGLContextPtr context(window != nullptr ? SDL_GL_CreateContext(window.get()) : nullptr);
    // A failed window also ends here, as it leaves the context null. The parent run takes the text
    // after gl-error as the reason.
    if (context == nullptr)
    {
        std::printf("gl-error %s\n", SDL_GetError());
        return 1;
    }
    // Otherwise a swap could wait for the display's refresh and cap the first and third figures.
    SDL_GL_SetSwapInterval(0);
    Reference reference(scene);
    reference.Upload();
    const std::vector<double> fps = MeasureInTurns(
        {{nullptr,
          [&] {
              reference.Draw(true);
              SDL_GL_SwapWindow(window.get());
          }},
         {nullptr,
          [&] {
              reference.Draw(true);
              // glFinish returns once the drawing is done, so the time covers the rasterising and
              // not just the queueing of commands.
              glFinish();
          }},
         {nullptr,
          [&] {
              reference.Draw(false);
              SDL_GL_SwapWindow(window.get());
          }}},
        seconds);
    const double present = fps[0], noPresent = fps[1], noText = fps[2];
    // An error is marked at the end of the line, where the parent reads it as part of the
    // renderer's name; the exit code stays 0.
    const int error = static_cast<int>(glGetError());
    std::printf("glref %.2f %.2f %.2f %s%s\n", present, noPresent, noText,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), error != 0 ? " (GL error)" : "");
    // The textures must go while the context still exists; it is deleted on return.
    reference.Release();
    return 0;
}
