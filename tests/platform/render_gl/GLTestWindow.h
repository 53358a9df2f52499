#pragma once

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVColor.h"
#include "platform/render_gl/GVGLRenderSystem.h"
#include "platform/window/GVWindow.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <string>

// A shown OpenGL window of the given size with an initialised render system
// installed behind the accessors, in 2D mode with a black frame, for tests
// that read pixels back. Skips the test when no display can be opened.
class GLTestWindow : public ::testing::Test
{
protected:
    void SetUp() override { Open(128, 128); }
    void TearDown() override;

    void Open(int width, int height);
    // A black frame in 2D mode, untextured, drawing in opaque white.
    void BeginFrame();
    // The back buffer's pixel at (x, y), origin bottom-left as in 2D mode.
    GVColor Pixel(int x, int y) const;
    bool IsLit(int x, int y) const;

    ServiceOverride m_Scope;
    GVEngineSettings m_Settings;
    GVWindow m_Window;
    GVGLRenderSystem m_RenderSystem;
    bool m_Open = false;
};

std::string ColorText(GVColor color);
