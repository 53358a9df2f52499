#pragma once

#include <cstdint>

class GVGUIWindow;

// The buttons of the options dialog and of its notice (control, 0, 0), each
// returning 1. The two renderer boxes are one choice.
int OnOptionsMusicVolume(GVGUIWindow* window, int a, int b);
int OnOptionsSoundVolume(GVGUIWindow* window, int a, int b);
int OnOptionsDirectX(GVGUIWindow* window, int a, int b);
int OnOptionsOpenGL(GVGUIWindow* window, int a, int b);
int OnOptions32Bit(GVGUIWindow* window, int a, int b);
int OnOptionsResolutionLeft(GVGUIWindow* window, int a, int b);
int OnOptionsResolutionRight(GVGUIWindow* window, int a, int b);
int OnOptionsApply(GVGUIWindow* window, int a, int b);
int OnOptionsCancel(GVGUIWindow* window, int a, int b);
int OnInformationOk(GVGUIWindow* window, int a, int b);

// The options dialog's resolution, an index into its table of five (640 x 480
// to 1600 x 1200); it lives for the whole run and starts at 2 (1024 x 768).
extern int32_t g_ResolutionIndex;
