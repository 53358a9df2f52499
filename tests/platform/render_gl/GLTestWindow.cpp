/*
 * Gives a test a real OpenGL window and reads back what it draws. Open fills the settings, creates
 * the window and only then starts the render system, which needs it; m_Open is set once all of
 * that has worked. BeginFrame sets a known state to draw from. Pixel reads the back buffer, so it
 * must come before a swap, and IsLit judges by it.
 */
#include "tests/platform/render_gl/GLTestWindow.h"

#include "engine/core/GVAppHooks.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

void GLTestWindow::Open(int width, int height)
{
    m_Settings.Caption = "GL test";
    m_Settings.Width = width;
    m_Settings.Height = height;
    m_Settings.FullScreen = 0;
    m_Settings.RenderClassId = GV_CLASS_RENDER_GL;
    m_Scope.Set(&m_Settings, &m_Window);
    if (!m_Window.Create(&m_Settings.Caption, &m_Settings))
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        GTEST_SKIP() << "no OpenGL window can be opened (SDL_VIDEODRIVER=" << (driver ? driver : "")
                     << ", DISPLAY=" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") << ")";
    }
    ASSERT_EQ(1, m_RenderSystem.Init());
    m_Scope.Set(&m_RenderSystem);
    m_Window.Show();
    m_Open = true;
}

void GLTestWindow::TearDown()
{
    // The accessor's entry goes first, so that nothing reaches a released render system through
    // it; the window goes last, as the context draws on it.
    m_Scope.Clear<GVIRenderSystem>();
    m_RenderSystem.Release();
    m_Window.Release();
}

void GLTestWindow::BeginFrame()
{
    glViewport(0, 0, m_Settings.Width, m_Settings.Height);
    m_RenderSystem.SetClearColor(GVColor(0, 0, 0, 255));
    m_RenderSystem.ClearColorBuffer();
    m_RenderSystem.ClearDepthBuffer();
    m_RenderSystem.BeginScene();
    m_RenderSystem.DisableAlphaTest();
    m_RenderSystem.DisableTexturing();
    m_RenderSystem.SetRenderMode(GV_RENDER_MODE_2D);
    m_RenderSystem.SetColor(GVColor(255, 255, 255, 255));
}

GVColor GLTestWindow::Pixel(int x, int y) const
{
    GVColor color;
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Writes four bytes from R onwards, so GVColor must hold R, G, B, A as adjacent bytes.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color.R);
    return color;
}

bool GLTestWindow::IsLit(int x, int y) const
{
    const GVColor c = Pixel(x, y);
    return c.R > 127 || c.G > 127 || c.B > 127;
}

std::string ColorText(GVColor color)
{
    return std::to_string(color.R) + "," + std::to_string(color.G) + "," + std::to_string(color.B) + "," +
           std::to_string(color.A);
}

// These tests draw outside the loop; a loop that runs ends after one frame.
int AppFrame(GVEngineCore*, GVIRenderSystem*) { return 0; }
