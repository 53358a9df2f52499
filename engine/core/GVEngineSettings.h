#pragma once

#include "engine/core/GVClassIds.h"

// Describes the application window and the renderer. The configure hook fills it
// before the window exists; the window keeps Width and Height equal to the live
// client size. Caption, Width, Height and FullScreen stand together in this
// order: the window reads them from the address of Caption.
struct GVEngineSettings
{
    void* hInstance = nullptr;
    const char* ClassName = "GVEngineWndClass";
    const char* Caption = "GV Engine";
    int Width = 800;
    int Height = 600;
    int FullScreen = 1;
    int RenderClassId = GV_CLASS_RENDER_D3D8;
    int BitsPerPixel = 32;
    int DepthBits = 24;
    int StencilBits = 8;
    float FieldOfView = 60.0f;
    float ZNear = 1.0f;
    float ZFar = 1000.0f;
    int ExclusiveMouse = 0;
    // The size the window tries, windowed, when it cannot be made as asked
    // (an options file may hold a size no display takes); 0 for no second try.
    int DefaultWidth = 0;
    int DefaultHeight = 0;
    // Set by the window when it had to take the default size instead.
    int WindowAtDefault = 0;
};
